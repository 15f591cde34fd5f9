/*
 * Turns a car's movement along a spline into signed metres and keeps its lap and race clocks.
 * Update takes the nearest track point from the AI or from its own search and hands it, with the
 * body's velocity, to Advance, which measures the step since the previous frame. The phase in
 * driverState decides what that step does: the grid gives a fixed distance, racing adds to it and
 * finishing leaves it frozen. The timing methods read no clock themselves but take game time from
 * their caller, and CloseRaceTiming needs the start time that BeginRaceTiming stored.
 */
#include "game/race/race_driver.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"

#include <algorithm>
#include <utility>

namespace game {

namespace {

// Below this squared speed (m²/s²) the car counts as standing and its nose gives the heading.
constexpr float kStandingSqrSpeed = 1e-10f;

}  // namespace

// Call SetHistoricRecords after this, not before, because both historic bests are overwritten with
// the placeholder here. The grid position also serves as the rank until the controller first ranks
// the drivers.
void RaceDriver::SetDriver(int gridPositionIn, std::string name, bool player, VehicleRaceDriverAI* ai,
                           engine::Spline* trackIn, int directionIn, engine::Rigidbody* bodyIn,
                           engine::Transform* sensor, engine::Spline* alternative, float gridDistanceIn) {
    gridPosition = gridPositionIn;
    driverName = std::move(name);
    isPlayer = player;
    raceDriverAI = ai;
    track = trackIn;
    direction = directionIn;
    body = bodyIn;
    positionSensorTransform = sensor;
    alternativeTrack = alternative;
    gridDistance = gridDistanceIn;
    position = gridPosition;
    if (ai != nullptr) {
        ai->track = trackIn;
        ai->direction = directionIn;
        ai->alternativeTrack = alternative;
        ai->positionSensorTransform = sensor;
    }
    distance = 0.0f;
    maxDistance = 0.0f;
    bestLapTime = kPlaceholderTime;
    lastLapTime = kPlaceholderTime;
    historicBestLapTime = kPlaceholderTime;
    historicBestRaceTime = kPlaceholderTime;
    diffLastBestLapTime = 0.0f;
    diffLastBestHistoricLapTime = 0.0f;
    driverState = DriverState::Grid;
}

void RaceDriver::SetHistoricRecords(float bestLapTimeIn, float bestRaceTimeIn) {
    historicBestLapTime = bestLapTimeIn;
    historicBestRaceTime = bestRaceTimeIn;
}

// The rotation comes first because Forward() depends on it. With the sensor 2.2 m ahead of the
// origin and a spot at z = 10 facing +z, the origin lands at z = 7.8 and the sensor at 10. Only
// the length of the offset is used, so the sensor must lie straight ahead. The rigid body gets the
// same pose, and its old velocity is cleared.
void RaceDriver::SetGridPosition(engine::Vector3 spot, engine::Quaternion rotation) {
    engine::Transform* car = transform();
    const float sensorOffset = (SensorPosition() - car->Position()).Magnitude();
    car->SetRotation(rotation);
    const engine::Vector3 origin = spot - car->Forward() * sensorOffset;
    car->SetPosition(origin);
    if (engine::Rigidbody* rigidbody = body.Get()) {
        rigidbody->SetRotation(rotation);
        rigidbody->SetPosition(origin);
        rigidbody->SetVelocity(engine::Vector3{});
    }
}

void RaceDriver::StartRace() {
    if (VehicleRaceDriverAI* ai = raceDriverAI.Get()) {
        ai->StartRace();
    }
    driverState = DriverState::Racing;
}

void RaceDriver::BeginRaceTiming(float time) {
    raceStartTime = time;
}

void RaceDriver::BeginLapTiming(float time) {
    ++lap;
    // The first crossing only opens lap 1; from the second on there is a finished lap to time.
    if (lap > 1) {
        lastLapTime = time - lapStartTime;
        // Taken before bestLapTime is updated, or a new best would always give 0. A first lap of
        // 90 s gives 90 - 5941 = -5851, and a second of 92 s gives +2.
        diffLastBestLapTime = lastLapTime - bestLapTime;
        if (lastLapTime < bestLapTime) {
            bestLapTime = lastLapTime;
            if (lastLapTime < historicBestLapTime) {
                diffLastBestHistoricLapTime = lastLapTime - historicBestLapTime;
                historicBestLapTime = lastLapTime;
            }
        }
    }
    lapStartTime = time;
}

void RaceDriver::CloseRaceTiming(float time, int finalRank) {
    raceEndTime = time;
    finalPosition = finalRank;
    position = finalRank;
    // Must precede raceElapsedTime(), which measures up to raceEndTime only in the Finish phase.
    driverState = DriverState::Finish;
    const float elapsed = raceElapsedTime();
    if (elapsed < historicBestRaceTime) {
        historicBestRaceTime = elapsed;
    }
    if (VehicleRaceDriverAI* ai = raceDriverAI.Get()) {
        ai->EndRace();
    }
}

float RaceDriver::raceElapsedTime() const {
    const float now = engine::Time::time;
    if (driverState == DriverState::Finish) {
        return (raceEndTime > 0.0f ? raceEndTime : now) - raceStartTime;
    }
    return raceStartTime <= 0.0f ? 0.0f : now - raceStartTime;
}

float RaceDriver::lapTime() const {
    return lapStartTime <= 0.0f ? 0.0f : engine::Time::time - lapStartTime;
}

void RaceDriver::Update() {
    const engine::Spline* line = track.Get();
    if (line == nullptr || !line->initialized()) {
        return;
    }
    float tf = 0.0f;
    engine::Vector3 nearest;
    const VehicleRaceDriverAI* ai = raceDriverAI.Get();
    // An AI already tracks its nearest point, so its result is reused; the player's car, or one
    // without an AI, is searched from its sensor.
    if (isPlayer || ai == nullptr) {
        local = line->ToLocalPosition(SensorPosition());
        tf = nearest_.Nearest(*line, local);
        nearest = line->Interpolate(tf);
    } else {
        tf = ai->currentTF();
        nearest = ai->currentPosition();
    }
    const engine::Rigidbody* rigidbody = body.Get();
    Advance(tf, nearest, rigidbody != nullptr ? rigidbody->velocity() : engine::Vector3{});
}

void RaceDriver::Advance(float tf, engine::Vector3 nearest, engine::Vector3 velocity) {
    currentTF = tf;
    currentPosition = nearest;
    switch (driverState) {
        case DriverState::Grid:
            // Slot 3 with 5 m spacing starts at -5 * 2 = -10 m, while slot 1 starts at zero.
            distance = -gridDistance * static_cast<float>(gridPosition - 1);
            maxDistance = distance;
            break;
        case DriverState::Racing: {
            velDir = velocity.SqrMagnitude() < kStandingSqrSpeed ? SensorForward() : velocity;
            const engine::Spline* line = track.Get();
            tan = line != nullptr ? line->GetTangent(currentTF) : SensorForward();
            if (direction < 0) {
                tan = tan * -1.0f;
            }
            dot = engine::Vector3::Dot(velDir, tan);
            rightWay = dot > 0.0f;
            deltaPosition = lastPosition - currentPosition;
            // Magnitude() has no sign, so the heading against the race direction supplies it; a
            // dot of exactly 0 counts as backwards.
            deltaDistance = dot > 0.0f ? deltaPosition.Magnitude() : -deltaPosition.Magnitude();
            distance += deltaDistance;
            // Reversing never lowers the ranking key: from 50 m back to 47 m it stays 50, and it
            // grows again only past 50.
            maxDistance = std::max(maxDistance, distance);
            break;
        }
        case DriverState::Finish:
            break;
    }
    // Updated in each phase, so the first racing frame measures one frame's movement and not the
    // way from some older point.
    lastPosition = currentPosition;
}

engine::Vector3 RaceDriver::SensorPosition() const {
    const engine::Transform* sensor = positionSensorTransform.Get();
    return sensor != nullptr ? sensor->Position() : transform()->Position();
}

engine::Vector3 RaceDriver::SensorForward() const {
    const engine::Transform* sensor = positionSensorTransform.Get();
    return sensor != nullptr ? sensor->Forward() : transform()->Forward();
}

}  // namespace game
