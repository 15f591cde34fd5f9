#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class Behaviour;
class Transform;
struct SceneData;
struct TemplateSource;

/// A scene object: name, tag, layer, active state, a Transform and an ordered component list.
///
/// Game objects are made with `Create` (into the active scene, or into the scene a builder or
/// factory is filling) and belong to their scene; a game object in no scene is a template
/// (`Resources`), which is never awake and never updated. The Transform is always the first
/// component. Lifecycle: components wake (Awake, then OnEnable for enabled behaviours) when the
/// object is first active in a loaded scene; deactivating the object or a parent runs
/// OnDisable on its enabled behaviours (children included) and stops their routines;
/// reactivating runs OnEnable again. Main thread only.
class GameObject final : public Object {
public:
    /// A new empty game object (with its Transform) at the scene root, active.
    static GameObject* Create(std::string name = "GameObject");
    /// A new game object as the last child of `parent` (local pose zero); nullptr parent = root.
    static GameObject* Create(std::string name, Transform* parent);

    /// Display and look-up name.
    std::string name;
    /// Free-form tag; "Untagged" by default.
    std::string tag = "Untagged";

    /// The name.
    [[nodiscard]] const std::string& Name() const override { return name; }
    /// Renames the object.
    void SetName(std::string newName) override { name = std::move(newName); }
    /// True when the tag equals `value`.
    [[nodiscard]] bool CompareTag(std::string_view value) const { return tag == value; }
    /// Layer index 0..31 (see LayerMask).
    [[nodiscard]] int layer() const noexcept { return layer_; }
    /// Sets the layer; indices outside 0..31 are refused with an error.
    void SetLayer(int layer);

    /// The object's own active switch.
    [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
    /// True when this object and every ancestor are active.
    [[nodiscard]] bool activeInHierarchy() const noexcept { return hierarchyActive_; }
    /// Switches the object on or off; runs OnEnable/OnDisable on its subtree as needed.
    void SetActive(bool active);
    /// True while its components get callbacks: active in the hierarchy, in a scene, awake
    /// (not a template, not waiting for a load or instantiation to finish), not being destroyed.
    [[nodiscard]] bool IsLive() const noexcept { return live_; }

    /// The Transform (never null).
    [[nodiscard]] Transform* transform() const noexcept { return transform_; }
    /// The scene the object belongs to; invalid for a template.
    [[nodiscard]] Scene scene() const;
    /// True for an object in no scene: a template, never awake.
    [[nodiscard]] bool IsTemplate() const noexcept { return scene_ == nullptr; }

    /// Adds a new T built from `args`; it wakes at once when this object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// First component of type T (exact type checked first, then derived types), or nullptr.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T, in component order.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or a descendant (depth first); inactive ones only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants (depth first).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or an ancestor, nearest first; inactive ones only with includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// Number of components, Transform included.
    [[nodiscard]] std::size_t componentCount() const noexcept { return components_.size(); }
    /// Component at `index` (0 is the Transform); out of range is a programming error.
    [[nodiscard]] Component* GetComponentAt(std::size_t index) const;

    /// First T on an active object of a loaded scene (templates never count), or nullptr.
    template <class T>
    static T* FindObjectOfType();
    /// Every T on active objects of loaded scenes, scene by scene in hierarchy order.
    template <class T>
    static std::vector<T*> FindObjectsOfType();
    /// First active object named `name`; "a/b" names the child b of an object a, "/a/b" roots a at a scene root.
    static GameObject* Find(std::string_view name);
    /// First active object with tag `tag`, or nullptr.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with tag `tag`.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Calls every receiver named `message` on this object's components (disabled behaviours
    /// too); an inactive object receives nothing. Returns true when some receiver ran; a missing
    /// receiver is not an error.
    bool SendMessage(std::string_view message, const std::any& arg = {}) const;
    /// SendMessage on this object and every active descendant, parents first.
    bool BroadcastMessage(std::string_view message, const std::any& arg = {}) const;
    /// SendMessage on this object and every ancestor, nearest first.
    bool SendMessageUpwards(std::string_view message, const std::any& arg = {}) const;

    /// Visits this object and its descendants depth first (inactive subtrees only with
    /// includeInactive) until `visit` returns true; returns true when it stopped early.
    bool VisitHierarchy(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;
    /// Visits every active, awake object of the loaded scenes until `visit` returns true.
    static bool VisitActiveObjects(const std::function<bool(GameObject&)>& visit);

private:
    friend class DestroyQueue;
    friend class Lifecycle;
    friend class Resources;
    friend class SceneManager;
    friend class Transform;

    explicit GameObject(std::string objectName);
    ~GameObject() override;

    // `skippedPhases`: for a behaviour, the bit per per-frame phase its type does not override.
    void Attach(std::unique_ptr<Component> component, const std::type_info& type, std::uint8_t skippedPhases);
    [[nodiscard]] GameObject* Parent() const;
    // Lifecycle state of the subtree: sets the scene of this object and all descendants.
    void SetSceneRecursive(SceneData* scene);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    SceneData* scene_ = nullptr;
    std::shared_ptr<const TemplateSource> source_;
    // The InstantiateContext::variant the factory built this object in.
    int templateVariant_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool hierarchyActive_ = true;
    // Active in hierarchy, in a scene, not dormant and not being destroyed: callbacks run.
    bool live_ = false;
    // Built by a factory or scene builder and not woken yet.
    bool dormant_ = false;
};

namespace detail {

// Bit per per-frame hook (in the order of `PhaseList::Phase`: FixedUpdate, Update, LateUpdate,
// OnPreCull) that behaviour type T inherits unchanged from `Behaviour`. Decided from T's type,
// so an override that calls a base version which itself overrides nothing keeps its phase.
template <class T>
constexpr std::uint8_t PhasesNotOverridden() {
    using Hook = void (Behaviour::*)();
    unsigned bits = 0;
    if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Hook>) {
        bits |= 1U << 0U;
    }
    if constexpr (std::is_same_v<decltype(&T::Update), Hook>) {
        bits |= 1U << 1U;
    }
    if constexpr (std::is_same_v<decltype(&T::LateUpdate), Hook>) {
        bits |= 1U << 2U;
    }
    if constexpr (std::is_same_v<decltype(&T::OnPreCull), Hook>) {
        bits |= 1U << 3U;
    }
    return static_cast<std::uint8_t>(bits);
}

// Only these types can match the Transform at index 0, so other look-ups skip it.
template <class U>
inline constexpr bool kMayBeTransform =
    std::disjunction_v<std::is_same<U, Object>, std::is_same<U, Component>, std::is_same<U, Transform>,
                       std::is_base_of<Transform, U>>;

template <class T>
T* ComponentAs(Component* component) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Component, U>) {
        if (component->ExactType() == &typeid(U)) {
            return static_cast<T*>(component);
        }
        // A final type has no subclasses, so only a component of exactly that type converts:
        // the type comparison answers without the cost of a cast through the hierarchy.
        if constexpr (std::is_final_v<U>) {
            return *component->ExactType() == typeid(U) ? static_cast<T*>(component) : nullptr;
        }
    }
    return dynamic_cast<T*>(component);
}

}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    std::uint8_t skippedPhases = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        skippedPhases = detail::PhasesNotOverridden<T>();
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* added = component.get();
    Attach(std::move(component), typeid(T), skippedPhases);
    return added;
}

template <class T>
T* GameObject::GetComponent() const {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Transform>) {
        return transform_;
    } else {
        const std::size_t first = detail::kMayBeTransform<U> ? 0 : 1;
        // Exact type first: a pointer compare per component, no cast.
        if constexpr (std::is_base_of_v<Component, U>) {
            for (std::size_t i = first; i < components_.size(); ++i) {
                if (components_[i]->ExactType() == &typeid(U)) {
                    return static_cast<T*>(components_[i].get());
                }
            }
        }
        if constexpr (!std::is_final_v<U>) {
            for (std::size_t i = first; i < components_.size(); ++i) {
                if (T* found = dynamic_cast<T*>(components_[i].get())) {
                    return found;
                }
            }
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    const std::size_t first = detail::kMayBeTransform<std::remove_cv_t<T>> ? 0 : 1;
    for (std::size_t i = first; i < components_.size(); ++i) {
        if (T* component = detail::ComponentAs<T>(components_[i].get())) {
            found.push_back(component);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&found](GameObject& object) {
        found = object.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitHierarchy(includeInactive, [&found](GameObject& object) {
        for (T* component : object.GetComponents<T>()) {
            found.push_back(component);
        }
        return false;
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object != nullptr; object = object->Parent()) {
        if (includeInactive || object->activeInHierarchy()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType() {
    T* found = nullptr;
    VisitActiveObjects([&found](GameObject& object) {
        found = object.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType() {
    std::vector<T*> found;
    VisitActiveObjects([&found](GameObject& object) {
        for (T* component : object.GetComponents<T>()) {
            found.push_back(component);
        }
        return false;
    });
    return found;
}

inline Transform* Component::transform() const noexcept { return gameObject_->transform(); }

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
