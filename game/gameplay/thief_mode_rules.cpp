/*
 * Plays a police chase as a two-state machine kept on the session. In Free the player's speed is
 * watched; in Chase the rules test whether the police have lost the player. StartChase and
 * ChaseCheck are routines, and their handles keep a second copy from starting while one runs. A
 * chase leaves through EndChase, called by ChaseCheck when the escape timer runs out or by
 * Catching when a capture is reported. The result is settled later: once a panel has faded in, a
 * delayed callback runs SetFinishedChase, which pays, counts and sets the level of the next chase.
 */
#include "game/gameplay/thief_mode_rules.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/image.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/gameplay/spawn_point_picker.hpp"
#include "game/gameplay/session_metrics.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/ui/fade.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"
#include "game/vehicle/vehicle_health.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

using ThiefModeState = Gameplay::ThiefModeState;
using ThiefModeResult = Gameplay::ThiefModeResult;

// Police cars are placed this high over their control point, m.
constexpr float kPoliceSpawnHeight = 0.4f;
// Draws of a patrol control point before one on the player's spawn point is accepted anyway.
constexpr int kMaxPatrolPointDraws = 20;
// Game seconds between a result panel having faded in and the chase result.
constexpr float kResultPanelDelay = 2.0f;

// Guards each start of a chase routine. It is also asked about an empty handle, as before the
// first chase or after EndChase has cleared the handles, and that has to read as not running.
bool IsRunning(engine::RoutineHandle handle) {
    return engine::RoutineScheduler::Instance().IsRunning(handle);
}

// Whether a police car's AI sees the player; the cars are asked in list order.
bool AnyPoliceSees(const Gameplay& session) {
    // The search stops at the first car that sees the player, so the cars after it are not asked.
    // A car that is gone or has no AI counts as blind, and an empty list gives false.
    return std::any_of(session.policeCars.begin(), session.policeCars.end(), [](const engine::Ref<Car>& ref) {
        const Car* car = ref.Get();
        const VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
        return ai != nullptr && ai->CanSeeTarget();
    });
}

bool InsideShownBarricade(const Gameplay& session, engine::Vector3 position) {
    // Being inside the volume is not enough: a barricade that is not shown is passed over, so it
    // cannot keep a chase alive in ChaseCheck.
    return std::any_of(session.barricades.begin(), session.barricades.end(),
                       [position](const engine::Ref<Barricade>& ref) {
                           const Barricade* barricade = ref.Get();
                           return barricade != nullptr && barricade->isShown && barricade->Contains(position);
                       });
}

// A control point of `circuit`, drawn again while it is the player's spawn point (bounded).
engine::SplineControlPoint* DrawPatrolPoint(engine::Spline& circuit, const engine::Transform* playerSpawn) {
    // Draws made here count as picks of the session. If the session's first pick were still open,
    // this call would use it up and get the fixed first-spawn point instead of a random one.
    engine::SplineControlPoint* point = SpawnPointPicker::RandomControlPoint(&circuit);
    // The count starts at 1 because one draw is already made, so there are at most 20 in total. On
    // a circuit whose one control point is the player's, the loop ends after the twentieth draw
    // and that point is returned. Points are compared by transform identity, not by position, and
    // a null point ends the loop at once.
    for (int draws = 1; point != nullptr && playerSpawn != nullptr && point->transform() == playerSpawn &&
                        draws < kMaxPatrolPointDraws;
         ++draws) {
        point = SpawnPointPicker::RandomControlPoint(&circuit);
    }
    return point;
}

// Names of the catalogue's police cars whose class is allowed, in catalogue order.
std::vector<std::string> PoliceCandidates(const std::vector<Car::CarClass>& allowed) {
    std::vector<std::string> names;
    for (const auto& setting : GameSettings::GetCarSettings()) {
        // Empty catalogue entries are skipped. An empty allowed list leaves no candidates, which
        // SetPoliceCars reports as an error.
        if (setting && setting->isPoliceCar &&
            std::find(allowed.begin(), allowed.end(), setting->carClass) != allowed.end()) {
            names.push_back(setting->name);
        }
    }
    return names;
}

void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) {
        GameObjectHelper::Activate(*component, active);
    }
}

void HideStaminaGauge(engine::Image* gauge) {
    if (gauge == nullptr) {
        return;
    }
    // The parent is switched off rather than the image, so whatever else sits under that parent
    // goes with it. An image without a parent stays as it is. ShowStaminaGauge switches the same
    // parent on again.
    if (engine::Transform* parent = gauge->transform()->parent()) {
        parent->gameObject()->SetActive(false);
    }
}

}  // namespace

void ThiefModeRules::Start() {
    session_.RemoveUnusedModeObjects();
    // Barricades start switched off. StartChase turns them on, and the delayed callbacks of the
    // result panels turn them off again.
    ActivateBarricades(false);
    SetPoliceCars();
    if (ChallengeManager* manager = session_.challengeManager.Get()) {
        manager->Init();
    }
    if (engine::GameObject* panel = session_.thiefmodepanel.Get()) {
        panel->SetActive(true);
    }
}

void ThiefModeRules::Update() {
    switch (session_.thiefModeState) {
        case ThiefModeState::Free:
            Free();
            break;
        case ThiefModeState::Chase:
            // One check runs at a time. A check may wait a frame, so this test keeps later updates
            // from starting a second one that would work on the same escape timer.
            if (!IsRunning(chaseCheckRoutine_)) {
                chaseCheckRoutine_ = session_.StartRoutine(ChaseCheck());
            }
            break;
    }
}

void ThiefModeRules::Connect(bool connected) {
    // Only a disconnect needs work here: SetPoliceCars subscribes each car as it creates it, and
    // after a chase the timeout set in EndChase does so.
    if (!connected) {
        SubscribePoliceCollisions(false);
    }
}

void ThiefModeRules::Load() {
    session_.thief_mode_chase_count = PlayerPrefsObject::thief_mode_chase_count();
    session_.thief_mode_won_count = PlayerPrefsObject::thief_mode_won_count();
}

bool ThiefModeRules::Save() {
    // The counters are passed as chases first, then wins, with the two writers in the same order.
    // HasUnsavedCounters hands them over in that order too, so the pairs must stay matched.
    return session_.metrics().StoreCounters(
        session_.thief_mode_chase_count, session_.thief_mode_won_count,
        [](int value) { PlayerPrefsObject::thief_mode_chase_count(value); },
        [](int value) { PlayerPrefsObject::thief_mode_won_count(value); });
}

bool ThiefModeRules::HasUnsavedCounters() const {
    return !session_.metrics().CountersStored(session_.thief_mode_chase_count, session_.thief_mode_won_count);
}

void ThiefModeRules::SetPoliceCars() {
    // The level comes first because the allowed car classes below, and the tyre values and
    // barricade ratio at the end, are read from what it sets on the session.
    session_.SetOpponentLevel(session_.modeTuning.policeLevel.At(session_.policeGameLevel));
    Car* player = session_.playerCar.Get();
    const std::vector<std::string> candidates =
        player != nullptr
            ? PoliceCandidates(GameSettings::GetAllowedCarClasses(player->carClass(), session_.opponentLevel))
            : std::vector<std::string>{};
    session_.policeCars.clear();
    // Seeding comes before the loop, as the car model is drawn from RandomHelper there.
    RandomHelper::Seed(RandomHelper::SeedType::Realtime);
    // All three are needed by the loop: the player car is dereferenced, the candidate count bounds
    // the random index, and the circuit count is a divisor that must not be zero. After the error
    // the method still applies the level, over an empty police list.
    if (player == nullptr || candidates.empty() || session_.patrolCircuits.empty()) {
        engine::LogError(
            "Gameplay: no police created (player car {}, {} police candidates, {} patrol circuits)",
            player != nullptr ? "set" : "missing", candidates.size(), session_.patrolCircuits.size());
    } else {
        for (int i = 0; i < session_.policeCarsNum; ++i) {
            // Circuits are dealt out in turn: with 3 circuits, cars 0 to 4 get circuits 0, 1, 2, 0
            // and 1.
            engine::Spline* circuit =
                session_.patrolCircuits[static_cast<std::size_t>(i) % session_.patrolCircuits.size()].Get();
            engine::SplineControlPoint* point =
                circuit != nullptr ? DrawPatrolPoint(*circuit, session_.playerCarSpawnTransform.Get())
                                   : nullptr;
            if (point == nullptr) {
                engine::LogError("Gameplay: police car {} has no patrol control point", i);
                // A skipped car is not replaced, so policeCars may end up shorter than
                // policeCarsNum and the numbers in the car names may have gaps.
                continue;
            }
            // The index relies on Range leaving out its upper end: 3 candidates must give 0, 1 or
            // 2.
            const std::string& name = candidates[static_cast<std::size_t>(
                RandomHelper::Range(0, static_cast<int>(candidates.size())))];
            const engine::Vector3 at = point->transform()->Position();
            // Only x and z come from the control point; the height is the constant itself. A point
            // at (12, 3, 5) places the car at (12, 0.4, 5), turned the way the point is turned.
            Car* car = Car::InstantiateCar(CarPrefabs::GetCarPrefab(name), Car::Mode::Police,
                                           {at.x, kPoliceSpawnHeight, at.z}, point->transform()->Rotation());
            if (car == nullptr) {
                engine::LogError("Gameplay: police car '{}' could not be created", name);
                continue;
            }
            car->gameObject()->name =
                engine::Format(Gameplay::policeCarNameFormat, car->gameObject()->name, i);
            // Circuit, target and state are filled in before StartAI, so the AI has them from its
            // first step.
            if (VehiclePoliceAI* ai = car->GetComponent<VehiclePoliceAI>()) {
                ai->patrolCircuit = circuit;
                ai->target = player->transform();
                ai->policeState = VehiclePoliceAI::State::Patrol;
                ai->StartAI();
            }
            car->onCollisionEnter.Subscribe(&session_, &Gameplay::PoliceCar_OnCollisionEnter);
            session_.AddMapMarker(*car, Gameplay::MarkerType::Police);
            session_.policeCars.emplace_back(car);
        }
    }
    // Applied after the loop because these calls walk the finished lists. SetFinishedChase repeats
    // them when the level changes, without creating cars again.
    SetPoliceCarsLevel(session_.opponentTireFriction, session_.opponentForceCurveShape);
    SetActivationRatioBarricade(session_.opponentLevel);
    session_.SetLevelText(session_.opponentLevel);
}

void ThiefModeRules::SetPoliceCarsLevel(float tireFriction, float forceCurveShape) {
    for (const auto& ref : session_.policeCars) {
        Car* car = ref.Get();
        VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
        if (ai == nullptr) {
            continue;
        }
        ai->tireFriction = tireFriction;
        ai->forceCurveShape = forceCurveShape;
        // The AI gets the values in either case. The controller takes them only where the AI
        // overrides its setup; elsewhere it keeps its own tyre values.
        if (ai->overrideControllerSetup) {
            if (engine::VehicleController* controller = car->controller.Get()) {
                controller->tireFriction = tireFriction;
                controller->forceCurveShape = forceCurveShape;
            }
        }
    }
}

void ThiefModeRules::SetActivationRatioBarricade(float value) {
    for (const auto& ref : session_.barricades) {
        if (Barricade* barricade = ref.Get()) {
            // The police level is passed in as the ratio, so the clamp matters for levels outside
            // 0 to 1: 1.3 becomes 1.
            barricade->activationRatio = std::clamp(value, 0.0f, 1.0f);
        }
    }
}

void ThiefModeRules::ActivateBarricades(bool value) {
    for (const auto& ref : session_.barricades) {
        if (Barricade* barricade = ref.Get();
            barricade != nullptr && barricade->gameObject()->activeSelf() != value) {
            barricade->gameObject()->SetActive(value);
        }
    }
}

void ThiefModeRules::Free() {
    const float now = engine::Time::time;
    // Speeding is ignored until the wait set after an escape is over. With an escape at 100 s and
    // a restorePoliceTime of 10, the rule works again from 110 s.
    if (now < session_.restorePoliceTimeout) {
        return;
    }
    session_.restoringAfterChase = false;
    const Car* player = session_.playerCar.Get();
    const engine::VehicleController* controller = player != nullptr ? player->controller.Get() : nullptr;
    // Without a player car or controller the speed counts as 0, which takes the branch that clears
    // a running speeding timer when the limit is not negative.
    const float forwardSpeed = controller != nullptr ? controller->speed() : 0.0f;
    std::optional<float>& speedingTimeout = session_.timeToReachAllowedMaxSpeedTimeout;
    bool infringement = false;
    if (forwardSpeed > session_.defaultAllowedMaxSpeed) {
        // Once the timer runs, the police no longer need to see the player: staying over the limit
        // is enough. Only dropping to the limit or below clears it here, and then a new sighting
        // is needed.
        if (speedingTimeout.has_value()) {
            infringement = true;
        } else if (AnyPoliceSees(session_)) {
            speedingTimeout = now + session_.timeToReachAllowedMaxSpeed;
            infringement = true;
        }
    } else {
        speedingTimeout.reset();
    }
    session_.isInInfregement = infringement;
    // The chase starts when the player is still speeding after the deadline. Seen at 20 s with
    // timeToReachAllowedMaxSpeed at 3, the deadline is 23 s, and the first update past it starts
    // the routine. The handle test matters because a police contact may have started it already.
    if (speedingTimeout.has_value() && now > *speedingTimeout && !IsRunning(chaseStartRoutine_)) {
        chaseStartRoutine_ = session_.StartRoutine(StartChase());
    }
}

engine::Routine ThiefModeRules::StartChase() {
    engine::LogInfo("Gameplay: chase begins at {:.2f} s", engine::Time::time);
    // The state changes before the first wait, so Free and the police contact handler stand back
    // while the cars are still joining.
    session_.thiefModeState = ThiefModeState::Chase;
    ShowStaminaGauge();
    session_.timeToReachAllowedMaxSpeedTimeout.reset();
    session_.timeToEscapeTimeout.reset();
    // A restore left over from the previous chase would otherwise subscribe the contact handler
    // again in the middle of this one.
    session_.StopRoutine(policeCollisionsRestore_);
    policeCollisionsRestore_ = {};
    SubscribePoliceCollisions(false);
    // ChaseCheck counts the player as seen until this time reaches minChaseDuration, so the reset
    // gives each chase its minimum length.
    session_.currentChaseElapsedTime = 0.0f;
    // By index: the list is not changed during a chase, but a reference across frames would dangle if it
    // were.
    for (std::size_t i = 0; i < session_.policeCars.size(); ++i) {
        if (Car* car = session_.policeCars[i].Get()) {
            if (VehiclePoliceAI* ai = car->GetComponent<VehiclePoliceAI>()) {
                ai->StartChase();
            }
            car->PlayPoliceSiren();
            car->TurnOnPoliceLights();
        }
        // The wait is outside the test for a live car, so an empty entry costs a frame as well: a
        // list of 4 takes 4 frames before the barricades are switched on.
        co_await engine::NextFrame{};
    }
    ActivateBarricades(true);
    chaseStartRoutine_ = {};
}

engine::Routine ThiefModeRules::ChaseCheck() {
    FindClosestSirenAndMuteOthers();
    bool seen = false;
    // During the minimum duration nobody is asked for sight, and the escape timer is left alone.
    if (session_.currentChaseElapsedTime < session_.minChaseDuration) {
        seen = true;
    } else {
        seen = AnyPoliceSees(session_);
        if (!seen) {
            const Car* player = session_.playerCar.Get();
            // Barricades are asked only when no police AI sees the player. Standing inside a shown
            // one then counts as being seen and holds off the escape.
            seen = player != nullptr && InsideShownBarricade(session_, player->transform()->Position());
            co_await engine::NextFrame{};
        }
        std::optional<float>& escapeTimeout = session_.timeToEscapeTimeout;
        if (seen) {
            escapeTimeout.reset();
        } else {
            // The deadline is set once, when sight is lost, and later checks leave it alone. With
            // timeToEscape at 8, losing the police at 50 s gives 58 s; being seen at 55 s clears
            // it, and the next loss starts a full 8 seconds again.
            if (!escapeTimeout.has_value()) {
                escapeTimeout = engine::Time::time + session_.timeToEscape;
            }
            if (engine::Time::time > *escapeTimeout) {
                EndChase(Gameplay::escapeEndsChaseWith);
                if (Fade* panel = session_.escapingPanel.Get()) {
                    panel->FadeIn(true);
                }
                // Clearing the flag lets ShowStaminaGauge show the gauge again in the next chase.
                session_.spawnimagebool = false;
                HideStaminaGauge(session_.policestaminaimage.Get());
            }
        }
    }
    session_.isCatching = false;
    chaseCheckRoutine_ = {};
    session_.isEscaping = !seen;
}

void ThiefModeRules::EndChase(ThiefModeResult result) {
    engine::LogInfo("Gameplay: chase ends after {:.2f} s, player {}", session_.currentChaseElapsedTime,
                    result == Gameplay::escapeEndsChaseWith ? "escaped" : "caught");
    session_.thiefModeState = ThiefModeState::Free;
    session_.timeToReachAllowedMaxSpeedTimeout.reset();
    session_.timeToEscapeTimeout.reset();
    // Puts the cars back to their state before the chase: AI out of pursuit, health reset, siren,
    // effects and lights off, damage repaired. The cars stay in the list for the next chase.
    for (const auto& ref : session_.policeCars) {
        Car* car = ref.Get();
        if (car == nullptr) {
            continue;
        }
        if (VehiclePoliceAI* ai = car->GetComponent<VehiclePoliceAI>()) {
            ai->EndChase();
        }
        if (VehicleHealth* health = car->health.Get()) {
            health->Reset();
        }
        car->StopPoliceSiren();
        car->StopEffects();
        car->TurnOffPoliceLights();
        car->Repair();
    }
    // Only the result an escape passes in holds back the speeding rule. After a capture no new
    // wait is set here, so Free is not delayed by it.
    if (result == Gameplay::escapeEndsChaseWith) {
        session_.restoringAfterChase = true;
        session_.restorePoliceTimeout = engine::Time::time + session_.restorePoliceTime;
    }
    session_.StopRoutine(chaseCheckRoutine_);
    session_.StopRoutine(chaseStartRoutine_);
    chaseCheckRoutine_ = {};
    chaseStartRoutine_ = {};
    session_.StopRoutine(policeCollisionsRestore_);
    // Contact with a police car starts a chase again only after restorePoliceTime, whatever the
    // result was. The handle is kept so that StartChase can cancel the wait.
    policeCollisionsRestore_ = CommonHelper::SetTimeout(
        session_, [this] { SubscribePoliceCollisions(true); }, session_.restorePoliceTime);
}

void ThiefModeRules::Catching() {
    // One capture ends one chase: a player still pinned against a police car after the
    // capture (or touching one outside a chase) has nothing left to lose until a new chase.
    if (session_.thiefModeState != ThiefModeState::Chase) {
        engine::LogDebug("Gameplay: stamina ran out outside a chase at {:.2f} s, no capture",
                         engine::Time::time);
        return;
    }
    // The flag is cleared as on an escape, so the next chase shows the gauge again.
    session_.spawnimagebool = false;
    session_.isCatching = false;
    EndChase(Gameplay::captureEndsChaseWith);
    if (Fade* panel = session_.catchingPanel.Get()) {
        panel->FadeIn(true);
    }
}

void ThiefModeRules::CatchingPanelFadedIn() {
    // The chase is over by now, but the barricades stay until this delay has passed. They go in
    // the same callback that settles the result and switches the panel off.
    CommonHelper::SetTimeout(
        session_,
        [this] {
            ActivateBarricades(false);
            SetFinishedChase(ThiefModeResult::Catched);
            SetActive(session_.catchingPanel.Get(), false);
        },
        kResultPanelDelay);
}

void ThiefModeRules::EscapingPanelFadedIn() {
    // Follows the same order as the capture: barricades off, result settled, panel last. This
    // panel fades out instead of being switched off.
    CommonHelper::SetTimeout(
        session_,
        [this] {
            ActivateBarricades(false);
            SetFinishedChase(ThiefModeResult::Escape);
            if (Fade* panel = session_.escapingPanel.Get()) {
                panel->FadeOut();
            }
        },
        kResultPanelDelay);
}

void ThiefModeRules::SetFinishedChase(ThiefModeResult result) {
    // The record holds the level that was just played, so it must be made before SetOpponentLevel
    // below replaces it. It starts as lost, and the escape branch marks it won.
    GameSettings::GameLevel record = GameSettings::CreateGameLevel(session_.opponentLevel, false);
    // The counters change before the credits, whose award writes them to the store with the balance.
    session_.thief_mode_chase_count = MathHelper::SaturatingAdd(session_.thief_mode_chase_count, 1);
    if (result == ThiefModeResult::Catched) {
        session_.credits().PayChaseResult(false, GameSettings::creditsByLose().value_or(0));
    } else {
        // The addition stops at the largest value instead of overflowing. An escape raises both
        // counters, a capture only the chase count.
        session_.thief_mode_won_count = MathHelper::SaturatingAdd(session_.thief_mode_won_count, 1);
        record.won = true;
        session_.credits().PayChaseResult(true, GameSettings::creditsByEscaping().value_or(0));
    }
    session_.SetCountsText();
    // The record has to be on the session before the new level is worked out from it below. If
    // storing it fails, this session still moves on with the new record; only the saved one is out
    // of date.
    session_.policeGameLevel = record;
    if (!PlayerPrefsHelper::SetObject(Gameplay::policeGameLevelKey, record)) {
        engine::LogWarn("Gameplay: the police level record could not be stored under '{}'",
                        Gameplay::policeGameLevelKey);
    }
    session_.SetOpponentLevel(session_.modeTuning.policeLevel.At(session_.policeGameLevel));
    SetPoliceCarsLevel(session_.opponentTireFriction, session_.opponentForceCurveShape);
    SetActivationRatioBarricade(session_.opponentLevel);
    session_.SetLevelPanel(session_.opponentLevel, record.won);
    // The stored totals after this chase reach the leaderboards.
    LeaderboardsHelper::SaveGamesServices(AppConst::GameMode::Thief);
}

void ThiefModeRules::FindClosestSirenAndMuteOthers() {
    Car* closest = nullptr;
    float closestSqrDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : session_.policeCars) {
        Car* car = ref.Get();
        const VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
        const engine::Transform* target = ai != nullptr ? ai->target.Get() : nullptr;
        // A car without an AI, a target or a siren cannot be chosen as the closest.
        if (target == nullptr || !car->policeSiren) {
            continue;
        }
        // Squared distances give the same order without a square root: 3 m and 4 m compare as 9
        // and 16. On a tie the earlier car stays, because the test is strict.
        const float sqrDistance = (car->transform()->Position() - target->Position()).SqrMagnitude();
        if (sqrDistance < closestSqrDistance) {
            closest = car;
            closestSqrDistance = sqrDistance;
        }
    }
    // Sirens are touched only when another car has become the closest. With no candidate they are
    // left as they are.
    if (closest == nullptr || closest == session_.lastClosestPolice.Get()) {
        return;
    }
    session_.lastClosestPolice = closest;
    for (const auto& ref : session_.policeCars) {
        Car* car = ref.Get();
        if (car == nullptr || !car->policeSiren) {
            continue;
        }
        if (car == closest) {
            car->PlayPoliceSiren();
        } else {
            car->StopPoliceSiren();
        }
    }
}

void ThiefModeRules::PoliceCarCollisionEnter(engine::Collision& collision) {
    if (session_.thiefModeState != ThiefModeState::Free) {
        return;
    }
    // The object of the collider that was hit is preferred; the collision's own object serves when
    // there is no collider.
    const engine::GameObject* other =
        collision.collider != nullptr ? collision.collider->gameObject() : collision.gameObject;
    // The hit collider may sit on a part below the car, so the car is looked up through the
    // parents. Contact with another police car or with scenery is then dropped by the comparison
    // with the player's car.
    const Car* otherCar = other != nullptr ? other->GetComponentInParent<Car>(true) : nullptr;
    if (otherCar == nullptr || otherCar != session_.playerCar.Get()) {
        return;
    }
    // The speeding rule uses the same handle, so speeding and touching a police car at nearly the
    // same moment still start a single chase.
    if (!IsRunning(chaseStartRoutine_)) {
        chaseStartRoutine_ = session_.StartRoutine(StartChase());
    }
}

void ThiefModeRules::ShowStaminaGauge() {
    // The flag lasts for the whole chase and is cleared where a chase ends, in Catching and in the
    // escape branch of ChaseCheck.
    if (session_.spawnimagebool) {
        return;
    }
    session_.spawnimagebool = true;
    if (engine::Image* stamina = session_.policestaminaimage.Get()) {
        if (engine::Transform* parent = stamina->transform()->parent()) {
            parent->gameObject()->SetActive(true);
        }
    }
    engine::LogDebug("policethiefmodechace");
}

void ThiefModeRules::PlayerCarContactStay() {
    // Only a running chase costs stamina: contact outside one (a player still pinned after a
    // capture) would otherwise leave the next chase to begin with the stamina already gone.
    if (session_.thiefModeState != ThiefModeState::Chase) {
        return;
    }
    session_.currenthealth -= session_.damage1;
    engine::Image* gauge = session_.policestaminaimage.Get();
    if (gauge != nullptr) {
        // Stamina counts from 100 down while the image fills from 0 to 1, so 40 left shows as 0.4.
        gauge->fillAmount = session_.currenthealth / 100.0f;
    }
    if (session_.currenthealth <= 0.0f) {
        // Stamina is refilled before the capture is reported, so the next chase begins with a full
        // bar. With damage1 at 0.5, a full bar lasts 200 contact steps.
        session_.currenthealth = 100.0f;
        if (gauge != nullptr) {
            gauge->fillAmount = 1.0f;
            HideStaminaGauge(gauge);
        }
        session_.catching();
    }
    engine::LogDebug("PoliceCollide");
}

// Walks the current police list, so it has an effect only once SetPoliceCars has filled it.
void ThiefModeRules::SubscribePoliceCollisions(bool subscribe) {
    for (const auto& ref : session_.policeCars) {
        Car* car = ref.Get();
        if (car == nullptr) {
            continue;
        }
        // Removing first keeps one subscription however often the handler is given back.
        car->onCollisionEnter.Unsubscribe(&session_, &Gameplay::PoliceCar_OnCollisionEnter);
        if (subscribe) {
            car->onCollisionEnter.Subscribe(&session_, &Gameplay::PoliceCar_OnCollisionEnter);
        }
    }
}

}  // namespace game
