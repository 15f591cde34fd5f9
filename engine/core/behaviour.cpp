/*
 * Flips a behaviour's switch and starts or stops its routines under its own id, leaving hook calls
 * to Lifecycle and routine execution to RoutineScheduler.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"

namespace engine {
Behaviour::~Behaviour() { Lifecycle::Forget(*this); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the call, so Lifecycle already reads the new value.
    enabled_ = enabled;
    Lifecycle::EnabledChanged(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    const GameObject* object = gameObject();
    if (object == nullptr || !object->IsLive()) {
        LogWarn("StartRoutine refused: '{}' is not active", object != nullptr ? object->name : std::string("?"));
        return {};
    }
    // Marked before Start, because the routine's first stretch runs inside that call and may
    // itself deactivate the object.
    MarkRoutineOwner();
    return RoutineScheduler::Instance().Start(std::move(routine), Id());
}

void Behaviour::StopRoutine(RoutineHandle handle) { RoutineScheduler::Instance().Stop(handle); }

// Matches the id that StartRoutine passed as owner.
void Behaviour::StopAllRoutines() { RoutineScheduler::Instance().StopOwner(Id()); }

void Behaviour::Update() {}

void Behaviour::LateUpdate() {}

void Behaviour::FixedUpdate() {}

void Behaviour::OnPreCull() {}

}  // namespace engine
