/*
 * Checks what happens to things that reach the edge of the playable area: a car goes back to a
 * point just above the origin with no speed and no driver input, while a loose prop is deleted.
 * The trigger component only reports contacts through its event, and the session's handler decides
 * what to do with them. Some tests let physics carry a body into the box; others call the handler
 * directly, so that position and contact type can be chosen freely.
 */
#include "game/gameplay/bounding_trigger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;

// A 40 m box far east of the origin, its collider not yet a trigger (the component makes it
// one), reporting to a session in thief mode.
class BoundingTriggerTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        session = MakeSession(AppConst::GameMode::Thief);
        engine::GameObject* volume = MakeObject("Bounds_East");
        volume->transform()->SetPosition({500.0f, 0.0f, 0.0f});
        // Centred on x = 500, the box starts at x = 480 and reaches 20 m up, down and to either
        // side.
        volume->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 40.0f, 40.0f});
        trigger = volume->AddComponent<BoundingTrigger>();
        trigger->onTrigger.Subscribe(static_cast<Gameplay*>(session), &Gameplay::OnBoundingTrigger);
        // After the session's handler: the state it left, before any driver writes again.
        trigger->onTrigger.Subscribe(
            [this](BoundingTrigger* from, BoundingTrigger::Type type, engine::Collider* other) {
                Report report{from, type, {}};
                // The touching collider may sit on a child of the car, so the search goes up
                // through the parents. A prop has no car, and its report keeps an empty input
                // list.
                if (auto* car = other->GetComponentInParent<Car>()) {
                    const auto* drive = car->GetComponent<engine::VehicleController>();
                    report.inputs = {drive->steerInput, drive->throttleInput, drive->brakeInput,
                                     drive->handbrakeInput};
                }
                reports.push_back(report);
            });
    }

    // One raised event. The inputs are steering, throttle, brake and handbrake, in that order,
    // copied at the time of the event because a driver may overwrite them later.
    struct Report {
        BoundingTrigger* trigger;
        BoundingTrigger::Type type;
        std::vector<float> inputs;
    };

    RecordingGameplay* session = nullptr;
    BoundingTrigger* trigger = nullptr;
    std::vector<Report> reports;
};

TEST_F(BoundingTriggerTest, MakesItsColliderATriggerOnItsFirstFrame) {
    Step();
    EXPECT_TRUE(trigger->GetComponent<engine::BoxCollider>()->isTrigger());
}

TEST_F(BoundingTriggerTest, ACarDrivenIntoTheBoundsIsPutBackAtTheOriginStandingStill) {
    Car* car = MakeCar({Car::Mode::None, true, 5});
    // The car starts 10 m short of the box and faces it. At 30 m/s it needs about a third of a
    // second, well within the 120 frames allowed. The 10 degree tilt, like the turn, makes the
    // rotation check below meaningful.
    car->transform()->SetPositionAndRotation({470.0f, 1.0f, 0.0f},
                                             engine::Quaternion::Euler(0.0f, 90.0f, 10.0f));
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetVelocity({30.0f, 0.0f, 0.0f});
    auto* drive = car->GetComponent<engine::VehicleController>();
    ASSERT_TRUE(UpdateUntil(120, [&] {
        // Once a report exists nothing more is written, so the checks see the car as the session
        // left it. Until then the inputs are set again each frame, so the zeros in the report must
        // come from the session.
        if (!reports.empty()) {
            return true;
        }
        drive->throttleInput = 1.0f;
        drive->steerInput = 0.5f;
        return false;
    }));
    EXPECT_EQ(reports.front().trigger, trigger);
    EXPECT_EQ(reports.front().type, BoundingTrigger::Type::Enter);
    EXPECT_EQ(car->transform()->Position(), Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(car->transform()->Rotation(), engine::Quaternion::identity);
    EXPECT_EQ(body->velocity(), Vector3::zero);
    EXPECT_EQ(body->angularVelocity(), Vector3::zero);
    EXPECT_EQ(reports.front().inputs, std::vector<float>(4, 0.0f));
}

TEST_F(BoundingTriggerTest, ThePlayersJumpBackAddsNoDrivenDistance) {
    Car* car = MakeCar({Car::Mode::None, true, 5});
    session->playerCar = car;
    // The car is 5 m further on than the last recorded position. If that position did not move to
    // the origin with the car, the jump of about 500 m would count as driven distance.
    session->lastPosition = {495.0f, 0.5f, 3.0f};
    car->transform()->SetPosition({500.0f, 0.5f, 3.0f});
    session->OnBoundingTrigger(trigger, BoundingTrigger::Type::Enter, car->GetComponent<engine::Collider>());
    EXPECT_EQ(session->lastPosition, Vector3(0.0f, 1.5f, 0.0f));
}

TEST_F(BoundingTriggerTest, ALoosePropFallingIntoTheBoundsIsDeleted) {
    engine::GameObject* prop = MakeObject("Crate");
    // The crate starts about 10 m above the top of the box, at y = 20, and falls into it.
    prop->transform()->SetPosition({500.0f, 30.0f, 0.0f});
    prop->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    prop->AddComponent<engine::Rigidbody>();
    // This reference turns false when the crate is destroyed, whereas the plain pointer would then
    // point at a dead object.
    const engine::Ref<engine::GameObject> ref(prop);
    ASSERT_TRUE(UpdateUntil(240, [&] { return !ref; }));
    // The first contact already deletes the crate, so no second report follows.
    ASSERT_EQ(reports.size(), 1U);
}

TEST_F(BoundingTriggerTest, WhatStandsInThePlayableAreaBeyondTheBoundsIsLeftAlone) {
    // A road out to a district crosses the bounds between z -5 and 5.
    session->insidePlayableArea = [](const Vector3& p) { return p.z > -5.0f && p.z < 5.0f; };
    Car* car = MakeCar({Car::Mode::None, true, 5});
    auto* collider = car->GetComponent<engine::Collider>();
    // A z of 3 lies on the road, so the car stays although it stands in the middle of the box.
    car->transform()->SetPosition({500.0f, 0.5f, 3.0f});
    session->OnBoundingTrigger(trigger, BoundingTrigger::Type::Enter, collider);
    EXPECT_EQ(car->transform()->Position(), Vector3(500.0f, 0.5f, 3.0f));
    // A z of 12 is still inside the box, which reaches to 20, but off the road, so the car is sent
    // back.
    car->transform()->SetPosition({500.0f, 0.5f, 12.0f});
    session->OnBoundingTrigger(trigger, BoundingTrigger::Type::Enter, collider);
    EXPECT_EQ(car->transform()->Position(), Vector3(0.0f, 1.5f, 0.0f));
}

TEST_F(BoundingTriggerTest, ACollidersCarIsFoundOnItsParents) {
    Car* car = MakeCar({Car::Mode::None, true, 5});
    car->transform()->SetPosition({100.0f, 5.0f, 100.0f});
    engine::GameObject* wheel = engine::GameObject::Create("WheelGuard", car->transform());
    auto* collider = wheel->AddComponent<engine::BoxCollider>();
    for (BoundingTrigger::Type type :
         {BoundingTrigger::Type::Enter, BoundingTrigger::Type::Stay, BoundingTrigger::Type::Exit}) {
        // Each contact type must send the car back by itself, so it is moved away again before
        // every pass.
        car->transform()->SetPosition({100.0f, 5.0f, 100.0f});
        session->OnBoundingTrigger(trigger, type, collider);
        EXPECT_EQ(car->transform()->Position(), Vector3(0.0f, 1.5f, 0.0f));
    }
    // The step gives a pending deletion time to happen. The wheel part belongs to a car and must
    // survive, unlike a loose prop.
    Step();
    EXPECT_TRUE(engine::Ref<engine::GameObject>(wheel));
}

}  // namespace
}  // namespace game::testing
