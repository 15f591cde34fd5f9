/*
 * Resolves anchored UI rectangles to screen pixels. ComputePlacement climbs through ParentRect to
 * a root that fills the screen, then PlaceIn applies each level on the way back down. Corner,
 * screen and hit queries read that result, while the offset setters rewrite sizeDelta and
 * anchoredPosition together so that moving one corner leaves the opposite one in place.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Local space has its origin at the pivot: a width of 200 with pivot 0.25 runs from -50 to 150.
Rect PivotRect(Vector2 size, Vector2 pivot) {
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

}  // namespace

Rect RectTransform::Placement::ScreenRect() const {
    const Vector2 a = ToScreen(rect.min());
    const Vector2 b = ToScreen(rect.max());
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Looks only at the immediate parent, so a plain object in between makes ComputePlacement treat
// the rectangle below it as a root.
RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform()->parent();
    return parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Placement RectTransform::ComputePlacement() const {
    const Canvas* canvas = GetComponent<Canvas>();
    RectTransform* parent = ParentRect();
    if ((canvas != nullptr && canvas->IsEnabled() && canvas->isRootCanvas()) || parent == nullptr) {
        // A root covers the screen in canvas units.
        const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
        const Vector2 size{static_cast<float>(Screen::width) / scale, static_cast<float>(Screen::height) / scale};
        Placement root;
        root.rect = PivotRect(size, pivot);
        root.scale = {scale, scale};
        // Multiplying by scale undoes the division above: a 1920-pixel screen with pivot 0.5 puts
        // the origin at 960.
        root.origin = Mul(size, pivot) * scale;
        return root;
    }
    return PlaceIn(parent->ComputePlacement());
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Vector2 parentMin = parent.rect.min();
    const Vector2 parentSize = parent.rect.size();
    const Vector2 anchorLow = parentMin + Mul(parentSize, anchorMin);
    const Vector2 anchorHigh = parentMin + Mul(parentSize, anchorMax);
    // With a parent spanning -100 to 100, anchors 0.25 and 0.75 span -50 to 50, and a sizeDelta of
    // 20 makes the size 120.
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta;
    const Vector2 pivotAt = Lerp2(anchorLow, anchorHigh, pivot) + anchoredPosition;
    const Vector3 localScale = transform()->LocalScale();
    Placement placed;
    placed.rect = PivotRect(size, pivot);
    placed.scale = Mul(parent.scale, Vector2{localScale.x, localScale.y});
    // The pivot is mapped with the parent's scale alone, so this object's own scale leaves it
    // fixed.
    placed.origin = parent.ToScreen(pivotAt);
    return placed;
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
    const Placement placed = ComputePlacement();
    const Rect& r = placed.rect;
    corners[0] = placed.ToScreen({r.xMin(), r.yMin()});
    corners[1] = placed.ToScreen({r.xMin(), r.yMax()});
    corners[2] = placed.ToScreen({r.xMax(), r.yMax()});
    corners[3] = placed.ToScreen({r.xMax(), r.yMin()});
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    return ScreenRect().Contains(screenPoint);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->rect().size() : Vector2::zero;
    if (axis == Axis::Horizontal) {
        // In a parent 400 wide with anchors 0 and 1, a width of 300 needs a sizeDelta of -100.
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2::one - pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    sizeDelta -= change;
    // With pivot 0.5, size 100 and position 0, raising the offset from -50 to -30 gives size 80
    // and position 10, so offsetMax stays 50.
    anchoredPosition += Mul(change, Vector2::one - pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    sizeDelta += change;
    anchoredPosition += Mul(change, pivot);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = Vector2::zero;
    anchorMax = Vector2::one;
    SetOffsetMin({left, bottom});
    // Negated because offsetMax grows outwards while the insets grow inwards.
    SetOffsetMax({-right, -top});
}

void RectTransform::Anchor(Vector2 anchor, Vector2 pivotAt) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotAt;
}

}  // namespace engine
