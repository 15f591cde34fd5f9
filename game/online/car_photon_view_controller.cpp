/*
 * Carries a car's state between players. On the sending side WriteState gathers pose, velocity and
 * inputs; on a copy, ReadState stores what arrives, FixedUpdate eases the body toward a predicted
 * position, and Update feeds the received inputs to the vehicle controller. Copies stay still
 * until the first state has come, and the local car is skipped by both update methods.
 */
#include "game/online/car_photon_view_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/online/photon_manager.hpp"
#include "game/vehicle/car_role_parts.hpp"

namespace game {
namespace {

engine::Vector3 ToVector(const std::array<float, 3>& v) {
    return {v[0], v[1], v[2]};
}

std::array<float, 3> FromVector(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

void CarPhotonViewController::FitRole(Car::Mode /*role*/, const CarRoleParts& keep) {
    if (!keep.network) {
        engine::Destroy(this);
    }
}

void CarPhotonViewController::Awake() {
    // A part the object lacks leaves its Ref empty; the methods below test each one before using
    // it.
    car = GetComponent<Car>();
    rb = GetComponent<engine::Rigidbody>();
    tr = transform();
}

engine::NetCarState CarPhotonViewController::WriteState() const {
    // Fields whose part is missing keep the message's default values.
    engine::NetCarState state;
    if (const engine::Transform* own = tr.Get()) {
        // The car is a root object: its local pose is its world pose.
        state.position = FromVector(own->Position());
        const engine::Quaternion r = own->Rotation();
        state.rotation = {r.x, r.y, r.z, r.w};
    }
    if (const engine::Rigidbody* body = rb.Get()) {
        state.velocity = FromVector(body->velocity());
    }
    const Car* self = car.Get();
    if (const engine::VehicleController* drive = self != nullptr ? self->controller.Get() : nullptr) {
        state.throttle = drive->throttleInput;
        state.brake = drive->brakeInput;
        state.steer = drive->steerInput;
        state.handbrake = drive->handbrakeInput;
    }
    return state;
}

void CarPhotonViewController::ReadState(const engine::NetCarState& state, float now) {
    syncPosition = {};
    syncRotation = engine::Quaternion::identity;
    syncVelocity = {};
    syncThrottleInput = syncBrakeInput = syncSteerInput = syncHandbrakeInput = 0.0f;

    syncPosition = ToVector(state.position);
    syncRotation = engine::Quaternion(state.rotation[0], state.rotation[1], state.rotation[2], state.rotation[3]);
    syncVelocity = ToVector(state.velocity);
    syncThrottleInput = state.throttle;
    syncBrakeInput = state.brake;
    syncSteerInput = state.steer;
    syncHandbrakeInput = state.handbrake;

    latestCorrectPos = syncPosition;
    latestCorrectRot = syncRotation;
    latestCorrectVel = syncVelocity;
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetVelocity(syncVelocity);
    }
    // Taken from the receiver's clock, so prediction counts from arrival and does not include the
    // time the message spent on the way.
    lastMessageTime = now;
    if (!hasState_) {
        // The first state places the copy where its owner is; easing starts from there.
        hasState_ = true;
        // The rigid body is moved in preference to the transform, which is used only when there is
        // no body. FixedUpdate makes the same choice.
        if (engine::Rigidbody* body = rb.Get()) {
            body->SetPosition(latestCorrectPos);
            body->SetRotation(latestCorrectRot);
        } else if (engine::Transform* own = tr.Get()) {
            own->SetPosition(latestCorrectPos);
            own->SetRotation(latestCorrectRot);
        }
    }
}

void CarPhotonViewController::FixedUpdate() {
    if (isMine || !hasState_) {
        return;
    }
    const float step = engine::Time::fixedDeltaTime;
    // Extrapolates in a straight line: at 20 m/s and 0.1 s after the last message the target is 2
    // m ahead of the received position. It keeps advancing until the next message.
    predictedPosition = latestCorrectPos + latestCorrectVel * (engine::Time::time - lastMessageTime);
    // Part of the gap closed per step: a 0.02 s step gives 0.04, so a copy 1 m off moves 4 cm. The
    // clamp stops steps longer than 0.5 s from overshooting the target.
    const float fraction = std::clamp(2.0f * step, 0.0f, 1.0f);
    engine::Rigidbody* body = rb.Get();
    engine::Transform* own = tr.Get();
    const engine::Vector3 from = body != nullptr ? body->position() : (own != nullptr ? own->Position() : engine::Vector3{});
    const engine::Quaternion turn = body != nullptr ? body->rotation() : (own != nullptr ? own->Rotation() : engine::Quaternion::identity);
    const engine::Vector3 to = from + (predictedPosition - from) * fraction;
    // Rotation is not predicted, as no turning rate is received; it eases toward the last received
    // one.
    const engine::Quaternion toward = engine::Quaternion::Slerp(turn, latestCorrectRot, 2.0f * step);
    if (body != nullptr) {
        body->SetPosition(to);
        body->SetRotation(toward);
    } else if (own != nullptr) {
        own->SetPosition(to);
        own->SetRotation(toward);
    }
    // Measures the gap left after easing: with 1 m before the step and a fraction of 0.04, it adds
    // 0.96 m.
    replayErrorSum_ += static_cast<double>((predictedPosition - to).Magnitude());
    // Compares the starting positions of successive steps, so movement made by physics in between
    // counts as well. The first step has no predecessor and adds nothing; height is ignored.
    if (hasLastReplayed_) {
        const engine::Vector3 moved = from - lastReplayed_;
        replayTravel_ += static_cast<double>(std::sqrt(moved.x * moved.x + moved.z * moved.z));
    }
    lastReplayed_ = from;
    hasLastReplayed_ = true;
    ++replaySteps_;
}

void CarPhotonViewController::Update() {
    if (isMine || !hasState_) {
        return;
    }
    Car* self = car.Get();
    // Written every frame, so the last received inputs hold until the next message replaces them.
    if (engine::VehicleController* drive = self != nullptr ? self->controller.Get() : nullptr) {
        drive->steerInput = syncSteerInput;
        drive->throttleInput = syncThrottleInput;
        drive->brakeInput = syncBrakeInput;
        drive->handbrakeInput = syncHandbrakeInput;
    }
}

// Only sends the call, and does nothing without a room manager; this car's own siren is not
// changed here.
void CarPhotonViewController::TogglePoliceSiren(bool enable) {
    if (PhotonManager* rooms = manager.Get()) {
        rooms->SendRemoteCall(engine::NetRemoteCall::TogglePoliceSiren, enable);
    }
}

void CarPhotonViewController::Paused(bool paused) {
    if (PhotonManager* rooms = manager.Get()) {
        rooms->SendRemoteCall(engine::NetRemoteCall::Paused, paused);
    }
}

void CarPhotonViewController::TogglePoliceSirenRPC(bool enable) {
    if (Car* self = car.Get()) {
        self->TogglePoliceSiren(enable);
    }
}

void CarPhotonViewController::PausedRPC(bool paused) {
    gameObject()->SetActive(!paused);
}

double CarPhotonViewController::MeanReplayError() const {
    // The guard avoids dividing by zero on the local car, which never replays a step, and on a
    // copy still waiting for its first one.
    return replaySteps_ == 0 ? 0.0 : replayErrorSum_ / static_cast<double>(replaySteps_);
}

}  // namespace game
