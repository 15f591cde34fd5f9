#pragma once

namespace engine {
class Spline;
class SplineControlPoint;
}  // namespace engine

namespace game {

/// Spline geometry the AIs share: the angle between a route and a branch at a junction.
/// Main thread only.
class SplineHelper {
public:
    /// Angle in degrees (0..180) between the travel direction at `tf` on `spline` and the
    /// start of `controlPoint`'s own spline there, seen in world space. Travelling in
    /// `direction` (+1 along, -1 against), the start of an open spline's last point (when +1)
    /// or first point (when -1) points back, so its tangent is reversed. 0 when either is
    /// missing or a tangent is (near) zero.
    static float AngleTo(const engine::Spline* spline, const engine::SplineControlPoint* controlPoint,
                         float tf, int direction);
};

}  // namespace game
