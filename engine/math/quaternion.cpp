#include "engine/math/quaternion.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

// Dot products above this treat two unit quaternions as the same rotation (about 0.16 deg).
constexpr float kSameRotationDot = 1.0f - 1e-6f;

// Rotation matrix element (row, col) of a unit quaternion, in double for angle extraction.
struct RotationRows {
  double m[3][3];
};

RotationRows ToRows(const Quaternion& q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  RotationRows r{};
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y - w * z);
  r.m[0][2] = 2 * (x * z + w * y);
  r.m[1][0] = 2 * (x * y + w * z);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z - w * x);
  r.m[2][0] = 2 * (x * z - w * y);
  r.m[2][1] = 2 * (y * z + w * x);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

// Wraps degrees into [0, 360) after the float conversion, so 359.99999 never rounds to 360.
float WrapDegrees(double deg) {
  double wrapped = std::fmod(deg, 360.0);
  if (wrapped < 0) {
    wrapped += 360.0;
  }
  const auto result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

// Quaternion of the orthonormal basis with columns right, up, forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  const float trace = r.x + u.y + f.z;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + w t + q x t with t = 2 (q x v): the expanded form of q v q*.
  const Vector3 qv{x, y, z};
  const Vector3 t = Vector3::Cross(qv, v) * 2.0f;
  return v + t * w + Vector3::Cross(qv, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
  return std::fabs(Dot(*this, o)) > kSameRotationDot;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const double hx = xDeg * kDeg2Rad * 0.5;
  const double hy = yDeg * kDeg2Rad * 0.5;
  const double hz = zDeg * kDeg2Rad * 0.5;
  const double cx = std::cos(hx), sx = std::sin(hx);
  const double cy = std::cos(hy), sy = std::sin(hy);
  const double cz = std::cos(hz), sz = std::sin(hz);
  // Expanded qy * qx * qz, computed in double so round trips stay tight.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::Euler(Vector3 eulerDeg) { return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z); }

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  if (n == Vector3::zero) {
    return identity;
  }
  const double half = degrees * kDeg2Rad * 0.5;
  const auto s = static_cast<float>(std::sin(half));
  return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::zero) {
    return identity;
  }
  const Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r == Vector3::zero) {
    return FromToRotation(Vector3::forward, f);
  }
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::zero || b == Vector3::zero) {
    return identity;
  }
  // Half-angle form (a x b, 1 + a.b): exact for parallel vectors, precise for small angles;
  // only near-opposite vectors lose the axis and need a chosen one.
  const float d = Vector3::Dot(a, b);
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis perpendicular to a.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.SqrMagnitude() < 1e-6f) {
      axis = Vector3::Cross(Vector3::up, a);
    }
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n < 1e-30f) {
    return identity;
  }
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float mag = std::sqrt(Dot(q, q));
  if (mag < 1e-12f) {
    return identity;
  }
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

float Quaternion::Dot(Quaternion a, Quaternion b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The relative rotation's half angle via atan2 keeps small angles precise.
  const Quaternion r = Inverse(Normalize(a)) * Normalize(b);
  const double vec = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
  return static_cast<float>(2.0 * std::atan2(vec, std::fabs(double(r.w))) * kRad2Deg);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  double d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  double wa = 1.0 - t;
  double wb = t;
  if (d < 0.9999) {
    const double theta = std::acos(std::min(d, 1.0));
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize({static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                    static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (Dot(a, b) < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  const float u = 1.0f - t;
  return Normalize({a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) {
    return Normalize(to);
  }
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::EulerAngles() const {
  const RotationRows r = ToRows(Normalize(*this));
  // With R = Ry * Rx * Rz: row 1 is (cx sz, cx cz, -sx), column 2 is (sy cx, -sx, cy cx).
  const double sinX = -r.m[1][2];
  const double cosX = std::hypot(r.m[1][0], r.m[1][1]);
  const double xRad = std::atan2(sinX, cosX);
  double yRad = 0;
  double zRad = 0;
  if (cosX > 1e-6) {
    yRad = std::atan2(r.m[0][2], r.m[2][2]);
    zRad = std::atan2(r.m[1][0], r.m[1][1]);
  } else {
    // Gimbal lock: only y - z (x = +90) or y + z (x = -90) is defined; put it all in y.
    yRad = std::atan2(-r.m[2][0], r.m[0][0]);
  }
  return {WrapDegrees(xRad * kRad2Deg), WrapDegrees(yRad * kRad2Deg), WrapDegrees(zRad * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  const double vec = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
  if (vec < 1e-9) {
    angleDeg = 0.0f;
    axis = Vector3::right;
    return;
  }
  angleDeg = static_cast<float>(2.0 * std::atan2(vec, double(q.w)) * kRad2Deg);
  axis = Vector3{static_cast<float>(q.x / vec), static_cast<float>(q.y / vec),
                 static_cast<float>(q.z / vec)};
}

}  // namespace engine
