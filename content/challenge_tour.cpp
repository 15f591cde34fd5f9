/*
 * Plays one challenge unattended as a small state machine that Update advances. Begin puts the
 * player's car on a trigger, TakeOffer presses a button on the offer panel, and FollowRace presses
 * the exit button when the run is over. Each step polls the game and returns until its condition
 * holds, so nothing blocks. The steps share nextAt_ as their deadline, where 0 means not yet set,
 * so a step has to hand it on as 0. TakeOffer can also go back to Start when no offer opens.
 */
#include "content/challenge_tour.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_panel.hpp"
#include "game/race/challenge_race.hpp"
#include "game/race/challenge_trigger.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/vehicle/car.hpp"

namespace content {
namespace {

using State = game::ChallengeManager::ChallengeState;

// Height (m) at which the car is put down on the trigger.
constexpr float kDropHeight = 0.4f;

game::ChallengeManager* Manager() {
    game::Gameplay* session = game::Gameplay::_instance();
    return session != nullptr && session->gameSceneStarted ? session->challengeManager.Get() : nullptr;
}

// Stops the car where it stands, as a player does at an offer: the route follower the
// autopilot gave it pauses and the brakes hold.
void HoldCar(game::Car& car) {
    if (auto* follower = car.GetComponent<game::VehicleNetworkTestAI>()) {
        follower->SetEnabled(false);
    }
    if (auto* controller = car.GetComponent<engine::VehicleController>()) {
        controller->steerInput = 0.0f;
        controller->throttleInput = 0.0f;
        controller->brakeInput = 1.0f;
        controller->handbrakeInput = 1.0f;
    }
}

game::Car* PlayerCar() {
    game::Gameplay* session = game::Gameplay::_instance();
    return session != nullptr ? session->playerCar.Get() : nullptr;
}

}  // namespace

void ChallengeTour::Update() {
    switch (step_) {
        case Step::Start:
            Begin();
            break;
        case Step::Offer:
            TakeOffer();
            break;
        case Step::Race:
            FollowRace();
            break;
        case Step::Done:
            break;
    }
}

void ChallengeTour::Begin() {
    game::ChallengeManager* manager = Manager();
    game::Car* car = PlayerCar();
    // A non-null car means that the session exists, so the last test can dereference _instance()
    // only because it comes after the car test.
    if (manager == nullptr || car == nullptr || !game::Gameplay::_instance()->citySceneLoaded) {
        return;
    }
    HoldCar(*car);
    // The first challenge with a trigger ends the method. The code after the loop is reached only
    // when the list is empty or no entry has a trigger, and then the tour ends for good.
    for (const engine::Ref<game::Challenge>& ref : manager->challenges) {
        game::Challenge* challenge = ref.Get();
        const game::ChallengeTrigger* trigger = challenge != nullptr ? challenge->trigger.Get() : nullptr;
        if (trigger == nullptr) {
            continue;
        }
        const engine::Vector3 spot = trigger->transform()->Position();
        // Only x and z come from the trigger, and the heading comes from the challenge: a trigger
        // at (120, 2, -40) puts the car at (120, 0.4, -40).
        car->ResetCar({spot.x, kDropHeight, spot.z}, challenge->transform()->Rotation());
        engine::LogInfo("challenge tour: the car is put on the trigger of '{}' at {:.1f} s", challenge->gameObject()->name,
                        engine::Time::time);
        step_ = Step::Offer;
        nextAt_ = 0.0f;
        putAt_ = engine::Time::time;
        return;
    }
    engine::LogWarn("challenge tour: the city offers no challenge");
    step_ = Step::Done;
}

void ChallengeTour::TakeOffer() {
    game::ChallengeManager* manager = Manager();
    game::ChallengePanel* panel = manager != nullptr ? manager->panel.Get() : nullptr;
    // Repeated on each Update while the offer is awaited, so inputs written since the last one are
    // overridden.
    if (game::Car* car = PlayerCar()) {
        HoldCar(*car);
    }
    if (panel == nullptr || manager->challengeState() != State::ShowingPanel) {
        // The car may have been moved off the trigger before it counted (a driver taking it
        // over puts it on its route): put it back.
        if (nextAt_ == 0.0f && engine::Time::time > putAt_ + kRetrySeconds) {
            step_ = Step::Start;
        }
        return;
    }
    // The first Update that sees the offer only sets the deadline: seen at 20 s, it is taken from
    // 24 s on.
    if (nextAt_ == 0.0f) {
        nextAt_ = engine::Time::time + kOfferSeconds;
        return;
    }
    if (engine::Time::time < nextAt_) {
        return;
    }
    // Decided when the offer is taken and kept, because FollowRace chooses its deadline by it.
    practice_ = !panel->hasCredits();
    engine::LogInfo("challenge tour: taking the offer ({}) at {:.1f} s", practice_ ? "practice" : "paid competition",
                    engine::Time::time);
    if (practice_) {
        panel->PracticeButton_OnClick();
    } else {
        panel->CreditsButton_OnClick();
    }
    step_ = Step::Race;
    nextAt_ = 0.0f;
}

void ChallengeTour::FollowRace() {
    game::ChallengeManager* manager = Manager();
    // The cast gives null for no active challenge as well as for one of another kind, and both
    // mean waiting.
    const auto* challenge = manager != nullptr ? dynamic_cast<game::ChallengeRace*>(manager->active.Get()) : nullptr;
    const game::RaceController* race = challenge != nullptr ? challenge->raceController.Get() : nullptr;
    const game::RaceDriver* player = race != nullptr ? race->playerRaceDriver() : nullptr;
    if (player == nullptr || player->driverState == game::RaceDriver::DriverState::Grid) {
        return;
    }
    // A practice is timed from the first Update that sees the driver off the grid, a competition
    // from the first that sees the finish. Until then nextAt_ stays 0.
    if (nextAt_ == 0.0f) {
        if (practice_) {
            nextAt_ = engine::Time::time + kPracticeSeconds;
        } else if (player->driverState == game::RaceDriver::DriverState::Finish) {
            nextAt_ = engine::Time::time + kResultsSeconds;
        }
        return;
    }
    if (engine::Time::time < nextAt_) {
        return;
    }
    engine::LogInfo("challenge tour: leaving the race at {:.1f} s", engine::Time::time);
    if (game::ChallengePanel* panel = manager->panel.Get()) {
        panel->ExitButton_OnClick();
    }
    step_ = Step::Done;
}

}  // namespace content
