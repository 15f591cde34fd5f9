/*
 * Each overload forwards to Resources::Copy and differs only in the parent, pose and variant it
 * passes; null pose pointers mean that no explicit pose was given.
 */
#include "engine/core/instantiate.hpp"

namespace engine {

GameObject* Instantiate(const GameObject* original) {
    return Resources::Copy(original, nullptr, false, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    return Resources::Copy(original, parent, instantiateInWorldSpace, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    // The pointers refer to this function's own parameters, so they are valid only until the call
    // returns.
    return Resources::Copy(original, parent, false, &position, &rotation);
}

GameObject* InstantiateVariant(const GameObject* original, int variant, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    return Resources::Copy(original, parent, false, &position, &rotation, variant);
}

}  // namespace engine
