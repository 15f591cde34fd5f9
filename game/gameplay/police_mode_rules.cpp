/*
 * Plays one chase after another on state kept in the session. SetThiefCar places a thief, the
 * first ram turns it to Escaping, and from then on contacts drain its health while Update runs the
 * escape timer. Both endings only show a splash screen; once that has faded in, FinishChase
 * follows after a delay, pays and stores the result and calls SetThiefCar again. The thief's state
 * decides which rules apply, so Update does nothing until a ram has started the chase.
 */
#include "game/gameplay/police_mode_rules.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/text/text_format.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/gameplay/session_metrics.hpp"
#include "game/gameplay/spawn_point_picker.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/radar.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/util/random_helper.hpp"
#include "game/util/transform_helper.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"
#include "game/vehicle/vehicle_health.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// Height of a spawned car above the ground plane, m.
constexpr float kSpawnHeight = 0.4f;
// Anti-roll of every thief, 0..1.
constexpr float kThiefAntiRoll = 0.3f;
// Height of the player's eye above the player car's position, m.
constexpr float kSightHeight = 2.5f;
// Game seconds a result splash stays shown before its result is applied.
constexpr float kResultDelay = 2.0f;
// Diagnostic lines around the escape.
constexpr const char* kEscapeLogLine = "Escapestart";
constexpr const char* kEscapeShownLogLine = "Escapestart2";

// Null both when the car is gone and when it carries no thief AI, so callers need only one check.
VehicleThiefAI* ThiefAIOf(const engine::Ref<Car>& car) {
    Car* thief = car.Get();
    return thief != nullptr ? thief->GetComponent<VehicleThiefAI>() : nullptr;
}

// Civil catalogue entries of an allowed class, in catalogue order.
std::vector<std::shared_ptr<GameSettings::CarGameSetting>> ThiefCandidates(
    const std::vector<Car::CarClass>& allowed) {
    std::vector<std::shared_ptr<GameSettings::CarGameSetting>> candidates;
    for (const auto& entry : GameSettings::GetCarSettings()) {
        // Empty catalogue entries are skipped, and an empty list of allowed classes yields no
        // candidates, which SetThiefCar reports.
        if (entry && !entry->isPoliceCar &&
            std::find(allowed.begin(), allowed.end(), entry->carClass) != allowed.end()) {
            candidates.push_back(entry);
        }
    }
    return candidates;
}

void HideRadarAndBar(const engine::Ref<Radar>& radar, const engine::Ref<StaminiaBar>& bar) {
    if (Radar* sessionRadar = radar.Get()) {
        sessionRadar->Hide();
    }
    if (StaminiaBar* thiefBar = bar.Get()) {
        GameObjectHelper::Activate(*thiefBar, false);
    }
}

void SaveThiefLevel(const GameSettings::GameLevel& level) {
    // A failed write is only logged. The session still holds the level in thiefGameLevel, so the
    // next thief follows it all the same.
    if (!PlayerPrefsHelper::SetObject(Gameplay::thiefGameLevelKey, level)) {
        engine::LogWarn("Gameplay: the thief level {} could not be stored under '{}'", level.level,
                        Gameplay::thiefGameLevelKey);
    }
}

}  // namespace

void PoliceModeRules::Start() {
    session_.RemoveUnusedModeObjects();
    SetThiefCar();
    // Both stay hidden until the first ram shows them in ThiefCarCollision.
    HideRadarAndBar(session_.radar, session_.thiefStaminiaBar);
    if (ChallengeManager* manager = session_.challengeManager.Get()) {
        manager->Init();
    }
    if (engine::GameObject* panel = session_.policemodepanel.Get()) {
        GameObjectHelper::Activate(*panel, true);
    }
}

// The handlers belong to the session, not to this object, so the same pair of session and method
// has to be given when dropping them. The thief's collision event is not bound here, because each
// new thief needs its own subscription in SetThiefCar.
void PoliceModeRules::Connect(bool connected) {
    const auto bind = [connected, this](const engine::Ref<AlphaTransition>& screen,
                                        void (Gameplay::*handler)()) {
        if (AlphaTransition* splash = screen.Get()) {
            if (connected) {
                splash->onAlphaFinish.Subscribe(&session_, handler);
            } else {
                splash->onAlphaFinish.Unsubscribe(&session_, handler);
            }
        }
    };
    bind(session_.thiefCatchedSplashScreen, &Gameplay::CatchingThiefSplashScreen_OnAlphaFinish);
    bind(session_.thiefEscapedSplashScreen, &Gameplay::EscapingThiefSplashScreen_OnAlphaFinish);
}

void PoliceModeRules::Load() {
    session_.police_mode_chase_count = PlayerPrefsObject::police_mode_chase_count();
    session_.police_mode_won_count = PlayerPrefsObject::police_mode_won_count();
}

bool PoliceModeRules::Save() {
    return session_.metrics().StoreCounters(
        session_.police_mode_chase_count, session_.police_mode_won_count,
        [](int value) { PlayerPrefsObject::police_mode_chase_count(value); },
        [](int value) { PlayerPrefsObject::police_mode_won_count(value); });
}

bool PoliceModeRules::HasUnsavedCounters() const {
    return !session_.metrics().CountersStored(session_.police_mode_chase_count,
                                              session_.police_mode_won_count);
}

// Removes the old thief completely before it builds the next one. A return before the new car
// exists leaves thiefCar empty, and Update and ThiefCarCollision then return at once, so the
// session goes on without a thief.
void PoliceModeRules::SetThiefCar() {
    if (Car* previous = session_.thiefCar.Get()) {
        if (VehicleThiefAI* previousAI = previous->GetComponent<VehicleThiefAI>()) {
            // Dropped before the destroy, so the outgoing car sends the session no more contact
            // reports.
            previousAI->onCollision.Unsubscribe(&session_, &Gameplay::ThiefCar_OnCollision);
        }
        engine::Object::Destroy(previous->gameObject());
    }
    session_.thiefCar.Reset();
    // Update compares ray hits with this list, so the old car's colliders must not stay in it next
    // to the new ones.
    session_.thiefColliders.clear();

    // The level is settled first: it limits the car classes the thief may drive, and its tyre
    // friction and force curve go to the AI at the end.
    session_.SetOpponentLevel(session_.modeTuning.thiefLevel.At(session_.thiefGameLevel));
    session_.SetLevelText(session_.opponentLevel);

    Car* player = session_.playerCar.Get();
    if (player == nullptr) {
        engine::LogWarn("Gameplay: no player car to set a thief against");
        return;
    }
    const auto candidates =
        ThiefCandidates(GameSettings::GetAllowedCarClasses(player->carClass(), session_.opponentLevel));
    if (candidates.empty()) {
        engine::LogWarn("Gameplay: the catalogue has no civil car a thief may drive at level {}",
                        session_.opponentLevel);
        return;
    }
    const auto& picked =
        candidates[static_cast<std::size_t>(RandomHelper::Range(0, static_cast<int>(candidates.size())))];

    const engine::SplineControlPoint* spawn = SpawnPointPicker::RandomControlPoint(session_.mainSpline.Get());
    if (spawn == nullptr) {
        engine::LogWarn("Gameplay: no control point of the main spline to place the thief on");
        return;
    }
    const engine::Vector3 point = spawn->transform()->Position();
    // Only x and z come from the control point; the height is fixed. A point at (10, 3, 20) puts
    // the car at (10, 0.4, 20).
    const engine::Vector3 position{point.x, kSpawnHeight, point.z};
    Car* thief = Car::InstantiateCar(CarPrefabs::GetCarPrefab(picked->name), Car::Mode::Thief, position,
                                     spawn->transform()->Rotation(), nullptr);
    if (thief == nullptr) {
        engine::LogWarn("Gameplay: the thief car '{}' could not be created", picked->name);
        return;
    }
    thief->gameObject()->name = engine::Format(Gameplay::thiefCarNameFormat, thief->gameObject()->name);
    session_.thiefCar = thief;

    VehicleThiefAI* ai = thief->GetComponent<VehicleThiefAI>();
    if (ai == nullptr) {
        engine::LogWarn("Gameplay: the thief car '{}' has no thief AI", thief->gameObject()->name);
        return;
    }
    // The AI receives its target, its path and its first state before it is started.
    ai->target = player->transform();
    ai->spline = session_.mainSpline;
    ai->SetThiefState(VehicleThiefAI::State::FindPolice);
    ai->StartAI();

    session_.AddMapMarker(*thief, Gameplay::MarkerType::Thief);
    // Each thief gets one subscription, which ends when it is caught, when it escapes or when it
    // is replaced.
    ai->onCollision.Subscribe(&session_, &Gameplay::ThiefCar_OnCollision);
    if (Radar* sessionRadar = session_.radar.Get()) {
        sessionRadar->AddMarker(thief->transform());
    }
    for (engine::Collider* collider : thief->GetComponentsInChildren<engine::Collider>(true)) {
        // A sight ray that hits one of these colliders counts as seeing the thief.
        session_.thiefColliders.emplace_back(collider);
    }
    ai->antiRoll = kThiefAntiRoll;
    ai->tireFriction = session_.opponentTireFriction;
    ai->forceCurveShape = session_.opponentForceCurveShape;
}

// The thief's state gives the same contact two meanings. While it is Escaping, the contact costs
// health; before that, a ram starts the chase and costs nothing. Without an AI or a health
// component the report is ignored.
void PoliceModeRules::ThiefCarCollision(float relativeSpeed, bool collisionEnter) {
    Car* thief = session_.thiefCar.Get();
    VehicleThiefAI* ai = ThiefAIOf(session_.thiefCar);
    VehicleHealth* health = thief != nullptr ? thief->health.Get() : nullptr;
    if (ai == nullptr || health == nullptr) {
        return;
    }
    StaminiaBar* bar = session_.thiefStaminiaBar.Get();

    if (ai->thiefState == VehicleThiefAI::State::Escaping) {
        const ModeTuning& tuning = session_.modeTuning;
        // A ram is charged by its speed and a push by the frame time, so pushing does not depend
        // on the frame rate. With the default tuning a ram at 20 m/s costs 20 * 0.0085 = 0.17 of
        // the health, and a push during a 0.02 s frame costs 0.02 * 0.15 = 0.003.
        const float lost = collisionEnter ? relativeSpeed * tuning.ramDamagePerSpeed
                                          : engine::Time::deltaTime * tuning.pushDamagePerSecond;
        const bool caught = health->NormalizedDecrease(lost);
        if (bar != nullptr) {
            bar->value(health->currentNormalizedHealth());
        }
        if (caught) {
            engine::LogInfo("Gameplay: thief caught at {:.2f} s", engine::Time::time);
            // Dropped at once, because a further contact while the splash is shown would report
            // the catch a second time.
            ai->onCollision.Unsubscribe(&session_, &Gameplay::ThiefCar_OnCollision);
            if (AlphaTransition* splash = session_.thiefCatchedSplashScreen.Get()) {
                splash->Show();
            }
        }
        return;
    }
    // Only a fresh contact starts a chase; one that merely continues does not.
    if (!collisionEnter) {
        return;
    }
    engine::LogInfo("Gameplay: thief chase begins at {:.2f} s", engine::Time::time);
    ai->SetThiefState(VehicleThiefAI::State::Escaping);
    health->Reset();
    if (bar != nullptr) {
        // The bar is set before it is activated, so it does not appear with the last chase's
        // value.
        bar->value(1.0f);
        GameObjectHelper::Activate(*bar, true);
    }
    // A new chase begins with no escape time running; Update sets it when the thief is first far
    // away and unseen.
    session_.timeToEscapeTimeout.reset();
    if (Radar* sessionRadar = session_.radar.Get()) {
        sessionRadar->Show();
    }
}

// The thief has to be outside the catching radius and out of sight without a break. Each frame
// that finds it near or seen clears the deadline, and the wait then starts over. With a wait of 5
// s, a deadline set at 100 s ends the chase in the first frame after 105 s, but a sighting at 104
// s cancels it.
void PoliceModeRules::Update() {
    const VehicleThiefAI* ai = ThiefAIOf(session_.thiefCar);
    const Car* player = session_.playerCar.Get();
    if (ai == nullptr || player == nullptr || ai->thiefState != VehicleThiefAI::State::Escaping) {
        return;
    }
    std::optional<float>& escapeTimeout = session_.timeToEscapeTimeout;
    const engine::Vector3 playerPosition = player->transform()->Position();
    const engine::Vector3 thiefPosition = ai->transform()->Position();
    // Nearness is tested before sight, so a thief close by cannot escape even when a building
    // hides it.
    if (TransformHelper::CheckRadiusYZero(*player->transform(), thiefPosition,
                                          session_.thiefCatchingRadius)) {
        escapeTimeout.reset();
        return;
    }

    const engine::Vector3 eye = playerPosition + engine::Vector3::up * kSightHeight;
    // The ray aims at the middle of the thief's height: a car 1.4 m tall is aimed at 0.7 m above
    // its position.
    const engine::Vector3 aim = thiefPosition + engine::Vector3::up * (ai->height() * 0.5f);
    const engine::Vector3 sight = aim - eye;
    const int mask = static_cast<int>(engine::LayerMask::GetMask({"Vehicle", "Building"}).value);
    engine::RaycastHit hit;
    // A hit on a building or on another vehicle leaves the thief unseen, and so does a ray that
    // hits nothing; only a hit on the thief's own colliders clears the deadline.
    if (engine::Physics::Raycast(eye, sight.Normalized(), hit, sight.Magnitude(), mask)) {
        const bool seen =
            std::any_of(session_.thiefColliders.begin(), session_.thiefColliders.end(),
                        [&hit](const engine::Ref<engine::Collider>& c) { return c.Get() == hit.collider; });
        if (seen) {
            escapeTimeout.reset();
            return;
        }
    }

    if (!escapeTimeout.has_value()) {
        // The first unseen frame only sets the deadline; later frames test it.
        escapeTimeout = engine::Time::time + session_.thiefTimeToEscape;
        return;
    }
    if (engine::Time::time > *escapeTimeout) {
        engine::LogDebug(kEscapeLogLine);
        EndThiefChase();
    }
}

void PoliceModeRules::EndThiefChase() {
    engine::LogInfo("Gameplay: thief escaped at {:.2f} s", engine::Time::time);
    session_.timeToEscapeTimeout.reset();
    if (VehicleThiefAI* ai = ThiefAIOf(session_.thiefCar)) {
        // Contact reports stop before the splash shows, so no ram can catch a thief whose escape
        // is already announced. Credits and counters stay as they are until FinishChase.
        ai->onCollision.Unsubscribe(&session_, &Gameplay::ThiefCar_OnCollision);
    }
    engine::LogDebug(kEscapeLogLine);
    if (AlphaTransition* splash = session_.thiefEscapedSplashScreen.Get()) {
        splash->Show();
    }
    engine::LogDebug(kEscapeShownLogLine);
}

void PoliceModeRules::CatchedSplashShown() {
    // The timeout is started on the session, since this class is not a behaviour itself.
    CommonHelper::SetTimeout(
        session_, [this] { FinishChase(true); }, kResultDelay);
}

void PoliceModeRules::EscapedSplashShown() {
    CommonHelper::SetTimeout(
        session_, [this] { FinishChase(false); }, kResultDelay);
}

// The order matters here. The payment and the level record both use the opponentLevel of the chase
// just played, and SetThiefCar replaces that level, so the new thief must come after them.
void PoliceModeRules::FinishChase(bool caught) {
    // The counters change before the credits, whose award writes them with the balance.
    session_.police_mode_chase_count = MathHelper::SaturatingAdd(session_.police_mode_chase_count, 1);
    if (caught) {
        session_.police_mode_won_count = MathHelper::SaturatingAdd(session_.police_mode_won_count, 1);
        // Without a configured amount the base is 0, which makes the bonus 0 too: the message
        // appears, but the credits do not change.
        session_.credits().PayChaseResult(true, GameSettings::creditsByCatching().value_or(0));
    } else {
        session_.credits().PayChaseResult(false, GameSettings::creditsByLose().value_or(0));
    }
    session_.SetCountsText();
    // The stored totals after this chase reach the leaderboards.
    LeaderboardsHelper::SaveGamesServices(AppConst::GameMode::Police);

    // The record holds the level just played and whether it was won; SetThiefCar derives the next
    // level from it.
    session_.thiefGameLevel = GameSettings::CreateGameLevel(session_.opponentLevel, caught);
    SaveThiefLevel(*session_.thiefGameLevel);
    HideRadarAndBar(session_.radar, session_.thiefStaminiaBar);
    SetThiefCar();
    const engine::Ref<AlphaTransition>& screen =
        caught ? session_.thiefCatchedSplashScreen : session_.thiefEscapedSplashScreen;
    // Hidden last, so the splash is still up while the thieves are exchanged.
    if (AlphaTransition* splash = screen.Get()) {
        splash->Hide(false);
    }
}

}  // namespace game
