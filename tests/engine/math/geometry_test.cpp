/*
 * Checks the ray, the axis-aligned box and the plane, using shapes simple enough to work out by
 * hand. Directions and normals are given in other lengths on purpose, because distances are only
 * right once they are normalized. The box and plane tests also pin down what the distance output
 * holds after a miss, which differs between the two.
 */
#include <gtest/gtest.h>

#include "engine/math/bounds.hpp"
#include "engine/math/plane.hpp"
#include "engine/math/ray.hpp"
#include "tests/engine/math/math_expect.hpp"

namespace engine {
namespace {

using test::Near;

TEST(RayTest, NormalizesDirection) {
  const Ray r{{1, 2, 3}, {0, 0, 5}};
  EXPECT_EQ(r.direction, Vector3::forward);
  // Two units along z from 3 gives 5. With the direction left at length 5 it would be 13.
  EXPECT_EQ(r.GetPoint(2), (Vector3{1, 2, 5}));
  EXPECT_EQ(Ray{}.direction, Vector3::forward);
}

// Bounds takes a centre and a full size, not half extents. Each test gets a new box, so growing it
// in one does not reach the others.
class BoxFixture : public ::testing::Test {
 protected:
  // Spans -1..3 on x, 0..2 on y and z.
  Bounds box{{1, 1, 1}, {4, 2, 2}};
};

TEST_F(BoxFixture, ShapeContainsAndClosestPoint) {
  EXPECT_EQ(box.Min(), (Vector3{-1, 0, 0}));
  EXPECT_EQ(box.Max(), (Vector3{3, 2, 2}));
  EXPECT_EQ(box.Size(), (Vector3{4, 2, 2}));
  EXPECT_TRUE(box.Contains({3, 2, 2}));  // surface counts
  EXPECT_TRUE(box.Contains({0, 1, 1}));
  EXPECT_FALSE(box.Contains({3.01f, 1, 1}));
  // Each axis is clamped on its own: 5 goes to 3, 1 stays, and -3 goes to 0. The squared distance
  // below is then 2 * 2 + 3 * 3 = 13.
  EXPECT_EQ(box.ClosestPoint({5, 1, -3}), (Vector3{3, 1, 0}));
  EXPECT_EQ(box.ClosestPoint({0, 1, 1}), (Vector3{0, 1, 1}));
  EXPECT_FLOAT_EQ(box.SqrDistance({5, 1, -3}), 13.0f);
  EXPECT_EQ(box.SqrDistance({0, 1, 1}), 0.0f);
}

TEST_F(BoxFixture, GrowsByEncapsulateAndExpand) {
  box.Encapsulate(Vector3{10, -1, 1});
  EXPECT_EQ(box.Min(), (Vector3{-1, -1, 0}));
  EXPECT_EQ(box.Max(), (Vector3{10, 2, 2}));
  // This box reaches from 4 to 6 on z and lies inside on the other axes, so only the z maximum
  // moves.
  box.Encapsulate(Bounds{{0, 0, 5}, {2, 2, 2}});
  EXPECT_EQ(box.Max(), (Vector3{10, 2, 6}));
  Bounds unit{Vector3::zero, Vector3::one};
  // The amount is added to the full size, 1 + 2 = 3, so each face moves out by 1.
  unit.Expand(2);
  EXPECT_EQ(unit.Size(), (Vector3{3, 3, 3}));
  unit.SetMinMax({0, 0, 0}, {2, 4, 6});
  EXPECT_EQ(unit.center, (Vector3{1, 2, 3}));
  EXPECT_EQ(unit.extents, (Vector3{1, 2, 3}));
}

TEST_F(BoxFixture, IntersectsTouchingButNotSeparated) {
  EXPECT_TRUE(box.Intersects(Bounds{{4, 1, 1}, {2, 2, 2}}));  // shares the x = 3 face
  EXPECT_TRUE(box.Intersects(Bounds{{1, 1, 1}, {0.5f, 0.5f, 0.5f}}));
  // Spans 3.1 to 5.1 on x and so misses the face at 3.
  EXPECT_FALSE(box.Intersects(Bounds{{4.1f, 1, 1}, {2, 2, 2}}));
  EXPECT_FALSE(box.Intersects(Bounds{{1, 1, 10}, {2, 2, 2}}));
}

TEST_F(BoxFixture, IntersectRayCases) {
  struct Case {
    Vector3 origin, direction;
    bool hit;
    float distance;
  };
  // Distances are measured along the normalized direction. The diagonal ray meets y = 0 at x = 0
  // after 5 units on both axes, which is 5 * sqrt(2) = 7.071. A ray that starts inside hits at 0.
  const Case cases[] = {
      {{-5, 1, 1}, {1, 0, 0}, true, 4},     // from outside along +x
      {{1, 10, 1}, {0, -1, 0}, true, 8},    // from above
      {{1, 1, 1}, {0, 0, 1}, true, 0},      // starts inside
      {{-5, 1, 1}, {-1, 0, 0}, false, 0},   // box behind
      {{-5, 5, 1}, {1, 0, 0}, false, 0},    // parallel, outside the y slab
      {{-5, 2, 1}, {1, 0, 0}, true, 4},     // grazes the top face
      {{-5, -5, 1}, {1, 1, 0}, true, 7.0710678f},  // diagonal, through the bottom face
  };
  for (const Case& c : cases) {
    float d = -1;
    EXPECT_EQ(box.IntersectRay(Ray{c.origin, c.direction}, d), c.hit)
        << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    if (c.hit) {
      EXPECT_NEAR(d, c.distance, 1e-4f);
    } else {
      // A miss must leave the output as the caller set it.
      EXPECT_EQ(d, -1.0f);
    }
  }
}

TEST(PlaneTest, ConstructionDistancesAndSides) {
  // The normal comes first, then a point on the plane. The normal of length 2 is scaled to 1, so
  // the point at height 4 is 3 above the plane at height 1, not 6.
  const Plane ground{Vector3{0, 2, 0}, Vector3{0, 1, 0}};
  EXPECT_EQ(ground.normal, Vector3::up);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 4, -2}), 3.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({0, -1, 0}), -2.0f);
  EXPECT_TRUE(ground.GetSide({0, 3, 0}));
  EXPECT_FALSE(ground.GetSide({0, 0, 0}));
  EXPECT_TRUE(ground.SameSide({0, 5, 0}, {9, 2, 9}));
  EXPECT_FALSE(ground.SameSide({0, 5, 0}, {0, -5, 0}));
  EXPECT_EQ(ground.ClosestPointOnPlane({3, 9, 4}), (Vector3{3, 1, 4}));
  // The plane stays where it is, and only the sign of its distances turns round.
  const Plane flipped = ground.Flipped();
  EXPECT_EQ(flipped.normal, Vector3::down);
  EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint({5, 4, -2}), -3.0f);
  // Three points: normal = Cross(b - a, c - a); forward then right gives up.
  const Plane tri{Vector3{0, 1, 0}, Vector3{0, 1, 1}, Vector3{1, 1, 0}};
  EXPECT_TRUE(Near(tri.normal, Vector3::up));
  EXPECT_NEAR(tri.GetDistanceToPoint({7, 1, 7}), 0.0f, 1e-6f);
  Plane moved;
  moved.SetNormalAndPosition(Vector3{0, 0, -3}, Vector3{0, 0, 5});
  // The plane at z = 5 faces towards -z, so the origin lies 5 in front of it.
  EXPECT_FLOAT_EQ(moved.GetDistanceToPoint(Vector3::zero), 5.0f);
}

TEST(PlaneTest, RaycastHitsBehindAndParallel) {
  const Plane wall{Vector3::back, Vector3{0, 0, 10}};
  float enter = -1;
  EXPECT_TRUE(wall.Raycast(Ray{Vector3::zero, Vector3::forward}, enter));
  EXPECT_FLOAT_EQ(enter, 10.0f);
  EXPECT_TRUE(wall.Raycast(Ray{Vector3::zero, Vector3{0, 1, 1}}, enter));
  // The ray climbs at 45 degrees, so reaching z = 10 takes 10 * sqrt(2).
  EXPECT_NEAR(enter, 14.142136f, 1e-4f);
  EXPECT_FALSE(wall.Raycast(Ray{Vector3::zero, Vector3::back}, enter));
  // Unlike the box, a missed plane still writes the output: a negative distance when it lies
  // behind the ray, and 0 when the ray runs parallel.
  EXPECT_FLOAT_EQ(enter, -10.0f);
  EXPECT_FALSE(wall.Raycast(Ray{Vector3::zero, Vector3::right}, enter));
  EXPECT_EQ(enter, 0.0f);
}

}  // namespace
}  // namespace engine
