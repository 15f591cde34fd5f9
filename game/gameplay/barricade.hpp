#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BarricadeSensor;
class Gameplay;

/// A road barrier that can close in front of the player during a thief-mode chase. Its sensors
/// report the player's car; a car heading along `direction` raises the barrier with the chance
/// `activationRatio`, and the pieces appear over a few frames.
class Barricade : public engine::Behaviour {
public:
    /// The barrier is up.
    bool isShown = false;
    /// The session (set in the template).
    engine::Ref<Gameplay> gameplay;
    /// Its forward axis is the direction of travel that can trigger the barrier.
    engine::Ref<engine::Transform> directionTransform;
    /// The barrier's pieces, shown in order.
    std::vector<engine::Ref<engine::GameObject>> objects;
    /// The barrier's volume; its world bounds define "inside".
    engine::Ref<engine::Collider> coll;
    /// Chance 0..1 that the barrier closes when triggered; the session sets it from the police
    /// level.
    float activationRatio = 0.15f;
    /// `directionTransform`'s forward axis, sampled on the first frame.
    engine::Vector3 direction{};
    /// The sensor volumes in its children, looked up once.
    std::vector<engine::Ref<BarricadeSensor>> sensors;

    void Start() override;
    void OnDisable() override;

    /// A sensor saw `other` enter: maybe raise the barrier in front of the player's car.
    void OnSensorTriggerEnter(engine::Collider* other);
    /// Whether `point` (world, m) lies inside the world bounds of `coll`, boundary included.
    [[nodiscard]] bool Contains(engine::Vector3 point) const;
    /// Raises (true) or lowers (false) the barrier.
    void ActivateBarricade(bool value);

private:
    engine::Routine ShowRoutine();
    void FindSensors();

    engine::RoutineHandle showRoutine_;
    bool sensorsFound_ = false;
};

}  // namespace game
