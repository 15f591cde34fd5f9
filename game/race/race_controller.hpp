#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"

#include <limits>
#include <vector>

namespace engine {
class Spline;
}  // namespace engine

namespace game {

class RaceDriver;
class RaceTrackGridPosition;
class RaceTrackSplit;

/// Owns one race of a race scene: places every driver on the grid, runs the start countdown,
/// counts laps through the ordered ring of gates, times the race, ranks the drivers every frame
/// and announces each step through its events. Times are game seconds; 0 in a start or end
/// time means "not yet".
///
/// Calling order: for each driver add a `RaceDriver` to the car, `SetDriver`, subscribe its
/// `StartRace` to `onRaceStart`, then `AddDriver`; set `laps`; `Init()`; an `onInit` listener
/// calls `StartCountdown`. A race is never reset: each race uses a fresh controller.
class RaceController : public engine::Behaviour {
public:
    /// Race phase: `Grid` until the countdown ends, `Racing`, `Finish` once the first car
    /// has completed `laps` laps (the others race on to their own finish).
    enum class RaceState { Grid = 0, Racing = 1, Finish = 2 };

    // Configuration of the race scene.
    /// Laps to complete (>= 1; the largest int for an open-ended practice).
    int laps = 3;
    /// Kept with the track's configuration; unused by the race.
    float splitDistanceThreshold = 10.0f;
    /// Metres between consecutive grid slots, for the distance of cars still on the grid.
    float gridDistance = 5.0f;
    /// +1 along the track spline's direction, -1 against it (no gate is wired then).
    int direction = 1;
    /// The race line, a closed spline.
    engine::Ref<engine::Spline> track;
    /// The overtaking line of the AI drivers.
    engine::Ref<engine::Spline> alternativeTrack;
    /// Gates in driving order; element 0 is the start and finish line.
    std::vector<engine::Ref<RaceTrackSplit>> splits;
    /// Grid slots; element k is grid position k + 1 (position 1 at the front).
    std::vector<engine::Ref<RaceTrackGridPosition>> gridPositions;

    /// The ring of gates is wired and the race is ready for its countdown.
    engine::Event<> onInit;
    /// One countdown step (seconds remaining, total seconds).
    engine::Event<int, int> onCountdown;
    /// The countdown ended; the cars may go.
    engine::Event<> onRaceStart;
    /// The first car completed the last lap.
    engine::Event<> onRaceEnd;
    /// Some driver began a lap no one had begun before.
    engine::Event<> onRaceStartLap;
    /// A driver completed its last lap (the driver).
    engine::Event<RaceDriver*> onDriverRaceEnd;

    /// Wires the gates (only for `direction` >= 1) and fires `onInit`. Once, after AddDriver.
    void Init();
    /// Fires `onCountdown(seconds - 1 - i, seconds)` once a game second for i = 0..seconds-1
    /// and starts the race in the same step as the last one (remaining 0).
    void StartCountdown(int seconds);
    /// Enters `Racing` and fires `onRaceStart`.
    void StartRace();
    /// Puts `driver` on the slot of its grid position (1..slot count) and adds it to the race.
    void AddDriver(RaceDriver& driver);
    /// The handler of every gate: counts a gate passed in order, and a lap at the start line.
    void OnSplitEnter(RaceDriver* driver, RaceTrackSplit* split);

    /// The drivers, in ranking order once the first frame has ranked them.
    [[nodiscard]] const std::vector<engine::Ref<RaceDriver>>& raceDrivers() const noexcept {
        return raceDrivers_;
    }
    /// The driver flagged as the player's; nullptr without one.
    [[nodiscard]] RaceDriver* playerRaceDriver() const noexcept;
    [[nodiscard]] RaceState raceState() const noexcept { return raceState_; }
    /// Highest lap any driver has begun; 0 before anyone crosses the start line.
    [[nodiscard]] int currentLap() const noexcept { return currentLap_; }
    /// Game time the first car crossed the start line; 0 before.
    [[nodiscard]] float raceStartTime() const noexcept { return raceStartTime_; }
    /// Game time the first car finished; 0 before.
    [[nodiscard]] float raceEndTime() const noexcept { return raceEndTime_; }
    /// Seconds of race so far (frozen at the finish).
    [[nodiscard]] float elapsedTime() const noexcept { return elapsedTime_; }
    /// Best lap of the race, seconds; the largest float, left for the race screens to track.
    [[nodiscard]] float raceBestLapTime() const noexcept { return raceBestLapTime_; }
    /// True while a countdown runs.
    [[nodiscard]] bool countdownRunning() const;

    /// Ranks the drivers after their progress of the frame.
    void LateUpdate() override;
    /// Leaves the gates' events.
    void OnDestroy() override;

private:
    engine::Routine Countdown(int seconds);
    void StartNewLap(RaceDriver& driver);
    [[nodiscard]] int HighestFinalPosition() const;

    std::vector<engine::Ref<RaceDriver>> raceDrivers_;
    engine::Ref<RaceDriver> playerRaceDriver_;
    RaceState raceState_ = RaceState::Grid;
    int currentLap_ = 0;
    float raceStartTime_ = 0.0f;
    float raceEndTime_ = 0.0f;
    float elapsedTime_ = 0.0f;
    float raceBestLapTime_ = std::numeric_limits<float>::max();
    engine::RoutineHandle countdown_;
    bool countdownActive_ = false;
};

}  // namespace game
