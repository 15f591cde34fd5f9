/*
 * Supplies the arithmetic behind steering, path and sight checks: signed clamping, angles in
 * degrees, range tests, nearest points, ground-plane lengths and overflow-proof integers. Angle
 * overloads without a normal measure around world up, and the path functions flatten their
 * segments to the XZ plane before handing them to the angle functions. The one piece of shared
 * state is the installed ray caster, which SetRaycaster replaces and IsFirstHit reads; the rest
 * depends on arguments alone.
 */
#include "game/util/math_helper.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"

#include "engine/math/mathf.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game {

namespace {

constexpr float kRad2Deg = 57.29578f;
// Below this product of two lengths, UnsignedAngle treats the direction as undefined and does not
// divide by it.
constexpr float kDegenerateLengthProduct = 1e-15f;

// The layer of the first collider the physics world hits, the default ray cast.
std::optional<int> PhysicsRaycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                                  engine::LayerMask layerMask) {
    engine::RaycastHit hit;
    // A hit without a collider counts as a miss, because the layer is read through the collider.
    if (!engine::Physics::Raycast(origin, direction, hit, maxDistance, static_cast<int>(layerMask.value)) ||
        hit.collider == nullptr) {
        return std::nullopt;
    }
    return hit.collider->gameObject()->layer();
}

// The function-local static is built on first call, so a caster can be installed even during
// static initialisation elsewhere. Returning a reference lets SetRaycaster assign to it.
MathHelper::Raycaster& InstalledRaycaster() {
    static MathHelper::Raycaster raycaster = PhysicsRaycast;
    return raycaster;
}

engine::Vector3 GroundPlane(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

// An empty caster restores the physics one, so IsFirstHit always has something to call.
void MathHelper::SetRaycaster(Raycaster raycaster) {
    InstalledRaycaster() = raycaster ? std::move(raycaster) : Raycaster(PhysicsRaycast);
}

float MathHelper::SignedClamp01(float value) {
    const float clamped = std::min(std::fabs(value), 1.0f);
    return value >= 0.0f ? clamped : -clamped;
}

// The limits bound the magnitude and the sign is put back afterwards: -0.2 with limits 1 and 5
// gives -1, and 0 gives +1.
float MathHelper::SignedClamp(float value, float min, float max) {
    const float clamped = engine::Mathf::Clamp(std::fabs(value), min, max);
    return value >= 0.0f ? clamped : -clamped;
}

// At most one full turn is removed before clamping: 400 becomes 40, while exactly 360 is left as
// it is.
float MathHelper::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) {
        angle += 360.0f;
    }
    if (angle > 360.0f) {
        angle -= 360.0f;
    }
    return engine::Mathf::Clamp(angle, min, max);
}

float MathHelper::NormalizeAngle(float angle) {
    return SignedClamp01(angle / 180.0f);
}

float MathHelper::NormalizeAngle(float angle, float baseAngle) {
    // A zero base would divide by zero; the tiny substitute keeps angle 0 at 0 and drives larger
    // angles to 1 or -1.
    const float divisor = baseAngle == 0.0f ? 0.0001f : baseAngle;
    return SignedClamp01(angle / divisor);
}

float MathHelper::SignedAngle(engine::Vector3 v1, engine::Vector3 v2) {
    return SignedAngle(v1, v2, engine::Vector3::up);
}

// Both atan2 arguments carry the same factor of the two lengths, so the vectors need not be
// normalised, but `normal` should have unit length. From +Z to +X around up gives sine 1, cosine
// 0, hence +90.
float MathHelper::SignedAngle(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 normal) {
    const float sine = engine::Vector3::Dot(normal, engine::Vector3::Cross(v1, v2));
    return std::atan2(sine, engine::Vector3::Dot(v1, v2)) * kRad2Deg;
}

float MathHelper::Angle360(engine::Vector3 v1, engine::Vector3 v2) {
    return Angle360(v1, v2, engine::Vector3::up);
}

float MathHelper::Angle360(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 normal) {
    const float angle = SignedAngle(v1, v2, normal);
    return angle < 0.0f ? angle + 360.0f : angle;
}

bool MathHelper::IsZero(engine::Vector3 v) {
    // Comparing squared length avoids a square root; the limit corresponds to a length of about
    // 0.00001.
    return v.SqrMagnitude() < 9.9999994e-11f;
}

bool MathHelper::IsBetween(float value, float min, float max, BetweenMode mode) {
    switch (mode) {
        case BetweenMode::Include:
            return min <= value && value <= max;
        case BetweenMode::NotInclude:
            return min < value && value < max;
        case BetweenMode::IncludeFirst:
            return min <= value && value < max;
        case BetweenMode::IncludeSecond:
            return min < value && value <= max;
    }
    return false;
}

// The cast sees only `targetMask`, so that mask must include the obstacles as well as the wanted
// layers. With walls and cars in `targetMask` and cars in `testMask`, a wall in front of a car
// gives false.
bool MathHelper::IsFirstHit(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                            engine::LayerMask testMask, engine::LayerMask targetMask) {
    const Raycaster& raycaster = InstalledRaycaster();
    const float length = direction.Magnitude();
    const engine::Vector3 unit = length > 0.00001f ? direction / length : engine::Vector3::zero;
    const std::optional<int> layer = raycaster(origin, unit, maxDistance, targetMask);
    return layer.has_value() && testMask.Contains(*layer);
}

// Also true when the ray hits nothing at all.
bool MathHelper::IsNotFirstHit(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                               engine::LayerMask testMask, engine::LayerMask targetMask) {
    return !IsFirstHit(origin, direction, maxDistance, testMask, targetMask);
}

void MathHelper::ClosestSegmentPoint(engine::Vector3 source, engine::Vector3 segmentA,
                                     engine::Vector3 segmentB, engine::Vector3& closest, float& t) {
    const engine::Vector3 d = segmentB - segmentA;
    const float p = engine::Vector3::Dot(source - segmentA, d);
    const float lengthSquared = d.SqrMagnitude();
    // This branch also takes a zero-length segment, where p is 0, so the division below never sees
    // a zero length. For A (0,0,0), B (4,0,0) and source (1,3,0), p is 4 of 16, so t is 0.25 and
    // the point is (1,0,0).
    if (p <= 0.0f) {
        t = 0.0f;
        closest = segmentA;
    } else if (p >= lengthSquared) {
        t = 1.0f;
        closest = segmentB;
    } else {
        t = p / lengthSquared;
        closest = segmentA + d * t;
    }
}

float MathHelper::UnsignedAngle(engine::Vector3 v1, engine::Vector3 v2) {
    const float product = v1.Magnitude() * v2.Magnitude();
    if (product < kDegenerateLengthProduct) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(engine::Vector3::Dot(v1, v2) / product, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

float MathHelper::CurveAngle(std::span<const engine::Vector3> path, float& distance, bool unsignedAngle) {
    distance = 0.0f;
    if (path.size() < 3) {
        return 0.0f;
    }
    // With four or more points the second direction is the third segment, skipping the one
    // between; with three it is the second segment.
    const std::size_t i = path.size() == 3 ? 2 : 3;
    const engine::Vector3 v1 = GroundPlane(path[1] - path[0]);
    const engine::Vector3 v2 = GroundPlane(path[i] - path[i - 1]);
    const float angle = unsignedAngle ? UnsignedAngle(v1, v2) : SignedAngle(v1, v2);
    // Bends of 10 degrees or less count as straight and leave `distance` at 0. Points (0,0,0),
    // (0,0,5), (5,0,5) give 90 and distance 5.
    if (std::fabs(angle) > 10.0f) {
        distance = v1.Magnitude();
        return angle;
    }
    return 0.0f;
}

float MathHelper::NextCornerAngle(std::span<const engine::Vector3> path, engine::Vector3 forward,
                                  float& distance, bool unsignedAngle) {
    distance = 0.0f;
    if (path.size() < 2) {
        return 0.0f;
    }
    const engine::Vector3 v2 = GroundPlane(path[1] - path[0]);
    // `forward` is not flattened: its vertical part does not affect the signed angle but pulls the
    // unsigned one towards 90.
    const float angle = unsignedAngle ? UnsignedAngle(forward, v2) : SignedAngle(forward, v2);
    distance = v2.Magnitude();
    return angle;
}

int MathHelper::PercentToInt(float value, float total) {
    if (total == 0.0f) {
        return 0;
    }
    const float percent = value / total * 100.0f;
    // Converting NaN or an out-of-range float to int is undefined, so these cases are settled
    // before the cast, which truncates: 1 of 3 gives 33.
    if (std::isnan(percent)) {
        return 0;
    }
    // 2^31 is the first float above the int range; every float below it converts exactly.
    constexpr float kIntLimit = 2147483648.0f;
    if (percent >= kIntLimit) {
        return std::numeric_limits<int>::max();
    }
    // The comparison is strict because -2^31 itself fits an int.
    if (percent < -kIntLimit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(percent);
}

int MathHelper::SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Addition overflows only when both operands share a sign, so the sign of `b` tells which
        // limit was passed.
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return sum;
}

engine::Vector2 MathHelper::Multiply(engine::Vector2 v1, engine::Vector2 v2) {
    return {v1.x * v2.x, v1.y * v2.y};
}

engine::Vector3 MathHelper::Multiply(engine::Vector3 v1, engine::Vector3 v2) {
    return {v1.x * v2.x, v1.y * v2.y, v1.z * v2.z};
}

engine::Vector3 MathHelper::XZero(engine::Vector3 v) {
    return {0.0f, v.y, v.z};
}

engine::Vector3 MathHelper::YZeroNormalized(engine::Vector3 v) {
    const engine::Vector3 ground = GroundPlane(v);
    const float length = ground.Magnitude();
    // A nearly vertical vector has no usable ground direction and gives zero.
    return length > 0.00001f ? ground / length : engine::Vector3::zero;
}

float MathHelper::YZeroMagnitude(engine::Vector3 v) {
    return GroundPlane(v).Magnitude();
}

// Returns the squared ground length, to be compared with squared distances: (3,7,4) gives 25.
float MathHelper::YZeroSqrtMagnitude(engine::Vector3 v) {
    return GroundPlane(v).SqrMagnitude();
}

engine::Vector3 MathHelper::Abs(engine::Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool MathHelper::IsNaN(engine::Vector3 v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

engine::Vector3 MathHelper::InfinityVector3() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, inf};
}

engine::Vector3 MathHelper::NegativeInfinityVector3() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {-inf, -inf, -inf};
}

}  // namespace game
