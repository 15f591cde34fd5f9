/*
 * Collects destroy requests by object id and carries them out in Flush, while DestroyNow does the
 * same work at once. Delayed requests wait in their own list and move to the queue when due. Ids
 * and Refs are used instead of raw pointers because callbacks run during destruction and may
 * delete other objects. Both paths share one state, and destruction ends either in the deletion of
 * a whole subtree or in the removal of one component from its owner.
 */
#include "engine/core/destroy_queue.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// OnDestroy callbacks that destroy more: bounded, the rest is destroyed next frame.
constexpr int kMaxFlushRounds = 16;

struct Delayed {
    std::uint64_t id = 0;
    double due = 0.0;
};

struct State {
    std::vector<std::uint64_t> queue;
    std::vector<Delayed> delayed;
};

State& Get() {
    static State state;
    return state;
}

// The game object an object is or belongs to.
const GameObject* OwnerOf(const Object& object) {
    if (const auto* gameObject = dynamic_cast<const GameObject*>(&object)) {
        return gameObject;
    }
    const auto* component = dynamic_cast<const Component*>(&object);
    return component != nullptr ? component->gameObject() : nullptr;
}

void Enqueue(Object& object) {
    // One queue entry per object; a repeated request is dropped here.
    if (object.IsDestroyRequested()) {
        return;
    }
    Get().queue.push_back(object.Id());
}

}  // namespace

void DestroyQueue::Request(Object* object, float delay) {
    if (object == nullptr || object->destroying_) {
        return;
    }
    if (dynamic_cast<const Transform*>(object) != nullptr) {
        LogError("Destroy: the Transform of '{}' cannot be destroyed alone; destroy its GameObject", object->Name());
        return;
    }
    const GameObject* owner = OwnerOf(*object);
    if (owner != nullptr && owner->IsTemplate()) {
        LogError("Destroy: '{}' is (part of) a template; templates are released by Resources", object->Name());
        return;
    }
    // Zero, negative and NaN delays all fail this test and mean the end of this frame. A delayed
    // object is not marked as requested, so a later call can still destroy it sooner.
    if (delay > 0.0f) {
        Get().delayed.push_back(Delayed{object->Id(), Time::TimeAsDouble() + static_cast<double>(delay)});
        return;
    }
    // Enqueue tests the flag, so setting it first would make this request look like a duplicate
    // and lose it.
    Enqueue(*object);
    object->destroyRequested_ = true;
}

void DestroyQueue::DestroyNow(Object* object) {
    if (object == nullptr || object->destroying_) {
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponent(*component);
    }
}

void DestroyQueue::Flush() {
    State& state = Get();
    if (!state.delayed.empty()) {
        const double now = Time::TimeAsDouble();
        std::vector<Delayed> waiting;
        for (const Delayed& entry : state.delayed) {
            // With a delay of 2 asked at time 10, due is 12: a flush at 11.9 keeps the entry, one
            // at 12 queues it. Entries whose object no longer exists are dropped.
            if (entry.due > now) {
                waiting.push_back(entry);
            } else if (Object* object = Object::Resolve(entry.id)) {
                Enqueue(*object);
                object->destroyRequested_ = true;
            }
        }
        state.delayed.swap(waiting);
    }
    for (int round = 0; round < kMaxFlushRounds && !state.queue.empty(); ++round) {
        std::vector<std::uint64_t> batch;
        // Taking the batch out lets OnDestroy queue more objects without disturbing the loop;
        // those go into the next round.
        batch.swap(state.queue);
        for (const std::uint64_t id : batch) {
            // Resolved one by one, as an earlier entry may have deleted this object, for instance
            // a child queued along with its parent. DestroyNow ignores the resulting null.
            DestroyNow(Object::Resolve(id));
        }
    }
}

std::size_t DestroyQueue::PendingCount() { return Get().queue.size() + Get().delayed.size(); }

void DestroyQueue::Clear() {
    Get().queue.clear();
    Get().delayed.clear();
}

void DestroyQueue::DestroyGameObject(GameObject& object) {
    Lifecycle::PrepareDestroy(object);
    // Gathered before any OnDestroy runs, so callbacks cannot disturb the walk over the hierarchy.
    std::vector<Ref<Component>> members;
    object.VisitHierarchy(true, [&members](GameObject& member) {
        for (const auto& component : member.components_) {
            members.emplace_back(component.get());
        }
        return false;
    });
    for (const Ref<Component>& ref : members) {
        Component* component = ref.Get();
        if (component != nullptr && component->awoken_) {
            Lifecycle::Guard(ref.Id(), "OnDestroy", [component] { component->OnDestroy(); });
        }
    }
    // A second pass after every OnDestroy has run; each Ref is read again because a callback may
    // have removed its component.
    for (const Ref<Component>& ref : members) {
        if (const Component* component = ref.Get(); component != nullptr && component->routineOwner_) {
            RoutineScheduler::Instance().StopOwner(ref.Id());
        }
    }
    Transform* transform = object.transform_;
    // Detached before deletion, so no parent or scene list keeps a pointer to the dead root.
    transform->Unlink();
    transform->parent_ = nullptr;
    Delete(object);
}

void DestroyQueue::Delete(GameObject& object) {
    // Children first, from a copy: each deletion leaves the list of a parent about to go too.
    const std::vector<Transform*> children = object.transform_->children_;
    object.transform_->children_.clear();
    for (Transform* child : children) {
        Delete(*child->gameObject());
    }
    delete &object;
}

void DestroyQueue::DestroyComponent(Component& component) {
    if (component.type_ == &typeid(Transform)) {
        LogError("DestroyImmediate: the Transform of '{}' cannot be destroyed alone", component.Name());
        return;
    }
    // Set before the callbacks, so a nested DestroyNow on this component returns at once.
    component.destroying_ = true;
    const Ref<Component> ref(&component);
    Lifecycle::ComponentRemoving(component);
    // The callbacks may have deleted the component, perhaps with its whole object; the reference
    // must not be used then.
    if (!ref) {
        return;
    }
    GameObject* owner = component.gameObject_;
    auto& list = owner->components_;
    // Searched only after the callbacks, since they may have changed the list and shifted
    // positions.
    const auto it = std::find_if(list.begin(), list.end(), [&component](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace engine
