#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline_nearest_tracker.hpp"
#include "game/ai/vehicle_ai.hpp"

namespace engine {
class Spline;
class Transform;
}  // namespace engine

namespace game {

class Car;

/// The AI driver of a race opponent. It lays its path straight along the race line (no
/// navigation-mesh query): five corners 10 m apart ahead of its position sensor. Two short
/// forward rays from the sensors on its nose look for cars: a car on the other line sets the
/// pace (the driver follows it), anything else on its own line sends it to the other line;
/// a stint on `alternativeTrack` lasts at most 5 s. It sits on every car template;
/// `Car::SetMode` removes it from every car that is not a race opponent.
///
/// Phases: `Grid` holds the car frozen (kinematic, inputs zero) every frame until
/// `StartRace`; `Racing` drives at full pace, held to a speed from which it can brake for each
/// corner of the race line within its braking reach; `Finish` (`EndRace`) cruises on at 10 m/s.
/// The race fills `track`, `direction`, `alternativeTrack` and `positionSensorTransform`
/// and reads `currentTF` and `currentPosition`. Distances metres, speeds m/s, times game seconds.
class VehicleRaceDriverAI : public VehicleAI {
public:
    /// Stays on race opponents only.
    void FitRole(Car::Mode role, const CarRoleParts& keep) override;

    /// Race phase.
    enum class DriverState { Grid = 0, Racing = 1, Finish = 2 };

    /// Longest stint on the alternative line, seconds.
    static constexpr float alternativeTrackTime = 5.0f;
    /// Corners laid ahead along the line each frame.
    static constexpr int pathDistanceSteps = 5;
    /// Length of the path laid ahead, metres (corners pathDistance / pathDistanceSteps apart).
    static constexpr float pathDistance = 50.0f;
    /// Length of each obstacle ray, metres.
    static constexpr float sensorRayLength = 5.0f;
    /// Cruising speed after the finish, m/s.
    static constexpr float finishSpeed = 10.0f;

    /// The race line (closed).
    engine::Ref<engine::Spline> track;
    /// The overtaking line.
    engine::Ref<engine::Spline> alternativeTrack;
    /// Travel direction along the lines, +1 along or -1 against.
    int direction = 1;
    /// Reference point for the position on the track (the car's sensor); the car itself without one.
    engine::Ref<engine::Transform> positionSensorTransform;
    /// Origin and direction (forward axis) of the first obstacle ray.
    engine::Ref<engine::Transform> rightForwardSensor;
    /// Origin and direction of the second obstacle ray, cast when the first sees nothing.
    engine::Ref<engine::Transform> leftForwardSensor;
    /// Race phase [Grid].
    DriverState driverState = DriverState::Grid;
    /// Working normalized position (0..1) on the followed line.
    float tf = 0.0f;
    /// Working position in the followed line's local space, metres.
    engine::Vector3 local;
    /// Game time at which the stint on the alternative line ends; 0 = none.
    float alternativeTrackTimeout = 0.0f;

    /// The line followed now (`track` until the rays send the driver elsewhere).
    [[nodiscard]] engine::Spline* currentTrack() const noexcept { return currentTrack_.Get(); }
    /// Normalized position (0..1) on `track` of the point nearest to the position sensor.
    [[nodiscard]] float currentTF() const noexcept { return currentTF_; }
    /// That nearest point in `track`'s local space, metres.
    [[nodiscard]] engine::Vector3 currentPosition() const noexcept { return currentPosition_; }

    /// `Racing`: releases the car and starts driving.
    void StartRace();
    /// `Finish`: the car cruises on at `finishSpeed`.
    void EndRace();

    /// Places the driver on `track`, sets the pace, looks for cars ahead, then drives. Nothing
    /// happens without `track`.
    void Update() override;
    /// `Grid`: freezes the car. Otherwise, while driving forward, lays the path along the
    /// current line (a path laid earlier stays while reversing). Always true.
    bool UpdateDestination() override;

private:
    [[nodiscard]] engine::Vector3 SensorPosition() const;
    // The highest speed (m/s) from which the car can still brake for every corner of `line`
    // within its braking reach ahead, at `speed` m/s now.
    [[nodiscard]] float CornerSpeedAhead(const engine::Spline& line, float speed) const;
    void LookAhead();
    // The first thing the sensor's ray hits on the "Vehicle" layer other than this car; true
    // when it hit something, with `hitCar` its Car (nullptr for anything else).
    bool CastSensor(const engine::Transform* sensor, int layerMask, Car*& hitCar) const;
    void ReturnToTrack();

    engine::Ref<engine::Spline> currentTrack_;
    // The nearest points on `track` and on the overtaking line, each followed frame by frame.
    engine::SplineNearestTracker onTrack_;
    engine::SplineNearestTracker onAlternative_;
    float currentTF_ = 0.0f;
    engine::Vector3 currentPosition_;
};

}  // namespace game
