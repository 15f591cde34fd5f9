/*
 * Runs the chase of a thief by a police player as a repeating round. SetThiefCar places a thief,
 * the first collision starts the chase, and from then on further contact drains its health while
 * PoliceModeUpdate measures how long the player has lost it. Either end shows a splash, and the
 * splash's finish handler settles credits and counters, stores the next level and calls
 * SetThiefCar again. The rounds share opponentLevel, thiefGameLevel and timeToEscapeTimeout, where
 * 0 means that no escape countdown is running.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/text/text_format.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/spawn_point_picker.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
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
// Fraction of the thief's health lost per m/s of ramming speed.
constexpr float kRamDamagePerSpeed = 0.0085f;
// Fraction of the thief's health lost per second of pushing against it.
constexpr float kPushDamagePerSecond = 0.15f;
// Height of the player's eye above the player car's position, m.
constexpr float kSightHeight = 2.5f;
// Game seconds a result splash stays shown before its result is applied.
constexpr float kResultDelay = 2.0f;
// Diagnostic lines around the escape.
constexpr const char* kEscapeLogLine = "Escapestart";
constexpr const char* kEscapeShownLogLine = "Escapestart2";

// Null covers both a missing thief and a thief without AI, so callers need a single check.
VehicleThiefAI* ThiefAIOf(const engine::Ref<Car>& car) {
    Car* thief = car.Get();
    return thief != nullptr ? thief->GetComponent<VehicleThiefAI>() : nullptr;
}

// 3 for a class A player car, 2 for B, 1 for C: the scale of the chase bonus.
int ClassFactor(const Car* playerCar) {
    // Without a player car the lowest factor applies, so a result can still be settled if the car
    // has gone by then. The subtraction depends on the enum starting with A at 0, followed by B
    // and C.
    const Car::CarClass carClass = playerCar != nullptr ? playerCar->carClass() : Car::CarClass::C;
    return 3 - static_cast<int>(carClass);
}

// Civil catalogue entries of an allowed class, in catalogue order.
std::vector<std::shared_ptr<GameSettings::CarGameSetting>> ThiefCandidates(
    const std::vector<Car::CarClass>& allowed) {
    std::vector<std::shared_ptr<GameSettings::CarGameSetting>> candidates;
    for (const auto& entry : GameSettings::GetCarSettings()) {
        // The null test comes first because the catalogue may hold empty entries. An empty result
        // is possible and is handled by SetThiefCar.
        if (entry && !entry->isPoliceCar &&
            std::find(allowed.begin(), allowed.end(), entry->carClass) != allowed.end()) {
            candidates.push_back(entry);
        }
    }
    return candidates;
}

// Returns the display to the state before a chase. Both are shown again when the first collision
// starts the next one.
void HideRadarAndBar(const engine::Ref<Radar>& radar, const engine::Ref<StaminiaBar>& bar) {
    if (Radar* sessionRadar = radar.Get()) {
        sessionRadar->Hide();
    }
    if (StaminiaBar* thiefBar = bar.Get()) {
        GameObjectHelper::Activate(*thiefBar, false);
    }
}

void SaveThiefLevel(const GameSettings::GameLevel& level) {
    // A failed write is logged and play goes on: thiefGameLevel in memory still holds the new
    // level, so just the stored copy is behind.
    if (!PlayerPrefsHelper::SetObject(Gameplay::thiefGameLevelKey, level)) {
        engine::LogWarn("Gameplay: the thief level {} could not be stored under '{}'", level.level,
                        Gameplay::thiefGameLevelKey);
    }
}

}  // namespace

void Gameplay::PoliceModeStart() {
    RemoveUnusedModeObjects();
    // Placing the thief adds its marker to the radar, which is then hidden until the chase begins.
    SetThiefCar();
    HideRadarAndBar(radar, thiefStaminiaBar);
    if (ChallengeManager* manager = challengeManager.Get()) {
        manager->Init();
    }
    if (engine::GameObject* panel = policemodepanel.Get()) {
        GameObjectHelper::Activate(*panel, true);
    }
}

// Replaces the current thief, if any, with a new one at the stored level. Each early return leaves
// the session without a working thief, which PoliceModeUpdate and ThiefCar_OnCollision tolerate by
// doing nothing.
void Gameplay::SetThiefCar() {
    if (Car* previous = thiefCar.Get()) {
        if (VehicleThiefAI* previousAI = previous->GetComponent<VehicleThiefAI>()) {
            // Unsubscribed before the destruction, so that a last contact of the old car cannot
            // count against the new round.
            previousAI->onCollision.Unsubscribe(this, &Gameplay::ThiefCar_OnCollision);
        }
        engine::Object::Destroy(previous->gameObject());
    }
    // Cleared before the steps that can fail. Otherwise a failure would leave references to the
    // destroyed car and its colliders behind.
    thiefCar.Reset();
    thiefColliders.clear();

    // Comes before the player check and the choice of car, because the label, the allowed classes
    // and the handling values at the end use the opponent level and tuning set here.
    GameSettings::GetLevel(thiefGameLevel, levels, defaultThiefStartingLevel, defaultThiefMinTireFriction,
                           defaultThiefMaxTireFriction, defaultThiefMinForceCurveShape,
                           defaultThiefMaxForceCurveShape, opponentLevel, opponentTireFriction,
                           opponentForceCurveShape);
    SetLevelText(opponentLevel);

    Car* player = playerCar.Get();
    if (player == nullptr) {
        engine::LogWarn("Gameplay: no player car to set a thief against");
        return;
    }
    // The thief's class depends on both the player's class and the level, so the choice of cars
    // can change from round to round as the level moves.
    const auto candidates =
        ThiefCandidates(GameSettings::GetAllowedCarClasses(player->carClass(), opponentLevel));
    if (candidates.empty()) {
        engine::LogWarn("Gameplay: the catalogue has no civil car a thief may drive at level {}",
                        opponentLevel);
        return;
    }
    // A reference into candidates, which must outlive its use below. The index relies on the upper
    // bound being exclusive, and the emptiness check above keeps the range from being 0 to 0.
    const auto& picked =
        candidates[static_cast<std::size_t>(RandomHelper::Range(0, static_cast<int>(candidates.size())))];

    const engine::SplineControlPoint* spawn = SpawnPointPicker::RandomControlPoint(mainSpline.Get());
    if (spawn == nullptr) {
        engine::LogWarn("Gameplay: no control point of the main spline to place the thief on");
        return;
    }
    const engine::Vector3 point = spawn->transform()->Position();
    // Takes the ground position from the control point but the height from the constant, so a
    // raised or sunken spline does not affect where the car starts.
    const engine::Vector3 position{point.x, kSpawnHeight, point.z};
    Car* thief = Car::InstantiateCar(CarPrefabs::GetCarPrefab(picked->name), Car::Mode::Thief, position,
                                     spawn->transform()->Rotation(), nullptr);
    if (thief == nullptr) {
        engine::LogWarn("Gameplay: the thief car '{}' could not be created", picked->name);
        return;
    }
    thief->gameObject()->name = engine::Format(thiefCarNameFormat, thief->gameObject()->name);
    // Stored before the AI is looked up, so even a thief without AI is found and destroyed by the
    // next call.
    thiefCar = thief;

    VehicleThiefAI* ai = thief->GetComponent<VehicleThiefAI>();
    if (ai == nullptr) {
        engine::LogWarn("Gameplay: the thief car '{}' has no thief AI", thief->gameObject()->name);
        return;
    }
    // Target, spline and state are set before StartAI, so the AI does not start without a player
    // to look for or a route to follow.
    ai->target = player->transform();
    ai->spline = mainSpline;
    ai->SetThiefState(VehicleThiefAI::State::FindPolice);
    ai->StartAI();

    AddMapMarker(*thief, MarkerType::Thief);
    ai->onCollision.Subscribe(this, &Gameplay::ThiefCar_OnCollision);
    if (Radar* sessionRadar = radar.Get()) {
        sessionRadar->AddMarker(thief->transform());
    }
    // Kept for the sight test in PoliceModeUpdate, which must recognise the thief by whichever of
    // its parts the ray meets.
    for (engine::Collider* collider : thief->GetComponentsInChildren<engine::Collider>(true)) {
        thiefColliders.emplace_back(collider);
    }
    ai->antiRoll = kThiefAntiRoll;
    ai->tireFriction = opponentTireFriction;
    ai->forceCurveShape = opponentForceCurveShape;
}

// The same event has two meanings. Before the chase, a fresh contact starts it and does no damage;
// during the chase, each contact takes health until the thief is caught.
void Gameplay::ThiefCar_OnCollision(float relativeSpeed, bool collisionEnter) {
    Car* thief = thiefCar.Get();
    VehicleThiefAI* ai = ThiefAIOf(thiefCar);
    VehicleHealth* health = thief != nullptr ? thief->health.Get() : nullptr;
    if (ai == nullptr || health == nullptr) {
        return;
    }
    StaminiaBar* bar = thiefStaminiaBar.Get();

    if (ai->thiefState == VehicleThiefAI::State::Escaping) {
        // A ram at 20 m/s costs 20 * 0.0085 = 0.17, so six of them empty a full bar. Pushing costs
        // 0.15 per second, scaled by the frame time to be independent of frame rate, and needs
        // about 6.7 seconds.
        const float lost = collisionEnter ? relativeSpeed * kRamDamagePerSpeed
                                          : engine::Time::deltaTime * kPushDamagePerSecond;
        const bool caught = health->NormalizedDecrease(lost);
        if (bar != nullptr) {
            bar->value(health->currentNormalizedHealth());
        }
        if (caught) {
            engine::LogInfo("Gameplay: thief caught at {:.2f} s", engine::Time::time);
            // Contact usually continues after the deciding hit. Without this, further events would
            // report the catch again and show the splash a second time.
            ai->onCollision.Unsubscribe(this, &Gameplay::ThiefCar_OnCollision);
            if (AlphaTransition* splash = thiefCatchedSplashScreen.Get()) {
                splash->Show();
            }
        }
        return;
    }
    // Contact that merely continues does not start a chase; it takes a new collision.
    if (!collisionEnter) {
        return;
    }
    engine::LogInfo("Gameplay: thief chase begins at {:.2f} s", engine::Time::time);
    ai->SetThiefState(VehicleThiefAI::State::Escaping);
    // The chase starts from full health whatever happened to the car earlier, which matches the
    // 1.0 set on the bar.
    health->Reset();
    if (bar != nullptr) {
        bar->value(1.0f);
        GameObjectHelper::Activate(*bar, true);
    }
    // Drops any old deadline, so the first moment out of sight starts a full countdown.
    timeToEscapeTimeout = 0.0f;
    if (Radar* sessionRadar = radar.Get()) {
        sessionRadar->Show();
    }
}

// Decides for each update whether the player still has the thief. Being near or seeing it cancels
// the countdown; otherwise the countdown is started or checked.
void Gameplay::PoliceModeUpdate() {
    const VehicleThiefAI* ai = ThiefAIOf(thiefCar);
    const Car* player = playerCar.Get();
    if (ai == nullptr || player == nullptr || ai->thiefState != VehicleThiefAI::State::Escaping) {
        return;
    }
    const engine::Vector3 playerPosition = player->transform()->Position();
    const engine::Vector3 thiefPosition = ai->transform()->Position();
    // Nearness alone is enough, so a thief just behind a corner is not counted as lost. It also
    // saves the raycast.
    if (TransformHelper::CheckRadiusYZero(*player->transform(), thiefPosition, thiefCatchingRadius)) {
        timeToEscapeTimeout = 0.0f;
        return;
    }

    const engine::Vector3 eye = playerPosition + engine::Vector3::up * kSightHeight;
    // Aims at half the car's height, since a ray to its position could run along the ground.
    const engine::Vector3 aim = thiefPosition + engine::Vector3::up * (ai->height() * 0.5f);
    const engine::Vector3 sight = aim - eye;
    const int mask = static_cast<int>(engine::LayerMask::GetMask({"Vehicle", "Building"}).value);
    engine::RaycastHit hit;
    // The ray is exactly as long as the distance to the aim point, so objects behind the thief
    // cannot be hit. The mask lets buildings and other vehicles block the view.
    if (engine::Physics::Raycast(eye, sight.Normalized(), hit, sight.Magnitude(), mask)) {
        // The thief is seen only if the first thing hit is one of its own colliders. A building or
        // another car in front counts as out of sight, and so does a ray that hits nothing.
        const bool seen =
            std::any_of(thiefColliders.begin(), thiefColliders.end(),
                        [&hit](const engine::Ref<engine::Collider>& c) { return c.Get() == hit.collider; });
        if (seen) {
            timeToEscapeTimeout = 0.0f;
            return;
        }
    }

    if (timeToEscapeTimeout == 0.0f) {
        // The first update out of sight just sets the deadline. If the time is 100 s and
        // thiefTimeToEscape is 10, the thief escapes after 110 s, unless the player regains it,
        // which discards the deadline and makes the next loss start from zero.
        timeToEscapeTimeout = engine::Time::time + thiefTimeToEscape;
        return;
    }
    if (engine::Time::time > timeToEscapeTimeout) {
        engine::LogDebug(kEscapeLogLine);
        EndThiefChase();
    }
}

void Gameplay::EndThiefChase() {
    engine::LogInfo("Gameplay: thief escaped at {:.2f} s", engine::Time::time);
    timeToEscapeTimeout = 0.0f;
    if (VehicleThiefAI* ai = ThiefAIOf(thiefCar)) {
        // From here on a late ram can no longer turn the escape into a catch through this event.
        // SetThiefCar subscribes again for the next thief.
        ai->onCollision.Unsubscribe(this, &Gameplay::ThiefCar_OnCollision);
    }
    engine::LogDebug(kEscapeLogLine);
    if (AlphaTransition* splash = thiefEscapedSplashScreen.Get()) {
        splash->Show();
    }
    engine::LogDebug(kEscapeShownLogLine);
}

void Gameplay::CatchingThiefSplashScreen_OnAlphaFinish() {
    // The settlement waits so that the result stays readable. It reads the player and level when
    // the delay ends, not when it is set up.
    CommonHelper::SetTimeout(
        *this,
        [this] {
            const int factor = ClassFactor(playerCar.Get());
            const int base = GameSettings::creditsByCatching().value_or(0);
            // The bonus grows with level and class. With a level of 0.5, a base of 100 and a class
            // B car it is round(50) * 2 = 100, for a gain of 200. The rounding comes before the
            // factor, and a missing base setting makes both parts 0.
            const int bonus = engine::Mathf::RoundToInt(opponentLevel * static_cast<float>(base)) * factor;
            const int gain = base + bonus;
            // The counters change before the credits, whose award writes them with the balance.
            police_mode_chase_count = MathHelper::SaturatingAdd(police_mode_chase_count, 1);
            // A catch counts as a chase and as a win, whereas the escape handler raises just the
            // chase count.
            police_mode_won_count = MathHelper::SaturatingAdd(police_mode_won_count, 1);
            SetCredits(gain, engine::Format(gainMessageFormat, gain, bonus), creditsPositiveColor, true);
            SetCountsText();

            // Must follow the credit calculation, which uses the level just played, and come
            // before SetThiefCar, which reads thiefGameLevel for the next round.
            thiefGameLevel = GameSettings::CreateGameLevel(opponentLevel, true);
            SaveThiefLevel(*thiefGameLevel);
            // Hidden before the new thief appears, since its chase has not begun. The splash goes
            // last, when the exchange of cars is complete.
            HideRadarAndBar(radar, thiefStaminiaBar);
            SetThiefCar();
            if (AlphaTransition* splash = thiefCatchedSplashScreen.Get()) {
                splash->Hide(false);
            }
        },
        kResultDelay);
}

void Gameplay::EscapingThiefSplashScreen_OnAlphaFinish() {
    CommonHelper::SetTimeout(
        *this,
        [this] {
            const int factor = ClassFactor(playerCar.Get());
            const int base = GameSettings::creditsByLose().value_or(0);
            // Here the bonus adds to the loss: with a level of 0.5, a base of 40 and a class A car
            // it is 20 * 3 = 60, so the player loses 100. Stronger cars and higher levels thus
            // raise the stake on both outcomes.
            const int bonus = engine::Mathf::RoundToInt(opponentLevel * static_cast<float>(base)) * factor;
            const int loss = base + bonus;
            police_mode_chase_count = MathHelper::SaturatingAdd(police_mode_chase_count, 1);
            // The message shows the loss as a positive number, while the balance receives it
            // negated.
            SetCredits(-loss, engine::Format(lossMessageFormat, loss, bonus), creditsNegativeColor, true);
            SetCountsText();

            // False marks the round as lost when the next level is made from the current one. As
            // after a catch, this has to happen before SetThiefCar.
            thiefGameLevel = GameSettings::CreateGameLevel(opponentLevel, false);
            SaveThiefLevel(*thiefGameLevel);
            HideRadarAndBar(radar, thiefStaminiaBar);
            SetThiefCar();
            if (AlphaTransition* splash = thiefEscapedSplashScreen.Get()) {
                splash->Hide(false);
            }
        },
        kResultDelay);
}

}  // namespace game
