/*
 * Links the runtime loop to the Bullet world: a fixed step simulates, raises contact callbacks,
 * then writes blended poses for the frame time last read in PollInput. Callbacks therefore run
 * before the Transforms receive their smoothed poses.
 */
#include "engine/physics/physics_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

PhysicsSystem::PhysicsSystem() {
    SIRENLINE_ASSERT(current_ == nullptr, "one PhysicsSystem at a time");
    current_ = this;
    world_ = std::make_unique<PhysicsWorld>();
}

PhysicsSystem::~PhysicsSystem() {
    world_.reset();
    if (current_ == this) {
        current_ = nullptr;
    }
}

void PhysicsSystem::PollInput() {
    frameTime_ = Time::time;
    world_->WriteInterpolated(frameTime_, Time::fixedTime, Time::fixedDeltaTime);
}

void PhysicsSystem::PhysicsStep(float dt) {
    // The negated test also rejects NaN, since a comparison with NaN is false; isfinite then stops
    // an infinite step.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        LogWarn("PhysicsSystem: step of {} s ignored", dt);
        return;
    }
    world_->Step(dt, substeps_);
    world_->DispatchContacts();
    world_->WriteInterpolated(frameTime_, Time::fixedTime, dt);
}

void PhysicsSystem::SetSubsteps(int substeps) { substeps_ = std::clamp(substeps, 1, 16); }

int PhysicsSystem::ObjectCount() const { return world_->ObjectCount(); }

}  // namespace engine
