#pragma once

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

/// A value between minValue and maxValue set by pressing or dragging along the track.
///
/// The track is the parent rectangle of handleRect (else of fillRect, else the slider's own).
/// `onValueChanged` fires only when the value really changes. Set the range before the value:
/// the value is clamped when it is set.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    /// Direction in which the value grows.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Lowest value.
    float minValue = 0.0f;
    /// Highest value, ≥ minValue.
    float maxValue = 1.0f;
    /// Round the value to whole numbers.
    bool wholeNumbers = false;
    /// Growth direction.
    Direction direction = Direction::LeftToRight;
    /// Stretched from the track's start to the value.
    Ref<RectTransform> fillRect;
    /// Placed at the value.
    Ref<RectTransform> handleRect;
    /// Raised with the new value after each real change.
    Event<float> onValueChanged;

    /// The value, minValue..maxValue.
    [[nodiscard]] float value() const noexcept { return value_; }
    /// Sets the value (clamped, rounded for wholeNumbers); raises onValueChanged on a change.
    void SetValue(float value);
    /// Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float value);
    /// The value mapped to 0..1 over the range.
    [[nodiscard]] float normalizedValue() const;
    /// Sets the value from 0..1 over the range.
    void SetNormalizedValue(float normalized);

    /// Share of the range one key or d-pad step moves the value (whole numbers: at least 1).
    static constexpr float kKeyStep = 0.05f;

    /// Keys and d-pad along the slider's axis step the value by kKeyStep (the focus stays);
    /// across it the focus moves on.
    bool OnMove(MoveDirection direction) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);
    [[nodiscard]] RectTransform* Track() const;
    [[nodiscard]] float Clamp(float value) const;

    float value_ = 0.0f;
};

}  // namespace engine
