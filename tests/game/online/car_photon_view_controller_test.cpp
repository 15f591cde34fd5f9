/*
 * Checks how a networked car is replayed on other machines, using real physics steps but no
 * network: states are handed to ReadState directly. A copy predicts the owner's position from the
 * last state and velocity and eases its rigidbody towards it, while the owned car just writes
 * states. Gravity is off, so that a change of position can be put down to the replay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

// A networked body without gravity in an empty world: what moves it is the replay alone (and
// the velocity the replay gives it).
class CarPhotonViewControllerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Physics::gravity = {0.0f, 0.0f, 0.0f};
        physics_ = std::make_unique<engine::PhysicsSystem>();
        // The runtime is handed a raw pointer; the fixture keeps ownership through physics_.
        runtime().AddSystem(physics_.get());
    }

    CarPhotonViewController* MakeCar(bool mine) {
        engine::GameObject* object = MakeObject("NetworkedCar");
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* view = object->AddComponent<CarPhotonViewController>();
        // Chosen before the first frame runs: true makes the car an owner that sends, false a copy
        // that replays.
        view->isMine = mine;
        return view;
    }

    // Rotation keeps its default, and the time of arrival is passed to ReadState separately.
    static engine::NetCarState State(engine::Vector3 at, engine::Vector3 velocity) {
        engine::NetCarState state;
        state.position = {at.x, at.y, at.z};
        state.velocity = {velocity.x, velocity.y, velocity.z};
        return state;
    }

    std::unique_ptr<engine::PhysicsSystem> physics_;
};

TEST_F(CarPhotonViewControllerTest, AHalfSecondGapIsPredictedAlongTheReceivedVelocity) {
    CarPhotonViewController* copy = MakeCar(false);
    Step();
    copy->ReadState(State({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}), engine::Time::time);
    const float received = engine::Time::time;
    StepSeconds(0.5f);
    const float gap = engine::Time::time - received;
    ASSERT_NEAR(gap, 0.5f, 0.05f);
    // The last physics step of the frame predicted the owner 10 m/s × the gap ahead.
    EXPECT_NEAR(copy->predictedPosition.x, 10.0f * gap, 10.0f * engine::Time::fixedDeltaTime + 1e-3f);
    EXPECT_NEAR(copy->predictedPosition.z, 0.0f, 1e-4f);
    // The body trails the prediction while it eases, so it need only pass 4 m of the roughly 5 m
    // predicted.
    EXPECT_GT(copy->rb->position().x, 4.0f);
}

TEST_F(CarPhotonViewControllerTest, EasingApproachesTheStateWithoutOvershootingAtAnyStep) {
    // Long steps are the hard case: an easing share that grows with the step can exceed 1 and
    // carry the body past its target.
    for (const float step : {0.02f, 0.25f, 0.6f}) {
        engine::Time::fixedDeltaTime = step;
        CarPhotonViewController* copy = MakeCar(false);
        Step();
        // The first state places the copy; the second, 10 m ahead and standing, is eased to.
        copy->ReadState(State({0.0f, 0.0f, 0.0f}, {}), engine::Time::time);
        copy->ReadState(State({10.0f, 0.0f, 0.0f}, {}), engine::Time::time);
        float last = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            Step();
            const float x = copy->rb->position().x;
            ASSERT_LE(x, 10.0f + 1e-4f) << "fixed step " << step << ", frame " << frame;
            // Together with the upper bound this demands steady progress: never back, never beyond
            // 10 m. The 1e-4 allows for float rounding.
            ASSERT_GE(x, last - 1e-4f) << "fixed step " << step << ", frame " << frame;
            last = x;
        }
        EXPECT_NEAR(last, 10.0f, 0.05f) << "fixed step " << step;
        // Clears the world, so that no body from this step size is left for the next.
        engine::Object::DestroyImmediate(copy->gameObject());
    }
}

TEST_F(CarPhotonViewControllerTest, OnlyCopiesReplayTheOwnCarOnlySends) {
    CarPhotonViewController* own = MakeCar(true);
    own->rb->SetPosition({3.0f, 0.5f, -7.0f});
    Step();
    StepSeconds(0.5f);
    EXPECT_EQ(own->replaySteps(), 0);
    const engine::NetCarState sent = own->WriteState();
    EXPECT_FLOAT_EQ(sent.position[0], 3.0f);
    EXPECT_FLOAT_EQ(sent.position[2], -7.0f);
    // Component 3 is the quaternion's w, which is 1 for a car that has not turned.
    EXPECT_FLOAT_EQ(sent.rotation[3], 1.0f);

    CarPhotonViewController* copy = MakeCar(false);
    Step();
    // The state the owner wrote is what the copy reads, so this covers the round trip. The owner
    // stands still, hence prediction adds nothing and the copy must land on the same spot.
    copy->ReadState(sent, engine::Time::time);
    StepSeconds(0.1f);
    EXPECT_GT(copy->replaySteps(), 0);
    EXPECT_NEAR(copy->rb->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(copy->rb->position().z, -7.0f, 1e-3f);
}

TEST_F(CarPhotonViewControllerTest, APausingOwnerMakesTheCopyDisappearUntilItResumes) {
    CarPhotonViewController* copy = MakeCar(false);
    Step();
    copy->PausedRPC(true);
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    Step(3);
    // The object has been inactive for three frames, so resuming must work without the object
    // being updated.
    copy->PausedRPC(false);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
