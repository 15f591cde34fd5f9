#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// A fresh copy of `original` (a template, or an object copied from one) built by running its
/// factory again, named "<name>(Clone)", with the original's local pose and active switch, in the
/// active scene (or the scene being built), awake. Objects no factory built are refused with an
/// error and nullptr: there is no general deep copy.
GameObject* Instantiate(const GameObject* original);
/// Same, as the last child of `parent`; keeps the original's local pose, or its world pose
/// when instantiateInWorldSpace.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace = false);
/// Same at a world position (metres) and rotation, as the last child of `parent` when given.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
/// Same at a world pose, built by the factory in the form `variant` (InstantiateContext::variant),
/// which later copies of the copy keep.
GameObject* InstantiateVariant(const GameObject* original, int variant, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr);

namespace detail {

// The component of `copy` at the position `original` has on its own object.
template <class T>
T* Counterpart(const T* original, GameObject* copy) {
    if (copy == nullptr) {
        return nullptr;
    }
    const GameObject* source = original->gameObject();
    for (std::size_t i = 0; i < source->componentCount() && i < copy->componentCount(); ++i) {
        if (source->GetComponentAt(i) == original) {
            return dynamic_cast<T*>(copy->GetComponentAt(i));
        }
    }
    return nullptr;
}

}  // namespace detail

/// Copies the object `original` sits on and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original) {
    return original == nullptr ? nullptr : detail::Counterpart(original, Instantiate(original->gameObject()));
}

/// Copies the object `original` sits on under `parent` and returns the matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent, bool instantiateInWorldSpace = false) {
    return original == nullptr
               ? nullptr
               : detail::Counterpart(original, Instantiate(original->gameObject(), parent, instantiateInWorldSpace));
}

/// Copies the object `original` sits on at a world pose and returns the matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    return original == nullptr
               ? nullptr
               : detail::Counterpart(original, Instantiate(original->gameObject(), position, rotation, parent));
}

}  // namespace engine
