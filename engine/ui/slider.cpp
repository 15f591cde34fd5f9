/*
 * Turns pointer presses, drags and directional moves into a number within a range, and shows it by
 * moving anchors. Pointer input goes from a screen point to a fraction of the track and then to a
 * value; a key step adds to the value directly. Both end in Set, which clamps, redraws and then
 * notifies. The fill and handle anchors are derived from value_, the range and the direction on
 * each refresh, so they hold no state of their own.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"

namespace engine {

// The upper bound is raised to minValue because std::clamp needs ordered bounds; a maxValue below
// minValue thus pins the value to minValue before rounding.
float Slider::Clamp(float v) const {
    const float high = std::max(minValue, maxValue);
    v = std::clamp(v, minValue, high);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    if (next == value_) {
        // Redraws even without a change, since the public range, direction or rects may have been
        // altered since the last refresh.
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

RectTransform* Slider::Track() const {
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (part != nullptr && part->ParentRect() != nullptr) {
            return part->ParentRect();
        }
    }
    return GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
    const bool horizontalAxis = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = normalizedValue();
    auto axisOf = [horizontalAxis](Vector2& v) -> float& { return horizontalAxis ? v.x : v.y; };
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = Vector2::zero;
        fill->anchorMax = Vector2::one;
        // At n = 0.25 a reversed fill spans 0.75 to 1 on the axis, a normal one 0 to 0.25.
        if (reversed) {
            axisOf(fill->anchorMin) = 1.0f - n;
        } else {
            axisOf(fill->anchorMax) = n;
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = Vector2::zero;
        handle->anchorMax = Vector2::one;
        axisOf(handle->anchorMin) = axisOf(handle->anchorMax) = reversed ? 1.0f - n : n;
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    RectTransform* track = Track();
    if (track == nullptr) {
        return;
    }
    const RectTransform::Placement placed = track->ComputePlacement();
    const Vector2 n = placed.rect.PointToNormalized(placed.ToLocal(screenPoint));
    float t = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? n.x : n.y;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamp(value_);
    UpdateVisuals();
}

bool Slider::OnMove(MoveDirection direction) {
    const bool horizontal = this->direction == Direction::LeftToRight || this->direction == Direction::RightToLeft;
    const bool alongAxis = horizontal == (direction == MoveDirection::Left || direction == MoveDirection::Right);
    if (!alongAxis || !IsInteractable()) {
        return false;
    }
    const bool towardsEnd = direction == MoveDirection::Right || direction == MoveDirection::Up;
    const bool reversed = this->direction == Direction::RightToLeft || this->direction == Direction::TopToBottom;
    float step = (maxValue - minValue) * kKeyStep;
    if (wholeNumbers) {
        // A range of 0 to 4 gives 0.2, which rounds to 0, so the floor of 1 keeps whole-number
        // steps from stalling.
        step = std::max(1.0f, std::round(step));
    }
    // On a RightToLeft slider, Right gives true != true, so the value falls while the handle still
    // moves right.
    SetValue(value_ + (towardsEnd != reversed ? step : -step));
    return true;
}

}  // namespace engine
