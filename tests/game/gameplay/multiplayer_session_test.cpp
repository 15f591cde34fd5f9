/*
 * Checks how a session reacts to joining and leaving an online room. The room events are called
 * directly on the session, so the tests wait for no server: a successful join hides the connection
 * panel and builds the player's networked car, a failed one stops after the panel. Leaving shows a
 * splash screen according to the mode. The network test driver on that car trades control with the
 * player's touch input each time it is switched.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "game/online/photon_manager.hpp"
#include "game/online/photon_view.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/connection_loading_panel.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "tests/game/gameplay/gameplay_session_fixture.hpp"

namespace game::testing {
namespace {

using Mode = AppConst::GameMode;

// A multiplayer session with its room manager, connection panel and left-room screen, not
// started (the room events are raised by hand).
class MultiplayerSessionTest : public SessionWorld {
protected:
    // The parts are attached in the setup callback of MakeSession. The mode is a parameter because
    // the left-room test needs a Thief session with the same parts.
    Gameplay* MakeMultiplayerSession(Mode mode = Mode::Multiplayer) {
        return MakeSession(mode, false, [this](Gameplay& session) {
            session.photonManager = MakeObject("PhotonManager")->AddComponent<PhotonManager>();
            session.connectionLoadingPanel = MakeObject("ConnectionPanel")->AddComponent<ConnectionLoadingPanel>();
            session.onLeftRoomSplashScreen = MakeObject("LeftRoom")->AddComponent<AlphaTransition>();
        });
    }
};

TEST_F(MultiplayerSessionTest, AFailedJoinOnlyHidesTheConnectionPanel) {
    Gameplay* session = MakeMultiplayerSession();
    // Shown first, as a panel that was never up would pass the check without being hidden.
    session->connectionLoadingPanel->Show(0.0f);
    session->OnLocalJoinedRoom(false);
    EXPECT_FALSE(Active(session->connectionLoadingPanel.Get()));
    EXPECT_EQ(session->playerCar.Get(), nullptr);
}

TEST_F(MultiplayerSessionTest, AJoinedRoomGivesThePlayerANetworkedCarThatOnlySends) {
    Gameplay* session = MakeMultiplayerSession();
    session->connectionLoadingPanel->Show(0.0f);
    session->OnLocalJoinedRoom(true);
    Step();
    EXPECT_FALSE(Active(session->connectionLoadingPanel.Get()));
    Car* car = session->playerCar.Get();
    ASSERT_NE(car, nullptr);
    auto* view = car->GetComponent<CarPhotonViewController>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(car->GetComponent<PhotonView>(), nullptr);
    EXPECT_TRUE(view->isMine);
    EXPECT_EQ(view->manager.Get(), session->photonManager.Get());
    // The network test driver waits, switched off, on the main route.
    auto* testDriver = car->GetComponent<VehicleNetworkTestAI>();
    ASSERT_NE(testDriver, nullptr);
    EXPECT_FALSE(testDriver->IsEnabled());
    EXPECT_EQ(testDriver->ntTestState, VehicleNetworkTestAI::State::FollowSpline);
    EXPECT_EQ(testDriver->target.Get(), car->transform());
}

TEST_F(MultiplayerSessionTest, LeavingTheRoomShowsTheLeftRoomScreenOnlyInMultiplayer) {
    Gameplay* session = MakeMultiplayerSession();
    // Switched off beforehand, so that the screen can be active below only through
    // OnLocalLeftRoom.
    session->onLeftRoomSplashScreen->gameObject()->SetActive(false);
    session->OnLocalLeftRoom(false);
    EXPECT_TRUE(Active(session->onLeftRoomSplashScreen.Get()));

    Gameplay* thief = MakeMultiplayerSession(Mode::Thief);
    thief->onLeftRoomSplashScreen->gameObject()->SetActive(false);
    thief->OnLocalLeftRoom(true);
    EXPECT_FALSE(Active(thief->onLeftRoomSplashScreen.Get()));
}

TEST_F(MultiplayerSessionTest, SwitchingTheTestNetworkTwiceGivesTheCarBackToThePlayer) {
    Gameplay* session = MakeMultiplayerSession();
    session->OnLocalJoinedRoom(true);
    Step();
    Car* car = session->playerCar.Get();
    ASSERT_NE(car, nullptr);
    auto* testDriver = car->GetComponent<VehicleNetworkTestAI>();
    ASSERT_NE(testDriver, nullptr);

    // The first switch enables the test driver and takes the touch input away, so that one of the
    // two steers the car at a time.
    session->SwitchTestNetwork();
    EXPECT_TRUE(testDriver->IsEnabled());
    EXPECT_FALSE(session->input->IsEnabled());
    ASSERT_NE(testDriver->agent.Get(), nullptr);
    EXPECT_TRUE(testDriver->agent->gameObject()->activeSelf());

    session->SwitchTestNetwork();
    EXPECT_FALSE(testDriver->IsEnabled());
    EXPECT_TRUE(session->input->IsEnabled());
    // The agent object in use after the first switch is kept and merely deactivated, so a further
    // switch can find it again.
    EXPECT_FALSE(testDriver->agent->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::testing
