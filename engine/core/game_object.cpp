/*
 * Builds game objects, looks them up and delivers messages to their components. Creation takes the
 * scene and dormant flag from the current CreationScope, then leaves it to Lifecycle to work out
 * the live state, as do later changes of the active switch and added components. Searches share
 * one depth-first walk, where a visitor returns true to stop and false to go on. Message sends
 * first collect their targets as Refs and then call them, so receivers may change the hierarchy
 * while a send is running.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/creation_scope.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/phase_list.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_data.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// SetLayer's error text spells out 0..31, so a change here needs the same change there.
constexpr int kLayerCount = 32;

}  // namespace

GameObject* GameObject::Create(std::string name) {
    SceneData* scene = nullptr;
    bool dormant = false;
    CreationScope::Current(scene, dormant);
    auto* object = new GameObject(std::move(name));
    object->scene_ = scene;
    object->dormant_ = dormant;
    if (scene != nullptr) {
        scene->AddRoot(object->transform_);
    }
    // Runs last, because whether the object is live depends on the scene and the dormant flag set
    // above.
    Lifecycle::Refresh(*object);
    return object;
}

// The object starts as a root and is then moved, so it passes through the scene's root list even
// when a parent is given.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* object = Create(std::move(name));
    if (parent != nullptr) {
        object->transform_->SetParent(parent, false);
    }
    return object;
}

// The Transform is wired up by hand instead of through Attach, which would also notify Lifecycle.
// Being pushed first gives it index 0, which the component look-ups in the header count on.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    std::unique_ptr<Transform> transform(new Transform());
    transform->gameObject_ = this;
    transform->type_ = &typeid(Transform);
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go last to first, so the Transform, which others may read, goes last.
    while (!components_.empty()) {
        // A vector's own destructor does not promise an order, hence the explicit loop.
        components_.pop_back();
    }
}

// A refused index leaves the old layer in place: 31 is accepted, while 32 and -1 are not.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        LogError("SetLayer: layer {} of '{}' is outside 0..31", layer, name);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    // Setting the same value again returns here, so it triggers no refresh.
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    Lifecycle::Refresh(*this);
}

Scene GameObject::scene() const { return Scene(scene_ != nullptr ? scene_->handle : 0); }

Component* GameObject::GetComponentAt(std::size_t index) const {
    SIRENLINE_ASSERT(index < components_.size(), "GetComponentAt index out of range");
    // Where the assert does not stop the program, a bad index still yields nullptr instead of
    // reading past the end.
    return index < components_.size() ? components_[index].get() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, const std::type_info& type,
                        std::uint8_t skippedPhases) {
    // A set bit means the phase is not overridden: a behaviour overriding only Update arrives with
    // 1 + 4 + 8 = 13. Reordering Phase would make those bits name the wrong phases, so it fails to
    // compile here.
    static_assert(static_cast<int>(PhaseList::Phase::FixedUpdate) == 0 && static_cast<int>(PhaseList::Phase::Update) == 1 &&
                      static_cast<int>(PhaseList::Phase::LateUpdate) == 2 &&
                      static_cast<int>(PhaseList::Phase::PreCull) == 3,
                  "detail::PhasesNotOverridden numbers its bits in the order of the phases");
    Component* added = component.get();
    // Owner and type must be set before ComponentAdded, which can wake the component at once. The
    // component's constructor has already run by now, so it could not use its game object.
    added->gameObject_ = this;
    added->type_ = &type;
    if (added->IsBehaviour()) {
        static_cast<Behaviour*>(added)->unusedPhases_ = skippedPhases;
    }
    components_.push_back(std::move(component));
    Lifecycle::ComponentAdded(*added);
}

GameObject* GameObject::Parent() const {
    const Transform* parent = transform_->parent();
    return parent != nullptr ? parent->gameObject() : nullptr;
}

// Inactive descendants are included, or they would keep pointing at the old scene. Only the scene
// pointers change here; root lists and live state are left alone.
void GameObject::SetSceneRecursive(SceneData* scene) {
    VisitHierarchy(true, [scene](GameObject& object) {
        object.scene_ = scene;
        return false;
    });
}

bool GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    auto& self = const_cast<GameObject&>(*this);
    // An inactive object cannot have descendants active in the hierarchy, so the whole subtree is
    // skipped.
    if (!includeInactive && !hierarchyActive_) {
        return false;
    }
    if (visit(self)) {
        return true;
    }
    // The child count is read again on each pass, so a visitor that removes or reorders children
    // can make the walk miss some.
    for (int i = 0; i < transform_->childCount(); ++i) {
        if (transform_->GetChild(i)->gameObject()->VisitHierarchy(includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

bool GameObject::VisitActiveObjects(const std::function<bool(GameObject&)>& visit) {
    // An object that is not live is passed over without ending the walk, so its children are still
    // considered.
    const auto liveOnly = [&visit](GameObject& object) { return object.live_ && visit(object); };
    for (SceneData* scene : SceneManager::SearchOrder()) {
        for (std::size_t i = 0; i < scene->roots.size(); ++i) {
            if (scene->roots[i]->gameObject()->VisitHierarchy(false, liveOnly)) {
                return true;
            }
        }
    }
    return false;
}

GameObject* GameObject::Find(std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    const bool rooted = path.front() == '/';
    if (rooted) {
        path.remove_prefix(1);
    }
    // "/a/b/c" gives head "a" and rest "b/c", with the head accepted only at a scene root. "a/"
    // leaves rest empty and finds a itself.
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    VisitActiveObjects([&](GameObject& object) {
        if (object.name != head || (rooted && object.Parent() != nullptr)) {
            return false;
        }
        const Transform* target = rest.empty() ? object.transform_ : object.transform_->Find(rest);
        // The walk vouches only for the head object, so the target's own live state is checked
        // here. On a miss the search goes on: if two objects are named a and only the second has a
        // child b, "a/b" still finds it.
        if (target != nullptr && target->gameObject()->live_) {
            found = target->gameObject();
            return true;
        }
        return false;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitActiveObjects([&](GameObject& object) {
        if (object.tag == tag) {
            found = &object;
        }
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    VisitActiveObjects([&](GameObject& object) {
        if (object.tag == tag) {
            found.push_back(&object);
        }
        return false;
    });
    return found;
}

bool GameObject::SendMessage(std::string_view message, const std::any& arg) const {
    if (!live_) {
        return false;
    }
    // Receivers may add or destroy components, which would upset a loop over components_ itself.
    // Each Ref is checked again just before its call.
    std::vector<Ref<Component>> targets;
    for (const auto& component : components_) {
        if (!component->receivers_.empty()) {
            targets.emplace_back(component.get());
        }
    }
    bool received = false;
    for (const Ref<Component>& target : targets) {
        if (Component* component = target.Get(); component != nullptr && component->gameObject_ == this) {
            // The call stands left of ||, so an earlier success does not keep later components
            // from receiving the message.
            received = component->ReceiveMessage(message, arg) || received;
        }
    }
    return received;
}

// Objects that receivers create during the broadcast are not reached. SendMessage tests the live
// state again, so one switched off by an earlier receiver is skipped.
bool GameObject::BroadcastMessage(std::string_view message, const std::any& arg) const {
    std::vector<Ref<GameObject>> targets;
    VisitHierarchy(false, [&targets](GameObject& object) {
        if (object.live_) {
            targets.emplace_back(&object);
        }
        return false;
    });
    bool received = false;
    for (const Ref<GameObject>& target : targets) {
        if (const GameObject* object = target.Get()) {
            received = object->SendMessage(message, arg) || received;
        }
    }
    return received;
}

bool GameObject::SendMessageUpwards(std::string_view message, const std::any& arg) const {
    std::vector<Ref<GameObject>> targets;
    // The route is fixed before the first call, so reparenting in a receiver does not alter it.
    // Inactive objects are listed too but receive nothing, while an active parent of an inactive
    // object still does.
    for (const GameObject* object = this; object != nullptr; object = object->Parent()) {
        targets.emplace_back(const_cast<GameObject*>(object));
    }
    bool received = false;
    for (const Ref<GameObject>& target : targets) {
        if (const GameObject* object = target.Get()) {
            received = object->SendMessage(message, arg) || received;
        }
    }
    return received;
}

}  // namespace engine
