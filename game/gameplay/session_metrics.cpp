#include "game/gameplay/session_metrics.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/mode_rules.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/vehicle/car.hpp"

#include <cmath>
#include <cstdint>

namespace game {
namespace {

// Below this squared length (m²) the last sampled position counts as not yet taken.
constexpr float kUnsampledSqrLength = 1e-10f;

// Writes `current` through `record` unless `stored` says the store holds it already; false
// when the store refused the write (then `stored` keeps saying it is not there).
template <class T, class Record>
bool WriteChanged(T& stored, T current, Record record) {
    if (stored == current) {
        return true;
    }
    const std::uint64_t failuresBefore = PlayerPrefsHelper::WriteFailures();
    record(current);
    if (PlayerPrefsHelper::WriteFailures() != failuresBefore) {
        return false;
    }
    stored = current;
    return true;
}

}  // namespace

void SessionMetrics::Load() {
    session_.totalDistance = PlayerPrefsObject::totalDistance();
    session_.elapsedTime = PlayerPrefsObject::elapsedTime();
    if (ModeRules* rules = session_.Rules()) {
        rules->Load();
    }
}

void SessionMetrics::Collect() {
    const Car* car = session_.playerCar.Get();
    if (car == nullptr) {
        return;
    }
    const engine::Vector3 position = car->transform()->Position();
    if (session_.lastPosition.SqrMagnitude() < kUnsampledSqrLength && session_.startTime == 0.0f) {
        session_.startTime = engine::Time::time;
        session_.lastPosition = position;
        nextProgressSave_ = engine::Time::time + session_.progressSaveInterval;
        return;
    }
    const engine::Vector3 last = session_.lastPosition;
    session_.deltaPosition = {position.x - last.x, 0.0f, position.z - last.z};
    session_.elapsedTime += engine::Time::deltaTime;
    const float step = session_.deltaPosition.Magnitude();
    // A car whose physics blew up has no position: its step must not turn the total into NaN.
    if (std::isfinite(step)) {
        session_.totalDistance += step;
    } else {
        engine::LogDebug("Gameplay: a metrics sample without a finite position is not counted");
    }
    session_.lastPosition = position;
    if (session_.gameMode == AppConst::GameMode::Thief &&
        session_.thiefModeState == Gameplay::ThiefModeState::Chase) {
        session_.currentChaseElapsedTime += engine::Time::deltaTime;
    }
    session_.credits().AwardDistanceCredits();
    if (engine::Time::time >= nextProgressSave_) {
        StoreProgress();
    }
}

void SessionMetrics::SavePlayerPrefs() {
    // Requests come in pairs (a pause right before leaving, two pauses in a row): every second one
    // is skipped, but only when it would store nothing new, so progress made after a save is
    // never lost when the application is killed in the background or left after one pause.
    if (session_.savedPlayerPrefs) {
        session_.savedPlayerPrefs = false;
        if (!HasUnsavedProgress()) {
            return;
        }
    }
    session_.savedPlayerPrefs = true;
    engine::LogDebug("{}", Gameplay::saveLogLine);
    // The earnings join the saved balance even when the write fails: the balance stays in
    // memory and a later write stores it, so a refused write costs the player nothing.
    session_.currentCredits = session_.credits().Balance();
    session_.creditsAccum = 0;
    StoreProgress();
}

bool SessionMetrics::StoreProgress() {
    const int balance = session_.credits().Balance();
    const StoredProgress before = stored_;
    ModeRules* rules = session_.Rules();
    // The first refused write ends the attempt: the rest would fail the same way, each logged.
    const bool written = WriteChanged(stored_.totalDistance, session_.totalDistance,
                                      [](double v) { PlayerPrefsObject::totalDistance(v); }) &&
                         WriteChanged(stored_.elapsedTime, session_.elapsedTime,
                                      [](double v) { PlayerPrefsObject::elapsedTime(v); }) &&
                         (rules == nullptr || rules->Save()) &&
                         WriteChanged(stored_.credits, balance, [](int v) { PlayerPrefsObject::credits(v); });
    nextProgressSave_ =
        engine::Time::time + (written ? session_.progressSaveInterval : session_.saveRetryInterval);
    SetSaveFailing(!written);
    if (written && (before.totalDistance != stored_.totalDistance ||
                    before.elapsedTime != stored_.elapsedTime || before.chaseCount != stored_.chaseCount ||
                    before.wonCount != stored_.wonCount || before.credits != stored_.credits)) {
        // The stored state in full, so that a killed run's store can be matched to a replay's log.
        engine::LogInfo(
            "Gameplay: progress stored: distance {} m, driving {} s, chases {}, won {}, balance {}",
            stored_.totalDistance, stored_.elapsedTime, stored_.chaseCount, stored_.wonCount,
            stored_.credits);
    }
    return written;
}

bool SessionMetrics::StoreCounters(int chases, int won, void (*storeChases)(int), void (*storeWon)(int)) {
    return WriteChanged(stored_.chaseCount, chases, storeChases) &&
           WriteChanged(stored_.wonCount, won, storeWon);
}

bool SessionMetrics::CountersStored(int chases, int won) const {
    return stored_.chaseCount == chases && stored_.wonCount == won;
}

void SessionMetrics::StoreProgressUnlessWaiting() {
    if (!session_.saveFailing || engine::Time::time >= nextProgressSave_) {
        StoreProgress();
    }
}

void SessionMetrics::SetSaveFailing(bool failing) {
    lastSaveFailed_ = failing;
    if (failing == session_.saveFailing) {
        return;
    }
    session_.saveFailing = failing;
    if (failing) {
        engine::LogError("Gameplay: the session's progress could not be saved; trying again every {} s",
                         session_.saveRetryInterval);
    } else {
        engine::LogInfo("Gameplay: the session's progress is saved again");
    }
    engine::Text* message = session_.saveFailedText.Get();
    if (message != nullptr && failing) {
        message->text = LocalizationHelper::GetTermTranslation(Gameplay::saveFailedTerm);
    }
    if (engine::RectTransform* panel = session_.saveFailedPanel.Get()) {
        GameObjectHelper::Activate(*panel, failing);
    } else if (message != nullptr) {
        GameObjectHelper::Activate(*message, failing);
    }
}

bool SessionMetrics::HasUnsavedProgress() const {
    const ModeRules* rules = session_.Rules();
    const bool countersStored = rules == nullptr || !rules->HasUnsavedCounters();
    return session_.saveFailing || session_.creditsAccum != 0 ||
           session_.totalDistance != stored_.totalDistance || !countersStored;
}

}  // namespace game
