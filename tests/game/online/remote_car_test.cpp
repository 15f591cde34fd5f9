/*
 * Checks the copy of another player's car: calls and state given to its network view must show up
 * in the car's siren, lights and controller after a frame. A car in the Police mode must not keep
 * that view.
 */
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace game {
namespace {

// A catalogue police car set to the Remote role, as the room manager makes the copies.
class RemoteCarTest : public testing::CarTest {
protected:
    // Returns null after recording a failure if the view is gone, so callers assert on the result
    // before using it.
    CarPhotonViewController* MakeCopy() {
        Car* car = MakeCarInMode(Car::Mode::Remote);
        auto* view = car->GetComponent<CarPhotonViewController>();
        EXPECT_NE(view, nullptr) << "the Remote role keeps the network view";
        return view;
    }
};

TEST_F(RemoteCarTest, TheSirenCallSwitchesTheCopysSirenAndLights) {
    CarPhotonViewController* copy = MakeCopy();
    ASSERT_NE(copy, nullptr);
    Car* car = copy->car.Get();
    ASSERT_NE(car, nullptr);
    // Switching on first matters: a silent siren and dark lights at the end then prove that the
    // second call worked, not that nothing ever started.
    copy->TogglePoliceSirenRPC(true);
    Step();
    EXPECT_TRUE(car->IsPoliceSirenPlaying());
    EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{true, true}));
    copy->TogglePoliceSirenRPC(false);
    Step();
    EXPECT_FALSE(car->IsPoliceSirenPlaying());
    EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{false, false}));
}

TEST_F(RemoteCarTest, TheOwnersInputsAreWrittenIntoTheCopysController) {
    CarPhotonViewController* copy = MakeCopy();
    ASSERT_NE(copy, nullptr);
    engine::NetCarState state;
    state.position = {0.0f, 0.6f, 0.0f};
    // The four inputs all differ and the steering is negative, so a swapped field or a lost sign
    // would fail the comparison.
    state.throttle = 0.8f;
    state.brake = 0.1f;
    state.steer = -0.4f;
    state.handbrake = 1.0f;
    copy->ReadState(state, engine::Time::time);
    Step();
    const engine::VehicleController* drive = copy->car->controller.Get();
    ASSERT_NE(drive, nullptr);
    EXPECT_FLOAT_EQ(drive->throttleInput, 0.8f);
    EXPECT_FLOAT_EQ(drive->brakeInput, 0.1f);
    EXPECT_FLOAT_EQ(drive->steerInput, -0.4f);
    EXPECT_FLOAT_EQ(drive->handbrakeInput, 1.0f);
}

TEST_F(RemoteCarTest, AnAICarLosesItsNetworkView) {
    Car* car = MakeCarInMode(Car::Mode::Police);
    EXPECT_EQ(car->GetComponent<CarPhotonViewController>(), nullptr);
}

}  // namespace
}  // namespace game
