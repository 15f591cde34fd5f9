/*
 * Runs the police chase mode as a two-state machine, advanced by ThiefModeUpdate. Setup spawns
 * police cars on patrol circuits and derives their strength from the stored level record. In the
 * free state, speeding in sight of the police or hitting a police car starts a chase; in the chase
 * state, a repeated check lets the player escape once unseen for long enough, while catching ends
 * it as a capture. Both endings go through EndChase, and the result is booked later, when a panel
 * has faded in. That booking pays or charges credits and retunes the same cars for the next chase.
 */
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/spawn_point_picker.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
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

// The speeding timer is off while it holds the largest float; the escape timer while it holds 0.
constexpr float kSpeedingTimerOff = std::numeric_limits<float>::max();
constexpr float kEscapeTimerOff = 0.0f;
// Police cars are placed this high over their control point, m.
constexpr float kPoliceSpawnHeight = 0.4f;
// Draws of a patrol control point before one on the player's spawn point is accepted anyway.
constexpr int kMaxPatrolPointDraws = 20;
// Game seconds between a result panel having faded in and the chase result.
constexpr float kResultPanelDelay = 2.0f;

bool IsRunning(engine::RoutineHandle handle) {
    return engine::RoutineScheduler::Instance().IsRunning(handle);
}

// Whether a police car's AI sees the player; the cars are asked in list order.
bool AnyPoliceSees(const Gameplay& session) {
    // The search stops at the first car that sees the player, so later cars are not asked that
    // time. An empty list, a dead reference or a car without an AI counts as not seeing.
    return std::any_of(session.policeCars.begin(), session.policeCars.end(), [](const engine::Ref<Car>& ref) {
        const Car* car = ref.Get();
        const VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
        return ai != nullptr && ai->CanSeeTarget();
    });
}

// A barricade that is not shown hides nobody, even if the position lies within its bounds.
bool InsideShownBarricade(const Gameplay& session, engine::Vector3 position) {
    return std::any_of(session.barricades.begin(), session.barricades.end(),
                       [position](const engine::Ref<Barricade>& ref) {
                           const Barricade* barricade = ref.Get();
                           return barricade != nullptr && barricade->isShown && barricade->Contains(position);
                       });
}

// A control point of `circuit`, drawn again while it is the player's spawn point (bounded).
engine::SplineControlPoint* DrawPatrolPoint(engine::Spline& circuit, const engine::Transform* playerSpawn) {
    engine::SplineControlPoint* point = SpawnPointPicker::RandomControlPoint(&circuit);
    // The draw above already counts as the first, so at most 19 more follow. With no player spawn
    // to avoid, the first point is kept; a null point ends the loop at once and reaches the caller
    // as null.
    for (int draws = 1; point != nullptr && playerSpawn != nullptr && point->transform() == playerSpawn &&
                        draws < kMaxPatrolPointDraws;
         ++draws) {
        point = SpawnPointPicker::RandomControlPoint(&circuit);
    }
    return point;
}

// Names of the catalogue's police cars whose class is allowed, in catalogue order.
std::vector<std::string> PoliceCandidates(const std::vector<Car::CarClass>& allowed) {
    // Empty catalogue entries are skipped. The result may be empty, which SetPoliceCars treats as
    // a reason to create no police at all.
    std::vector<std::string> names;
    for (const auto& setting : GameSettings::GetCarSettings()) {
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
    // The parent is switched off rather than the gauge, so everything else under that parent
    // disappears with it. A gauge without a parent stays as it is.
    if (engine::Transform* parent = gauge->transform()->parent()) {
        parent->gameObject()->SetActive(false);
    }
}

}  // namespace

void Gameplay::ThiefModeStart() {
    RemoveUnusedModeObjects();
    ActivateBarricades(false);
    SetPoliceCars();
    if (ChallengeManager* manager = challengeManager.Get()) {
        manager->Init();
    }
    if (engine::GameObject* panel = thiefmodepanel.Get()) {
        panel->SetActive(true);
    }
}

void Gameplay::ThiefModeUpdate() {
    switch (thiefModeState) {
        case ThiefModeState::Free:
            Free();
            break;
        case ThiefModeState::Chase:
            // A check can wait for a frame and so outlive the update that started it. The handle
            // keeps a second one from running beside it.
            if (!IsRunning(chaseCheckRoutine_)) {
                chaseCheckRoutine_ = StartRoutine(ChaseCheck());
            }
            break;
    }
}

// Fills policeCars from scratch and applies the current level to cars, barricades and text. When
// no police can be created, an error is logged but the level is still applied at the end.
void Gameplay::SetPoliceCars() {
    // This has to come first: it sets opponentLevel, which picks the allowed car classes just
    // below, as well as the friction and curve values applied after spawning.
    GameSettings::GetLevel(policeGameLevel, levels, defaultPoliceStartingLevel, defaultPoliceMinTireFriction,
                           defaultPoliceMaxTireFriction, defaultPoliceMinForceCurveShape,
                           defaultPoliceMaxForceCurveShape, opponentLevel, opponentTireFriction,
                           opponentForceCurveShape);
    Car* player = playerCar.Get();
    const std::vector<std::string> candidates =
        player != nullptr
            ? PoliceCandidates(GameSettings::GetAllowedCarClasses(player->carClass(), opponentLevel))
            : std::vector<std::string>{};
    policeCars.clear();
    RandomHelper::Seed(RandomHelper::SeedType::Realtime);
    if (player == nullptr || candidates.empty() || patrolCircuits.empty()) {
        engine::LogError(
            "Gameplay: no police created (player car {}, {} police candidates, {} patrol circuits)",
            player != nullptr ? "set" : "missing", candidates.size(), patrolCircuits.size());
    } else {
        for (int i = 0; i < policeCarsNum; ++i) {
            // Cars are dealt to the circuits in turn. With 3 circuits, cars 0 to 4 go to circuits
            // 0, 1, 2, 0 and 1.
            engine::Spline* circuit =
                patrolCircuits[static_cast<std::size_t>(i) % patrolCircuits.size()].Get();
            engine::SplineControlPoint* point =
                circuit != nullptr ? DrawPatrolPoint(*circuit, playerCarSpawnTransform.Get()) : nullptr;
            if (point == nullptr) {
                engine::LogError("Gameplay: police car {} has no patrol control point", i);
                // A skipped car is not replaced, so the list can end up shorter than
                // policeCarsNum, and the numbers used in car names can have gaps.
                continue;
            }
            const std::string& name = candidates[static_cast<std::size_t>(
                RandomHelper::Range(0, static_cast<int>(candidates.size())))];
            const engine::Vector3 at = point->transform()->Position();
            // Only x and z are taken from the control point; y is the constant itself.
            Car* car = Car::InstantiateCar(CarPrefabs::GetCarPrefab(name), Car::Mode::Police,
                                           {at.x, kPoliceSpawnHeight, at.z}, point->transform()->Rotation());
            if (car == nullptr) {
                engine::LogError("Gameplay: police car '{}' could not be created", name);
                continue;
            }
            car->gameObject()->name = engine::Format(policeCarNameFormat, car->gameObject()->name, i);
            // Circuit, target and state are set before StartAI so that the AI starts with a
            // complete setup.
            if (VehiclePoliceAI* ai = car->GetComponent<VehiclePoliceAI>()) {
                ai->patrolCircuit = circuit;
                ai->target = player->transform();
                ai->policeState = VehiclePoliceAI::State::Patrol;
                ai->StartAI();
            }
            car->onCollisionEnter.Subscribe(this, &Gameplay::PoliceCar_OnCollisionEnter);
            AddMapMarker(*car, MarkerType::Police);
            policeCars.emplace_back(car);
        }
    }
    // Runs after the loop because it works on the cars already in policeCars.
    SetPoliceCarsLevel(opponentTireFriction, opponentForceCurveShape);
    SetActivationRatioBarricade(opponentLevel);
    SetLevelText(opponentLevel);
}

void Gameplay::SetPoliceCarsLevel(float tireFriction, float forceCurveShape) {
    for (const auto& ref : policeCars) {
        Car* car = ref.Get();
        VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
        if (ai == nullptr) {
            continue;
        }
        ai->tireFriction = tireFriction;
        ai->forceCurveShape = forceCurveShape;
        // The AI receives the values in any case; the vehicle controller is changed only for cars
        // whose AI is marked to override its setup.
        if (ai->overrideControllerSetup) {
            if (engine::VehicleController* controller = car->controller.Get()) {
                controller->tireFriction = tireFriction;
                controller->forceCurveShape = forceCurveShape;
            }
        }
    }
}

void Gameplay::SetActivationRatioBarricade(float value) {
    for (const auto& ref : barricades) {
        if (Barricade* barricade = ref.Get()) {
            // The ratio is kept within 0 to 1, so a level of 1.2 would be stored as 1.
            barricade->activationRatio = std::clamp(value, 0.0f, 1.0f);
        }
    }
}

void Gameplay::ActivateBarricades(bool value) {
    for (const auto& ref : barricades) {
        // Barricades already in the wanted state are left alone, so repeated calls cause no
        // further activation changes.
        if (Barricade* barricade = ref.Get();
            barricade != nullptr && barricade->gameObject()->activeSelf() != value) {
            barricade->gameObject()->SetActive(value);
        }
    }
}

// Decides whether speeding leads to a chase. A police car has to see the player only to start the
// countdown; after that it runs on unseen until the player drops to the allowed speed or the chase
// begins.
void Gameplay::Free() {
    const float now = engine::Time::time;
    // After an escape nothing is judged until the wait is over, so speeding in that time neither
    // counts as an infringement nor starts the countdown.
    if (now < restorePoliceTimeout) {
        return;
    }
    restoringAfterChase = false;
    const Car* player = playerCar.Get();
    const engine::VehicleController* controller = player != nullptr ? player->controller.Get() : nullptr;
    const float forwardSpeed = controller != nullptr ? controller->speed() : 0.0f;
    bool infringement = false;
    if (forwardSpeed > defaultAllowedMaxSpeed) {
        if (timeToReachAllowedMaxSpeedTimeout != kSpeedingTimerOff) {
            infringement = true;
        } else if (AnyPoliceSees(*this)) {
            // If the player is spotted at 10 s and the allowance is 3 s, the timer is set to 13
            // and the chase starts in the first update after 13 s.
            timeToReachAllowedMaxSpeedTimeout = now + timeToReachAllowedMaxSpeed;
            infringement = true;
        }
    } else {
        // Falling to the limit cancels the countdown completely; speeding again needs a new
        // sighting and gets the full allowance.
        timeToReachAllowedMaxSpeedTimeout = kSpeedingTimerOff;
    }
    isInInfregement = infringement;
    // While the timer is off it holds the largest float, which the clock cannot exceed, so no
    // separate test for the off value is needed.
    if (now > timeToReachAllowedMaxSpeedTimeout && !IsRunning(chaseStartRoutine_)) {
        chaseStartRoutine_ = StartRoutine(StartChase());
    }
}

// Switches to the chase and then wakes the police one list entry per frame, raising the barricades
// only after the last one. Both triggers, speeding and collision, start it through
// chaseStartRoutine_, so only one start is under way at a time.
engine::Routine Gameplay::StartChase() {
    engine::LogInfo("Gameplay: chase begins at {:.2f} s", engine::Time::time);
    // The state changes before the first wait, so the next update already runs ChaseCheck and Free
    // can no longer start another chase.
    thiefModeState = ThiefModeState::Chase;
    timeToReachAllowedMaxSpeedTimeout = kSpeedingTimerOff;
    timeToEscapeTimeout = kEscapeTimerOff;
    // The previous chase may have left a timeout that gives the collision handlers back. It is
    // cancelled before they are removed, or it would subscribe them again in the middle of this
    // chase.
    StopRoutine(policeCollisionsRestore);
    policeCollisionsRestore = {};
    SubscribePoliceCollisions(false);
    currentChaseElapsedTime = 0.0f;
    // By index: the list is not changed during a chase, but a reference across frames would dangle if it
    // were.
    for (std::size_t i = 0; i < policeCars.size(); ++i) {
        if (Car* car = policeCars[i].Get()) {
            if (VehiclePoliceAI* ai = car->GetComponent<VehiclePoliceAI>()) {
                ai->StartChase();
            }
            car->PlayPoliceSiren();
            car->TurnOnPoliceLights();
        }
        co_await engine::NextFrame{};
    }
    ActivateBarricades(true);
    chaseStartRoutine_ = {};
}

// One pass of the chase check; ThiefModeUpdate starts the next when this one has finished. It ends
// the chase when the player has stayed unseen past the escape timer.
engine::Routine Gameplay::ChaseCheck() {
    FindClosestSirenAndMuteOthers();
    bool seen = false;
    // During the minimum duration the player counts as seen whatever the police see, so the escape
    // timer cannot start yet.
    if (currentChaseElapsedTime < minChaseDuration) {
        seen = true;
    } else {
        seen = AnyPoliceSees(*this);
        if (!seen) {
            const Car* player = playerCar.Get();
            // Being inside a shown barricade counts as being seen, so the player cannot wait out
            // the timer there.
            seen = player != nullptr && InsideShownBarricade(*this, player->transform()->Position());
            co_await engine::NextFrame{};
        }
        if (seen) {
            // A single sighting discards the time gained so far. With 5 s to escape, sight lost at
            // 40 s sets the timer to 45; being seen at 44 clears it, and the next loss of sight
            // starts a full 5 s again.
            timeToEscapeTimeout = kEscapeTimerOff;
        } else {
            if (timeToEscapeTimeout == kEscapeTimerOff) {
                timeToEscapeTimeout = engine::Time::time + timeToEscape;
            }
            if (engine::Time::time > timeToEscapeTimeout) {
                // The escape passes Catched on purpose: that value starts the restore wait.
                EndChase(ThiefModeResult::Catched);
                if (Fade* panel = escapingPanel.Get()) {
                    panel->FadeIn(true);
                }
                spawnimagebool = false;
                HideStaminaGauge(policestaminaimage.Get());
            }
        }
    }
    isCatching = false;
    chaseCheckRoutine_ = {};
    isEscaping = !seen;
}

// Common end of a chase for both outcomes: resets timers, cars and routines, but changes no
// credits or counters. The result only decides whether Free has to wait before judging speed
// again.
void Gameplay::EndChase(ThiefModeResult result) {
    // The escape path passes Catched (it starts the restore wait) and the capture path Escape.
    engine::LogInfo("Gameplay: chase ends after {:.2f} s, player {}", currentChaseElapsedTime,
                    result == ThiefModeResult::Catched ? "escaped" : "caught");
    thiefModeState = ThiefModeState::Free;
    timeToReachAllowedMaxSpeedTimeout = kSpeedingTimerOff;
    timeToEscapeTimeout = kEscapeTimerOff;
    for (const auto& ref : policeCars) {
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
    if (result == ThiefModeResult::Catched) {
        restoringAfterChase = true;
        restorePoliceTimeout = engine::Time::time + restorePoliceTime;
    }
    // A chase can end while StartChase is still waking cars. Left running, it would go on starting
    // AIs and sirens and then raise the barricades after the end.
    StopRoutine(chaseCheckRoutine_);
    StopRoutine(chaseStartRoutine_);
    chaseCheckRoutine_ = {};
    chaseStartRoutine_ = {};
    StopRoutine(policeCollisionsRestore);
    // Both outcomes keep police collisions without effect for restorePoliceTime, so contact left
    // over from this chase does not start the next. The older timeout is stopped first, leaving
    // one pending.
    policeCollisionsRestore = CommonHelper::SetTimeout(
        *this, [this] { SubscribePoliceCollisions(true); }, restorePoliceTime);
}

// Ends the chase as a capture and shows the panel. The loss itself is booked by
// CatchingPanel_OnFadeInFinish.
void Gameplay::catching() {
    // One capture ends one chase: a player still pinned against a police car after the
    // capture (or touching one outside a chase) has nothing left to lose until a new chase.
    if (thiefModeState != ThiefModeState::Chase) {
        engine::LogDebug("Gameplay: stamina ran out outside a chase at {:.2f} s, no capture", engine::Time::time);
        return;
    }
    spawnimagebool = false;
    isCatching = false;
    // The capture passes Escape on purpose: that value starts no restore wait.
    EndChase(ThiefModeResult::Escape);
    if (Fade* panel = catchingPanel.Get()) {
        panel->FadeIn(true);
    }
}

void Gameplay::CatchingPanel_OnFadeInFinish() {
    CommonHelper::SetTimeout(
        *this,
        [this] {
            // The barricades stay up after EndChase and are taken down only here, together with
            // booking the result.
            ActivateBarricades(false);
            SetFinishedChase(ThiefModeResult::Catched);
            SetActive(catchingPanel.Get(), false);
        },
        kResultPanelDelay);
}

void Gameplay::EscapingPanel_OnFadeInFinish() {
    CommonHelper::SetTimeout(
        *this,
        [this] {
            ActivateBarricades(false);
            // Here the value is the real outcome, an escape, unlike the one passed to EndChase for
            // the same event.
            SetFinishedChase(ThiefModeResult::Escape);
            if (Fade* panel = escapingPanel.Get()) {
                panel->FadeOut();
            }
        },
        kResultPanelDelay);
}

// Books a finished chase: counters, credits, level record, then the new difficulty. Catched means
// a loss here and any other value a win, the reverse of how EndChase is called.
void Gameplay::SetFinishedChase(ThiefModeResult result) {
    // The record keeps the level this chase was played at and starts as lost; the winning branch
    // marks it as won.
    GameSettings::GameLevel record = GameSettings::CreateGameLevel(opponentLevel, false);
    const Car* player = playerCar.Get();
    const int classFactor = 3 - static_cast<int>(player != nullptr ? player->carClass() : Car::CarClass::C);
    // The counters change before the credits, whose award writes them to the store with the balance.
    thief_mode_chase_count = MathHelper::SaturatingAdd(thief_mode_chase_count, 1);
    if (result == ThiefModeResult::Catched) {
        const int base = GameSettings::creditsByLose().value_or(0);
        // Rounding happens before the class factor is applied. With a base of 100, a level of 0.25
        // and a class value of 1, the factor is 2, the bonus 25 * 2 = 50 and the total 150. A
        // missing setting gives a base of 0 and so a total of 0.
        const int bonus = engine::Mathf::RoundToInt(opponentLevel * static_cast<float>(base)) * classFactor;
        const int loss = base + bonus;
        // The amount is passed as negative, while the message receives the loss as a positive
        // number.
        SetCredits(-loss, engine::Format(lossMessageFormat, loss, bonus), creditsNegativeColor, true);
    } else {
        thief_mode_won_count = MathHelper::SaturatingAdd(thief_mode_won_count, 1);
        record.won = true;
        const int base = GameSettings::creditsByEscaping().value_or(0);
        const int bonus = engine::Mathf::RoundToInt(opponentLevel * static_cast<float>(base)) * classFactor;
        const int gain = base + bonus;
        SetCredits(gain, engine::Format(gainMessageFormat, gain, bonus), creditsPositiveColor, true);
    }
    SetCountsText();
    // The new record must be in place before GetLevel below, which works out the next level from
    // it. If storing it fails, the session still continues with the record in memory.
    policeGameLevel = record;
    if (!PlayerPrefsHelper::SetObject(policeGameLevelKey, record)) {
        engine::LogWarn("Gameplay: the police level record could not be stored under '{}'",
                        policeGameLevelKey);
    }
    GameSettings::GetLevel(policeGameLevel, levels, defaultPoliceStartingLevel, defaultPoliceMinTireFriction,
                           defaultPoliceMaxTireFriction, defaultPoliceMinForceCurveShape,
                           defaultPoliceMaxForceCurveShape, opponentLevel, opponentTireFriction,
                           opponentForceCurveShape);
    // The existing cars are retuned in place; no police are spawned or removed between chases.
    SetPoliceCarsLevel(opponentTireFriction, opponentForceCurveShape);
    SetActivationRatioBarricade(opponentLevel);
    SetLevelPanel(opponentLevel, record.won);
}

void Gameplay::SetLevelPanel(float level, bool up) {
    SetActive(levelUp.Get(), up);
    SetActive(levelDown.Get(), !up);
    SetLevelText(level);
}

void Gameplay::SetLevelText(float level) {
    if (engine::Text* text = levelText.Get()) {
        // The cast drops the fraction: 10 levels at 0.47 give 4.7, shown as 4.
        text->text = engine::Format("{0}", static_cast<int>(static_cast<float>(levels) * level));
    }
}

// Leaves only the siren nearest to its AI's target sounding. Cars without a siren or a target
// cannot be chosen.
void Gameplay::FindClosestSirenAndMuteOthers() {
    Car* closest = nullptr;
    float closestSqrDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : policeCars) {
        Car* car = ref.Get();
        const VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
        const engine::Transform* target = ai != nullptr ? ai->target.Get() : nullptr;
        if (target == nullptr || !car->policeSiren) {
            continue;
        }
        // Squared distances order the cars the same way as real ones, without a square root. On a
        // tie the car earlier in the list wins.
        const float sqrDistance = (car->transform()->Position() - target->Position()).SqrMagnitude();
        if (sqrDistance < closestSqrDistance) {
            closest = car;
            closestSqrDistance = sqrDistance;
        }
    }
    // Sirens are touched only when the nearest car changes, so the one already playing is not
    // started again on every check.
    if (closest == nullptr || closest == lastClosestPolice.Get()) {
        return;
    }
    lastClosestPolice = closest;
    for (const auto& ref : policeCars) {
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

// The second way into a chase: contact between a police car and the player's car in the free state
// starts it at once, without speed or sight being checked.
void Gameplay::PoliceCar_OnCollisionEnter(Car* sender, engine::Collision& collision) {
    (void)sender;
    if (thiefModeState != ThiefModeState::Free) {
        return;
    }
    const engine::GameObject* other =
        collision.collider != nullptr ? collision.collider->gameObject() : collision.gameObject;
    // The part that was hit may be a child object of the car, so the search goes up through its
    // parents. Contact with scenery or other cars is ignored.
    const Car* otherCar = other != nullptr ? other->GetComponentInParent<Car>(true) : nullptr;
    if (otherCar == nullptr || otherCar != playerCar.Get()) {
        return;
    }
    // Several police cars may touch the player before the state changes; the handle lets only the
    // first contact start the chase.
    if (!IsRunning(chaseStartRoutine_)) {
        chaseStartRoutine_ = StartRoutine(StartChase());
    }
}

void Gameplay::SubscribePoliceCollisions(bool subscribe) {
    for (const auto& ref : policeCars) {
        Car* car = ref.Get();
        if (car == nullptr) {
            continue;
        }
        // Removing first keeps one subscription however often the handler is given back.
        car->onCollisionEnter.Unsubscribe(this, &Gameplay::PoliceCar_OnCollisionEnter);
        if (subscribe) {
            car->onCollisionEnter.Subscribe(this, &Gameplay::PoliceCar_OnCollisionEnter);
        }
    }
}

}  // namespace game
