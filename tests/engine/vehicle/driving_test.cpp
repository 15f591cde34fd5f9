// Whole-car behaviour on flat ground: acceleration, top speed, braking, cornering, stability,
// traction control and a wall impact, each bounded by a frame budget.

#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collision.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::Vector3;
using engine::VehicleSetup;

namespace {

// 100 km/h in m/s, about 27.8.
constexpr float kKmh100 = 100.0f / 3.6f;

// Counts impacts (collisions starting faster than 5 m/s) against the object named "Wall" and
// keeps the first enter's speed; the nose touching again under 1 m/s as it settles from the dive is
// no impact.
class ImpactProbe : public engine::Behaviour {
public:
    void OnCollisionEnter(engine::Collision& collision) override {
        if (collision.gameObject != nullptr && collision.gameObject->name == "Wall") {
            const float speed = collision.relativeVelocity.Magnitude();
            // Tested before the counter goes up, so later contacts cannot overwrite the speed of
            // the first one.
            if (enters == 0) {
                firstSpeed = speed;
            }
            ++enters;
            impacts += speed > 5.0f ? 1 : 0;
        }
    }
    // Counts contacts of every strength with the wall, which makes it the signal that the wall was
    // reached; `impacts` holds just those above 5 m/s.
    int enters = 0;
    int impacts = 0;
    float firstSpeed = 0.0f;
};

// Steers towards `target` in the ground plane, full lock at 25 degrees off.
float SteerTowards(const TestCar& car, Vector3 target) {
    // Flattening both vectors takes height difference and body pitch out of the angle, leaving
    // pure heading error. An error of 12.5 degrees gives half lock, and anything beyond 25 is
    // clamped to full lock.
    const Vector3 to = Vector3::ProjectOnPlane(target - car.position(), Vector3::up);
    const Vector3 heading = Vector3::ProjectOnPlane(car.forward(), Vector3::up);
    return engine::Mathf::Clamp(Vector3::SignedAngle(heading, to, Vector3::up) / 25.0f, -1.0f, 1.0f);
}

// Holds `target` m/s with throttle and brake.
void HoldSpeed(const TestCar& car, float target) {
    // Proportional control that must be called every frame. On target the throttle rests at 0.3 to
    // offset drag; it is full from 0.875 m/s too slow and zero from 0.375 too fast. Braking starts
    // beyond 1 m/s too fast, so there is a coasting band between and the two pedals never work
    // together.
    const float error = target - car.controller->speed();
    car.controller->throttleInput = engine::Mathf::Clamp01(error * 0.8f + 0.3f);
    car.controller->brakeInput = error < -1.0f ? engine::Mathf::Clamp01(-error * 0.3f) : 0.0f;
}

}  // namespace

class DrivingTest : public VehicleWorld {
protected:
    // Seconds of full throttle from rest to `speed`, or a negative value past `maxSeconds`.
    float TimeTo(const TestCar& car, float speed, float maxSeconds) {
        // Lets the car settle on its suspension before the clock starts. The car must be at rest
        // when this is called, and full throttle is still applied on return, so the caller has to
        // release it or take over.
        Step(30);
        const float start = engine::Time::time;
        car.controller->throttleInput = 1.0f;
        const bool reached = UpdateUntil(static_cast<int>(maxSeconds * kFps),
                                         [&] { return car.controller->speed() >= speed; });
        // A timeout yields -1, which fails both a minimum-time check and the `> 0` assertions used
        // by callers.
        return reached ? engine::Time::time - start : -1.0f;
    }

    // Highest speed over `seconds` of full throttle.
    float TopSpeed(const TestCar& car, float seconds) {
        car.controller->throttleInput = 1.0f;
        float top = 0.0f;
        // The predicate serves as a per-frame sampler: it returns false so that the run uses its
        // whole frame budget, and the peak is kept even if the speed drops again later.
        UpdateUntil(static_cast<int>(seconds * kFps), [&] {
            top = engine::Mathf::Max(top, car.controller->speed());
            return false;
        });
        return top;
    }
};

TEST_F(DrivingTest, ClassesAccelerateToHundredWithinTheirWindows) {
    struct Case {
        const char* name;
        VehicleSetup setup;
        float minSeconds;
        float maxSeconds;
    };
    // The windows do not overlap, so class A must also beat class C. The 20 s budget lies above
    // the longest window, so a car that is slightly too slow still reports its real time instead
    // of -1.
    const Case cases[] = {{"A", VehicleSetup::ClassA(), 4.0f, 8.0f},
                          {"C", VehicleSetup::ClassC(), 9.0f, 16.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCar car = MakeCar(c.setup, Vector3(x, 0.0f, 0.0f));
        // Earlier cars stay in the world, so the next one gets its own lane 20 m to the side.
        x += 20.0f;
        const float seconds = TimeTo(car, kKmh100, 20.0f);
        RecordProperty(std::string("zeroToHundred") + c.name, std::to_string(seconds));
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        car.controller->throttleInput = 0.0f;
    }
}

TEST_F(DrivingTest, TopSpeedsDifferByClassAndStayStable) {
    // Start near the south edge: 40 s at top speed covers well under the 4 km of floor.
    TestCar fast = MakeCar(VehicleSetup::ClassA(), Vector3(-10.0f, 0.0f, -1950.0f));
    TestCar slow = MakeCar(VehicleSetup::ClassC(), Vector3(10.0f, 0.0f, -1950.0f));
    // Set before TopSpeed, which steps the whole world: both cars then accelerate over the same 40
    // s, though only the fast one is passed in.
    slow.controller->throttleInput = 1.0f;
    // The fast car's figure is its peak over the run, while the slow car's is its speed at the end
    // of it.
    const float topA = TopSpeed(fast, 40.0f);
    const float topC = slow.controller->speed();
    RecordProperty("topSpeedA", std::to_string(topA));
    RecordProperty("topSpeedC", std::to_string(topC));
    EXPECT_GT(topA, topC + 8.0f);
    EXPECT_LT(topA, fast.controller->maxSpeedForward());
    EXPECT_LT(topC, slow.controller->maxSpeedForward());
    EXPECT_GT(topC, 35.0f);
    for (const TestCar* car : {&fast, &slow}) {
        // An up vector with y above 0.99 is tilted by less than about 8 degrees.
        EXPECT_GT(car->up().y, 0.99f);
        // Nobody steers, so any sideways offset from the starting lane comes from the physics.
        EXPECT_LT(std::fabs(car->position().x - (car == &fast ? -10.0f : 10.0f)), 3.0f) << "drifted sideways";
        EXPECT_GT(car->controller->gear(), 3);
    }
}

TEST_F(DrivingTest, BrakingFromHundredStopsWithinThirtyToFiftyMetres) {
    for (bool abs : {true, false}) {
        SCOPED_TRACE(abs ? "brake assist" : "no brake assist");
        TestCar car = MakeCar(VehicleSetup::ClassA(), Vector3(abs ? -10.0f : 10.0f, 0.0f, 0.0f));
        car.controller->aids.brakeAssist = abs;
        ASSERT_GT(TimeTo(car, kKmh100, 12.0f), 0.0f);
        car.controller->throttleInput = 0.0f;
        car.controller->brakeInput = 1.0f;
        const Vector3 start = car.position();
        ASSERT_TRUE(UpdateUntil(10 * kFps, [&] { return std::fabs(car.controller->speed()) < 0.05f; }));
        const float distance = Vector3::Distance(start, car.position());
        RecordProperty(abs ? "brakingDistanceAbs" : "brakingDistanceLocked", std::to_string(distance));
        EXPECT_GE(distance, 30.0f);
        EXPECT_LE(distance, 50.0f);
        EXPECT_LT(std::fabs(car.position().x - start.x), 1.5f) << "pulled aside under braking";
        car.controller->brakeInput = 0.0f;
    }
}

// A gentle brake slows gently: the stopping distance from 60 km/h follows the brake input, from
// a long roll-out at 0.1 to a road car's emergency stop at 1 (about 1 g of grip: 12-17 m). Each
// class brakes with its own force and grip, so every class runs the whole table.
TEST_F(DrivingTest, StoppingDistanceFromSixtyFollowsTheBrakeInput) {
    struct Row {
        float brake;
        float minMetres;
        float maxMetres;
    };
    // At 0.1 the brakes alone decelerate a car by about 1.2 m/s²: some 100 m from 60 km/h.
    const Row rows[] = {{0.1f, 70.0f, 160.0f}, {0.25f, 30.0f, 70.0f}, {0.5f, 17.0f, 35.0f}, {1.0f, 11.0f, 25.0f}};
    const struct {
        const char* name;
        VehicleSetup setup;
    } classes[] = {{"A", VehicleSetup::ClassA()}, {"B", VehicleSetup::ClassB()}, {"C", VehicleSetup::ClassC()}};
    const float sixty = 60.0f / 3.6f;
    float x = -60.0f;
    for (const auto& carClass : classes) {
        float longer = std::numeric_limits<float>::max();
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string("class ") + carClass.name + ", brake " + std::to_string(row.brake));
            TestCar car = MakeCar(carClass.setup, Vector3(x, 0.0f, -1500.0f));
            x += 8.0f;
            Step(30);
            car.body->SetVelocity(car.forward() * sixty);
            ASSERT_TRUE(UpdateUntil(5, [&] { return car.controller->speed() > sixty - 0.5f; }));
            car.controller->brakeInput = row.brake;
            const Vector3 start = car.position();
            ASSERT_TRUE(UpdateUntil(30 * kFps, [&] { return std::fabs(car.controller->speed()) < 0.05f; }));
            const float distance = Vector3::Distance(start, car.position());
            RecordProperty(std::string("stopFromSixty") + carClass.name + "_brake" +
                               std::to_string(static_cast<int>(row.brake * 100.0f)),
                           std::to_string(distance));
            EXPECT_GE(distance, row.minMetres);
            EXPECT_LE(distance, row.maxMetres);
            EXPECT_LT(distance, longer) << "a harder brake must stop shorter";
            longer = distance;
            car.object->SetActive(false);
        }
    }
}

TEST_F(DrivingTest, TakesNinetyDegreeStreetCornerAtForty) {
    // An L-shaped street, 12 m wide: north along x = 0 to the corner at the origin, then east
    // along z = 0. The car follows the centre line with a look-ahead point.
    TestCar car = MakeCar(VehicleSetup::ClassC(), Vector3(-3.0f, 0.0f, -70.0f));
    const float cruise = 40.0f / 3.6f;
    // Position is measured at the car's centre, so the allowed half width is 0.9 m less than the
    // street's 6 m.
    const float halfWidth = 6.0f - 0.9f;
    bool onRoad = true;
    float minSpeedInCorner = 100.0f;
    const bool through = UpdateUntil(40 * kFps, [&] {
        const Vector3 p = car.position();
        // The street is the union of two strips that share the corner square. Once false the flag
        // stays false, so cutting a corner and returning still fails.
        onRoad = onRoad && ((std::fabs(p.x) <= halfWidth && p.z <= halfWidth) ||
                            (std::fabs(p.z) <= halfWidth && p.x >= -halfWidth));
        // A driver's line: in along the outer side (x = -3), out along the outer side (z = 3).
        const bool eastLeg = p.x + 3.0f > 3.0f - p.z;
        // Signed distance along the path from the bend, moved 14 m ahead. At (-3, -70) it is -73 +
        // 14 = -59, so the target is (-3, -56); at (-3, -5) it is 6, so the target is already
        // round the bend at (3, 3).
        const float along = (eastLeg ? p.x + 3.0f : p.z - 3.0f) + 14.0f;
        const Vector3 target =
            along <= 0.0f ? Vector3(-3.0f, 0.0f, 3.0f + along) : Vector3(-3.0f + along, 0.0f, 3.0f);
        car.controller->steerInput = SteerTowards(car, target);
        HoldSpeed(car, cruise);
        // Sampled only near the corner, so the standing start does not count as slow cornering.
        if (std::fabs(p.x) < 8.0f && std::fabs(p.z) < 8.0f) {
            minSpeedInCorner = engine::Mathf::Min(minSpeedInCorner, car.controller->speed());
        }
        // Leaving the street also ends the run with true, which is why `onRoad` is asserted
        // separately from `through`.
        return p.x > 40.0f || !onRoad;
    });
    RecordProperty("cornerMinSpeed", std::to_string(minSpeedInCorner));
    EXPECT_TRUE(through);
    EXPECT_TRUE(onRoad) << "left the street at " << car.position().x << ", " << car.position().z;
    EXPECT_GT(minSpeedInCorner, cruise - 3.0f) << "the corner was not taken at speed";
    EXPECT_LT(std::fabs(car.position().z - 3.0f), 2.0f);
}

TEST_F(DrivingTest, SlalomAtSixtyKeepsTheCarUpright) {
    struct Case {
        const char* name;
        float tireFriction;
        float antiRoll;
        bool aids;
    };
    // The grippiest opponent the game tunes (friction 2.5 on a soft anti-roll bar) is the worst case.
    const Case cases[] = {
        {"class A as built", VehicleSetup::ClassA().tireFriction, VehicleSetup::ClassA().antiRoll, true},
        {"grippiest opponent", 2.5f, 0.2f, true},
        {"no steering aids", 2.5f, 0.0f, false}};
    float x = -60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCar car = MakeCar(VehicleSetup::ClassA(), Vector3(x, 0.0f, -1500.0f));
        car.controller->tireFriction = c.tireFriction;
        car.controller->antiRoll = c.antiRoll;
        car.controller->aids.steeringLimit = car.controller->aids.steeringAssist = c.aids;
        const float cruise = 60.0f / 3.6f;
        ASSERT_GT(TimeTo(car, cruise, 10.0f), 0.0f);
        const Vector3 start = car.position();
        float lowestUp = 1.0f;
        float widest = 0.0f;
        float slowest = 100.0f;
        const bool done = UpdateUntil(30 * kFps, [&] {
            const Vector3 p = car.position();
            lowestUp = engine::Mathf::Min(lowestUp, car.up().y);
            widest = engine::Mathf::Max(widest, std::fabs(p.x - start.x));
            slowest = engine::Mathf::Min(slowest, car.controller->speed());
            // Gates every 18 m, 3 m either side of the line.
            const float aheadZ = p.z + 8.0f;
            const float targetX = start.x + 3.0f * std::sin((aheadZ - start.z) * engine::Mathf::PI / 18.0f);
            car.controller->steerInput = SteerTowards(car, Vector3(targetX, 0.0f, aheadZ));
            HoldSpeed(car, cruise);
            return p.z - start.z > 250.0f || lowestUp <= 0.5f;
        });
        RecordProperty(std::string("slalomLowestUpY ") + c.name, std::to_string(lowestUp));
        EXPECT_TRUE(done);
        EXPECT_GT(lowestUp, 0.5f);
        EXPECT_GT(widest, 1.5f) << "the car did not weave";
        EXPECT_GT(slowest, cruise - 5.0f);
        car.controller->throttleInput = 0.0f;
        car.controller->brakeInput = 1.0f;
        x += 60.0f;
    }
}

TEST_F(DrivingTest, TractionControlCutsWheelspinFromStandstill) {
    TestCar assisted = MakeCar(VehicleSetup::ClassA(), Vector3(-10.0f, 0.0f, 0.0f));
    TestCar raw = MakeCar(VehicleSetup::ClassA(), Vector3(10.0f, 0.0f, 0.0f));
    raw.controller->aids.tractionControl = false;
    // A wet road: the class A car's full drive is more than its rear tyres can take.
    assisted.controller->tireFriction = raw.controller->tireFriction = 0.7f;
    Step(30);
    float slipAssisted = 0.0f;
    float slipRaw = 0.0f;
    assisted.controller->throttleInput = raw.controller->throttleInput = 1.0f;
    UpdateUntil(2 * kFps, [&] {
        for (const engine::Wheel& wheel : assisted.controller->wheels()) {
            slipAssisted += wheel.drive ? std::fabs(wheel.slip.y) : 0.0f;
        }
        for (const engine::Wheel& wheel : raw.controller->wheels()) {
            slipRaw += wheel.drive ? std::fabs(wheel.slip.y) : 0.0f;
        }
        return false;
    });
    RecordProperty("driveSlipWithTc", std::to_string(slipAssisted));
    RecordProperty("driveSlipWithoutTc", std::to_string(slipRaw));
    EXPECT_GT(slipRaw, 0.0f);
    EXPECT_LT(slipAssisted, slipRaw * 0.5f);
    EXPECT_GE(assisted.controller->speed(), raw.controller->speed() - 0.5f) << "traction control lost drive";
}

TEST_F(DrivingTest, WallImpactAtEightyRaisesOneEnterNearTwentyTwoAndStops) {
    engine::GameObject* wall = MakeObject("Wall");
    wall->transform()->SetPosition(Vector3(0.0f, 1.5f, 160.0f));
    // 3 m high and centred 1.5 m up, so the wall reaches down to the ground and the nose cannot
    // slip under it.
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(30.0f, 3.0f, 1.0f));
    TestCar car = MakeCar(VehicleSetup::ClassA(), Vector3::zero);
    auto* probe = car.object->AddComponent<ImpactProbe>();
    const float impact = 80.0f / 3.6f;
    // The speed is held inside the predicate, frame by frame, until the first contact; 160 m gives
    // the car room to reach about 22.2 m/s.
    ASSERT_TRUE(UpdateUntil(30 * kFps, [&] {
        HoldSpeed(car, impact);
        return probe->enters > 0;
    }));
    car.controller->throttleInput = 0.0f;
    car.controller->brakeInput = 1.0f;
    EXPECT_TRUE(UpdateUntil(5 * kFps, [&] { return std::fabs(car.controller->speed()) < 0.3f; }));
    // Runs on for another second after the stop, so that a rebound into the wall would still be
    // counted before the impacts are checked.
    Step(kFps);
    RecordProperty("wallImpactSpeed", std::to_string(probe->firstSpeed));
    EXPECT_EQ(probe->impacts, 1);
    EXPECT_NEAR(probe->firstSpeed, impact, 1.0f);
    EXPECT_LT(car.position().z, 160.0f) << "went through the wall";
    EXPECT_GT(car.up().y, 0.9f);
}
