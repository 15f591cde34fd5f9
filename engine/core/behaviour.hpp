#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"

namespace engine {

class Collider;
struct Collision;

/// A component with an `enabled` switch and the frame-loop hooks.
///
/// Order per behaviour: Awake (object first active) → OnEnable → Start (before its first
/// Update or FixedUpdate) → FixedUpdate / Update / LateUpdate / OnPreCull each frame while
/// enabled and active → OnDisable (disabled, object deactivated, or destroyed) → OnDestroy.
/// Only behaviours that override a per-frame hook cost anything in that phase: which of
/// FixedUpdate, Update, LateUpdate and OnPreCull a type overrides is read from the type when
/// `AddComponent` creates it, and the others are never listed. The base versions do nothing,
/// so an override may call them. A hook that throws is logged with the object's name and the
/// frame goes on.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// The behaviour's own switch (default true).
    [[nodiscard]] bool IsEnabled() const noexcept { return enabled_; }
    /// Enables or disables; runs OnEnable/OnDisable when the object is active and awake.
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable: enabled, awake and on an active object.
    [[nodiscard]] bool isActiveAndEnabled() const noexcept { return enableCalled_; }

    /// Starts `routine` owned by this behaviour, running it now up to its first suspension; it
    /// stops when the object is deactivated or destroyed. On an inactive object it is refused
    /// with a warning and an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine; empty and finished handles are ignored.
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine this behaviour started.
    void StopAllRoutines();

    /// Each time the behaviour becomes enabled and active.
    virtual void OnEnable() {}
    /// Once, before the first Update (or FixedUpdate) of this behaviour.
    virtual void Start() {}
    /// Once per frame after the fixed steps; Time::deltaTime is the frame's scaled seconds.
    virtual void Update();
    /// Once per frame after Update and the frame's routines.
    virtual void LateUpdate();
    /// Once per fixed step (Time::fixedDeltaTime seconds of game time), before physics.
    virtual void FixedUpdate();
    /// Each time the behaviour stops being enabled and active.
    virtual void OnDisable() {}
    /// Once per frame before rendering (cameras and culling helpers).
    virtual void OnPreCull();
    /// Called by the animation system in place of applying root motion.
    virtual void OnAnimatorMove() {}
    /// A collider entered one of this object's triggers (physics step).
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    /// A collider stays inside one of this object's triggers, once per fixed step.
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    /// A collider left one of this object's triggers.
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    /// This object's collider started touching another.
    virtual void OnCollisionEnter(Collision& collision) { (void)collision; }
    /// This object's collider keeps touching another, once per fixed step.
    virtual void OnCollisionStay(Collision& collision) { (void)collision; }
    /// This object's collider stopped touching another.
    virtual void OnCollisionExit(Collision& collision) { (void)collision; }
    /// The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    /// The application gained (true) or lost (false) input focus.
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

protected:
    Behaviour() { isBehaviour_ = true; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class PhaseList;

    static constexpr int kPhaseCount = 4;

    bool enabled_ = true;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Bit per phase whose hook the behaviour's type does not override: it takes no part in it.
    std::uint8_t unusedPhases_ = 0;
    // Position in each phase list, -1 when not listed.
    std::array<std::int32_t, kPhaseCount> phaseSlots_{-1, -1, -1, -1};
};

}  // namespace engine
