// Controller behaviour beyond raw performance: suspension at rest, reverse, handbrake,
// the run-time setup lock, upright reset, ground surfaces and bad input.

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/vehicle/ground_material_manager.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Quaternion;
using engine::Vector3;
using engine::VehicleSetup;

// Drives cars in a simulated world by writing the controller's public inputs, stepping a bounded
// number of frames and reading back speed, wheel state and body pose. Inputs are set once and stay
// in force over the following steps, so a test must overwrite them to end a manoeuvre. Several
// tests run two cars of the same class side by side and change one condition, which makes the
// expected result a difference between cars instead of a tuned absolute figure. Checks that need a
// resting car first step long enough for the suspension to settle.
class VehicleControllerTest : public VehicleWorld {
protected:
    // Full throttle until `speed` m/s (bounded); true when reached.
    bool Accelerate(const TestCar& car, float speed) {
        car.controller->throttleInput = 1.0f;
        const bool reached = UpdateUntil(15 * kFps, [&] { return car.controller->speed() >= speed; });
        car.controller->throttleInput = 0.0f;
        return reached;
    }
};

TEST_F(VehicleControllerTest, SettlesOnItsSuspensionWhetherOrNotRaysStartInsideTheBody) {
    TestCar outside = MakeCar(VehicleSetup::ClassB(), Vector3(-5.0f, 0.0f, 0.0f));
    TestCar inside = MakeCar(VehicleSetup::ClassB(), Vector3(5.0f, 0.0f, 0.0f), 0.0f, true);
    Step(3 * kFps);
    for (const TestCar* car : {&outside, &inside}) {
        SCOPED_TRACE(car == &outside ? "rays outside" : "rays inside the body");
        EXPECT_LT(car->body->velocity().Magnitude(), 0.05f);
        EXPECT_GT(car->up().y, 0.999f);
        float load = 0.0f;
        // A compression near zero would mean a wheel that carries nothing, and one equal to
        // suspensionDistance a spring that has bottomed out, so the car must rest strictly between
        // the two.
        for (const engine::Wheel& wheel : car->controller->wheels()) {
            EXPECT_TRUE(wheel.grounded) << wheel.name;
            EXPECT_GT(wheel.compression, 0.02f) << wheel.name;
            EXPECT_LT(wheel.compression, wheel.suspensionDistance) << wheel.name;
            EXPECT_NEAR(wheel.contactPoint.y, 0.0f, 0.01f) << wheel.name;
            load += wheel.load;
        }
        // At rest the wheel loads must add up to the weight. The tolerance of 0.3 N per kg is
        // about 3 percent: for a 1000 kg car, 9810 N give or take 300 N.
        EXPECT_NEAR(load, car->body->mass() * 9.81f, car->body->mass() * 0.3f);
        EXPECT_NEAR(car->controller->speed(), 0.0f, 0.05f);
    }
}

TEST_F(VehicleControllerTest, NegativeThrottleDrivesBackwardsUpToReverseTopSpeed) {
    TestCar car = MakeCar(VehicleSetup::ClassB(), Vector3::zero);
    Step(30);
    car.controller->throttleInput = -1.0f;
    Step(8 * kFps);
    // Speed is signed along the car's nose, so reversing reads negative. The next check allows 0.2
    // m/s of overshoot: a reverse limit of 8 m/s would accept anything above -8.2.
    EXPECT_LT(car.controller->speed(), -3.0f);
    EXPECT_GT(car.controller->speed(), -car.controller->maxSpeedReverse() - 0.2f);
    EXPECT_LT(car.position().z, -10.0f);
    EXPECT_EQ(car.controller->gear(), -1);
}

TEST_F(VehicleControllerTest, HandbrakeLocksTheRearAndSwingsItOut) {
    TestCar plain = MakeCar(VehicleSetup::ClassB(), Vector3(-20.0f, 0.0f, 0.0f));
    TestCar pulled = MakeCar(VehicleSetup::ClassB(), Vector3(20.0f, 0.0f, 0.0f));
    plain.controller->throttleInput = pulled.controller->throttleInput = 1.0f;
    // Waiting on one car is enough, because both have the same setup and throttle and so reach
    // much the same speed together.
    ASSERT_TRUE(UpdateUntil(15 * kFps, [&] { return pulled.controller->speed() >= 18.0f; }));
    for (TestCar* car : {&plain, &pulled}) {
        car->controller->throttleInput = 0.0f;
        car->controller->steerInput = 0.4f;
    }
    // From here the handbrake is the single difference between the cars; both coast with the same
    // steering, so the extra yaw measured below comes from the locked wheels.
    pulled.controller->handbrakeInput = 1.0f;
    const float yawPlain = plain.object->transform()->EulerAngles().y;
    const float yawPulled = pulled.object->transform()->EulerAngles().y;
    // The wheels are sampled after 20 frames, while the car still moves fast enough for a locked
    // tyre to show a large backward slip. Yaw is compared after 25 more, once the slide has had
    // time to build.
    Step(20);
    for (const engine::Wheel& wheel : pulled.controller->wheels()) {
        EXPECT_EQ(wheel.locked, wheel.handbrake) << wheel.name;
        if (wheel.handbrake) {
            EXPECT_LT(wheel.slip.y, -5.0f) << wheel.name << " should drag along the ground";
        }
    }
    Step(25);
    // DeltaAngle takes the short way round, so a heading that passes north still counts properly:
    // from 350 to 10 degrees is a turn of 20, not -340. Steering to the right makes the turn
    // positive.
    const float turnPlain = engine::Mathf::DeltaAngle(yawPlain, plain.object->transform()->EulerAngles().y);
    const float turnPulled =
        engine::Mathf::DeltaAngle(yawPulled, pulled.object->transform()->EulerAngles().y);
    EXPECT_GT(turnPulled, turnPlain + 10.0f) << "the rear did not slide out";
    float rearSlide = 0.0f;
    for (const engine::Wheel& wheel : pulled.controller->wheels()) {
        rearSlide = engine::Mathf::Max(rearSlide, wheel.handbrake ? std::fabs(wheel.slip.x) : 0.0f);
    }
    EXPECT_GT(rearSlide, 1.15f);
}

TEST_F(VehicleControllerTest, RuntimeSetupLockRefusesSetupButNotHandling) {
    TestCar car = MakeCar(VehicleSetup::ClassB(), Vector3::zero);
    car.controller->allowRuntimeSetupChanges = false;
    // Not started yet: content may still configure the car.
    EXPECT_TRUE(car.controller->SetMaxDriveForce(5000.0f));
    // Stepping lets the controller start, and from then on the lock applies. The warning count is
    // read afterwards so that messages from building or starting the car do not count towards the
    // four expected refusals.
    Step(2);
    const int warnings = engine::Log::WarningCount();
    EXPECT_FALSE(car.controller->SetMaxDriveForce(9000.0f));
    EXPECT_FALSE(car.controller->SetMaxSpeedForward(80.0f));
    EXPECT_FALSE(car.controller->SetWheels(VehicleSetup::ClassA().wheels));
    EXPECT_FALSE(car.controller->ApplySetup(VehicleSetup::ClassA()));
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 4);
    // The force is still the 5000 accepted before the start, not the class default, which shows
    // that a refused call leaves the earlier value untouched. Exact comparison works because the
    // number is stored and returned unchanged.
    EXPECT_EQ(car.controller->maxDriveForce(), 5000.0f);
    EXPECT_EQ(car.controller->maxSpeedForward(), VehicleSetup::ClassB().maxSpeedForward);
    // Handling values such as tireFriction are plain fields outside the lock, so content can still
    // tune them on a running car.
    car.controller->tireFriction = 2.0f;
    EXPECT_EQ(car.controller->tireFriction, 2.0f);
    // The flag is consulted at the time of the call, so raising it on a started car opens the
    // setup again.
    car.controller->allowRuntimeSetupChanges = true;
    EXPECT_TRUE(car.controller->SetMaxDriveForce(9000.0f));
    EXPECT_EQ(car.controller->maxDriveForce(), 9000.0f);
}

TEST_F(VehicleControllerTest, SetupSettersRejectOutOfRangeValues) {
    TestCar car = MakeCar(VehicleSetup::ClassB(), Vector3::zero);
    // NaN compares false with everything, so a setter that merely tested for values at or below
    // zero would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(car.controller->SetMaxSpeedForward(0.0f));
    EXPECT_FALSE(car.controller->SetMaxDriveForce(-1.0f));
    EXPECT_FALSE(car.controller->SetMaxBrakeForce(nan));
    EXPECT_FALSE(car.controller->SetWheels({}));
    engine::Wheel flat;
    flat.radius = 0.0f;
    EXPECT_FALSE(car.controller->SetWheels({flat}));
    // Four wheels remaining proves that neither the empty list nor the one with a zero radius
    // replaced the set, even in part.
    EXPECT_EQ(car.controller->wheels().size(), 4U);
    EXPECT_EQ(car.controller->maxSpeedForward(), VehicleSetup::ClassB().maxSpeedForward);
    // Non-finite inputs are treated as released controls.
    car.controller->throttleInput = nan;
    car.controller->steerInput = nan;
    // One second is long enough for a NaN that leaked into the forces to spread to the body's
    // position, which the isfinite check would then catch.
    Step(kFps);
    EXPECT_NEAR(car.controller->speed(), 0.0f, 0.1f);
    EXPECT_TRUE(std::isfinite(car.position().y));
}

TEST_F(VehicleControllerTest, ResetUprightRightsAnOverturnedCarKeepingItsHeading) {
    TestCar car = MakeCar(VehicleSetup::ClassB(), Vector3::zero);
    // A roll of 170 degrees with a pitch of 10 points the car's up axis almost straight down, at a
    // y of about -0.97, so it drops onto its roof instead of tipping back onto its wheels.
    car.body->SetRotation(Quaternion::Euler(10.0f, 40.0f, 170.0f));
    car.body->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    Step(2 * kFps);
    EXPECT_LT(car.up().y, 0.0f) << "the car should lie on its roof";
    const Vector3 before = car.position();
    // The pose and velocities are checked before any further step, since gravity would already
    // have changed them after one. The reset lifts the car by 1 m from where it lies, giving it
    // room to turn over.
    car.controller->ResetUpright();
    EXPECT_NEAR(car.position().y, before.y + 1.0f, 1e-3f);
    EXPECT_NEAR(car.up().y, 1.0f, 1e-4f);
    EXPECT_EQ(car.body->velocity(), Vector3::zero);
    EXPECT_EQ(car.body->angularVelocity(), Vector3::zero);
    const Vector3 heading = car.forward();
    // Taking atan2 of x over z measures the heading from +z, as yaw does: a forward of (0.643, 0,
    // 0.766) gives 40 degrees. The 4 degrees of tolerance cover any turning while the car settled
    // on its roof.
    EXPECT_NEAR(std::fabs(std::atan2(heading.x, heading.z) * engine::Mathf::Rad2Deg), 40.0f, 4.0f);
    Step(2 * kFps);
    EXPECT_GT(car.up().y, 0.99f);
    for (const engine::Wheel& wheel : car.controller->wheels()) {
        EXPECT_TRUE(wheel.grounded) << wheel.name;
    }
}

TEST_F(VehicleControllerTest, GroundMaterialGripChangesCornering) {
    engine::GameObject* ice = MakeObject("Ice");
    // The box is 1 m high and centred at -0.49, so its top lies at 0.01, just above the floor, and
    // the wheels meet the ice first. It covers x from 20 to 60, which leaves the road car at x = 0
    // off it.
    ice->transform()->SetPosition(Vector3(40.0f, -0.49f, 0.0f));
    auto* iceBox = ice->AddComponent<engine::BoxCollider>();
    iceBox->SetSize(Vector3(40.0f, 1.0f, 400.0f));
    iceBox->SetMaterialName("Ice");
    engine::GameObject* table = MakeObject("Surfaces");
    auto* surfaces = table->AddComponent<engine::GroundMaterialManager>();
    surfaces->materials.push_back(engine::GroundMaterial{"Ice", 0.15f, 0.0f, false, false});

    TestCar road = MakeCar(VehicleSetup::ClassB(), Vector3(0.0f, 0.0f, -150.0f));
    TestCar slippery = MakeCar(VehicleSetup::ClassB(), Vector3(40.0f, 0.0f, -150.0f));
    slippery.controller->groundMaterialManager = surfaces;
    for (TestCar* car : {&road, &slippery}) {
        car->controller->throttleInput = 0.4f;
    }
    Step(4 * kFps);
    // Confirms that the wheel really stands on the ice box, so the lower speed below can be put
    // down to its grip of 0.15. Neither car steers; lost grip shows as lost acceleration.
    EXPECT_EQ(slippery.controller->wheels()[0].groundCollider.Get(), iceBox);
    EXPECT_LT(slippery.controller->speed(), road.controller->speed() - 1.0f) << "ice gave full grip";
}

TEST_F(VehicleControllerTest, SteeringAidsShapeTheSteerAngle) {
    struct Case {
        const char* name;
        bool limit;
        bool assist;
        float steer;
        Vector3 velocity;
        float minAngle;
        float maxAngle;
    };
    const float full = VehicleSetup::ClassB().maxSteerAngle;
    // Velocities are in world space and the car faces +z, so a positive x is a slide to the right
    // and calls for a positive steer angle. At (4, 0, 15) the car moves about 15 degrees off its
    // nose; at (0.2, 0, 15) it is under 1 degree, which the assist must ignore.
    const Case cases[] = {
        {"no aids at speed: full lock", false, false, 1.0f, Vector3(0, 0, 30), full - 0.01f, full + 0.01f},
        {"limit at speed", true, false, 1.0f, Vector3(0, 0, 30), 1.0f, full * 0.75f},
        {"limit stays out at walking pace", true, false, 1.0f, Vector3(0, 0, 1), full - 0.01f, full + 0.01f},
        {"assist steers into a slide to the right", false, true, 0.0f, Vector3(4, 0, 15), 2.0f, 8.0f},
        {"assist steers into a slide to the left", false, true, 0.0f, Vector3(-4, 0, 15), -8.0f, -2.0f},
        {"assist ignores a straight run", false, true, 0.0f, Vector3(0.2f, 0, 15), -0.01f, 0.01f},
    };
    TestCar car = MakeCar(VehicleSetup::ClassB(), Vector3::zero);
    Step(kFps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car.controller->aids.steeringLimit = c.limit;
        car.controller->aids.steeringLimitRatio = 1.0f;
        car.controller->aids.steeringAssist = c.assist;
        car.controller->steerInput = c.steer;
        // Two steps: the first measures the speed the steering limit reads.
        for (int step = 0; step < 2; ++step) {
            // The velocity is set again before each call so both passes see exactly the speed of
            // the row. Calling FixedUpdate directly runs the controller without letting the
            // physics move the car in between.
            car.body->SetVelocity(c.velocity);
            car.body->SetAngularVelocity(Vector3::zero);
            car.controller->FixedUpdate();
        }
        EXPECT_GE(car.controller->steerAngle(), c.minAngle);
        EXPECT_LE(car.controller->steerAngle(), c.maxAngle);
        // One car serves all rows, so motion and pose are put back here; a leftover slide or
        // heading would shift the next row's angle.
        car.body->SetVelocity(Vector3::zero);
        car.body->SetPosition(Vector3(0.0f, 0.45f, 0.0f));
        car.body->SetRotation(Quaternion::identity);
    }
}

TEST_F(VehicleControllerTest, AntiRollBarsReduceBodyRollInACorner) {
    TestCar soft = MakeCar(VehicleSetup::ClassB(), Vector3(-60.0f, 0.0f, 0.0f));
    TestCar stiff = MakeCar(VehicleSetup::ClassB(), Vector3(60.0f, 0.0f, 0.0f));
    soft.controller->antiRoll = 0.0f;
    stiff.controller->antiRoll = 1.0f;
    float rollSoft = 0.0f;
    float rollStiff = 0.0f;
    UpdateUntil(8 * kFps, [&] {
        for (TestCar* car : {&soft, &stiff}) {
            // Throttle eases off at 12 m/s and steering waits until 8 m/s, so both cars enter a
            // similar corner at a similar speed and roll is not confused with a difference in
            // pace.
            car->controller->throttleInput = car->controller->speed() < 12.0f ? 0.6f : 0.1f;
            car->controller->steerInput = car->controller->speed() > 8.0f ? 0.6f : 0.0f;
        }
        // Roll: how far the body's right axis tips from the horizontal, degrees.
        rollSoft = engine::Mathf::Max(rollSoft, std::fabs((soft.body->rotation() * Vector3::right).y));
        rollStiff = engine::Mathf::Max(rollStiff, std::fabs((stiff.body->rotation() * Vector3::right).y));
        // Returning false keeps the run going for the full 8 seconds, so the peaks cover the whole
        // corner.
        return false;
    });
    // The y of a unit axis is the sine of its tilt, so 0.01 stands for about 0.6 degrees. This
    // guards the next check, which would mean little if the soft car had hardly rolled.
    EXPECT_GT(rollSoft, 0.01f);
    EXPECT_LT(rollStiff, rollSoft * 0.8f);
}

TEST_F(VehicleControllerTest, WithoutARigidbodyItReportsAndIdles) {
    engine::GameObject* object = MakeObject("Shell");
    const int errors = engine::Log::WarningCount();
    auto* controller = object->AddComponent<engine::VehicleController>();
    // The missing body is reported as soon as the component is added, before any step has run.
    EXPECT_EQ(engine::Log::WarningCount(), errors + 1);
    controller->throttleInput = 1.0f;
    Step(10);
    EXPECT_EQ(controller->speed(), 0.0f);
    // With no body to move, the reset still acts on the transform, raising it 1 m from the origin.
    controller->ResetUpright();
    EXPECT_NEAR(object->transform()->Position().y, 1.0f, 1e-4f);
}
