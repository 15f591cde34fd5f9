#include "game/gameplay/gameplay.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/game_object_helper.hpp"

namespace game {
namespace {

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

void Gameplay::SavePlayerPrefs() {
    // Requests come in pairs (a pause right before leaving, two pauses in a row): every second one
    // is skipped, but only when it would store nothing new, so progress made after a save is
    // never lost when the application is killed in the background or left after one pause.
    if (savedPlayerPrefs) {
        savedPlayerPrefs = false;
        if (!HasUnsavedProgress()) {
            return;
        }
    }
    savedPlayerPrefs = true;
    engine::LogDebug("{}", saveLogLine);
    // The earnings join the saved balance even when the write fails: the balance stays in
    // memory and a later write stores it, so a refused write costs the player nothing.
    currentCredits = Balance();
    creditsAccum = 0;
    StoreProgress();
}

bool Gameplay::StoreProgress() {
    const int balance = Balance();
    const StoredProgress before = stored_;
    // The first refused write ends the attempt: the rest would fail the same way, each logged.
    const bool written =
        WriteChanged(stored_.totalDistance, totalDistance, [](double v) { PlayerPrefsObject::totalDistance(v); }) &&
        WriteChanged(stored_.elapsedTime, elapsedTime, [](double v) { PlayerPrefsObject::elapsedTime(v); }) &&
        StoreCounters() && WriteChanged(stored_.credits, balance, [](int v) { PlayerPrefsObject::credits(v); });
    nextProgressSave_ = engine::Time::time + (written ? progressSaveInterval : saveRetryInterval);
    SetSaveFailing(!written);
    if (written && (before.totalDistance != stored_.totalDistance || before.elapsedTime != stored_.elapsedTime ||
                    before.chaseCount != stored_.chaseCount || before.wonCount != stored_.wonCount ||
                    before.credits != stored_.credits)) {
        // The stored state in full, so that a killed run's store can be matched to a replay's log.
        engine::LogInfo("Gameplay: progress stored: distance {} m, driving {} s, chases {}, won {}, balance {}",
                        stored_.totalDistance, stored_.elapsedTime, stored_.chaseCount, stored_.wonCount,
                        stored_.credits);
    }
    return written;
}

bool Gameplay::StoreCounters() {
    if (gameMode == AppConst::GameMode::Police) {
        return WriteChanged(stored_.chaseCount, police_mode_chase_count,
                            [](int v) { PlayerPrefsObject::police_mode_chase_count(v); }) &&
               WriteChanged(stored_.wonCount, police_mode_won_count,
                            [](int v) { PlayerPrefsObject::police_mode_won_count(v); });
    }
    if (gameMode == AppConst::GameMode::Thief) {
        return WriteChanged(stored_.chaseCount, thief_mode_chase_count,
                            [](int v) { PlayerPrefsObject::thief_mode_chase_count(v); }) &&
               WriteChanged(stored_.wonCount, thief_mode_won_count,
                            [](int v) { PlayerPrefsObject::thief_mode_won_count(v); });
    }
    return true;
}

void Gameplay::StoreProgressUnlessWaiting() {
    if (!saveFailing || engine::Time::time >= nextProgressSave_) {
        StoreProgress();
    }
}

void Gameplay::SetSaveFailing(bool failing) {
    lastSaveFailed_ = failing;
    if (failing == saveFailing) {
        return;
    }
    saveFailing = failing;
    if (failing) {
        engine::LogError("Gameplay: the session's progress could not be saved; trying again every {} s",
                         saveRetryInterval);
    } else {
        engine::LogInfo("Gameplay: the session's progress is saved again");
    }
    engine::Text* message = saveFailedText.Get();
    if (message != nullptr && failing) {
        message->text = LocalizationHelper::GetTermTranslation(saveFailedTerm);
    }
    if (engine::RectTransform* panel = saveFailedPanel.Get()) {
        GameObjectHelper::Activate(*panel, failing);
    } else if (message != nullptr) {
        GameObjectHelper::Activate(*message, failing);
    }
}

bool Gameplay::HasUnsavedProgress() const {
    bool countersStored = true;
    if (gameMode == AppConst::GameMode::Police) {
        countersStored = stored_.chaseCount == police_mode_chase_count && stored_.wonCount == police_mode_won_count;
    } else if (gameMode == AppConst::GameMode::Thief) {
        countersStored = stored_.chaseCount == thief_mode_chase_count && stored_.wonCount == thief_mode_won_count;
    }
    return saveFailing || creditsAccum != 0 || totalDistance != stored_.totalDistance || !countersStored;
}

int Gameplay::Balance() const {
    const std::int64_t sum = std::int64_t{currentCredits} + creditsAccum;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace game
