/*
 * Decides when components wake, enable, start, update and shut down. Refresh recomputes an
 * object's state from its parent and runs Activate or Deactivate on a change, then descends to the
 * children. Enable puts a behaviour in the start queue the first time; RunStarts drains that queue
 * and enters the behaviour in the phase lists that Dispatch runs. Hooks can destroy or switch off
 * anything, so loops work on snapshots of weak references and check state again after each hook.
 * Flags are set before the hook they describe, which keeps nested calls from running it twice.
 */
#include "engine/core/lifecycle.hpp"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

constexpr std::size_t kPhases = 4;
// Starts that create behaviours whose Start creates more: bounded, the rest waits a frame.
constexpr int kMaxStartRounds = 16;

struct State {
    // Dispatch and PhaseCount index this array by the phase's integer value, and unusedPhases_
    // uses the same positions as bits, so the order must match the enum.
    std::array<PhaseList, kPhases> lists{PhaseList(PhaseList::Phase::FixedUpdate), PhaseList(PhaseList::Phase::Update),
                                         PhaseList(PhaseList::Phase::LateUpdate), PhaseList(PhaseList::Phase::PreCull)};
    // Holds ids rather than pointers, so an entry for a destroyed behaviour resolves to null and
    // is skipped.
    std::vector<std::uint64_t> startQueue;
};

State& Get() {
    static State state;
    return state;
}

// A snapshot, because a hook may add or remove components and so invalidate iteration over the
// live list.
std::vector<Ref<Component>> ComponentsOf(const GameObject& object) {
    std::vector<Ref<Component>> refs;
    refs.reserve(object.componentCount());
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        refs.emplace_back(object.GetComponentAt(i));
    }
    return refs;
}

std::vector<Ref<GameObject>> ChildrenOf(const GameObject& object) {
    const Transform* transform = object.transform();
    std::vector<Ref<GameObject>> refs;
    refs.reserve(static_cast<std::size_t>(transform->childCount()));
    for (int i = 0; i < transform->childCount(); ++i) {
        refs.emplace_back(transform->GetChild(i)->gameObject());
    }
    return refs;
}

template <class F>
void ForEachEnabledBehaviour(F&& call) {
    std::vector<Ref<Behaviour>> targets;
    GameObject::VisitActiveObjects([&targets](GameObject& object) {
        for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
            if (behaviour->isActiveAndEnabled()) {
                targets.emplace_back(behaviour);
            }
        }
        return false;
    });
    for (const Ref<Behaviour>& target : targets) {
        // Checked a second time because an earlier call in this loop may have destroyed or
        // disabled the target.
        if (Behaviour* behaviour = target.Get(); behaviour != nullptr && behaviour->isActiveAndEnabled()) {
            call(*behaviour);
        }
    }
}

}  // namespace

// Brings hierarchyActive_ and live_ up to date for an object and, where needed, its subtree. Call
// it after any change to the inputs: own switch, parent, scene, dormant or destroying flag.
void Lifecycle::Refresh(GameObject& object) {
    const GameObject* parent = object.Parent();
    const bool hierarchyActive = object.activeSelf_ && (parent == nullptr || parent->hierarchyActive_);
    // A root has no parent to ask, so belonging to a scene takes the place of a live parent; a
    // template root therefore never becomes live.
    const bool parentLive = parent != nullptr ? parent->live_ : object.scene_ != nullptr;
    const bool live = hierarchyActive && parentLive && !object.dormant_ && !object.destroying_;
    // Children take only these two values from their parent, so when neither changes the subtree
    // needs no visit.
    if (hierarchyActive == object.hierarchyActive_ && live == object.live_) {
        return;
    }
    const bool wasLive = object.live_;
    // Both flags are stored before any hook runs, so hooks see the new state and a nested
    // SetActive compares against it.
    object.hierarchyActive_ = hierarchyActive;
    object.live_ = live;
    const Ref<GameObject> self(&object);
    if (live && !wasLive) {
        Activate(object);
    } else if (!live && wasLive) {
        Deactivate(object);
    }
    if (!self) {
        return;
    }
    for (const Ref<GameObject>& ref : ChildrenOf(object)) {
        GameObject* child = ref.Get();
        // A hook may have moved the child elsewhere; its state then depends on another parent and
        // is not this loop's concern.
        if (child != nullptr && child->Parent() == &object) {
            Refresh(*child);
        }
    }
}

void Lifecycle::Wake(GameObject& root) {
    // The flag is cleared on the whole subtree before Refresh. A child still dormant when its
    // parent turned live would stay asleep, and its hooks would not run.
    root.VisitHierarchy(true, [](GameObject& object) {
        object.dormant_ = false;
        return false;
    });
    Refresh(root);
}

// Handles each component in order, Awake and then OnEnable, before going on to the next. It stops
// as soon as a hook destroys the object or makes it not live; components not reached keep awoken_
// false and wake at the next activation.
void Lifecycle::Activate(GameObject& object) {
    const Ref<GameObject> self(&object);
    for (const Ref<Component>& ref : ComponentsOf(object)) {
        if (!self || !object.live_) {
            return;
        }
        Component* component = ref.Get();
        if (component == nullptr || component->gameObject_ != &object) {
            continue;
        }
        if (!component->awoken_) {
            // Awake runs once in a component's life, so later reactivations go straight to
            // OnEnable.
            component->awoken_ = true;
            Guard(ref.Id(), "Awake", [component] { component->Awake(); });
        }
        if (!self || !object.live_) {
            return;
        }
        if (ref && component->isBehaviour_) {
            auto* behaviour = static_cast<Behaviour*>(component);
            // enableCalled_ may already be true when Awake itself switched the behaviour on, and
            // OnEnable must not run twice.
            if (behaviour->enabled_ && !behaviour->enableCalled_) {
                Enable(*behaviour);
            }
        }
    }
}

void Lifecycle::Deactivate(GameObject& object) {
    for (const Ref<Component>& ref : ComponentsOf(object)) {
        Component* component = ref.Get();
        if (component == nullptr || component->gameObject_ != &object) {
            continue;
        }
        if (component->isBehaviour_) {
            auto* behaviour = static_cast<Behaviour*>(component);
            if (behaviour->enableCalled_) {
                Disable(*behaviour);
            }
        }
        // Resolved again because OnDisable may have destroyed the component.
        if (Component* still = ref.Get(); still != nullptr && still->routineOwner_) {
            RoutineScheduler::Instance().StopOwner(ref.Id());
        }
    }
}

void Lifecycle::ComponentAdded(Component& component) {
    GameObject* object = component.gameObject_;
    // On an object that is not live nothing runs now; Activate wakes the component later.
    if (object == nullptr || !object->live_) {
        return;
    }
    const Ref<Component> ref(&component);
    component.awoken_ = true;
    Guard(ref.Id(), "Awake", [&component] { component.Awake(); });
    if (ref && object->live_ && component.isBehaviour_) {
        auto& behaviour = static_cast<Behaviour&>(component);
        if (behaviour.enabled_ && !behaviour.enableCalled_) {
            Enable(behaviour);
        }
    }
}

void Lifecycle::EnabledChanged(Behaviour& behaviour) {
    const GameObject* object = behaviour.gameObject_;
    // A behaviour not yet awoken is left alone: Activate reads enabled_ after its Awake, which
    // keeps Awake ahead of OnEnable.
    if (object == nullptr || !object->live_ || !behaviour.awoken_) {
        return;
    }
    if (behaviour.enabled_ && !behaviour.enableCalled_) {
        Enable(behaviour);
    } else if (!behaviour.enabled_ && behaviour.enableCalled_) {
        Disable(behaviour);
    }
}

void Lifecycle::Enable(Behaviour& behaviour) {
    const Ref<Behaviour> ref(&behaviour);
    // Set before the hook so that a behaviour disabling itself in OnEnable is seen as enabled and
    // gets its matching OnDisable.
    behaviour.enableCalled_ = true;
    Guard(ref.Id(), "OnEnable", [&behaviour] { behaviour.OnEnable(); });
    // OnEnable may have disabled or destroyed its own behaviour.
    if (!ref || !behaviour.enableCalled_) {
        return;
    }
    // A behaviour that has already started returns to the phase lists at once; others wait for
    // RunStarts, so no phase reaches them before Start. startQueued_ prevents a second entry when
    // it is toggled before then.
    if (behaviour.started_) {
        ListPhases(behaviour);
    } else if (!behaviour.startQueued_) {
        behaviour.startQueued_ = true;
        Get().startQueue.push_back(ref.Id());
    }
}

// The flag is cleared and the phases are left before the hook, so a nested deactivation does not
// call OnDisable again. Nothing touches the behaviour after the hook, which may destroy it.
void Lifecycle::Disable(Behaviour& behaviour) {
    behaviour.enableCalled_ = false;
    UnlistPhases(behaviour);
    Guard(behaviour.Id(), "OnDisable", [&behaviour] { behaviour.OnDisable(); });
}

// Runs queued Starts in batches. In a chain of 20 behaviours where each Start creates the next,
// one call runs 16 and the remaining 4 need the next call.
void Lifecycle::RunStarts() {
    State& state = Get();
    for (int round = 0; round < kMaxStartRounds && !state.startQueue.empty(); ++round) {
        std::vector<std::uint64_t> batch;
        // Swapping leaves an empty queue for Starts that enqueue more, so the batch being iterated
        // is never modified.
        batch.swap(state.startQueue);
        for (const std::uint64_t id : batch) {
            // The cast relies on Enable being the one place that fills the queue, and it queues
            // only behaviours.
            auto* behaviour = static_cast<Behaviour*>(Object::Resolve(id));
            if (behaviour == nullptr) {
                continue;
            }
            // Cleared even when Start is skipped below; otherwise a behaviour that is disabled now
            // could not be queued again.
            behaviour->startQueued_ = false;
            // A behaviour disabled before its Start is queued again by its next OnEnable.
            if (behaviour->started_ || !behaviour->enableCalled_) {
                continue;
            }
            behaviour->started_ = true;
            Guard(id, "Start", [behaviour] { behaviour->Start(); });
            // Start may have destroyed or disabled the behaviour, and then it must not enter the
            // phase lists.
            if (Object::Resolve(id) != nullptr && behaviour->enableCalled_) {
                ListPhases(*behaviour);
            }
        }
    }
}

void Lifecycle::Dispatch(PhaseList::Phase phase) { Get().lists[static_cast<std::size_t>(phase)].Dispatch(); }

std::size_t Lifecycle::PhaseCount(PhaseList::Phase phase) {
    return Get().lists[static_cast<std::size_t>(phase)].Count();
}

std::size_t Lifecycle::PendingStarts() { return Get().startQueue.size(); }

void Lifecycle::ListPhases(Behaviour& behaviour) {
    for (std::size_t i = 0; i < kPhases; ++i) {
        // A set bit means the phase is skipped: with unusedPhases_ 0b0101, FixedUpdate and
        // LateUpdate are left out and the behaviour joins Update and PreCull.
        if ((behaviour.unusedPhases_ & (1U << i)) == 0) {
            Get().lists[i].Add(behaviour);
        }
    }
}

void Lifecycle::UnlistPhases(Behaviour& behaviour) {
    for (std::size_t i = 0; i < kPhases; ++i) {
        // Removes from all four lists without reading unusedPhases_, so a bit changed since
        // listing cannot leave an entry behind.
        Get().lists[i].Remove(behaviour);
    }
}

void Lifecycle::Forget(Behaviour& behaviour) { UnlistPhases(behaviour); }

void Lifecycle::PrepareDestroy(GameObject& object) {
    object.VisitHierarchy(true, [](GameObject& member) {
        // The whole subtree is marked before Refresh runs any OnDisable, so a hook that
        // reactivates a member cannot make it live again.
        member.destroying_ = true;
        return false;
    });
    Refresh(object);
}

// Shuts one component down in the order OnDisable, OnDestroy, routines. If Deactivate has already
// run, enableCalled_ is false and OnDisable is not repeated; a component that never woke gets no
// OnDestroy.
void Lifecycle::ComponentRemoving(Component& component) {
    const Ref<Component> ref(&component);
    if (component.isBehaviour_) {
        auto& behaviour = static_cast<Behaviour&>(component);
        if (behaviour.enableCalled_) {
            Disable(behaviour);
        }
    }
    if (ref && component.awoken_) {
        Guard(ref.Id(), "OnDestroy", [&component] { component.OnDestroy(); });
    }
    if (ref && component.routineOwner_) {
        RoutineScheduler::Instance().StopOwner(ref.Id());
    }
}

void Lifecycle::ForwardPause(bool paused) {
    ForEachEnabledBehaviour([paused](Behaviour& behaviour) {
        Guard(behaviour.Id(), "OnApplicationPause", [&behaviour, paused] { behaviour.OnApplicationPause(paused); });
    });
}

void Lifecycle::ForwardFocus(bool focused) {
    ForEachEnabledBehaviour([focused](Behaviour& behaviour) {
        Guard(behaviour.Id(), "OnApplicationFocus", [&behaviour, focused] { behaviour.OnApplicationFocus(focused); });
    });
}

void Lifecycle::Reset() {
    State& state = Get();
    for (PhaseList& list : state.lists) {
        list.Clear();
    }
    state.startQueue.clear();
}

std::string Lifecycle::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // raw type name is returned.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

// Takes an id instead of a pointer because the hook may have destroyed its object before throwing.
// Being noexcept, it would end the process if an exception left it.
void Lifecycle::ReportException(std::uint64_t id, const char* hook, const char* what) noexcept {
    try {
        const Object* object = Object::Resolve(id);
        if (object == nullptr) {
            LogError("{} of a destroyed object threw: {}", hook, what);
            return;
        }
        LogError("{} of '{}' ({}) threw: {}", hook, object->Name(), TypeName(typeid(*object)), what);
    } catch (...) {
        // Logging must not turn a contained fault into an escaping one.
    }
}

}  // namespace engine
