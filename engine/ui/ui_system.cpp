/*
 * Rebuilds the 2D overlay list on each render. A canvas walk passes graphics and clip areas to a
 * small adapter, which writes them straight into the draw list; a ring for the selected object
 * follows. The ring is appended last so that it lies over the canvases.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/render/draw_list_2d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_walker.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

class OverlayPainter final : public CanvasWalker {
public:
    explicit OverlayPainter(DrawList2D& list) : list_(list) {}

protected:
    void VisitGraphic(const Node& node) override { node.graphic->Populate(list_, node.placement, node.groupAlpha); }
    void PushClip(const ConvexPolygon2D& screenArea) override { list_.PushClip(screenArea); }
    void PopClip() override { list_.PopClipRect(); }

private:
    // Borrowed, not owned: the list has to outlive the painter, which BuildOverlay keeps on its
    // stack for a single walk.
    DrawList2D& list_;
};

// The focus frame: a bright ring just outside the focused control, drawn over every canvas.
constexpr Color32 kFocusColor{255, 196, 0, 255};
constexpr float kFocusWidth = 3.0f;
constexpr float kFocusGap = 2.0f;

void DrawFocusFrame(DrawList2D& list) {
    const EventSystem* events = EventSystem::current();
    if (events == nullptr || !events->sendNavigationEvents) {
        return;
    }
    const GameObject* focused = events->currentSelectedGameObject();
    const auto* rect = focused != nullptr && focused->activeInHierarchy() ? focused->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    const Rect r = rect->ScreenRect();
    // The ring grows outwards by gap plus width, 5 units a side: a control at x = 100 and 50 wide
    // gets x0 = 95 and w = 60.
    const float x0 = r.x - kFocusGap - kFocusWidth;
    const float y0 = r.y - kFocusGap - kFocusWidth;
    const float w = r.width + 2.0f * (kFocusGap + kFocusWidth);
    const float h = r.height + 2.0f * (kFocusGap + kFocusWidth);
    const Rect uv(0.0f, 0.0f, 1.0f, 1.0f);
    // The four strips overlap at the corners, which doesn't show because kFocusColor is fully
    // opaque.
    list.AddQuad(Rect(x0, y0, w, kFocusWidth), uv, kFocusColor, nullptr);
    list.AddQuad(Rect(x0, y0 + h - kFocusWidth, w, kFocusWidth), uv, kFocusColor, nullptr);
    list.AddQuad(Rect(x0, y0, kFocusWidth, h), uv, kFocusColor, nullptr);
    list.AddQuad(Rect(x0 + w - kFocusWidth, y0, kFocusWidth, h), uv, kFocusColor, nullptr);
}

}  // namespace

void UiSystem::Render() {
    if (Renderer* renderer = Renderer::Current()) {
        BuildOverlay(renderer->Overlay());
    }
}

void UiSystem::BuildOverlay(DrawList2D& list) {
    OverlayPainter painter(list);
    painter.WalkAll();
    DrawFocusFrame(list);
}

}  // namespace engine
