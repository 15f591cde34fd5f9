// Junctions between splines: membership rules and the angle between the splines there.

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_connection.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "tests/engine/spline/spline_world.hpp"

using engine::Spline;
using engine::SplineConnection;
using engine::SplineControlPoint;
using engine::Vector3;

// Two three-point roads share the same local points, and each has its middle point, index 1, at
// the origin. Turning one root about the origin therefore changes the angle between them without
// parting the crossing. The junction starts empty, and each test adds the points itself.
class SplineConnectionTest : public SplineWorld {
protected:
    void SetUp() override {
        SplineWorld::SetUp();
        // A road along +X and one along +Z, crossing at the world origin; the second spline's
        // root is turned so its local +X runs along world +Z.
        east = MakeSpline({{-20, 0, 0}, {0, 0, 0}, {20, 0, 0}}, false, Spline::Interpolation::Linear, "East");
        north = MakeSpline({{-20, 0, 0}, {0, 0, 0}, {20, 0, 0}}, false, Spline::Interpolation::Linear, "North");
        north->transform()->SetRotation(engine::Quaternion::Euler(0, -90, 0));
        junction = MakeObject("Junction")->AddComponent<SplineConnection>();
    }

    Spline* east = nullptr;
    Spline* north = nullptr;
    SplineConnection* junction = nullptr;
};

TEST_F(SplineConnectionTest, JoinsPointsOfDifferentSplinesAndMeasuresTheirAngle) {
    SplineControlPoint* a = east->ControlPointAt(1);
    SplineControlPoint* b = north->ControlPointAt(1);
    ASSERT_TRUE(junction->Add(a));
    ASSERT_TRUE(junction->Add(b));
    // Adding a member again succeeds but does not list it twice, as the count of 2 shows.
    EXPECT_TRUE(junction->Add(a));
    EXPECT_EQ(junction->ControlPoints().size(), 2u);
    EXPECT_EQ(a->Connection(), junction);
    // The list leaves out the point it is asked on, so two members see one neighbour each.
    ASSERT_EQ(a->ConnectedControlPoints().size(), 1u);
    EXPECT_EQ(a->ConnectedControlPoints()[0], b);
    EXPECT_TRUE(Vector3::Approximately(east->InterpolateWorld(a->TF()), north->InterpolateWorld(b->TF()), 1e-4f));
    EXPECT_NEAR(SplineConnection::AngleBetween(a, b), 90.0f, 1e-2f);
    EXPECT_NEAR(SplineConnection::AngleBetween(a, a), 0.0f, 1e-2f);
    // Without a second point the result is exactly 0, so no tolerance is needed.
    EXPECT_EQ(SplineConnection::AngleBetween(a, nullptr), 0.0f);

    // The angle follows the current transforms without joining the points again. It is not folded
    // to the sharper side: 135° stays 135° and does not become 45°.
    north->transform()->SetRotation(engine::Quaternion::Euler(0, 135, 0));
    EXPECT_NEAR(SplineConnection::AngleBetween(a, b), 135.0f, 1e-2f);
}

TEST_F(SplineConnectionTest, RefusesBadMembersAndForgetsDestroyedOnes) {
    SplineControlPoint* a = east->ControlPointAt(1);
    SplineControlPoint* b = north->ControlPointAt(1);
    ASSERT_TRUE(junction->Add(a));
    ASSERT_TRUE(junction->Add(b));
    EXPECT_FALSE(junction->Add(nullptr));
    // A second point of a spline that already has a member here is refused.
    EXPECT_FALSE(junction->Add(east->ControlPointAt(0)));
    auto* other = MakeObject("Other")->AddComponent<SplineConnection>();
    // A point belongs to at most one connection, and a refused Add must leave the existing one in
    // place.
    EXPECT_FALSE(other->Add(a));
    EXPECT_EQ(a->Connection(), junction);

    // Destroying a point removes it from the junction. The remaining member then has no partner
    // and no longer counts as connected, though it stays listed until Remove.
    engine::Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(junction->ControlPoints().size(), 1u);
    EXPECT_FALSE(a->IsConnected());
    junction->Remove(a);
    EXPECT_EQ(a->Connection(), nullptr);
    EXPECT_TRUE(other->Add(a));
    // Destroying the connection must clear the point's link back to it, or the point would keep a
    // dangling reference.
    engine::Object::DestroyImmediate(other->gameObject());
    EXPECT_EQ(a->Connection(), nullptr);
}
