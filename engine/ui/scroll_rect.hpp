#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/event_handlers.hpp"

namespace engine {

class RectTransform;

/// Scrolls `content` inside `viewport` by dragging (and by the mouse wheel).
///
/// Normalized positions are 0..1 over the scrollable range: horizontal 0 = content's left
/// edge at the viewport's left, vertical 0 = content's bottom at the viewport's bottom.
/// Clamped and Elastic keep the content covering the viewport (Elastic lets a drag overshoot
/// and springs back after release); Unrestricted lets it go anywhere. After release the
/// content keeps moving while `inertia` is on, slowing by decelerationRate per second.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    /// How far the content may move.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// The moving rectangle.
    Ref<RectTransform> content;
    /// The visible window; the scroll rect's own rectangle when empty.
    Ref<RectTransform> viewport;
    /// Allow horizontal scrolling.
    bool horizontal = true;
    /// Allow vertical scrolling.
    bool vertical = true;
    /// Movement limit (default Elastic).
    MovementType movementType = MovementType::Elastic;
    /// Spring-back time of Elastic, seconds, > 0.
    float elasticity = 0.1f;
    /// Keep moving after release.
    bool inertia = true;
    /// Fraction of the velocity kept per second, 0..1.
    float decelerationRate = 0.135f;
    /// Canvas units scrolled per wheel line.
    float scrollSensitivity = 20.0f;
    /// Raised with the normalized position whenever the content moved.
    Event<Vector2> onValueChanged;

    /// Horizontal position over the scrollable range, 0..1 (0 when it cannot scroll).
    [[nodiscard]] float horizontalNormalizedPosition() const;
    /// Vertical position over the scrollable range, 0..1 (0 when it cannot scroll).
    [[nodiscard]] float verticalNormalizedPosition() const;
    /// Both positions.
    [[nodiscard]] Vector2 normalizedPosition() const;
    /// Moves the content to `value` (clamped 0..1) horizontally.
    void SetHorizontalNormalizedPosition(float value);
    /// Moves the content to `value` (clamped 0..1) vertically.
    void SetVerticalNormalizedPosition(float value);
    /// Content speed after release, canvas units per second.
    [[nodiscard]] Vector2 velocity() const noexcept { return velocity_; }
    /// Stops inertia and spring-back.
    void StopMovement() { velocity_ = Vector2::zero; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vector2 min;
        Vector2 max;
    };

    [[nodiscard]] RectTransform* View() const;
    // Content and viewport edges in viewport-local canvas units.
    [[nodiscard]] bool Measure(Bounds2& view, Bounds2& contentBounds) const;
    [[nodiscard]] Vector2 OverflowOffset(Vector2 delta) const;
    void MoveContent(Vector2 delta, bool clamp);
    void SetNormalized(int axis, float value);
    [[nodiscard]] float Normalized(int axis) const;

    Vector2 velocity_;
    Vector2 lastDragLocal_;
    bool dragging_ = false;
};

}  // namespace engine
