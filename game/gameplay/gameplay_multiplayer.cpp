/*
 * Runs the multiplayer session from connecting to leaving. ConnectToRoom subscribes to the room
 * manager and then connects; the join result comes back through OnLocalJoinedRoom, which creates
 * the player's car and then starts the mode. Remote cars get a minimap marker as they are
 * reported, and leaving the room brings up a splash whose retry reloads the scene. The car may
 * carry a network test driver, which starts switched off and can trade places with the touch input
 * at run time.
 */
#include "game/gameplay/gameplay.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/core/game_scene.hpp"
#include "game/online/photon_manager.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/connection_loading_panel.hpp"
#include "game/ui/radar.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

// The session's side of multiplayer: connecting once the city is there, creating the player's
// car in the room, and the left-room screen.

namespace game {

void Gameplay::SubscribeRooms(bool subscribe) {
    PhotonManager* rooms = photonManager.Get();
    if (rooms == nullptr) {
        return;
    }
    // Removing the handlers first makes the call repeatable: subscribing twice leaves one handler
    // per event, and a car is not set up twice for one join. It also runs for other modes, which
    // clears handlers left from a multiplayer phase.
    rooms->onLocalJoinedRoom.Unsubscribe(this, &Gameplay::OnLocalJoinedRoom);
    rooms->onLocalLeftRoom.Unsubscribe(this, &Gameplay::OnLocalLeftRoom);
    rooms->onRemoteCarCreated.Unsubscribe(this, &Gameplay::OnRemoteCarCreated);
    if (subscribe && gameMode == AppConst::GameMode::Multiplayer) {
        rooms->onLocalJoinedRoom.Subscribe(this, &Gameplay::OnLocalJoinedRoom);
        rooms->onLocalLeftRoom.Subscribe(this, &Gameplay::OnLocalLeftRoom);
        rooms->onRemoteCarCreated.Subscribe(this, &Gameplay::OnRemoteCarCreated);
    }
}

void Gameplay::ConnectToRoom() {
    PhotonManager* rooms = photonManager.Get();
    if (rooms == nullptr) {
        engine::LogError("Gameplay: multiplayer without a room manager; no room can be joined");
        // Without a manager no join event will arrive to hide the loading panel, so it is hidden
        // here.
        if (ConnectionLoadingPanel* panel = connectionLoadingPanel.Get()) {
            panel->Hide();
        }
        return;
    }
    // Must come before Connect, or a quick join result could find no listener. A disabled session
    // passes false and stays unsubscribed.
    SubscribeRooms(isActiveAndEnabled());
    if (const Car* chosen = CarPrefabs::GetSelectedCarPrefab()) {
        // The room manager needs the name of the chosen car before it connects. With no car
        // selected the previous name is left as it was.
        rooms->localCarName = chosen->gameObject()->name;
    }
    rooms->Connect();
}

void Gameplay::OnLocalJoinedRoom(bool success) {
    // Hidden before the result is checked, so that a failed join does not leave the loading panel
    // on screen.
    if (ConnectionLoadingPanel* panel = connectionLoadingPanel.Get()) {
        panel->Hide();
    }
    if (!success) {
        engine::LogWarn("Gameplay: no multiplayer room; the session stays without a car");
        return;
    }
    // The order matters: MultiplayerModeStart looks up the test driver on playerCar, which
    // SetPlayerCar fills.
    SetPlayerCar();
    MultiplayerModeStart();
}

void Gameplay::OnRemoteCarCreated(Car* car) {
    if (car != nullptr) {
        AddMapMarker(*car, MarkerType::Driver);
    }
}

void Gameplay::MultiplayerModeStart() {
    RemoveUnusedModeObjects();
    Car* car = playerCar.Get();
    VehicleNetworkTestAI* testDriver = car != nullptr ? car->GetComponent<VehicleNetworkTestAI>() : nullptr;
    if (testDriver != nullptr) {
        // The driver is prepared but left disabled, so the player starts in control.
        // SwitchTestNetwork can enable it later with target, state and spline already in place.
        testDriver->SetEnabled(false);
        testDriver->target = car->transform();
        testDriver->ntTestState = VehicleNetworkTestAI::State::FollowSpline;
        testDriver->spline = mainSpline;
    } else if (engine::Spline* route = mainSpline.Get()) {
        // The test driver is the one user of the spline in this mode, so without it the route
        // object is removed from the scene.
        engine::Object::Destroy(route->gameObject());
    }
    if (Radar* sessionRadar = radar.Get()) {
        sessionRadar->Show();
    }
}

void Gameplay::MultiplayerModeUpdate() {}

void Gameplay::OnLocalLeftRoom(bool success) {
    (void)success;
    // A leave event can still arrive when the session is in another mode, where the splash would
    // make no sense.
    if (gameMode != AppConst::GameMode::Multiplayer) {
        return;
    }
    if (AlphaTransition* screen = onLeftRoomSplashScreen.Get()) {
        screen->Show();
    }
}

void Gameplay::OnLeftRoomSplashScreen_TryAgain() {
    engine::SceneManager::LoadScene(GameScene::SCENE_NAME);
}

void Gameplay::SwitchTestNetwork() {
    Car* car = playerCar.Get();
    VehicleNetworkTestAI* testDriver = car != nullptr ? car->GetComponent<VehicleNetworkTestAI>() : nullptr;
    if (testDriver == nullptr) {
        engine::LogWarn("Gameplay: the player's car has no network test driver to switch");
        return;
    }
    // Read once before anything changes, because each step below depends on the old state. Touch
    // input gets the old value and the driver and its agent the opposite, so exactly one side
    // steers the car.
    const bool wasEnabled = testDriver->IsEnabled();
    if (VehicleTouchInput* touch = input.Get()) {
        touch->SetEnabled(wasEnabled);
    }
    if (VehicleNavMeshAgent* agent = testDriver->agent.Get()) {
        agent->gameObject()->SetActive(!wasEnabled);
    }
    // The component is enabled before StartAI, and likewise disabled before StopAI.
    testDriver->SetEnabled(!wasEnabled);
    if (wasEnabled) {
        testDriver->StopAI();
    } else {
        testDriver->StartAI();
    }
}

}  // namespace game
