#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/vehicle/car.hpp"
#include "tests/content/ai_city_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace content::testing {
namespace {

using engine::Spline;
using engine::Vector3;
using game::Car;
using game::VehiclePoliceAI;
using game::VehicleThiefAI;

// One car under watch: its worst distance off the road, its lowest point, its longest spell on
// its side or roof, and how far it got along its spline (unwrapped over the seam of a loop).
struct Watch {
    Car* car = nullptr;
    Spline* spline = nullptr;
    std::string role;
    float worstHull = 0.0f;
    float lowest = 1e9f;
    float tipped = 0.0f;
    float longestTipped = 0.0f;
    float startTF = 0.0f;
    float lastTF = 0.0f;
    float laps = 0.0f;
    bool crossedSeam = false;

    // Unwrapped TF reached.
    [[nodiscard]] float Reached() const { return laps + lastTF; }
    // Metres along the spline since the start.
    [[nodiscard]] float Progress() const { return (Reached() - startTF) * spline->Length(); }
};

// The game's city with five police cars (four patrolling their circuits, one chasing a
// scripted player) and a thief fleeing along the main spline, all with the real car
// templates, set up in the modes' order at the lowest opponent level (tyre friction 1).
class AITownPatrolTest : public AICityTest {
protected:
    static constexpr float kSeconds = 30.0f;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void SetUp() override {
        AICityTest::SetUp();
        main_ = city.markers.mainSpline;
        ASSERT_NE(main_, nullptr);
        ASSERT_GE(city.markers.patrolCircuits.size(), 4u);
        watches_.reserve(7);
    }

    // The catalogue car `name` standing on `spline` at `tf`, facing along it.
    Car* OnSpline(const std::string& name, Car::Mode mode, Spline& spline, float tf) {
        const Vector3 along = spline.GetTangentWorld(tf);
        return SpawnCar(name, mode, spline.InterpolateWorld(tf),
                        std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg);
    }

    void Observe(Car* car, Spline& spline, std::string role) {
        Watch watch;
        watch.car = car;
        watch.spline = &spline;
        watch.role = std::move(role);
        watch.startTF = watch.lastTF = NearestTF(watch);
        watches_.push_back(watch);
    }

    // A police car patrolling `circuit` (or, with `chase`, chasing the player) and a driver
    // fleeing along `spline`, as the modes configure them.
    VehiclePoliceAI* Police(Car* car, Spline* circuit, bool chase) {
        auto* ai = car->GetComponent<VehiclePoliceAI>();
        ai->patrolCircuit = circuit;
        ai->target = player_->transform();
        ai->policeState = VehiclePoliceAI::State::Patrol;
        ai->tireFriction = 1.0f;
        ai->StartAI();
        if (chase) {
            ai->StartChase();
        }
        return ai;
    }
    static void Flee(Car* car, Spline& spline) {
        auto* ai = car->GetComponent<VehicleThiefAI>();
        ai->spline = &spline;
        ai->SetThiefState(VehicleThiefAI::State::Escaping);
        ai->tireFriction = 1.0f;
        ai->StartAI();
    }

    static float NearestTF(const Watch& watch) {
        return watch.spline->GetNearestPointTF(
            watch.spline->ToLocalPosition(watch.car->transform()->Position()));
    }

    void Sample() {
        for (Watch& watch : watches_) {
            const engine::Transform& body = *watch.car->transform();
            watch.worstHull = std::max(watch.worstHull, HullOffRoad(*watch.car));
            watch.lowest = std::min(watch.lowest, body.Position().y);
            watch.tipped = body.Up().y < 0.5f ? watch.tipped + kFrameSeconds : 0.0f;
            watch.longestTipped = std::max(watch.longestTipped, watch.tipped);
            const float tf = NearestTF(watch);
            if (tf - watch.lastTF < -0.5f) {
                watch.laps += 1.0f;
                watch.crossedSeam = true;
            } else if (tf - watch.lastTF > 0.5f) {
                watch.laps -= 1.0f;
            }
            watch.lastTF = tf;
        }
    }

    // TF of the first turn of `spline` at or after `from`: the entry point of a pair of control
    // points closer than 20 m (each turn of a route is cut into such a pair).
    static float NextTurnTF(const Spline& spline, float from) {
        const int count = spline.ControlPointCount();
        for (int k = 0; k < count; ++k) {
            const Vector3 a = spline.ControlPointAt(k)->transform()->Position();
            const Vector3 b = spline.ControlPointAt((k + 1) % count)->transform()->Position();
            if (spline.ControlPointTF(k) >= from && Vector3::Distance(a, b) < 20.0f) {
                return spline.ControlPointTF(k);
            }
        }
        return spline.ControlPointTF(0) + 1.0f;
    }

    Spline* main_ = nullptr;
    Car* player_ = nullptr;
    std::vector<Watch> watches_;
};

TEST_F(AITownPatrolTest, PolicePatrolAndChaseAndTheThiefFleesOnTheRoad) {
    const std::vector<Spline*>& circuits = city.markers.patrolCircuits;
    // The scripted player drives the main spline from 40 m before one of its turns, 40 m ahead
    // of the police car chasing it. (A police car takes the control points that any move along
    // its circuit passes, so the player keeps off the patrolled circuits.)
    const float turnTF = NextTurnTF(*main_, 0.5f);
    const float gapTF = 40.0f / main_->Length();
    player_ = OnSpline("CitySedan", Car::Mode::Thief, *main_, turnTF - gapTF);
    Car* chaser = OnSpline("PatrolSedan", Car::Mode::Police, *main_, turnTF - 2.0f * gapTF);
    // The thief flees from 190 m before the sharpest turn of its spline, the end of the avenue
    // onto the north ring (about 120 degrees).
    Car* thief = OnSpline("Hatchback", Car::Mode::Thief, *main_, 0.34f);
    ASSERT_TRUE(player_ != nullptr && chaser != nullptr && thief != nullptr);
    Observe(player_, *main_, "scripted player");
    Flee(player_, *main_);
    // Each patrol car starts just before the seam of its loop; the fifth police car shares the
    // first circuit, as the modes hand circuits out in turn.
    const char* const patrolNames[] = {"PatrolCompact", "InterceptorSedan", "PursuitSUV", "InterceptorGT"};
    for (std::size_t k = 0; k < 4; ++k) {
        Car* car = OnSpline(patrolNames[k], Car::Mode::Police, *circuits[k], 0.97f);
        ASSERT_NE(car, nullptr);
        Observe(car, *circuits[k], std::string("patrol ") + patrolNames[k]);
        Police(car, circuits[k], false);
    }
    Observe(chaser, *main_, "chaser");
    VehiclePoliceAI* chase = Police(chaser, circuits[0], true);
    Observe(thief, *main_, "thief");
    Flee(thief, *main_);

    float widestGap = 0.0f;
    int blindFrames = 0;
    for (int frame = 0; frame < static_cast<int>(kSeconds / kFrameSeconds); ++frame) {
        Step();
        Sample();
        widestGap = std::max(
            widestGap, Vector3::Distance(chaser->transform()->Position(), player_->transform()->Position()));
        blindFrames += chase->CanSeeTarget() ? 0 : 1;
    }

    for (const Watch& watch : watches_) {
        SCOPED_TRACE(watch.role);
        EXPECT_LE(watch.worstHull, 2.0f) << "metres off the road surface";
        EXPECT_GT(watch.lowest, -0.5f) << "fell through the road";
        EXPECT_LT(watch.longestTipped, 1.0f) << "seconds on its side or roof";
        EXPECT_GT(watch.Progress(), 250.0f) << "metres along its spline";
    }
    for (std::size_t w = 1; w <= 4; ++w) {
        EXPECT_TRUE(watches_[w].crossedSeam) << watches_[w].role << " did not loop";
    }
    EXPECT_GT(watches_.front().Reached(), NextTurnTF(*main_, turnTF + 0.01f)) << "the player took two turns";
    EXPECT_GT(watches_.back().Progress(), 400.0f) << "the thief went round its sharp turn and on";
    // Keeping up: within the police car's range behind it (100 m) the target is sensed
    // whichever way the police car faces, so the chase never has to be given up.
    EXPECT_LE(widestGap, chase->backSensorRadius);
    EXPECT_EQ(blindFrames, 0);
}

}  // namespace
}  // namespace content::testing
