#pragma once

#include "engine/core/layer_mask.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace game {

/// Shared arithmetic of the game's components: unit factors and labels, angle normalisation,
/// path corner measures, ground-plane vector chores and the first-hit ray test. Single
/// precision throughout; angles in degrees, a positive angle turns right (clockwise seen
/// from above). Stateless apart from the ray-cast hook the physics layer installs.
class MathHelper {
public:
    /// Speed and distance units of the displays; persisted as the `unit` record.
    enum class Unit { Kmh = 0, MPH = 1 };
    /// Which ends of the range count in `IsBetween`.
    enum class BetweenMode { Include = 0, NotInclude = 1, IncludeFirst = 2, IncludeSecond = 3 };

    /// Metres per second to kilometres per hour.
    static constexpr float ms2kmh = 3.6f;
    /// Kilometres per hour to metres per second (coarse: 0.278).
    static constexpr float kmh2ms = 0.278f;
    /// Kilometres to metres.
    static constexpr float km2m = 1000.0f;
    /// Metres to kilometres.
    static constexpr float m2Km = 0.001f;
    /// Seconds to hours (coarse: 0.0003, not 1/3600).
    static constexpr float sec2Hr = 0.0003f;
    /// Seconds to milliseconds.
    static constexpr float sec2millis = 1000.0f;
    /// Milliseconds to seconds.
    static constexpr float millis2sec = 0.001f;
    /// Metres per second to miles per hour.
    static constexpr float ms2mph = 2.237f;
    /// Kilometres per hour to miles per hour.
    static constexpr float kmh2mph = 0.621f;
    /// Metres to miles (coarse: 0.0006).
    static constexpr float m2mi = 0.0006f;
    /// Kilometres to miles.
    static constexpr float km2mi = 0.621f;
    /// Miles per hour to metres per second.
    static constexpr float mph2ms = 0.447f;
    /// Miles per hour to kilometres per hour.
    static constexpr float mph2kmh = 1.609f;
    /// Miles to metres.
    static constexpr float mi2m = 1609.3435f;
    /// Miles to kilometres.
    static constexpr float mi2km = 1.609f;
    /// Roughly 1/180, for degree scaling.
    static constexpr float inv180Deg = 0.00556f;

    /// Speed label of `Unit::Kmh`.
    static constexpr std::string_view abbreviation_Kmh = "Km/h";
    /// Speed label of `Unit::MPH`.
    static constexpr std::string_view abbreviation_MPH = "MPH";
    /// Distance label of `Unit::Kmh`.
    static constexpr std::string_view abbreviation_Km = "Km";
    /// Distance label of `Unit::MPH`.
    static constexpr std::string_view abbreviation_mi = "Mi";

    /// Casts a ray (unit direction, metres) against the layers of `layerMask`; the layer 0..31
    /// of the first object hit, or nullopt when nothing is hit.
    using Raycaster = std::function<std::optional<int>(engine::Vector3 origin, engine::Vector3 direction,
                                                       float maxDistance, engine::LayerMask layerMask)>;
    /// Replaces the ray cast used by `IsFirstHit` (default: the physics world's; nullptr puts
    /// the default back). Tests stub it.
    static void SetRaycaster(Raycaster raycaster);

    /// min(|value|, 1) with the sign of value; 0 and positive values give the positive result.
    static float SignedClamp01(float value);
    /// |value| clamped to [min, max], then given the sign of value (value >= 0 stays positive).
    static float SignedClamp(float value, float min, float max);
    /// Angle brought once into (-360, 360) when outside, then clamped to [min, max]; degrees.
    static float ClampAngle(float angle, float min, float max);
    /// Degrees mapped to [-1, 1] as angle / 180, clamped with the sign kept.
    static float NormalizeAngle(float angle);
    /// Degrees mapped to [-1, 1] as angle / baseAngle (0.0001 when baseAngle is exactly 0).
    static float NormalizeAngle(float angle, float baseAngle);
    /// Signed angle from v1 to v2 about the up axis, degrees in (-180, 180].
    static float SignedAngle(engine::Vector3 v1, engine::Vector3 v2);
    /// Signed angle from v1 to v2 about `normal`, degrees in (-180, 180]; inputs need not be unit.
    static float SignedAngle(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 normal);
    /// Signed angle about the up axis brought into [0, 360).
    static float Angle360(engine::Vector3 v1, engine::Vector3 v2);
    /// Signed angle about `normal` brought into [0, 360).
    static float Angle360(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 normal);
    /// True when the squared length is below 9.9999994e-11.
    static bool IsZero(engine::Vector3 v);
    /// Range test with the ends chosen by `mode`; an unknown mode gives false.
    static bool IsBetween(float value, float min, float max, BetweenMode mode);
    /// True when the first object hit along the ray (against `targetMask`, at most maxDistance
    /// metres) lies on a layer of `testMask`; false when nothing is hit or no ray cast is installed.
    static bool IsFirstHit(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                           engine::LayerMask testMask, engine::LayerMask targetMask);
    /// Negation of `IsFirstHit`.
    static bool IsNotFirstHit(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                              engine::LayerMask testMask, engine::LayerMask targetMask);
    /// Closest point to `source` on segment A-B and its parameter t in [0, 1].
    static void ClosestSegmentPoint(engine::Vector3 source, engine::Vector3 segmentA,
                                    engine::Vector3 segmentB, engine::Vector3& closest, float& t);
    /// Ground-plane corner angle ahead on a path (degrees; 0 when under 10 degrees or fewer than
    /// 3 points); `distance` receives the first leg's ground length when a corner is found, else 0.
    static float CurveAngle(std::span<const engine::Vector3> path, float& distance, bool unsignedAngle);
    /// Angle in degrees from `forward` to the path's first leg (0 with fewer than 2 points);
    /// `distance` receives the first leg's ground length.
    static float NextCornerAngle(std::span<const engine::Vector3> path, engine::Vector3 forward,
                                 float& distance, bool unsignedAngle);
    /// value / total x 100 in single precision, truncated toward zero and kept inside the int
    /// range; 0 when total is 0 or the quotient is not a number.
    static int PercentToInt(float value, float total);
    /// a + b, held at the int range's end it would pass instead of wrapping (counters, balances).
    static int SaturatingAdd(int a, int b);

    /// Component-wise product.
    static engine::Vector2 Multiply(engine::Vector2 v1, engine::Vector2 v2);
    /// Component-wise product.
    static engine::Vector3 Multiply(engine::Vector3 v1, engine::Vector3 v2);
    /// v with x set to 0.
    static engine::Vector3 XZero(engine::Vector3 v);
    /// Unit vector of v in the ground plane; zero when the ground length is <= 0.00001.
    static engine::Vector3 YZeroNormalized(engine::Vector3 v);
    /// Length of v in the ground plane.
    static float YZeroMagnitude(engine::Vector3 v);
    /// Squared length of v in the ground plane.
    static float YZeroSqrtMagnitude(engine::Vector3 v);
    /// Component-wise absolute value.
    static engine::Vector3 Abs(engine::Vector3 v);
    /// True when any component is NaN.
    static bool IsNaN(engine::Vector3 v);
    /// All components +infinity.
    static engine::Vector3 InfinityVector3();
    /// All components -infinity.
    static engine::Vector3 NegativeInfinityVector3();

private:
    static float UnsignedAngle(engine::Vector3 v1, engine::Vector3 v2);
};

}  // namespace game
