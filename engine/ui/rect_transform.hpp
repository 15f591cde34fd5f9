#pragma once

#include "engine/core/component.hpp"
#include "engine/math/convex_polygon_2d.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

/// Placement of a UI rectangle inside its parent's rectangle (canvas units, y up).
///
/// Every UI object carries one; the hierarchy is the object's Transform, so sibling order is
/// draw order. The rectangle spans the anchors (fractions 0..1 of the parent rectangle) plus
/// `sizeDelta`; its pivot sits `anchoredPosition` away from the anchor point interpolated by
/// the pivot. The Transform's local scale (x, y) scales the rectangle around its pivot and its
/// local rotation turns it there (a turn about the screen normal z, counter-clockwise for a
/// positive angle; tilts about x or y foreshorten it); its local position is ignored. A
/// Canvas's own RectTransform covers the screen, unturned. Layout is computed on demand from
/// the fields, so changes show at once.
class RectTransform final : public Component {
public:
    /// The two layout axes.
    enum class Axis { Horizontal, Vertical };

    /// Where a rectangle lands on screen: screen = origin + axisX * p.x + axisY * p.y for a
    /// point p in the local space (canvas units relative to the pivot); `rect` is the local
    /// rectangle.
    struct Placement {
        Vector2 origin;
        /// Screen pixels per local unit along the local x axis.
        Vector2 axisX{1.0f, 0.0f};
        /// Screen pixels per local unit along the local y axis.
        Vector2 axisY{0.0f, 1.0f};
        Rect rect;

        /// A local point in screen pixels.
        [[nodiscard]] Vector2 ToScreen(Vector2 local) const { return origin + VectorToScreen(local); }
        /// A local offset (canvas units) as a screen offset (pixels).
        [[nodiscard]] Vector2 VectorToScreen(Vector2 local) const {
            return {axisX.x * local.x + axisY.x * local.y, axisX.y * local.x + axisY.y * local.y};
        }
        /// A screen point in local canvas units (a collapsed axis maps to the pivot).
        [[nodiscard]] Vector2 ToLocal(Vector2 screen) const { return VectorToLocal(screen - origin); }
        /// A screen offset (pixels) as a local offset (canvas units).
        [[nodiscard]] Vector2 VectorToLocal(Vector2 screen) const;
        /// True when neither axis is turned (both may still be scaled or mirrored).
        [[nodiscard]] bool IsAxisAligned() const { return axisX.y == 0.0f && axisY.x == 0.0f; }
        /// The rectangle's corners in screen pixels: bottom-left, top-left, top-right,
        /// bottom-right of the local rectangle.
        void Corners(Vector2 (&corners)[4]) const;
        /// The smallest axis-aligned screen rectangle holding the placed rectangle.
        [[nodiscard]] Rect ScreenRect() const;
        /// The placed rectangle as a screen polygon (turned when the placement is).
        [[nodiscard]] ConvexPolygon2D ScreenPolygon() const;
        /// True when `screen` (pixels) lies inside the placed rectangle; unturned placements
        /// count the lower and left edges in and the upper and right ones out.
        [[nodiscard]] bool Contains(Vector2 screen) const;
    };

    /// Lower-left anchor as a fraction of the parent rectangle, 0..1.
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor as a fraction of the parent rectangle, 0..1.
    Vector2 anchorMax{0.5f, 0.5f};
    /// Pivot as a fraction of this rectangle, 0..1 (0, 0 = lower-left corner).
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchor point, canvas units.
    Vector2 anchoredPosition;
    /// Size minus the anchors' span, canvas units (the size itself when both anchors meet).
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The local rectangle relative to the pivot, canvas units.
    [[nodiscard]] Rect rect() const { return ComputePlacement().rect; }
    /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector2 (&corners)[4]) const;
    /// The smallest axis-aligned screen rectangle (pixels) holding the rectangle.
    [[nodiscard]] Rect ScreenRect() const { return ComputePlacement().ScreenRect(); }
    /// True when `screenPoint` (pixels) lies inside the (possibly turned) rectangle.
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// Sets the size along `axis` (canvas units) keeping the anchors, by changing sizeDelta.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Lower-left corner relative to the lower-left anchor, canvas units.
    [[nodiscard]] Vector2 offsetMin() const;
    /// Upper-right corner relative to the upper-right anchor, canvas units.
    [[nodiscard]] Vector2 offsetMax() const;
    /// Moves the lower-left corner to `offset` from the lower-left anchor.
    void SetOffsetMin(Vector2 offset);
    /// Moves the upper-right corner to `offset` from the upper-right anchor.
    void SetOffsetMax(Vector2 offset);
    /// Anchors to the parent's corners with the given insets (canvas units, positive inwards).
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    /// Sets both anchors to `anchor` and the pivot to `pivotAt`, keeping sizeDelta.
    void Anchor(Vector2 anchor, Vector2 pivotAt);

    /// The placement, computed from the canvas down to this rectangle (O(depth)).
    [[nodiscard]] Placement ComputePlacement() const;
    /// The placement of this rectangle inside a parent placed at `parent`.
    [[nodiscard]] Placement PlaceIn(const Placement& parent) const;
    /// The parent's RectTransform, or nullptr at a root or under a non-UI object.
    [[nodiscard]] RectTransform* ParentRect() const;
};

}  // namespace engine
