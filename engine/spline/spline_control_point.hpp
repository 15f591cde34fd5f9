#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Spline;
class SplineConnection;

/// Marks a direct child of a spline's root object as one of its control points.
///
/// The child's local position (in the spline's space, metres) is the point the curve passes
/// through and its local rotation gives the curve's up vector there; control points follow
/// the children's sibling order. The control point that starts a segment also names that
/// segment. A control point can join a junction (`SplineConnection`) with control points of
/// other splines.
class SplineControlPoint final : public Component {
public:
    /// The spline of the parent object, or nullptr when the parent carries none.
    [[nodiscard]] engine::Spline* GetSpline() const;
    /// Index among the spline's control points 0..count-1, or -1 when not on a built spline.
    [[nodiscard]] int ControlPointIndex() const;
    /// Index of the segment this control point starts, or -1 (the last point of an open spline).
    [[nodiscard]] int SegmentIndex() const;
    /// True when this control point starts a segment.
    [[nodiscard]] bool IsSegment() const { return SegmentIndex() >= 0; }
    /// Normalized position 0..1 of this control point on its spline (0 when not on one).
    [[nodiscard]] float TF() const;
    /// Distance in metres from the spline's start to this control point (0 when not on one).
    [[nodiscard]] float Distance() const;
    /// Length in metres of the segment this control point starts (0 when it starts none).
    [[nodiscard]] float SegmentLength() const;

    /// The junction this control point belongs to, or nullptr.
    [[nodiscard]] SplineConnection* Connection() const;
    /// True when this control point belongs to a junction with at least one other point.
    [[nodiscard]] bool IsConnected() const { return !ConnectedControlPoints().empty(); }
    /// The other live control points of its junction (empty without one).
    [[nodiscard]] std::vector<SplineControlPoint*> ConnectedControlPoints() const;

    /// Leaves its junction.
    void OnDestroy() override;

private:
    friend class Spline;
    friend class SplineConnection;

    Ref<SplineConnection> connection_;
    // Index set by the spline's last build; checked before use since children can move.
    int cachedIndex_ = -1;
};

}  // namespace engine
