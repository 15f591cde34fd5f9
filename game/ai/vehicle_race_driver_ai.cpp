#include "game/ai/vehicle_race_driver_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/vehicle/car.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace game {

namespace {

constexpr const char* kVehicleLayerName = "Vehicle";
// Corner speed reading: sideways grip the driver counts on (m/s²), the braking it plans with
// (m/s²), the spacing of the curve samples ahead and the length over which a heading change
// is read as a radius (metres), and the farthest it looks (metres).
constexpr float kCornerGrip = 5.5f;
constexpr float kPlannedBraking = 4.5f;
constexpr float kCornerSampleStep = 5.0f;
constexpr float kCornerWindow = 10.0f;
constexpr float kMaxCornerLookAhead = 220.0f;
constexpr float kStraightCos = 0.9999995f;

}  // namespace

void VehicleRaceDriverAI::FitRole(Car::Mode /*role*/, const CarRoleParts& keep) {
    if (!keep.raceDriverAI) {
        engine::Destroy(this);
    }
}

void VehicleRaceDriverAI::StartRace() {
    // The state leaves Grid before the car is released; otherwise the next UpdateDestination would
    // freeze it again.
    driverState = DriverState::Racing;
    Unfreeze();
    StartAI();
}

void VehicleRaceDriverAI::EndRace() {
    // The car is not stopped: it goes on following its line, with finishSpeed as its cap from the
    // next Update.
    driverState = DriverState::Finish;
}

engine::Vector3 VehicleRaceDriverAI::SensorPosition() const {
    const engine::Transform* sensor = positionSensorTransform.Get();
    return sensor != nullptr ? sensor->Position() : transform()->Position();
}

void VehicleRaceDriverAI::Update() {
    engine::Spline* line = track.Get();
    if (line == nullptr) {
        return;
    }
    if (!currentTrack_) {
        currentTrack_ = line;
    }
    local = line->ToLocalPosition(SensorPosition());
    tf = onTrack_.Nearest(*line, local);
    currentTF_ = tf;
    currentPosition_ = line->Interpolate(tf);

    const engine::VehicleController* vehicle = controller.Get();
    keepSpeed = driverState == DriverState::Finish ? finishSpeed
                                                   : (vehicle != nullptr ? vehicle->maxSpeedForward() : 0.0f);
    if (vehicle != nullptr && driverState == DriverState::Racing) {
        keepSpeed = std::min(keepSpeed, CornerSpeedAhead(*line, vehicle->speed()));
    }
    LookAhead();
    if (alternativeTrackTimeout != 0.0f && engine::Time::time > alternativeTrackTimeout &&
        currentTrack_.Get() == alternativeTrack.Get()) {
        ReturnToTrack();
    }
    VehicleAI::Update();
}

float VehicleRaceDriverAI::CornerSpeedAhead(const engine::Spline& line, float speed) const {
    const float length = line.Length();
    if (length <= kCornerWindow) {
        return speed;
    }
    // TF runs close to proportionally with distance along the line (each segment's share of TF
    // is its share of the length), which is near enough for a braking estimate and spares the
    // exact arc-length search.
    const float tfStep = (direction < 0 ? -kCornerSampleStep : kCornerSampleStep) / length;
    const float reach = std::min(kMaxCornerLookAhead, pathDistance + speed * speed / (2.0f * kPlannedBraking));
    constexpr int kWindowSteps = static_cast<int>(kCornerWindow / kCornerSampleStep);
    const int samples = static_cast<int>(reach / kCornerSampleStep) + 1;
    const auto tangentAt = [&](int k) {
        const float tf = currentTF_ + tfStep * static_cast<float>(k);
        return line.GetTangentFast(tf - std::floor(tf));
    };
    std::array<engine::Vector3, kWindowSteps + 1> window{};
    for (int k = 0; k < kWindowSteps; ++k) {
        window[static_cast<std::size_t>(k)] = tangentAt(k);
    }
    float allowed = std::numeric_limits<float>::max();
    for (int k = 0; k < samples; ++k) {
        window[static_cast<std::size_t>((k + kWindowSteps) % (kWindowSteps + 1))] = tangentAt(k + kWindowSteps);
        const engine::Vector3& from = window[static_cast<std::size_t>(k % (kWindowSteps + 1))];
        const engine::Vector3& to = window[static_cast<std::size_t>((k + kWindowSteps) % (kWindowSteps + 1))];
        // Straight stretches (a turn below 1e-3 rad, cos above 1 - 5e-7) spare the arc cosine.
        const float cosTurn = std::clamp(engine::Vector3::Dot(from, to), -1.0f, 1.0f);
        if (cosTurn > kStraightCos) {
            continue;
        }
        const float turn = std::acos(cosTurn);
        if (turn < 1e-3f) {
            continue;
        }
        const float ahead = kCornerSampleStep * static_cast<float>(k);
        const float cornerSpeedSqr = kCornerGrip * kCornerWindow / turn;
        allowed = std::min(allowed, std::sqrt(cornerSpeedSqr + 2.0f * kPlannedBraking * ahead));
    }
    return allowed;
}

void VehicleRaceDriverAI::LookAhead() {
    const int mask = static_cast<int>(engine::LayerMask::GetMask({kVehicleLayerName}).value);
    if (mask == 0) {
        return;
    }
    Car* hitCar = nullptr;
    if (!CastSensor(rightForwardSensor.Get(), mask, hitCar) &&
        !CastSensor(leftForwardSensor.Get(), mask, hitCar)) {
        return;
    }
    const VehicleRaceDriverAI* other =
        hitCar != nullptr ? hitCar->gameObject()->GetComponent<VehicleRaceDriverAI>() : nullptr;
    if (other != nullptr && other->currentTrack() != currentTrack()) {
        const engine::VehicleController* otherVehicle =
            hitCar->gameObject()->GetComponent<engine::VehicleController>();
        keepSpeed = otherVehicle != nullptr ? otherVehicle->speed() : 0.0f;
        return;
    }
    engine::Spline* onLine = currentTrack_.Get();
    if (onLine == track.Get()) {
        // Without an overtaking line there is nowhere to go; the speed rule still slows the car.
        if (alternativeTrack) {
            currentTrack_ = alternativeTrack;
            onAlternative_.Reset();
            alternativeTrackTimeout = engine::Time::time + alternativeTrackTime;
        }
    } else if (onLine == alternativeTrack.Get()) {
        ReturnToTrack();
    }
}

bool VehicleRaceDriverAI::CastSensor(const engine::Transform* sensor, int layerMask, Car*& hitCar) const {
    if (sensor == nullptr) {
        return false;
    }
    const engine::Vector3 forward = sensor->Forward().Normalized();
    // A sensor inside the car's own hull must not see the car itself: the ray passes through
    // the car's body, and a collider of the car outside it is still skipped.
    engine::RaycastHit nearest;
    if (!engine::Physics::RaycastIgnoring(sensor->Position(), forward, rb.Get(), nearest, sensorRayLength,
                                          layerMask, engine::QueryTriggerInteraction::UseGlobal)) {
        return false;
    }
    const auto ownCollider = [this](const engine::RaycastHit& hit) {
        return hit.collider == nullptr || hit.collider->transform()->IsChildOf(transform());
    };
    if (!ownCollider(nearest)) {
        hitCar = nearest.collider->gameObject()->GetComponentInParent<Car>(true);
        return true;
    }
    // Rare: a collider of the car outside its body lies in the ray; the whole list past it.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(sensor->Position(), forward, sensorRayLength, layerMask)) {
        if (!ownCollider(hit)) {
            hitCar = hit.collider->gameObject()->GetComponentInParent<Car>(true);
            return true;
        }
    }
    return false;
}

void VehicleRaceDriverAI::ReturnToTrack() {
    // Clearing the time also disarms the expiry check in Update until the next overtaking spell.
    alternativeTrackTimeout = 0.0f;
    currentTrack_ = track;
}

bool VehicleRaceDriverAI::UpdateDestination() {
    const engine::Spline* line = track.Get();
    if (line == nullptr || !line->initialized()) {
        return true;
    }
    if (driverState == DriverState::Grid) {
        Freeze();
        return true;
    }
    VehicleNavMeshAgent* navigation = agent.Get();
    if (baseState != BaseState::Forward || navigation == nullptr) {
        return true;
    }
    engine::Spline* followed = currentTrack_.Get();
    if (followed == nullptr || !followed->initialized()) {
        followed = track.Get();
    }
    const engine::Vector3 start = SensorPosition();
    navigation->path.Clear();
    navigation->path.AddCorner(start);
    if (followed != line) {
        local = followed->ToLocalPosition(start);
        tf = onAlternative_.Nearest(*followed, local);
    }
    // Corners a TF step apart: each segment's share of TF is its share of the length, so the
    // step is near enough the same distance everywhere and spares the arc-length search; and a
    // look-ahead is no travel, so it raises none of the reached events that Spline::Move would.
    constexpr float step = pathDistance / static_cast<float>(pathDistanceSteps);
    const float length = followed->Length();
    const float tfStep = length > 0.0f ? (direction < 0 ? -step : step) / length : 0.0f;
    const float startTF = tf;
    for (int i = 0; i < pathDistanceSteps; ++i) {
        const float ahead = startTF + tfStep * static_cast<float>(i + 1);
        tf = followed->closed ? ahead - std::floor(ahead) : std::clamp(ahead, 0.0f, 1.0f);
        const engine::Vector3 corner = followed->ToWorldPosition(followed->Interpolate(tf));
        navigation->path.AddCorner(corner);
        if (i == 0) {
            destination = corner;
        }
    }
    navigation->ComputeAngles();
    return true;
}

}  // namespace game
