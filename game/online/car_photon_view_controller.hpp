#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/net/net_message.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_part.hpp"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class PhotonManager;

/// Sends the local car's motion and inputs to the multiplayer room and replays those of another
/// player's car on its copy here. The room manager calls `WriteState` on the own car at each send
/// tick and `ReadState` on a copy for each state received; between messages a copy predicts its
/// owner's position along the received velocity and eases toward it. `Car::SetMode` removes the
/// component from AI and garage cars.
class CarPhotonViewController : public engine::Behaviour, public CarPart {
public:
    /// The `Car` on the same object.
    engine::Ref<Car> car;
    /// Its rigid body.
    engine::Ref<engine::Rigidbody> rb;
    /// Its transform.
    engine::Ref<engine::Transform> tr;
    /// The room manager that sends this car's remote calls; empty outside a room.
    engine::Ref<PhotonManager> manager;
    /// True on the local player's car (it only sends); false on a copy of another player's car.
    bool isMine = false;

    /// Last state received (world metres, rotation, m/s) and its game time (s).
    engine::Vector3 latestCorrectPos;
    engine::Quaternion latestCorrectRot = engine::Quaternion::identity;
    engine::Vector3 latestCorrectVel;
    float lastMessageTime = 0.0f;
    /// Where the owner's car is predicted to be now (metres).
    engine::Vector3 predictedPosition;

    /// Receive buffers of the last state.
    engine::Vector3 syncPosition;
    engine::Quaternion syncRotation = engine::Quaternion::identity;
    engine::Vector3 syncVelocity;
    float syncThrottleInput = 0.0f;
    float syncBrakeInput = 0.0f;
    float syncSteerInput = 0.0f;
    float syncHandbrakeInput = 0.0f;
    bool syncSiren = false;
    float lerpSpeed = 0.0f;

    /// Stays on the cars whose role is networked (the player's and remote cars).
    void FitRole(Car::Mode role, const CarRoleParts& keep) override;

    /// The car state message of this car now: pose, rigid-body velocity and the controller's
    /// throttle, brake, steer and handbrake.
    [[nodiscard]] engine::NetCarState WriteState() const;
    /// Takes a received state: clears and fills the receive buffers, keeps it as the latest
    /// correct state at game time `now` (s) and gives the rigid body its velocity.
    void ReadState(const engine::NetCarState& state, float now);

    /// Sends the siren remote call to the other players' copies of this car.
    void TogglePoliceSiren(bool enable);
    /// Sends the pause remote call to the other players' copies of this car.
    void Paused(bool paused);
    /// Receiver: the siren and lights of this copy on or off.
    void TogglePoliceSirenRPC(bool enable);
    /// Receiver: this copy disappears while its owner is paused and comes back on resume.
    void PausedRPC(bool paused);

    /// Mean distance (m) between a copy's replayed position and its owner's predicted one over
    /// its physics steps; 0 before any step.
    [[nodiscard]] double MeanReplayError() const;
    /// True once a state was received (a copy).
    [[nodiscard]] bool hasState() const { return hasState_; }
    /// Physics steps replayed so far.
    [[nodiscard]] long long replaySteps() const { return replaySteps_; }
    /// Ground-plane path length a copy moved between its physics steps, metres.
    [[nodiscard]] double replayTravelM() const { return replayTravel_; }

    void Awake() override;
    /// Replays a copy: prediction, easing and spherical interpolation (copies only).
    void FixedUpdate() override;
    /// Writes the received inputs into a copy's vehicle controller.
    void Update() override;

private:
    bool hasState_ = false;
    double replayErrorSum_ = 0.0;
    double replayTravel_ = 0.0;
    engine::Vector3 lastReplayed_;
    bool hasLastReplayed_ = false;
    long long replaySteps_ = 0;
};

}  // namespace game
