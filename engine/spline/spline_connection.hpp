#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class SplineControlPoint;

/// A junction: control points of different splines that meet, so that a traveller reaching
/// one of them may carry on along another spline.
///
/// The connection keeps weak handles: a destroyed control point simply drops out. A control
/// point belongs to at most one junction, and a junction holds at most one point per spline.
class SplineConnection final : public Component {
public:
    /// Adds `point`; refused with an error (false) for nullptr, a point already in another
    /// junction, or a second point of a spline already present. Re-adding a member is true.
    bool Add(SplineControlPoint* point);
    /// Removes `point`; a non-member is ignored.
    void Remove(SplineControlPoint* point);
    /// The live member control points, in the order they were added.
    [[nodiscard]] std::vector<SplineControlPoint*> ControlPoints() const;
    /// The live members other than `point`.
    [[nodiscard]] std::vector<SplineControlPoint*> OtherControlPoints(const SplineControlPoint* point) const;

    /// Angle in degrees (0..180) between the world tangents of the two points' splines at
    /// those points; 0 when either point is missing or not on an initialized spline.
    [[nodiscard]] static float AngleBetween(const SplineControlPoint* a, const SplineControlPoint* b);

    /// Releases every member.
    void OnDestroy() override;

private:
    std::vector<Ref<SplineControlPoint>> points_;
};

}  // namespace engine
