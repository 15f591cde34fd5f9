/*
 * Runs a race from countdown to ranking. Init links the track splits into a ring, and OnSplitEnter
 * moves a driver along it, calling StartNewLap when the ring closes. Laps set the race's start and
 * end times and hand out final ranks, while LateUpdate orders the drivers still under way. Drivers
 * are added through AddDriver, and listeners follow the race through its events.
 */
#include "game/race/race_controller.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_track_grid_position.hpp"
#include "game/race/race_track_split.hpp"

#include <algorithm>

namespace game {

namespace {

// Every car stands this high above the ground on its grid slot, metres.
constexpr float kGridHeight = 0.4f;

}  // namespace

void RaceController::Init() {
    if (direction >= 1) {
        const std::size_t count = splits.size();
        for (std::size_t i = 0; i < count; ++i) {
            RaceTrackSplit* split = splits[i].Get();
            if (split == nullptr) {
                continue;
            }
            split->onEnter.Subscribe(this, &RaceController::OnSplitEnter);
            // The modulo closes the ring: with 4 splits, split 3 leads back to split 0.
            split->next = splits[(i + 1) % count];
        }
    }
    // Raised last, so listeners find the splits already linked.
    onInit.Invoke();
}

void RaceController::StartCountdown(int seconds) {
    // A new countdown replaces a running one, so the race is not started twice.
    if (countdownRunning()) {
        StopRoutine(countdown_);
    }
    // Set before StartRoutine so that a countdown which ends within that call can clear it again.
    countdownActive_ = true;
    countdown_ = StartRoutine(Countdown(seconds));
    if (!countdown_) {
        countdownActive_ = false;
    }
}

RaceDriver* RaceController::playerRaceDriver() const noexcept {
    return playerRaceDriver_.Get();
}

bool RaceController::countdownRunning() const {
    return countdownActive_ && engine::RoutineScheduler::Instance().IsRunning(countdown_);
}

engine::Routine RaceController::Countdown(int seconds) {
    // Each step is due a whole number of seconds after the first, so that frame rounding of
    // one wait does not push the later steps back.
    const float begun = engine::Time::time;
    for (int i = 0; i < seconds; ++i) {
        // For 3 seconds the steps report 2, 1 and 0, and the race starts on 0, two seconds after
        // the first step. A count of zero or less starts no race.
        const int remaining = seconds - 1 - i;
        onCountdown.Invoke(remaining, seconds);
        if (remaining == 0) {
            StartRace();
        } else {
            co_await engine::Seconds{begun + static_cast<float>(i + 1) - engine::Time::time};
        }
    }
    countdownActive_ = false;
}

void RaceController::StartRace() {
    raceState_ = RaceState::Racing;
    onRaceStart.Invoke();
}

void RaceController::AddDriver(RaceDriver& driver) {
    // Grid positions count from 1, slots from 0.
    const int slotIndex = driver.gridPosition - 1;
    SIRENLINE_ASSERT(slotIndex >= 0 && slotIndex < static_cast<int>(gridPositions.size()),
                     "grid position outside the grid slots");
    if (const RaceTrackGridPosition* slot = gridPositions[static_cast<std::size_t>(slotIndex)].Get()) {
        engine::Vector3 spot = slot->transform()->Position();
        spot.y = kGridHeight;
        driver.SetGridPosition(spot, slot->transform()->Rotation());
    } else {
        engine::LogWarn("race: grid slot {} is gone; {} starts where it stands", driver.gridPosition,
                        driver.driverName);
    }
    if (!splits.empty()) {
        // Starting on the last split makes the first entry into split 0 begin lap 1.
        driver.currentSplit = splits.back();
    }
    raceDrivers_.emplace_back(&driver);
    if (driver.isPlayer) {
        playerRaceDriver_ = &driver;
    }
}

void RaceController::OnSplitEnter(RaceDriver* driver, RaceTrackSplit* split) {
    if (driver == nullptr || split == nullptr) {
        return;
    }
    RaceTrackSplit* last = driver->currentSplit.Get();
    // Only the split following the current one counts, so skipped splits, reversing and repeated
    // entries change nothing.
    if (last == nullptr || last->next != split) {
        return;
    }
    if (last == splits.back().Get() && split == splits.front().Get()) {
        StartNewLap(*driver);
    }
    driver->currentSplit = split;
}

void RaceController::StartNewLap(RaceDriver& driver) {
    const float now = engine::Time::time;
    driver.BeginLapTiming(now);
    if (currentLap_ < driver.lap) {
        currentLap_ = driver.lap;
        onRaceStartLap.Invoke();
    }
    // Lap counts are compared in 64 bits: a practice race has `laps` at the largest int.
    const long long finishLap = static_cast<long long>(laps) + 1;
    // A time of 0 means "not set yet", so the first driver to get there fixes the race's start and
    // end.
    if (raceStartTime_ == 0.0f && currentLap_ == 1) {
        raceStartTime_ = driver.lapStartTime;
    } else if (raceEndTime_ == 0.0f && currentLap_ == finishLap) {
        // The race state turns to Finish with the first finisher; the others drive on and still
        // get their ranks below.
        raceState_ = RaceState::Finish;
        raceEndTime_ = driver.lapStartTime;
        elapsedTime_ = raceEndTime_ - raceStartTime_;
        onRaceEnd.Invoke();
    }
    if (driver.lap == 1) {
        driver.BeginRaceTiming(now);
    } else if (driver.lap == finishLap) {
        // The next free rank: 1 for the first finisher, 2 for the second. It is set before the
        // event, whose listeners read it.
        driver.CloseRaceTiming(now, HighestFinalPosition() + 1);
        onDriverRaceEnd.Invoke(&driver);
    }
}

int RaceController::HighestFinalPosition() const {
    int highest = 0;
    for (const engine::Ref<RaceDriver>& ref : raceDrivers_) {
        if (const RaceDriver* driver = ref.Get()) {
            highest = std::max(highest, driver->finalPosition);
        }
    }
    return highest;
}

void RaceController::LateUpdate() {
    if (raceState_ == RaceState::Racing) {
        elapsedTime_ = engine::Time::time - raceStartTime_;
    }
    // Dead drivers must go first, since the sort and the loop below dereference without checking.
    std::erase_if(raceDrivers_, [](const engine::Ref<RaceDriver>& ref) { return !ref; });
    if (raceDrivers_.empty()) {
        return;
    }
    std::vector<engine::Ref<RaceDriver>> sorted = raceDrivers_;
    // A stable sort keeps last frame's order between equal distances, so tied drivers do not swap
    // places.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const engine::Ref<RaceDriver>& a, const engine::Ref<RaceDriver>& b) {
                         return a->maxDistance > b->maxDistance;
                     });
    // Running drivers rank behind the finished ones: after two finishers, the farthest of the rest
    // gets 3.
    int next = HighestFinalPosition();
    for (const engine::Ref<RaceDriver>& ref : sorted) {
        RaceDriver& driver = *ref;
        if (driver.driverState == RaceDriver::DriverState::Finish) {
            driver.position = driver.finalPosition;
        } else {
            driver.position = ++next;
        }
    }
    raceDrivers_ = std::move(sorted);
}

void RaceController::OnDestroy() {
    for (const engine::Ref<RaceTrackSplit>& ref : splits) {
        if (RaceTrackSplit* split = ref.Get()) {
            split->onEnter.Unsubscribe(this, &RaceController::OnSplitEnter);
        }
    }
}

}  // namespace game
