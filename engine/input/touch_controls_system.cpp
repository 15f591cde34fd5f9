/*
 * Connects the frame loop to the static TouchControls registry, which holds the button state;
 * nothing is kept here between frames. PollInput refreshes that state, Render reads it back by
 * button name and turns each visible button into a translucent plate with an optional symbol, and
 * EndFrame drops the edges. Symbols are placed by fractions of the button's rect, so they scale
 * with it whatever the layout.
 */
#include "engine/input/touch_controls_system.hpp"

#include <array>
#include <string_view>

#include "engine/input/touch_controls.hpp"
#include "engine/render/draw_list_2d.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

// White at three alphas out of 255: about 27% for a resting plate, 59% for a held one and 78% for
// the symbol, which therefore stands out on both.
constexpr Color32 kIdle{255, 255, 255, 70};
constexpr Color32 kHeld{255, 255, 255, 150};
constexpr Color32 kIcon{255, 255, 255, 200};
const Rect kFullUv{0.0f, 0.0f, 1.0f, 1.0f};

// A point of `r` from fractions of its size (0..1 each, from the bottom-left corner).
Vector2 At(const Rect& r, float fx, float fy) { return {r.x + r.width * fx, r.y + r.height * fy}; }

void Triangle(DrawList2D& list, Vector2 a, Vector2 b, Vector2 c) {
    const std::array<Vertex2D, 3> v{{{a, {}, kIcon}, {b, {}, kIcon}, {c, {}, kIcon}}};
    list.AddConvexPolygon(v, nullptr);
}

void Bar(DrawList2D& list, const Rect& r, float x0, float y0, float x1, float y1) {
    const Vector2 lo = At(r, x0, y0);
    const Vector2 hi = At(r, x1, y1);
    list.AddQuad(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y), kFullUv, kIcon, nullptr);
}

// The symbol of each button: arrows for steering and pedals, bars for the rest.
void DrawIcon(DrawList2D& list, std::string_view name, const Rect& r) {
    // A name that matches no branch draws no symbol, so such a button shows its plate alone.
    if (name == "Left") {
        // On a 100 by 100 rect at (10, 20) the tip lands at (35, 70) and the base at x = 80
        // between y = 95 and y = 45, so the arrow points left.
        Triangle(list, At(r, 0.25f, 0.5f), At(r, 0.7f, 0.75f), At(r, 0.7f, 0.25f));
    } else if (name == "Right") {
        Triangle(list, At(r, 0.75f, 0.5f), At(r, 0.3f, 0.25f), At(r, 0.3f, 0.75f));
    } else if (name == "Throttle") {
        Triangle(list, At(r, 0.5f, 0.75f), At(r, 0.75f, 0.3f), At(r, 0.25f, 0.3f));
    } else if (name == "Brake") {
        Triangle(list, At(r, 0.5f, 0.25f), At(r, 0.25f, 0.7f), At(r, 0.75f, 0.7f));
    } else if (name == "Handbrake") {
        Bar(list, r, 0.2f, 0.4f, 0.8f, 0.6f);
    } else if (name == "Reset") {
        Bar(list, r, 0.3f, 0.3f, 0.7f, 0.7f);
    } else if (name == "RearView") {
        Bar(list, r, 0.2f, 0.55f, 0.8f, 0.7f);
        Bar(list, r, 0.2f, 0.3f, 0.8f, 0.45f);
    }
}

}  // namespace

void TouchControlsSystem::PollInput() { TouchControls::Update(); }

void TouchControlsSystem::Render() {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr || !TouchControls::IsDrawn()) return;
    DrawList2D& list = renderer->Overlay();
    for (const std::string& name : TouchControls::ButtonNames()) {
        if (!TouchControls::IsVisible(name)) continue;
        const Rect r = TouchControls::ButtonRect(name);
        // The plate is added before the symbol so that the symbol lies on top of it.
        list.AddQuad(r, kFullUv, TouchControls::GetButton(name) ? kHeld : kIdle, nullptr);
        if (TouchControls::IconsDrawn()) {
            DrawIcon(list, name, r);
        }
    }
}

void TouchControlsSystem::EndFrame() { TouchControls::ClearEdges(); }

}  // namespace engine
