#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline_nearest_tracker.hpp"
#include "game/race/race_driver_lap_info.hpp"

#include <string>
#include <vector>

namespace engine {
class Rigidbody;
class Spline;
class Transform;
}  // namespace engine

namespace game {

class RaceTrackSplit;
class VehicleRaceDriverAI;

/// A car's part in a race, added at run time to the car's object. Every frame it measures how
/// far the car has travelled along the track (signed metres, backwards counts negative) and it
/// keeps the car's lap and race times and its best times. Times are game seconds (the scaled
/// clock); 0 in a start or end time means "not yet". The race controller writes the rank.
class RaceDriver : public engine::Behaviour {
public:
    /// Race phase of this driver.
    enum class DriverState { Grid = 0, Racing = 1, Finish = 2 };

    /// Best and last times before any lap, seconds: larger than any real lap.
    static constexpr float kPlaceholderTime = 5941.0f;

    // Configuration, filled by SetDriver.
    int gridPosition = 1;
    std::string driverName;
    bool isPlayer = false;
    engine::Ref<VehicleRaceDriverAI> raceDriverAI;
    engine::Ref<engine::Spline> track;
    engine::Ref<engine::Spline> alternativeTrack;
    /// +1 along the track's own direction, -1 against it.
    int direction = 1;
    engine::Ref<engine::Rigidbody> body;
    /// A point straight ahead of the car's origin near its nose; the car itself without one.
    engine::Ref<engine::Transform> positionSensorTransform;
    /// Lap records for the race screens; created empty, not filled by the race.
    std::vector<RaceDriverLapInfo> laps;

    // State, written by the driver and its race controller.
    DriverState driverState = DriverState::Grid;
    /// Current rank from 1.
    int position = 0;
    /// 0 until the car first crosses the start line, then the number of the lap being driven.
    int lap = 0;
    /// 0 until the driver finishes, then the finishing rank.
    int finalPosition = 0;
    float raceStartTime = 0.0f;
    float raceEndTime = 0.0f;
    float lapStartTime = 0.0f;
    float bestLapTime = 0.0f;
    float lastLapTime = 0.0f;
    /// Last lap minus the best lap before it; negative for a new best.
    float diffLastBestLapTime = 0.0f;
    /// New historic best lap minus the old one.
    float diffLastBestHistoricLapTime = 0.0f;
    /// Stored records of this track, improved in place by the race.
    float historicBestLapTime = 0.0f;
    float historicBestRaceTime = 0.0f;
    /// Normalized spline position (0..1) of the car's nearest track point.
    float currentTF = 0.0f;
    /// The car moves in the race direction.
    bool rightWay = false;
    /// Signed metres travelled along the track since the start (negative on the grid).
    float distance = 0.0f;
    /// Highest `distance` reached so far; the ranking key.
    float maxDistance = 0.0f;
    /// Metres between consecutive grid slots.
    float gridDistance = 0.0f;
    /// The last gate passed in order.
    engine::Ref<RaceTrackSplit> currentSplit;

    // Working values kept between frames; track local space, metres.
    engine::Vector3 local;
    engine::Vector3 velDir;
    engine::Vector3 tan;
    float dot = 0.0f;
    engine::Vector3 currentPosition;
    engine::Vector3 lastPosition;
    engine::Vector3 deltaPosition;
    float deltaDistance = 0.0f;

    /// Configures the driver (grid position from 1, grid distance metres) and hands the lines,
    /// direction and sensor to its AI; resets distances, the placeholder times and the phase.
    void SetDriver(int gridPositionIn, std::string name, bool player, VehicleRaceDriverAI* ai,
                   engine::Spline* trackIn, int directionIn, engine::Rigidbody* bodyIn,
                   engine::Transform* sensor, engine::Spline* alternative, float gridDistanceIn);
    /// Sets the stored records of this track (seconds; the largest float for "none").
    void SetHistoricRecords(float bestLapTimeIn, float bestRaceTimeIn);
    /// Turns the car to `rotation`, then moves it so that its position sensor stands at `spot`.
    void SetGridPosition(engine::Vector3 spot, engine::Quaternion rotation);
    /// Starts the AI (for an AI driver) and enters `Racing`.
    void StartRace();
    /// Sets `raceStartTime` (game seconds).
    void BeginRaceTiming(float time);
    /// Begins the next lap at game time `time`, closing the previous one's times and bests.
    void BeginLapTiming(float time);
    /// Finishes the race at game time `time` with rank `finalRank`; the AI cruises on.
    void CloseRaceTiming(float time, int finalRank);

    /// Seconds since this driver's race start (frozen at the finish); 0 before the start.
    [[nodiscard]] float raceElapsedTime() const;
    /// Seconds into the current lap; 0 before the first lap.
    [[nodiscard]] float lapTime() const;

    /// Measures the frame's progress along the track.
    void Update() override;
    /// One frame of progress from the nearest track point (`nearest` in track local space at
    /// `tf`) and the car's world velocity (m/s; a zero velocity uses the sensor's forward).
    void Advance(float tf, engine::Vector3 nearest, engine::Vector3 velocity);

private:
    [[nodiscard]] engine::Vector3 SensorPosition() const;
    [[nodiscard]] engine::Vector3 SensorForward() const;

    engine::SplineNearestTracker nearest_;
};

}  // namespace game
