/*
 * Hands the player's car to an AI driver that suits the game mode: a hunter in Police, a race
 * driver during a Challenge race and a spline follower otherwise. When the game scene loads,
 * OnSceneLoaded copies the main spline for use as a route later. From then on Update() compares
 * the session with car_ and racing_, and attaches or removes drivers when the car or the race
 * state changes. Both takeover methods switch off touch input, add the AI component and copy the
 * tuning from the car's template.
 */
#include "content/autopilot.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"
#include "game/ai/vehicle_target_ai.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/race/race_driver.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace content {
namespace {

// The driving settings a car template gives its AIs, copied onto the autopilot's driver so the
// player's car is driven as its template tunes it. The handling of the car stays its own.
void CopyDrivingSettings(const game::VehicleAI& from, game::VehicleAI& to) {
    to.smoothInputs = from.smoothInputs;
    to.speedAngleCurve = from.speedAngleCurve;
    to.maxBrakeDistance = from.maxBrakeDistance;
    to.agentMaxOffset = from.agentMaxOffset;
    to.minCurveSpeed = from.minCurveSpeed;
    to.speedFreeGas = from.speedFreeGas;
    to.brakingSpeedAccum = from.brakingSpeedAccum;
    to.brakingTireSleepThreshold = from.brakingTireSleepThreshold;
    to.wallAvoidanceMask = from.wallAvoidanceMask;
    // Set rather than copied: the flag ends up off whatever the template holds.
    to.overrideControllerSetup = false;
}

// The template's network test driver of `car`, the role the autopilot plays, or nullptr.
const game::VehicleAI* TemplateDriver(const game::Car& car) {
    const auto setting = car.gameSetting();
    if (!setting) {
        // Callers treat nullptr as no tuning and leave the new driver with its own values.
        return nullptr;
    }
    const game::Car* carTemplate = game::CarPrefabs::GetCarPrefab(setting->name);
    return carTemplate != nullptr ? carTemplate->GetComponent<game::VehicleNetworkTestAI>() : nullptr;
}

// A copy of `original`'s curve under a new root object in the active scene: the same pose,
// interpolation and control points, but none of its junctions.
engine::Spline* CopySpline(const engine::Spline& original) {
    engine::GameObject* root = engine::GameObject::Create(Autopilot::kRouteName);
    // The control points below are copied by local pose, so the root needs the original's pose and
    // scale for the curve to land in the same place.
    root->transform()->SetPositionAndRotation(original.transform()->Position(), original.transform()->Rotation());
    root->transform()->SetLocalScale(original.transform()->LocalScale());
    for (int i = 0; i < original.ControlPointCount(); ++i) {
        const engine::SplineControlPoint* point = original.ControlPointAt(i);
        if (point == nullptr) {
            // Empty slots are skipped, so the copy can have fewer points than the original.
            continue;
        }
        engine::GameObject* copy = engine::GameObject::Create(point->gameObject()->name, root->transform());
        copy->transform()->SetLocalPosition(point->transform()->LocalPosition());
        copy->transform()->SetLocalRotation(point->transform()->LocalRotation());
        copy->AddComponent<engine::SplineControlPoint>();
    }
    auto* spline = root->AddComponent<engine::Spline>();
    spline->closed = original.closed;
    spline->interpolation = original.interpolation;
    spline->samplesPerMetre = original.samplesPerMetre;
    // Comes last, once the points and the curve settings it works from are in place.
    spline->Refresh();
    return spline;
}

}  // namespace

game::Car* Autopilot::drivenCar() const { return car_.Get(); }

engine::Spline* Autopilot::route() const { return route_.Get(); }

// The hunter takes precedence over the follower. The race driver is kept in racer_ and isn't
// reported here, and the result is null when neither reference is set.
game::VehicleAI* Autopilot::driver() const {
    if (game::VehicleTargetAI* hunter = hunter_.Get()) {
        return hunter;
    }
    return follower_.Get();
}

void Autopilot::OnEnable() {
    // The flag pairs each Subscribe with one Unsubscribe, even if enabling or disabling is
    // repeated.
    if (!subscribed_) {
        engine::SceneManager::sceneLoaded.Subscribe(this, &Autopilot::OnSceneLoaded);
        subscribed_ = true;
    }
}

void Autopilot::OnDisable() {
    if (subscribed_) {
        engine::SceneManager::sceneLoaded.Unsubscribe(this, &Autopilot::OnSceneLoaded);
        subscribed_ = false;
    }
}

void Autopilot::OnSceneLoaded(engine::Scene scene, engine::SceneManager::LoadSceneMode) {
    // The session woke with its scene but has not started, so its main spline still exists.
    const game::Gameplay* session = game::Gameplay::_instance();
    // Other scenes are ignored, and a route already held is kept rather than copied again.
    if (scene.name() != game::GameScene::SCENE_NAME || session == nullptr || route_) {
        return;
    }
    if (const engine::Spline* mainSpline = session->mainSpline.Get(); mainSpline != nullptr) {
        route_ = CopySpline(*mainSpline);
    }
}

void Autopilot::Update() {
    game::Gameplay* session = game::Gameplay::_instance();
    if (session == nullptr || !session->gameSceneStarted) {
        return;
    }
    game::Car* car = session->playerCar.Get();
    if (car == nullptr) {
        return;
    }
    // Outside Challenge this whole block is skipped, and the car is taken over as soon as the
    // session has started.
    if (session->gameMode == game::AppConst::GameMode::Challenge) {
        // A race: the car is taken over once the race has put it on the grid; after the race
        // the car goes back to following the route.
        const bool inRace = car->GetComponent<game::RaceDriver>() != nullptr;
        // Comparing inRace with racing_ makes each branch run once per change instead of every
        // frame. The follower is removed before the race driver is added, so two AIs don't steer
        // the same car.
        if (inRace && !racing_) {
            LeaveRoute();
            TakeOverRace(*session, *car);
        } else if (!inRace && racing_) {
            LeaveRace();
        }
        // Keeps the follower off during a race, and also while raceIndex is 0 or more but the car
        // has no RaceDriver yet.
        if (racing_ || game::GameScene::raceIndex >= 0) {
            return;
        }
    }
    // True for a new player car, and also after LeaveRace() has cleared car_.
    if (car != car_.Get()) {
        TakeOver(*session, *car);
    }
    if (hunter_) {
        AimAtThief(*session);
    }
}

// Tries the copied route, then the session's main spline, then the first usable patrol circuit,
// and accepts only an initialized spline. Returns nullptr when none qualifies, which TakeOver()
// passes on to FollowSpline().
engine::Spline* Autopilot::ChooseRoute(const game::Gameplay& session) {
    if (engine::Spline* own = route_.Get(); own != nullptr && own->initialized()) {
        return own;
    }
    if (engine::Spline* mainSpline = session.mainSpline.Get(); mainSpline != nullptr && mainSpline->initialized()) {
        return mainSpline;
    }
    for (const engine::Ref<engine::Spline>& circuit : session.patrolCircuits) {
        if (engine::Spline* spline = circuit.Get(); spline != nullptr && spline->initialized()) {
            return spline;
        }
    }
    return nullptr;
}

void Autopilot::TakeOver(game::Gameplay& session, game::Car& car) {
    // Recorded before anything can fail. If the takeover gives up below, Update() sees the same
    // car next frame and doesn't add another component or log the error again.
    car_ = &car;
    hunter_.Reset();
    follower_.Reset();
    // From here on only the driver writes the car's inputs.
    if (game::VehicleTouchInput* input = session.input.Get()) {
        input->SetEnabled(false);
    }
    const game::VehicleAI* tuning = TemplateDriver(car);
    engine::GameObject& object = *car.gameObject();
    if (session.gameMode == game::AppConst::GameMode::Police) {
        auto* hunter = object.AddComponent<game::VehicleTargetAI>();
        if (!hunter->ready()) {
            engine::LogError("autopilot: the car '{}' cannot be driven", object.name);
            return;
        }
        if (tuning != nullptr) {
            CopyDrivingSettings(*tuning, *hunter);
        }
        // The agent's object may be inactive, so it is switched on before the hunter is given its
        // target.
        if (game::VehicleNavMeshAgent* navigation = hunter->agent.Get(); !navigation->gameObject()->activeSelf()) {
            navigation->gameObject()->SetActive(true);
        }
        hunter_ = hunter;
        AimAtThief(session);
        engine::LogInfo("autopilot: '{}' hunts the thief", object.name);
        return;
    }
    // Reached in every mode but Police, including Challenge when no race is on.
    engine::Spline* route = ChooseRoute(session);
    auto* follower = object.AddComponent<game::VehicleNetworkTestAI>();
    if (tuning != nullptr) {
        CopyDrivingSettings(*tuning, *follower);
    }
    // follower_ is set only after this succeeds, so driver() doesn't report a follower without a
    // route.
    if (!follower->FollowSpline(route)) {
        engine::LogError("autopilot: the car '{}' has no route to follow or cannot be driven", object.name);
        return;
    }
    follower_ = follower;
    engine::LogInfo("autopilot: '{}' follows the spline '{}'", object.name, route->gameObject()->name);
}

void Autopilot::LeaveRoute() {
    if (game::VehicleNetworkTestAI* follower = follower_.Get()) {
        engine::Destroy(follower);
    }
    follower_.Reset();
}

void Autopilot::LeaveRace() {
    racing_ = false;
    if (game::VehicleRaceDriverAI* racer = racer_.Get()) {
        engine::Destroy(racer);
    }
    racer_.Reset();
    // Forgetting the car makes Update() treat it as new, so TakeOver() puts it back on the route.
    // With raceIndex below 0 that happens in the same Update() call.
    car_.Reset();
}

// Needs a RaceDriver on the car, which Update() has checked through inRace.
void Autopilot::TakeOverRace(game::Gameplay& session, game::Car& car) {
    car_ = &car;
    // Set before the ready() test, so a car that can't be driven is tried once per race and not
    // every frame.
    racing_ = true;
    if (game::VehicleTouchInput* input = session.input.Get()) {
        input->SetEnabled(false);
    }
    game::RaceDriver& driver = *car.GetComponent<game::RaceDriver>();
    engine::GameObject& object = *car.gameObject();
    auto* racer = object.AddComponent<game::VehicleRaceDriverAI>();
    if (!racer->ready()) {
        engine::LogError("autopilot: the car '{}' cannot be driven", object.name);
        return;
    }
    if (const game::VehicleAI* tuning = TemplateDriver(car)) {
        CopyDrivingSettings(*tuning, *racer);
    }
    if (game::VehicleNavMeshAgent* navigation = racer->agent.Get(); !navigation->gameObject()->activeSelf()) {
        navigation->gameObject()->SetActive(true);
    }
    racer_ = racer;
    // The AI gets the same tracks, direction and position sensor as the player's RaceDriver, so
    // both refer to the same course.
    racer->track = driver.track;
    racer->alternativeTrack = driver.alternativeTrack;
    racer->direction = driver.direction;
    racer->positionSensorTransform = driver.positionSensorTransform;
    // The driver stays the player's (tracked from its own sensor); the AI only drives, and
    // its phase follows the driver's.
    driver.raceDriverAI = racer;
    // The takeover can come after the race has moved on, so the AI is brought up to the driver's
    // phase. On the Grid neither call runs, in Finish both do, start before end, and in any other
    // state only StartRace() does.
    if (driver.driverState != game::RaceDriver::DriverState::Grid) {
        racer->StartRace();
    }
    if (driver.driverState == game::RaceDriver::DriverState::Finish) {
        racer->EndRace();
    }
    engine::LogInfo("autopilot: '{}' races on '{}'", object.name, driver.track ? driver.track->gameObject()->name : "");
}

// Needs hunter_ to be set, as both callers ensure. With no thief car the target becomes null, and
// it is written only when it differs from the current one.
void Autopilot::AimAtThief(const game::Gameplay& session) {
    game::VehicleTargetAI& hunter = *hunter_;
    const game::Car* thief = session.thiefCar.Get();
    engine::Transform* aim = thief != nullptr ? thief->transform() : nullptr;
    if (hunter.target.Get() != aim) {
        hunter.target = aim;
    }
}

}  // namespace content
