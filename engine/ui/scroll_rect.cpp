/*
 * Scrolls by changing the content's anchoredPosition. Measure expresses content and viewport in
 * viewport-local units, and the overflow and normalized-position calculations build on it.
 * Dragging, the wheel, the position setters and per-frame motion all go through MoveContent, which
 * applies the axis switches and raises onValueChanged. OnBeginDrag must come before OnDrag because
 * it sets dragging_ and the reference point; OnDrag builds velocity_, which LateUpdate spends as
 * inertia after release, once any overflow is dealt with.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// Returns a reference so the per-axis code can write a component as well as read it.
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::View() const {
    RectTransform* view = viewport.Get();
    return view != nullptr ? view : GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Bounds2& view, Bounds2& contentBounds) const {
    RectTransform* viewRect = View();
    RectTransform* contentRect = content.Get();
    if (viewRect == nullptr || contentRect == nullptr) {
        return false;
    }
    const RectTransform::Placement viewPlaced = viewRect->ComputePlacement();
    view = {viewPlaced.rect.min(), viewPlaced.rect.max()};
    Vector2 corners[4];
    // Going through screen corners lets content with its own scale or turn be measured too; the
    // result is its bounding box as seen in the viewport's axes.
    contentRect->GetWorldCorners(corners);
    const Vector2 first = viewPlaced.ToLocal(corners[0]);
    contentBounds = {first, first};
    for (const Vector2& corner : corners) {
        const Vector2 local = viewPlaced.ToLocal(corner);
        contentBounds.min = {std::min(contentBounds.min.x, local.x), std::min(contentBounds.min.y, local.y)};
        contentBounds.max = {std::max(contentBounds.max.x, local.x), std::max(contentBounds.max.y, local.y)};
    }
    return true;
}

// How far the content must move (viewport units) so it covers the viewport again; content
// smaller than the viewport sticks to its left or top edge.
Vector2 ScrollRect::OverflowOffset(Vector2 delta) const {
    Bounds2 view, c;
    if (!Measure(view, c)) {
        return Vector2::zero;
    }
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        // The bounds are tested as if delta had already been applied, so callers can ask before
        // moving anything.
        const float cMin = Axis(c.min, axis) + Axis(delta, axis);
        const float cMax = Axis(c.max, axis) + Axis(delta, axis);
        const float vMin = Axis(view.min, axis);
        const float vMax = Axis(view.max, axis);
        if (cMax - cMin <= vMax - vMin) {
            Axis(offset, axis) = axis == 0 ? vMin - cMin : vMax - cMax;
        } else if (cMin > vMin) {
            // With a viewport of -100..100 and content at -80..220, a gap of 20 shows on the left
            // and the offset is -20.
            Axis(offset, axis) = vMin - cMin;
        } else if (cMax < vMax) {
            Axis(offset, axis) = vMax - cMax;
        }
    }
    return offset;
}

void ScrollRect::MoveContent(Vector2 delta, bool clamp) {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr) {
        return;
    }
    if (!horizontal) {
        delta.x = 0.0f;
    }
    if (!vertical) {
        delta.y = 0.0f;
    }
    if (clamp) {
        const Vector2 fix = OverflowOffset(delta);
        // A correction on a switched-off axis is dropped, so clamping cannot move content along
        // it.
        delta += Vector2{horizontal ? fix.x : 0.0f, vertical ? fix.y : 0.0f};
    }
    // Also reached when clamping cancels the whole move, so listeners hear nothing if the content
    // stays put.
    if (delta.x == 0.0f && delta.y == 0.0f) {
        return;
    }
    // Viewport units to the content's parent units, through the screen.
    const RectTransform::Placement viewPlaced = View()->ComputePlacement();
    RectTransform* parent = contentRect->ParentRect();
    const RectTransform::Placement parentPlaced = parent != nullptr ? parent->ComputePlacement() : viewPlaced;
    // anchoredPosition is in the parent's units, which may be scaled differently: a delta of 10 at
    // 2 pixels per viewport unit is 20 pixels, or 20 units in a parent at scale 1.
    contentRect->anchoredPosition += parentPlaced.VectorToLocal(viewPlaced.VectorToScreen(delta));
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::Normalized(int axis) const {
    Bounds2 view, c;
    if (!Measure(view, c)) {
        return 0.0f;
    }
    const float range = (Axis(c.max, axis) - Axis(c.min, axis)) - (Axis(view.max, axis) - Axis(view.min, axis));
    if (range <= 0.0f) {
        return 0.0f;
    }
    // For a viewport of -100..100 and content at -150..250 the range is 200 and the result 50 /
    // 200 = 0.25.
    return std::clamp((Axis(view.min, axis) - Axis(c.min, axis)) / range, 0.0f, 1.0f);
}

void ScrollRect::SetNormalized(int axis, float value) {
    Bounds2 view, c;
    if (!Measure(view, c)) {
        return;
    }
    const float range = (Axis(c.max, axis) - Axis(c.min, axis)) - (Axis(view.max, axis) - Axis(view.min, axis));
    if (range <= 0.0f) {
        return;
    }
    // The inverse of Normalized: 0.25 over a range of 200 puts the content's lower edge 50 below
    // the viewport's.
    const float wantedMin = Axis(view.min, axis) - std::clamp(value, 0.0f, 1.0f) * range;
    Vector2 delta;
    Axis(delta, axis) = wantedMin - Axis(c.min, axis);
    // MoveContent drops movement on switched-off axes, so the target axis is enabled for this
    // call; code can thus position an axis the user cannot drag.
    const bool keepH = horizontal, keepV = vertical;
    horizontal = axis == 0;
    vertical = axis == 1;
    MoveContent(delta, false);
    horizontal = keepH;
    vertical = keepV;
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
Vector2 ScrollRect::normalizedPosition() const { return {Normalized(0), Normalized(1)}; }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2::zero; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    dragging_ = true;
    velocity_ = Vector2::zero;
    // From the press, so the content stays under the finger despite the drag threshold.
    lastDragLocal_ = View()->ComputePlacement().ToLocal(data.pressPosition);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_) {
        return;
    }
    // Measured in the viewport, which stays still while the content moves, so the difference is
    // pure pointer motion.
    const Vector2 local = View()->ComputePlacement().ToLocal(data.position);
    Vector2 delta = local - lastDragLocal_;
    lastDragLocal_ = local;
    if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the pointer at half speed.
        const Vector2 over = OverflowOffset(delta);
        delta += over * 0.5f;
    }
    MoveContent(delta, movementType == MovementType::Clamped);
    const float dt = Time::unscaledDeltaTime;
    if (dt > 0.0f) {
        // Smooths out jerky pointer samples: at dt 0.02 the new speed weighs 0.2, and from 0.1 s
        // upwards it replaces the old one.
        velocity_ = Vector2::Lerp(velocity_, delta / dt, std::min(dt * 10.0f, 1.0f));
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    // Wheel up moves the content down, revealing what lies above.
    Vector2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    if (!vertical && delta.x == 0.0f) {
        // When only horizontal scrolling is on, a plain vertical wheel drives it instead.
        delta.x = -delta.y;
    }
    // Elastic is clamped here as well, so only dragging and inertia can overshoot.
    MoveContent(delta * scrollSensitivity, movementType != MovementType::Unrestricted);
}

void ScrollRect::LateUpdate() {
    const float dt = Time::unscaledDeltaTime;
    if (dragging_ || dt <= 0.0f || !content) {
        return;
    }
    const Vector2 over = movementType == MovementType::Unrestricted ? Vector2::zero : OverflowOffset(Vector2::zero);
    if (over.x != 0.0f || over.y != 0.0f) {
        // Clamped corrects at once; Elastic closes part of the remaining gap each frame. With
        // elasticity 0.1 and dt 0.02 that is a fifth, so 50 becomes 40, then 32. The floor avoids
        // dividing by zero.
        const float share = movementType == MovementType::Clamped ? 1.0f : std::min(dt / std::max(elasticity, 1e-3f), 1.0f);
        velocity_ = Vector2::zero;
        // Clamping would add the rest of the correction and defeat the gradual return.
        MoveContent(over * share, false);
        return;
    }
    if (!inertia || (velocity_.x == 0.0f && velocity_.y == 0.0f)) {
        return;
    }
    // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is 135
    // after one second.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // Exponential decay never reaches zero by itself, so motion ends below one unit per second.
    if (velocity_.SqrMagnitude() < 1.0f) {
        velocity_ = Vector2::zero;
        return;
    }
    MoveContent(velocity_ * dt, movementType == MovementType::Clamped);
}

}  // namespace engine
