#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"

namespace engine {
class Spline;
}  // namespace engine

namespace game {
class Car;
class Gameplay;
class VehicleAI;
class VehicleNetworkTestAI;
class VehicleRaceDriverAI;
class VehicleTargetAI;
}  // namespace game

namespace content {

/// Drives the player's car with an AI so that a whole session runs unattended (--autopilot).
///
/// It lives on an object that survives scene changes and waits for each session to spawn the
/// player's car (`Gameplay::playerCar`) and finish its start; then it switches the session's
/// touch input off and hands the car to a driver added to it, which writes only the
/// controller's steer, throttle and brake inputs. In police mode the driver is a
/// `VehicleTargetAI` hunting `Gameplay::thiefCar` (re-aimed whenever a result replaces the
/// thief); in every other mode a `VehicleNetworkTestAI` follows a city spline at speed. The
/// spline is the autopilot's own copy of the session's main spline, taken when the game scene
/// loads (thief mode removes the original at its start); without one it takes a patrol
/// circuit. A new player car (a respawn, a new session) is taken over again. In challenge mode
/// a race (started straight away with --race, or from a challenge's offer) hands the car to a
/// `VehicleRaceDriverAI` on the race's line; after a race left from free driving the car
/// follows the route again. Main thread only.
class Autopilot : public engine::Behaviour {
public:
    /// Name of the route copy, made in the game scene.
    static constexpr const char* kRouteName = "AutopilotRoute";

    /// The car being driven, or nullptr while waiting for one.
    [[nodiscard]] game::Car* drivenCar() const;
    /// The driver added to the car, or nullptr.
    [[nodiscard]] game::VehicleAI* driver() const;
    /// The spline followed outside police mode, or nullptr.
    [[nodiscard]] engine::Spline* route() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSceneLoaded(engine::Scene scene, engine::SceneManager::LoadSceneMode mode);
    void TakeOver(game::Gameplay& session, game::Car& car);
    void TakeOverRace(game::Gameplay& session, game::Car& car);
    // Removes the route follower before a race drives the car.
    void LeaveRoute();
    // Removes the race driver after the race; the car is taken over again for the route.
    void LeaveRace();
    [[nodiscard]] engine::Spline* ChooseRoute(const game::Gameplay& session);
    void AimAtThief(const game::Gameplay& session);

    engine::Ref<game::Car> car_;
    engine::Ref<engine::Spline> route_;
    engine::Ref<game::VehicleTargetAI> hunter_;
    engine::Ref<game::VehicleNetworkTestAI> follower_;
    engine::Ref<game::VehicleRaceDriverAI> racer_;
    bool subscribed_ = false;
    bool racing_ = false;
};

}  // namespace content
