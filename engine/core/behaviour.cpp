/*
 * Ties a behaviour's switch, routines and frame hooks to the lifecycle and the routine scheduler,
 * which both find it by identity rather than own it.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr std::uint8_t Bit(PhaseList::Phase phase) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(phase));
}

}  // namespace

// Runs after the derived destructors, so Forget can no longer reach a derived override.
Behaviour::~Behaviour() { Lifecycle::Forget(*this); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Lifecycle::EnabledChanged(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    const GameObject* object = gameObject();
    if (object == nullptr || !object->IsLive()) {
        LogWarn("StartRoutine refused: '{}' is not active", object != nullptr ? object->name : std::string("?"));
        return {};
    }
    // Set before Start, because the routine's first stretch runs inside that call and teardown
    // stops routines only for marked components.
    MarkRoutineOwner();
    return RoutineScheduler::Instance().Start(std::move(routine), Id());
}

void Behaviour::StopRoutine(RoutineHandle handle) { RoutineScheduler::Instance().Stop(handle); }

void Behaviour::StopAllRoutines() { RoutineScheduler::Instance().StopOwner(Id()); }

void Behaviour::Update() { unusedPhases_ |= Bit(PhaseList::Phase::Update); }

void Behaviour::LateUpdate() { unusedPhases_ |= Bit(PhaseList::Phase::LateUpdate); }

void Behaviour::FixedUpdate() { unusedPhases_ |= Bit(PhaseList::Phase::FixedUpdate); }

void Behaviour::OnPreCull() { unusedPhases_ |= Bit(PhaseList::Phase::PreCull); }

}  // namespace engine
