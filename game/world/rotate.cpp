/*
 * Rotates an object each frame, scaling the angle by frame time: 10 degrees per second over 0.02 s
 * gives 0.2 degrees.
 */
#include "game/world/rotate.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

void Rotate::Update() {
    engine::Transform* self = transform();
    const engine::Transform* around = pivot.Get();
    const engine::Vector3 point = around != nullptr ? around->Position() : self->Position();
    self->RotateAround(point, yawAxis, speed.y * engine::Time::deltaTime);
}

}  // namespace game
