#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class GameObject;
class Transform;

/// A piece of behaviour or data attached to one game object, which owns it.
///
/// Components are created only through `GameObject::AddComponent<T>()`; their constructor runs
/// before they are attached, so engine look-ups belong in `Awake`, not in the constructor.
/// Look-up helpers forward to the game object. A component may register named message
/// receivers that `SendMessage` and friends call.
class Component : public Object {
public:
    ~Component() override;

    /// The game object this component is attached to (never null once attached).
    [[nodiscard]] GameObject* gameObject() const noexcept { return gameObject_; }
    /// The Transform of the game object.
    [[nodiscard]] Transform* transform() const noexcept;
    /// The game object's name.
    [[nodiscard]] const std::string& Name() const override;
    /// Renames the game object.
    void SetName(std::string name) override;
    /// The game object's tag.
    [[nodiscard]] const std::string& tag() const;
    /// True when the game object's tag equals `tag`.
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    /// First component of type T on the game object, or nullptr.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T on the game object, in component order.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on the game object or its descendants (depth first); inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on the game object and its descendants (depth first).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on the game object or its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// Calls the receivers named `message` on the game object's components; see GameObject.
    bool SendMessage(std::string_view message, const std::any& arg = {}) const;
    /// Same on the game object and every active descendant.
    bool BroadcastMessage(std::string_view message, const std::any& arg = {}) const;
    /// Same on the game object and every ancestor.
    bool SendMessageUpwards(std::string_view message, const std::any& arg = {}) const;

    /// Registers `method` (taking nothing) as the receiver of `message`; any argument is ignored.
    template <class C>
    void RegisterMessage(std::string message, void (C::*method)());
    /// Registers `method` (taking one value of type A) as the receiver of `message`; a message
    /// whose argument is not an A (or is empty) is logged and skipped.
    template <class C, class A>
    void RegisterMessage(std::string message, void (C::*method)(A));
    /// Registers a callable receiving the raw argument.
    void RegisterMessage(std::string message, std::function<void(const std::any&)> receiver);
    /// Calls this component's receivers of `message`; returns true when there was one.
    bool ReceiveMessage(std::string_view message, const std::any& arg);

    /// The component's exact type (set when it was added).
    [[nodiscard]] const std::type_info* ExactType() const noexcept { return type_; }
    /// True once Awake ran (the object was first active).
    [[nodiscard]] bool IsAwake() const noexcept { return awoken_; }

    /// Called once, when the game object is first active (right away when added to an active
    /// object); every component of a freshly built hierarchy exists by then.
    virtual void Awake() {}
    /// Called once before the component is destroyed, if Awake ran.
    virtual void OnDestroy() {}

    /// True for behaviours (components with an enabled switch and frame hooks).
    [[nodiscard]] bool IsBehaviour() const noexcept { return isBehaviour_; }
    /// Marks this component as owning routines, so deactivation and destruction stop them.
    void MarkRoutineOwner() noexcept { routineOwner_ = true; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class DestroyQueue;

    struct Receiver {
        std::string message;
        std::function<void(const std::any&)> call;
    };

    static void ReportArgumentMismatch(std::string_view message, const Component& target,
                                       const std::type_info& expected);

    GameObject* gameObject_ = nullptr;
    const std::type_info* type_ = nullptr;
    std::vector<Receiver> receivers_;
    bool awoken_ = false;
    bool routineOwner_ = false;

protected:
    /// Set by Behaviour, so the lifecycle can tell behaviours apart without a cast.
    bool isBehaviour_ = false;
};

template <class C>
void Component::RegisterMessage(std::string message, void (C::*method)()) {
    static_assert(std::is_base_of_v<Component, C>, "receivers are members of a component");
    C* self = static_cast<C*>(this);
    RegisterMessage(std::move(message), [self, method](const std::any&) { (self->*method)(); });
}

template <class C, class A>
void Component::RegisterMessage(std::string message, void (C::*method)(A)) {
    static_assert(std::is_base_of_v<Component, C>, "receivers are members of a component");
    using Value = std::remove_cvref_t<A>;
    C* self = static_cast<C*>(this);
    RegisterMessage(message, [self, method, message](const std::any& arg) {
        if (const Value* value = std::any_cast<Value>(&arg)) {
            (self->*method)(*value);
        } else {
            ReportArgumentMismatch(message, *self, typeid(Value));
        }
    });
}

}  // namespace engine

// GameObject defines the look-up templates declared above.
#include "engine/core/game_object.hpp"
