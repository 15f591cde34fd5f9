#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/phase_list.hpp"

namespace engine {

class Behaviour;
class Component;
class GameObject;

/// The component lifecycle: waking, enabling and disabling along the hierarchy, the Start
/// queue and the per-frame phase lists. Engine-internal; game code uses GameObject and
/// Behaviour, the frame loop calls RunStarts and Dispatch.
///
/// An object is live when it is active in the hierarchy, belongs to a scene, is not dormant
/// (built by a factory or an unfinished scene load) and is not being destroyed. Becoming live
/// runs, component by component in order, Awake (first time only) then OnEnable of enabled
/// behaviours, parents before children; stopping being live runs OnDisable of enabled
/// behaviours and stops the routines of the object's components. Callbacks may change the
/// hierarchy: every walk works on snapshots and re-checks what it visits.
class Lifecycle {
public:
    /// Recomputes active/live state of `object` and its subtree and runs the callbacks due.
    static void Refresh(GameObject& object);
    /// Clears the dormant mark of `root`'s subtree and brings it to life where active.
    static void Wake(GameObject& root);
    /// A component was attached: wakes and enables it when its object is live.
    static void ComponentAdded(Component& component);
    /// Applies a behaviour's new enabled switch (OnEnable / OnDisable when live).
    static void EnabledChanged(Behaviour& behaviour);
    /// Runs Start of behaviours enabled since the last pass (and of ones those start).
    static void RunStarts();
    /// Calls the hook of `phase` on every behaviour listed for it.
    static void Dispatch(PhaseList::Phase phase);
    /// Behaviours listed for `phase`.
    [[nodiscard]] static std::size_t PhaseCount(PhaseList::Phase phase);
    /// Behaviours waiting for their Start.
    [[nodiscard]] static std::size_t PendingStarts();
    /// Drops every reference to `behaviour` (it is being deleted).
    static void Forget(Behaviour& behaviour);
    /// Runs OnDisable on every enabled behaviour of `object`'s subtree and stops their routines,
    /// as part of destroying it.
    static void PrepareDestroy(GameObject& object);
    /// Runs OnDisable (if enabled), OnDestroy (if awake) and stops the routines of a component
    /// about to be removed on its own.
    static void ComponentRemoving(Component& component);
    /// Calls OnApplicationPause on every enabled behaviour of the loaded scenes.
    static void ForwardPause(bool paused);
    /// Calls OnApplicationFocus on every enabled behaviour of the loaded scenes.
    static void ForwardFocus(bool focused);
    /// Empties the phase lists and the Start queue (engine reset).
    static void Reset();

    /// Runs `call`, logging (not propagating) any exception as thrown by `hook` of object `id`.
    template <class F>
    static void Guard(std::uint64_t id, const char* hook, F&& call) noexcept {
        try {
            call();
        } catch (const std::exception& e) {
            ReportException(id, hook, e.what());
        } catch (...) {
            ReportException(id, hook, "unknown exception");
        }
    }
    /// Readable (demangled) name of a type, for logs.
    [[nodiscard]] static std::string TypeName(const std::type_info& type);
    /// Logs an exception thrown by `hook` of the object with registry id `id`.
    static void ReportException(std::uint64_t id, const char* hook, const char* what) noexcept;

private:
    static void Activate(GameObject& object);
    static void Deactivate(GameObject& object);
    static void Enable(Behaviour& behaviour);
    static void Disable(Behaviour& behaviour);
    static void ListPhases(Behaviour& behaviour);
    static void UnlistPhases(Behaviour& behaviour);
};

}  // namespace engine
