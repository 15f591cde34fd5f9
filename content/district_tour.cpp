/*
 * Drives the car through the planned districts as a small state machine, one step per frame. Wait
 * places the car on the road, Out steers and accelerates into the district, Stop brakes to a halt,
 * and Back reverses past the sensor and moves on to the next district. Positions are compared as
 * distances along the district's outward axis, so the same code serves every direction.
 */
#include "content/district_tour.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Start this far before the sensor, drive out until this far into the district, reverse back
// until this far behind the sensor, metres.
constexpr float kStartBefore = 60.0f;
constexpr float kIntoDistrict = 100.0f;
constexpr float kBackBehind = 40.0f;
// Aim this far ahead along the road; a full lock for this angle off the aim, degrees.
constexpr float kLookAhead = 25.0f;
// Steering grows linearly up to this angle: 15 degrees off the aim gives 0.5, and 45 degrees is
// clamped to 1.
constexpr float kFullLockAngle = 30.0f;
constexpr float kCruiseSpeed = 22.0f;
constexpr float kReverseSpeed = 9.0f;
constexpr float kStopped = 0.3f;

// Distance along the district's outward axis from the city's centre, metres.
float Along(const CityDistrict& d, engine::Vector3 p) {
    // A dot product gives metres only while `outward` has length 1, and it measures from the world
    // origin.
    return engine::Vector3::Dot(p, d.outward);
}

float SensorAlong(const CityDistrict& d) {
    return Along(d, d.sensorCenter);
}

// Distance along the outward axis of the district's edge nearest the city, metres.
float NearEdge(const CityDistrict& d) {
    // For an axis-aligned `outward`, two opposite corners are enough. With outward (-1, 0, 0) and
    // x from -900 to -500 they give 900 and 500, and the smaller is the near edge. The area's y is
    // the world's z.
    return std::min(Along(d, {d.area.min.x, 0.0f, d.area.min.y}),
                    Along(d, {d.area.max.x, 0.0f, d.area.max.y}));
}

engine::Vector3 OnRoad(const CityDistrict& d, float along) {
    const engine::Vector3 axis{d.roadFrom.x, 0.0f, d.roadFrom.y};
    // Swaps the road point's own distance along the axis for `along` and keeps its sideways
    // offset: with outward (1, 0, 0), roadFrom (200, 30) and along 500 the result is (500, 0, 30).
    return axis - d.outward * Along(d, axis) + d.outward * along;
}

}  // namespace

void DistrictTour::Update() {
    game::Gameplay* session = game::Gameplay::_instance();
    game::Car* car = session != nullptr && session->gameSceneStarted ? session->playerCar.Get() : nullptr;
    if (car == nullptr || leg_ == Leg::Done) {
        return;
    }
    // Must come before any use of districts[next_]; it also ends an empty tour at once.
    if (next_ >= districts.size()) {
        leg_ = Leg::Done;
        engine::LogInfo("district tour: done, {} districts", next_);
        return;
    }
    // True for the first car and whenever the session has a new one. The current district then
    // starts over from its placement, while next_ keeps the districts already done.
    if (car != car_.Get()) {
        car_ = car;
        leg_ = Leg::Wait;
        if (game::VehicleTouchInput* input = session->input.Get()) {
            // Otherwise the touch input could write over the steering and pedals set in Drive.
            input->SetEnabled(false);
        }
    }
    if (leg_ == Leg::Wait) {
        Place(*car, districts[next_]);
        return;
    }
    Drive(*car, districts[next_]);
}

void DistrictTour::Place(game::Car& car, const CityDistrict& district) {
    const engine::Vector3 start =
        OnRoad(district, SensorAlong(district) - kStartBefore) + engine::Vector3{0.0f, 0.5f, 0.0f};
    car.ResetCar(start, engine::Quaternion::LookRotation(district.outward));
    leg_ = Leg::Out;
    engine::LogInfo("district tour: driving out to {}", district.sceneName);
}

void DistrictTour::Drive(game::Car& car, const CityDistrict& district) {
    engine::VehicleController* controller = car.controller.Get();
    if (controller == nullptr) {
        return;
    }
    const engine::Vector3 position = car.transform()->Position();
    const float along = Along(district, position);
    const float speed = controller->speed();
    const engine::Vector3 aim = OnRoad(district, along + kLookAhead);
    const engine::Vector3 local = car.transform()->InverseTransformDirection(aim - position);
    // Signed angle in the car's own frame, where x is right and z is forward: positive means that
    // the road point lies to the right.
    const float offAim = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
    controller->handbrakeInput = 0.0f;
    switch (leg_) {
        case Leg::Out:
            controller->steerInput = std::clamp(offAim / kFullLockAngle, -1.0f, 1.0f);
            controller->throttleInput = speed < kCruiseSpeed ? 1.0f : 0.0f;
            controller->brakeInput = 0.0f;
            if (along > NearEdge(district) + kIntoDistrict) {
                leg_ = Leg::Stop;
            }
            break;
        case Leg::Stop:
            controller->steerInput = 0.0f;
            controller->throttleInput = 0.0f;
            controller->brakeInput = 1.0f;
            // The car has to be almost at rest before Back applies reverse throttle.
            if (std::abs(speed) < kStopped) {
                leg_ = Leg::Back;
                engine::LogInfo("district tour: reversing out of {}", district.sceneName);
            }
            break;
        case Leg::Back:
            controller->steerInput = 0.0f;
            controller->brakeInput = 0.0f;
            controller->throttleInput = std::abs(speed) < kReverseSpeed ? -1.0f : 0.0f;
            if (along < SensorAlong(district) - kBackBehind) {
                // Place does not touch the pedals, so the reverse throttle is released here. After
                // the last district no more input is written, and this brake stays on.
                controller->throttleInput = 0.0f;
                controller->brakeInput = 1.0f;
                ++next_;
                leg_ = Leg::Wait;
            }
            break;
        // Update handles both before calling Drive; they are listed to cover the whole enum.
        case Leg::Wait:
        case Leg::Done:
            break;
    }
}

}  // namespace content
