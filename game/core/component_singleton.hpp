#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace game {

namespace detail {

/// The readable, namespace-qualified name of a type ("game::DebugUIConsole").
std::string QualifiedTypeName(const std::type_info& type);
/// Writes the error of a missing singleton to the engine log.
void ReportMissingSingleton(const std::string& typeName);

}  // namespace detail

/// Base of scene components that exist once, generic over the component type T
/// (`class DebugUIConsole : public ComponentSingleton<DebugUIConsole>`).
///
/// The instance is found in the loaded scenes on first use and kept by a weak reference; with
/// `forceInstanciate` a missing one is created on a new root object named after T. When the
/// instance is destroyed the reference empties and `isDestroyed` turns true. A subclass that
/// overrides OnDestroy must call this one. Main thread only.
template <class T>
class ComponentSingleton : public engine::Behaviour {
public:
    /// GetInstance(false).
    static T* instance() { return GetInstance(false); }

    /// The known instance, else the first T on an active object of the loaded scenes. When there
    /// is none: with forceInstanciate a new root object named after T's qualified name, carrying
    /// a new T, moved to the end of its siblings; without, an error in the engine log and nullptr.
    static T* GetInstance(bool forceInstanciate) {
        if (T* known = _instance.Get()) {
            return known;
        }
        if (T* found = engine::GameObject::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        const std::string typeName = detail::QualifiedTypeName(typeid(T));
        if (!forceInstanciate) {
            detail::ReportMissingSingleton(typeName);
            return nullptr;
        }
        engine::GameObject* object = engine::GameObject::Create(typeName);
        T* added = object->AddComponent<T>();
        _instance = added;
        object->transform()->SetAsLastSibling();
        return added;
    }

    /// Whether `instance()` finds one (a miss is reported like instance()).
    static bool instantiated() { return instance() != nullptr; }
    /// GetInstance(true).
    static T* TryAddToScene() { return GetInstance(true); }
    /// True once an instance was destroyed.
    [[nodiscard]] static bool isDestroyed() noexcept { return isDestroyed_; }

    /// Forgets the instance and clears `isDestroyed` (engine restarts and tests).
    static void ResetSingleton() {
        _instance.Reset();
        isDestroyed_ = false;
    }

    /// Forgets the instance and sets `isDestroyed` when the instance is this component.
    void OnDestroy() override {
        if (_instance.Id() == Id()) {
            _instance.Reset();
            isDestroyed_ = true;
        }
    }

protected:
    ComponentSingleton() = default;

private:
    static inline engine::Ref<T> _instance;
    static inline bool isDestroyed_ = false;
};

}  // namespace game
