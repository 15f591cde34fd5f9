#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// Readable gtest output for failed EXPECT_EQ on math types.
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace engine::test {

// Component-wise closeness with a readable failure message.
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are equal) within eps degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                               float epsDeg = 1e-2f) {
  const float angle = Quaternion::Angle(a, b);
  if (angle <= epsDeg) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " deg: (" << a.x << ", "
                                       << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

}  // namespace engine::test
