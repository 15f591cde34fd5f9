/*
 * Exercises the tyre solver with hand-built contacts and compares the returned forces, slip and
 * lock flag with limits worked out by hand. Friction is 1 and the load is 3000 except in the
 * airborne case, so the grip limit in the grounded cases is simply 3000. Wheel spin is the state
 * that passes from one Solve call to the next through the caller's variable. Tests set it back
 * where a fresh wheel matters and keep it where build-up over several steps is measured.
 */
#include "engine/vehicle/tire_model.hpp"

#include <gtest/gtest.h>

#include <cmath>

using engine::TireModel;

namespace {

// The mass share is derived from the load, so 3000 stands for about 305.8 kg and a load of zero
// also means no mass on the wheel.
TireModel::Contact Rolling(float forward, float side, float load = 3000.0f) {
    TireModel::Contact contact;
    contact.load = load;
    contact.friction = 1.0f;
    contact.forwardSpeed = forward;
    contact.sideSpeed = side;
    contact.massShare = load / 9.81f;
    contact.dt = 0.02f;
    return contact;
}

}  // namespace

TEST(TireModelTest, ForcesNeverLeaveTheFrictionCircle) {
    const TireModel model;
    struct Case {
        float forward;
        float side;
        float drive;
        float brake;
    };
    const Case cases[] = {{20, 0, 9000, 0}, {20, 5, 0, 0},     {20, 5, 4000, 0}, {20, -3, 0, 8000},
                          {0, 0, 9000, 0},  {-5, 2, -9000, 0}, {30, 10, 0, 0},   {2, 0.5f, 0, 20000}};
    for (const Case& c : cases) {
        for (float antiLock : {0.0f, 1.0f}) {
            // Spin starts fresh for each combination, otherwise the wheel state left by one case
            // would colour the next.
            float spin = 0.0f;
            TireModel::Demand demand;
            demand.driveForce = c.drive;
            demand.brakeForce = c.brake;
            demand.antiLock = antiLock;
            const auto result = model.Solve(Rolling(c.forward, c.side), demand, spin);
            // The circle's radius is friction times load, 1 * 3000; the extra 0.1 % leaves room
            // for rounding only.
            EXPECT_LE(std::hypot(result.forwardForce, result.sideForce), 3000.0f * 1.001f)
                << c.forward << " " << c.side << " " << c.drive << " " << c.brake;
            EXPECT_TRUE(std::isfinite(spin));
        }
    }
}

TEST(TireModelTest, SideForceOpposesSlipPeaksAndNeverOvershoots) {
    const TireModel model;
    float spin = 0.0f;
    float previous = 0.0f;
    float peak = 0.0f;
    for (int degrees = 1; degrees <= 30; ++degrees) {
        // Forward speed stays at 20 and the side speed is 20 * tan(angle), so the loop counter is
        // the slip angle itself: 8 degrees gives about 2.81 m/s sideways.
        const float side = 20.0f * std::tan(static_cast<float>(degrees) * 3.14159265f / 180.0f);
        const float force = model.Solve(Rolling(20.0f, side), {}, spin).sideForce;
        EXPECT_LT(force, 0.0f) << degrees;
        // Past 8 degrees the force may fall again, so a strict rise is demanded only up to there.
        if (degrees <= 8) {
            EXPECT_GT(-force, previous) << "rises up to the peak slip angle, at " << degrees;
        }
        previous = -force;
        peak = std::fmax(peak, -force);
    }
    EXPECT_NEAR(peak, 3000.0f, 1.0f);
    // After the loop `previous` holds the force at 30 degrees, where the tyre must have dropped
    // from its peak to the sliding level.
    EXPECT_NEAR(previous, 3000.0f * model.slidingFriction, 30.0f);
    // At walking pace the force only cancels the sideways motion within the step.
    const TireModel::Contact slow = Rolling(0.1f, 0.05f);
    // Cancelling 0.05 m/s within 0.02 s takes about 765, well under the 3000 of grip, so the
    // friction limit does not interfere. A larger force would push the wheel back the other way.
    const float creep = model.Solve(slow, {}, spin).sideForce;
    EXPECT_NEAR(creep, -0.05f * slow.massShare / slow.dt, 1e-2f);
}

TEST(TireModelTest, BrakeBeyondGripLocksUnlessAntiLock) {
    const TireModel model;
    TireModel::Demand demand;
    // Twice what the tyre can transmit, so the outcome depends on the anti-lock setting alone.
    demand.brakeForce = 6000.0f;
    float spin = 0.0f;
    const auto locked = model.Solve(Rolling(25.0f, 0.0f), demand, spin);
    EXPECT_TRUE(locked.locked);
    // A stopped wheel slips at the full road speed, and the sign shows it turning slower than the
    // ground passes.
    EXPECT_FLOAT_EQ(locked.slip.y, -25.0f);
    EXPECT_NEAR(locked.forwardForce, -3000.0f * model.slidingFriction, 1.0f);

    demand.antiLock = 1.0f;
    spin = 0.0f;
    const auto held = model.Solve(Rolling(25.0f, 0.0f), demand, spin);
    EXPECT_FALSE(held.locked);
    EXPECT_NEAR(held.forwardForce, -3000.0f, 1.0f) << "anti-lock brakes at the peak grip";

    // A locked wheel cannot hold the car sideways as a rolling one does.
    demand.antiLock = 0.0f;
    spin = 0.0f;
    const float lockedSide = model.Solve(Rolling(25.0f, 2.0f), demand, spin).sideForce;
    spin = 0.0f;
    const float rollingSide = model.Solve(Rolling(25.0f, 2.0f), {}, spin).sideForce;
    EXPECT_LT(std::fabs(lockedSide), 0.5f * std::fabs(rollingSide));
}

TEST(TireModelTest, SurplusDriveSpinsTheWheelAndTractionControlTrimsIt) {
    const TireModel model;
    TireModel::Demand demand;
    demand.driveForce = 6000.0f;
    float spin = 0.0f;
    // Spin is kept across the ten steps, so the surplus torque can build it up while the force on
    // the road stays capped.
    for (int step = 0; step < 10; ++step) {
        EXPECT_LE(model.Solve(Rolling(1.0f, 0.0f), demand, spin).forwardForce, 3000.0f * 1.001f);
    }
    EXPECT_GT(spin, 5.0f);

    demand.tractionControl = 1.0f;
    float trimmed = 0.0f;
    TireModel::Result result;
    for (int step = 0; step < 10; ++step) {
        result = model.Solve(Rolling(1.0f, 0.0f), demand, trimmed);
    }
    EXPECT_LT(trimmed, 0.01f);
    EXPECT_NEAR(result.forwardForce, 3000.0f, 1.0f);
}

TEST(TireModelTest, BrakeHoldsAStandingCarAgainstTheDriveAndAirborneWheelsPushNothing) {
    const TireModel model;
    TireModel::Demand demand;
    demand.driveForce = 1500.0f;
    demand.brakeForce = 2000.0f;
    float spin = 0.0f;
    const auto held = model.Solve(Rolling(0.0f, 0.0f), demand, spin);
    // The brake limit of 2000 exceeds the drive of 1500, so at standstill they cancel; the brake
    // must not push the car backwards with the remaining 500.
    EXPECT_NEAR(held.forwardForce, 0.0f, 1e-3f);

    // With no load there is no road force, yet the same demand still acts on the wheel, and the
    // stronger brake slows its spin.
    spin = 4.0f;
    const auto air = model.Solve(Rolling(10.0f, 3.0f, 0.0f), demand, spin);
    EXPECT_EQ(air.forwardForce, 0.0f);
    EXPECT_EQ(air.sideForce, 0.0f);
    EXPECT_LT(spin, 4.0f);
}
