#include "content/game_scene/hud_layout.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace content {
namespace {

// The controls' rects in canvas units.
std::vector<engine::Rect> Controls(float scale) {
    std::vector<engine::Rect> rects;
    for (const std::string& name : engine::TouchControls::ButtonNames()) {
        const engine::Rect r = engine::TouchControls::ButtonRect(name);
        rects.emplace_back(r.x / scale, r.y / scale, r.width / scale, r.height / scale);
    }
    return rects;
}

// Puts `rect` with its bottom-left corner at `corner` (canvas units from the canvas's
// bottom-left corner) at `size` times its own size.
void PlaceAt(engine::RectTransform& rect, engine::Vector2 corner, float size) {
    rect.Anchor({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.anchoredPosition = corner;
    rect.transform()->SetLocalScale({size, size, 1.0f});
}

bool Shown(const engine::RectTransform* rect) { return rect != nullptr && rect->gameObject()->activeSelf(); }

}  // namespace

void HudLayout::LateUpdate() { Apply(); }

void HudLayout::Apply() {
    const engine::Canvas* root = canvas.Get();
    const engine::RectTransform* area = root != nullptr ? root->rectTransform() : nullptr;
    if (area == nullptr) {
        return;
    }
    const float scale = root->scaleFactor();
    const engine::Rect size = area->rect();
    PlaceDial(size.width, scale);
    PlaceColumn(size.height, scale);
}

void HudLayout::PlaceDial(float canvasWidth, float scale) {
    engine::RectTransform* rect = dial.Get();
    if (!Shown(rect)) {
        return;
    }
    const engine::Vector2 own = rect->sizeDelta;
    const float preferred = canvasWidth * 0.5f + kDialOffset;
    // The free stretch of the bottom edge around the preferred centre, between the controls
    // that reach down to the dial's height.
    float left = 0.0f;
    float right = canvasWidth;
    for (const engine::Rect& control : Controls(scale)) {
        if (control.yMin() >= kBottomMargin + own.y) {
            continue;
        }
        if (control.center().x < preferred) {
            left = std::max(left, control.xMax());
        } else {
            right = std::min(right, control.xMin());
        }
    }
    left += kGap;
    right -= kGap;
    const float size = std::clamp((right - left) / own.x, 0.0f, 1.0f);
    const float width = own.x * size;
    const float x = std::clamp(preferred - width * 0.5f, left, std::max(left, right - width));
    PlaceAt(*rect, {x, kBottomMargin}, size);
}

void HudLayout::PlaceColumn(float canvasHeight, float scale) {
    // Below the lowest of the controls in the upper half, right-aligned with the rightmost.
    float top = canvasHeight;
    float rightEdge = 0.0f;
    for (const engine::Rect& control : Controls(scale)) {
        if (control.center().y > canvasHeight * 0.5f) {
            top = std::min(top, control.yMin());
            rightEdge = std::max(rightEdge, control.xMax());
        }
    }
    for (const auto& item : column) {
        engine::RectTransform* rect = item.Get();
        if (!Shown(rect)) {
            continue;
        }
        const engine::Vector2 own = rect->sizeDelta;
        top -= kGap + own.y;
        PlaceAt(*rect, {rightEdge - own.x, top}, 1.0f);
    }
}

}  // namespace content
