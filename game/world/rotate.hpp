#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

/// Spins its object around `pivot`'s position about `yawAxis` at `speed.y` degrees per second
/// of game time (X and Z of `speed` are not used). Without a pivot it spins in place.
class Rotate final : public engine::Behaviour {
public:
    /// The point turned around; empty = the object's own position.
    engine::Ref<engine::Transform> pivot;
    /// Angular speed; only Y is read, degrees per second.
    engine::Vector3 speed{0.0f, 10.0f, 0.0f};
    /// Axis turned about (world).
    engine::Vector3 yawAxis{0.0f, 1.0f, 0.0f};

    void Update() override;
};

}  // namespace game
