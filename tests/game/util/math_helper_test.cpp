/*
 * Checks MathHelper and VectorHelper, from unit factors and angles to ray tests, mostly with small
 * tables of inputs and expected results. Functions that work on a path also report a distance
 * through an out parameter, which is checked beside the angle. The ray tests depend on a caster
 * that SetRaycaster replaces for later calls, so the fixture that swaps it clears it again after
 * each test. The last fixture keeps the default caster and runs it against real colliders in a
 * physics world.
 */
#include "game/util/math_helper.hpp"

#include "engine/math/quaternion.hpp"
#include "game/util/vector_helper.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "tests/support/test_world.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace game {
namespace {

using engine::Vector3;

TEST(MathHelperTest, UnitFactorsAndLabelsAreTheCoarseDisplayValues) {
    struct Factor {
        float actual;
        float expected;
    };
    // These are rounded and compared exactly, so a more precise constant would fail. Converting
    // there and back drifts: 10 m/s becomes 36 km/h, and 36 * 0.278 gives 10.008 m/s.
    const Factor factors[] = {
        {MathHelper::ms2kmh, 3.6f},        {MathHelper::kmh2ms, 0.278f},   {MathHelper::km2m, 1000.0f},
        {MathHelper::m2Km, 0.001f},        {MathHelper::sec2Hr, 0.0003f},  {MathHelper::sec2millis, 1000.0f},
        {MathHelper::millis2sec, 0.001f},  {MathHelper::ms2mph, 2.237f},   {MathHelper::kmh2mph, 0.621f},
        {MathHelper::m2mi, 0.0006f},       {MathHelper::km2mi, 0.621f},    {MathHelper::mph2ms, 0.447f},
        {MathHelper::mph2kmh, 1.609f},     {MathHelper::mi2m, 1609.3435f}, {MathHelper::mi2km, 1.609f},
        {MathHelper::inv180Deg, 0.00556f},
    };
    for (const Factor& f : factors) {
        EXPECT_EQ(f.actual, f.expected);
    }
    EXPECT_EQ(MathHelper::abbreviation_Kmh, "Km/h");
    EXPECT_EQ(MathHelper::abbreviation_MPH, "MPH");
    EXPECT_EQ(MathHelper::abbreviation_Km, "Km");
    EXPECT_EQ(MathHelper::abbreviation_mi, "Mi");
    EXPECT_EQ(static_cast<int>(MathHelper::Unit::Kmh), 0);
    EXPECT_EQ(static_cast<int>(MathHelper::Unit::MPH), 1);
}

TEST(MathHelperTest, ClampsKeepTheSign) {
    struct Case {
        float value;
        float expected;
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{-3.0f, -1.0f}, Case{2.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        EXPECT_EQ(MathHelper::SignedClamp01(c.value), c.expected) << c.value;
    }
    // The limits apply to the size of the value and the sign is put back afterwards: -0.1 has size
    // 0.1, is raised to 0.2 and returns as -0.2. Zero counts as positive, so it becomes +0.2.
    EXPECT_FALSE(std::signbit(MathHelper::SignedClamp(0.0f, 0.2f, 0.8f)));
    EXPECT_EQ(MathHelper::SignedClamp(0.0f, 0.2f, 0.8f), 0.2f);
    EXPECT_EQ(MathHelper::SignedClamp(-0.1f, 0.2f, 0.8f), -0.2f);
    EXPECT_EQ(MathHelper::SignedClamp(-5.0f, 0.2f, 0.8f), -0.8f);

    // A full turn is added or removed before clamping: -400 becomes -40 and is then held at -30,
    // while 380 becomes 20 and already fits.
    EXPECT_EQ(MathHelper::ClampAngle(-400.0f, -30.0f, 30.0f), -30.0f);
    EXPECT_EQ(MathHelper::ClampAngle(380.0f, 0.0f, 90.0f), 20.0f);
    // Only one wrap each way: -800 becomes -440, still below the range.
    EXPECT_EQ(MathHelper::ClampAngle(-800.0f, -500.0f, 0.0f), -440.0f);
}

TEST(MathHelperTest, NormalizeAngle) {
    // The angle is scaled and held at 1, not wrapped: wrapping 270 to -90 would give -0.5, as in
    // the next case.
    EXPECT_EQ(MathHelper::NormalizeAngle(270.0f), 1.0f);
    EXPECT_EQ(MathHelper::NormalizeAngle(-90.0f), -0.5f);
    EXPECT_EQ(MathHelper::NormalizeAngle(0.0f), 0.0f);
    // A limit of 0 gives 1 for a positive angle instead of an infinite quotient.
    EXPECT_EQ(MathHelper::NormalizeAngle(45.0f, 0.0f), 1.0f);
    EXPECT_EQ(MathHelper::NormalizeAngle(-45.0f, 90.0f), -0.5f);
}

TEST(MathHelperTest, SignedAngleAndAngle360AboutUp) {
    struct Case {
        Vector3 v1;
        Vector3 v2;
        float signedAngle;
        // The same turn on a scale from 0 to 360: a negative signed angle gains 360, so -90
        // becomes 270.
        float angle360;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, -90.0f, 270.0f},   // cross product points down
        {{0, 0, 1}, {1, 0, 0}, 90.0f, 90.0f},     // forward to right turns right
        {{0, 0, 1}, {0, 0, -1}, 180.0f, 180.0f},  // opposite: +180, never -180
        {{0, 0, 2}, {3, 0, 3}, 45.0f, 45.0f},     // lengths do not matter
        {{0, 0, 1}, {0, 0, 1}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MathHelper::SignedAngle(c.v1, c.v2), c.signedAngle, 1e-4f);
        EXPECT_NEAR(MathHelper::Angle360(c.v1, c.v2), c.angle360, 1e-4f);
    }
    // With the axis passed explicitly, turning from y to z about x is positive, because the cross
    // product of y and z points along x.
    EXPECT_NEAR(MathHelper::SignedAngle({0, 1, 0}, {0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
}

TEST(MathHelperTest, IsBetweenModes) {
    using Mode = MathHelper::BetweenMode;
    struct Case {
        float value;
        Mode mode;
        bool expected;
    };
    // The range runs from 1 to 3, so the values 1 and 3 test which ends each mode accepts:
    // IncludeFirst takes 1 but not 3, IncludeSecond the reverse. A mode outside the enum gives
    // false even for 2, in the middle.
    const Case cases[] = {
        {1, Mode::Include, true},         {3, Mode::Include, true},       {1, Mode::NotInclude, false},
        {2, Mode::NotInclude, true},      {1, Mode::IncludeFirst, true},  {3, Mode::IncludeFirst, false},
        {1, Mode::IncludeSecond, false},  {3, Mode::IncludeSecond, true}, {4, Mode::Include, false},
        {2, static_cast<Mode>(7), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathHelper::IsBetween(c.value, 1.0f, 3.0f, c.mode), c.expected)
            << c.value << " mode " << static_cast<int>(c.mode);
    }
}

TEST(MathHelperTest, ClosestSegmentPoint) {
    struct Case {
        Vector3 source;
        Vector3 closest;
        float t;
    };
    // The segment runs from the origin to x = 10. A point at x = -5 or 15 projects past an end and
    // is held there, with t 0 or 1; x = 2.5 gives t = 0.25, however far the point lies from the
    // line.
    const Case cases[] = {
        {{-5, 1, 0}, {0, 0, 0}, 0.0f},
        {{15, 0, 2}, {10, 0, 0}, 1.0f},
        {{2.5f, 4, 0}, {2.5f, 0, 0}, 0.25f},
    };
    for (const Case& c : cases) {
        Vector3 closest;
        // Starts outside the 0 to 1 range so that a result left unwritten shows up.
        float t = -1.0f;
        MathHelper::ClosestSegmentPoint(c.source, {0, 0, 0}, {10, 0, 0}, closest, t);
        EXPECT_EQ(closest, c.closest);
        EXPECT_FLOAT_EQ(t, c.t);
    }
}

// Four points whose third leg leaves the first leg's heading by `turnDegrees` (positive = right).
std::vector<Vector3> PathWithTurn(float turnDegrees) {
    // Rotating about the vertical axis keeps the leg level and 5 long: 15 degrees gives about
    // (1.29, 0, 4.83).
    const Vector3 turned = engine::Quaternion::Euler(0, turnDegrees, 0) * Vector3(0, 0, 5);
    // The second point is raised by 1, which tilts the first leg by about 5.7 degrees; a function
    // that counted height would get both the angle and the distance wrong.
    return {{0, 0, 0}, {0, 1, 10}, {0, 0, 20}, Vector3(0, 0, 20) + turned};
}

TEST(MathHelperTest, CurveAngle) {
    float distance = -1.0f;
    const std::vector<Vector3> straight = {{0, 0, 0}, {0, 0, 5}, {0, 0, 9}};
    EXPECT_EQ(MathHelper::CurveAngle(straight, distance, false), 0.0f);
    EXPECT_EQ(distance, 0.0f);

    EXPECT_NEAR(MathHelper::CurveAngle(PathWithTurn(15.0f), distance, false), 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(distance, 10.0f);  // the first leg's ground length, its climb ignored
    EXPECT_NEAR(MathHelper::CurveAngle(PathWithTurn(-15.0f), distance, false), -15.0f, 1e-3f);
    // The last argument drops the sign, so the same left turn is reported as plain 15.
    EXPECT_NEAR(MathHelper::CurveAngle(PathWithTurn(-15.0f), distance, true), 15.0f, 1e-3f);

    // At most 10 degrees counts as straight.
    EXPECT_EQ(MathHelper::CurveAngle(PathWithTurn(9.0f), distance, false), 0.0f);
    // A path that counts as straight also sets the distance to 0, rather than leaving the length
    // of an earlier turn's leg in it.
    EXPECT_EQ(distance, 0.0f);

    // A three-point path compares its first and second legs.
    const std::vector<Vector3> corner = {{0, 0, 0}, {0, 0, 4}, {3, 0, 4}};
    EXPECT_NEAR(MathHelper::CurveAngle(corner, distance, false), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(distance, 4.0f);

    // Fewer than three points make no corner, so an empty path and a single leg both give 0.
    EXPECT_EQ(MathHelper::CurveAngle({}, distance, true), 0.0f);
    EXPECT_EQ(MathHelper::CurveAngle(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}, distance, true), 0.0f);
}

TEST(MathHelperTest, NextCornerAngleHasNoThreshold) {
    float distance = -1.0f;
    const std::vector<Vector3> path = {{0, 0, 0}, {3, 2, 4}};
    const Vector3 forward(0, 0, 1);
    // About 36.87 degrees. The climb of 2 is left out, which also makes the distance 5, from the
    // 3-4-5 triangle on the ground.
    const float expected = std::atan2(3.0f, 4.0f) * 57.29578f;
    EXPECT_NEAR(MathHelper::NextCornerAngle(path, forward, distance, false), expected, 1e-4f);
    EXPECT_FLOAT_EQ(distance, 5.0f);
    // Facing backwards, the point lies behind on the left: 180 - 36.87 gives about 143.13 degrees,
    // with a minus sign.
    EXPECT_NEAR(MathHelper::NextCornerAngle(path, {0, 0, -1}, distance, false), -(180.0f - expected), 1e-3f);
    EXPECT_NEAR(MathHelper::NextCornerAngle(path, {0, 0, -1}, distance, true), 180.0f - expected, 1e-3f);

    const std::vector<Vector3> nearlyStraight = {{0, 0, 0}, {0.5f, 0, 10}};
    // About 2.9 degrees, which CurveAngle would report as straight.
    EXPECT_GT(MathHelper::NextCornerAngle(nearlyStraight, forward, distance, false), 0.0f);

    const std::vector<Vector3> single = {{1, 2, 3}};
    EXPECT_EQ(MathHelper::NextCornerAngle(single, forward, distance, true), 0.0f);
    EXPECT_EQ(distance, 0.0f);
    // A zero forward has no heading to measure from, so the angle is 0 rather than NaN.
    EXPECT_EQ(MathHelper::NextCornerAngle(path, Vector3::zero, distance, true), 0.0f);
}

TEST(MathHelperTest, PercentToIntTruncates) {
    struct Case {
        float value;
        float total;
        int expected;
    };
    // A damaged save can hold far more wins than chases: the percentage stays an int.
    const int top = std::numeric_limits<int>::max();
    const int bottom = std::numeric_limits<int>::min();
    // The cut is towards zero on both sides: 66.67 gives 66 and -33.3 gives -33, not -34. A total
    // of 0 gives 0 instead of a division, 7 of 2 may exceed 100, and 2e9 of 1 would be 2e11, so it
    // is held at the largest int. NaN gives 0.
    for (const Case& c : {Case{1, 3, 33}, Case{5, 0, 0}, Case{2, 3, 66}, Case{-1, 3, -33}, Case{3, 3, 100},
                          Case{7, 2, 350}, Case{2e9f, 1, top}, Case{-2e9f, 1, bottom},
                          Case{std::nanf(""), 3, 0}}) {
        EXPECT_EQ(MathHelper::PercentToInt(c.value, c.total), c.expected) << c.value << "/" << c.total;
    }
}

TEST(MathHelperTest, SaturatingAddHoldsAtTheEndsOfTheIntRange) {
    const int top = std::numeric_limits<int>::max();
    const int bottom = std::numeric_limits<int>::min();
    struct Case {
        int a;
        int b;
        int expected;
    };
    // Plain int addition past either end is undefined behaviour, so the sum is held at the limit:
    // 10 below the top plus 25 stops at the top. The two extremes added together give -1, because
    // values of opposite sign cannot overflow.
    for (const Case& c : {Case{2, 3, 5}, Case{top, 1, top}, Case{top, 25, top}, Case{top - 10, 25, top},
                          Case{bottom, -1, bottom}, Case{top, bottom, -1}, Case{-5, 3, -2}}) {
        EXPECT_EQ(MathHelper::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
}

TEST(MathHelperTest, GroundPlaneVectorChores) {
    EXPECT_EQ(MathHelper::YZeroNormalized({3, 7, 4}), Vector3(0.6f, 0, 0.8f));
    // A ground part this short has no dependable direction, so the result is zero instead of a
    // vector stretched to length 1.
    EXPECT_EQ(MathHelper::YZeroNormalized({0.000001f, 9, 0}), Vector3::zero);
    EXPECT_FLOAT_EQ(MathHelper::YZeroMagnitude({3, 7, 4}), 5.0f);
    // Despite the name this is the squared ground length, 9 + 16 = 25, so it must be compared with
    // a squared distance.
    EXPECT_FLOAT_EQ(MathHelper::YZeroSqrtMagnitude({3, 7, 4}), 25.0f);
    EXPECT_EQ(MathHelper::XZero({3, 7, 4}), Vector3(0, 7, 4));
    EXPECT_EQ(MathHelper::Multiply(Vector3(1, -2, 3), Vector3(4, 5, -6)), Vector3(4, -10, -18));
    EXPECT_EQ(MathHelper::Abs({-1, 2, -3}), Vector3(1, 2, 3));
    EXPECT_TRUE(MathHelper::IsNaN({0, std::nanf(""), 0}));
    EXPECT_FALSE(MathHelper::IsNaN(MathHelper::InfinityVector3()));
    EXPECT_TRUE(std::isinf(MathHelper::NegativeInfinityVector3().z));
    EXPECT_LT(MathHelper::NegativeInfinityVector3().x, 0.0f);
    // The tolerance lies between 0.000005 and 0.00002, so tiny leftovers from arithmetic still
    // count as zero.
    EXPECT_TRUE(MathHelper::IsZero({0.000005f, 0, 0}));
    EXPECT_FALSE(MathHelper::IsZero({0.00002f, 0, 0}));
}

class FirstHitTest : public ::testing::Test {
protected:
    // The test's caster captures local variables by reference; left in place, a later ray would
    // use them after they are gone.
    void TearDown() override { MathHelper::SetRaycaster(nullptr); }
};

TEST_F(FirstHitTest, HitCountsOnlyWhenItsLayerIsInTheTestMask) {
    Vector3 seenDirection;
    engine::LayerMask seenMask;
    std::optional<int> hitLayer = 8;
    // Records what it is asked and answers with whatever hitLayer holds at that moment, so the
    // test changes the answer by assigning to it. An empty optional means the ray met nothing.
    MathHelper::SetRaycaster([&](Vector3, Vector3 direction, float, engine::LayerMask mask) {
        seenDirection = direction;
        seenMask = mask;
        return hitLayer;
    });
    const engine::LayerMask vehicleMask = engine::LayerMask::Of(8);
    const engine::LayerMask targetMask = vehicleMask | engine::LayerMask::Of(9);
    // The ray is cast against the last mask, and the layer it meets is then looked up in the one
    // before it. Layer 8 is in both, so this counts. The caster receives the direction normalized,
    // (0, 0, 10) as (0, 0, 1).
    EXPECT_TRUE(MathHelper::IsFirstHit({0, 0, 0}, {0, 0, 10}, 50.0f, vehicleMask, targetMask));
    EXPECT_EQ(seenDirection, Vector3(0, 0, 1));
    EXPECT_EQ(seenMask, targetMask);

    // Layer 9 can stop the ray but is not a wanted layer, so it blocks the view.
    hitLayer = 9;
    EXPECT_FALSE(MathHelper::IsFirstHit({0, 0, 0}, {0, 0, 10}, 50.0f, vehicleMask, targetMask));
    EXPECT_TRUE(MathHelper::IsNotFirstHit({0, 0, 0}, {0, 0, 10}, 50.0f, vehicleMask, targetMask));
    hitLayer = std::nullopt;
    EXPECT_FALSE(MathHelper::IsFirstHit({0, 0, 0}, {0, 0, 10}, 50.0f, vehicleMask, targetMask));

    MathHelper::IsFirstHit({0, 0, 0}, {0, 0.000001f, 0}, 50.0f, vehicleMask, targetMask);
    EXPECT_EQ(seenDirection, Vector3::zero);
}

TEST_F(FirstHitTest, AnEmptyPhysicsWorldHitsNothing) {
    const engine::LayerMask all = engine::LayerMask::Everything();
    EXPECT_FALSE(MathHelper::IsFirstHit({0, 0, 0}, {0, 0, 1}, 50.0f, all, all));
}

TEST(VectorHelperTest, FrontRadiusAndFieldOfView) {
    const Vector3 at(1, 0, 1);
    const Vector3 forward(0, 0, 1);
    EXPECT_TRUE(VectorHelper::CheckFront(at, forward, {5, 0, 1}));  // exactly abeam counts as front
    EXPECT_FALSE(VectorHelper::CheckFront(at, forward, {1, 0, 0}));
    // Forward and target are both flattened first. With heights kept, the dot product would be -5
    // * 100 + 0.5, and the target would count as behind.
    EXPECT_TRUE(VectorHelper::CheckFrontYZero(at, {0, -5, 1}, {1, 100, 1.5f}));

    EXPECT_FALSE(VectorHelper::CheckRadius(at, {4, 0, 5}, 5.0f));  // exactly at the radius is outside
    EXPECT_TRUE(VectorHelper::CheckRadius(at, {4, 0, 5}, 5.001f));
    // The offset (3, 3, 3) is about 5.2 long and falls outside. Flattened to (3, 0, 3), as in the
    // next check, it is about 4.2 and falls inside.
    EXPECT_FALSE(VectorHelper::CheckRadius(at, {4, 3, 4}, 5.0f));
    EXPECT_TRUE(VectorHelper::CheckRadiusYZero(at, {4, 30, 4}, 5.0f));

    // The limit is measured from forward to one side, not across the whole cone: a cone 30 degrees
    // wide in total would reject 26.6.
    EXPECT_TRUE(VectorHelper::CheckFieldOfView(at, forward, {2, 0, 3}, 30.0f));      // about 26.6 degrees
    EXPECT_FALSE(VectorHelper::CheckFieldOfView(at, forward, {2, 0, 1.9f}, 45.0f));  // about 48 degrees
    EXPECT_TRUE(VectorHelper::CheckFieldOfView(at, forward, at, 1.0f));              // degenerate: angle 0
    EXPECT_FALSE(VectorHelper::CheckFieldOfView(at, forward, at, 0.0f));
    EXPECT_EQ(VectorHelper::YZero({1, 2, 3}), Vector3(1, 0, 3));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class FirstHitPhysicsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
    }
    void TearDown() override {
        // The runtime was given a plain pointer while the fixture owns the system, so it is taken
        // out before it is freed. The reset comes last, which keeps the system alive while the
        // base class tears the world down.
        runtime().RemoveSystem(physics_.get());
        TestWorld::TearDown();
        physics_.reset();
    }
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

// The default ray cast is the physics world's: a wall in front hides what stands behind it.
TEST_F(FirstHitPhysicsTest, TheNearestColliderDecides) {
    auto wall = MakeObject("Wall");
    wall->SetLayer(9);
    wall->transform()->SetPosition({0, 0, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.5f});
    auto car = MakeObject("Car");
    car->SetLayer(8);
    car->transform()->SetPosition({0, 0, 10});
    car->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 4});
    Step(2);
    const engine::LayerMask vehicles = engine::LayerMask::Of(8);
    const engine::LayerMask both = vehicles | engine::LayerMask::Of(9);
    // The wall at z = 5 stands before the car at z = 10 and its layer is in the cast mask, so the
    // first thing hit is no vehicle. With only vehicles in the mask, the next ray passes through
    // the wall; the last one, 3 long, ends before either.
    EXPECT_FALSE(MathHelper::IsFirstHit({0, 0, 0}, {0, 0, 1}, 50.0f, vehicles, both));
    EXPECT_TRUE(MathHelper::IsFirstHit({0, 0, 0}, {0, 0, 1}, 50.0f, vehicles, vehicles));
    EXPECT_FALSE(MathHelper::IsFirstHit({0, 0, 0}, {0, 0, 1}, 3.0f, vehicles, vehicles));
}

}  // namespace
}  // namespace game
