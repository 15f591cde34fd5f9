#pragma once

#include "engine/core/layer_mask.hpp"
#include "engine/math/vector3.hpp"

#include <initializer_list>
#include <string_view>

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

/// Small object chores: switching objects only on a change, layer tests, template checks,
/// cleaning the names of copies, and transform conversions.
class GameObjectHelper {
public:
    /// Removes every "(Clone)" from the name of the component's object and trims surrounding
    /// white space, so a copy carries its template's name.
    static void RemoveCloneInName(engine::Component& component);
    /// The same for a component pointer; nullptr is ignored.
    static void RemoveCloneInName(engine::Component* component);

    /// Sets the object's own active switch only when it differs from `value`.
    static void Activate(engine::GameObject& object, bool value);
    /// Sets the active switch of the component's object only when it differs from `value`.
    static void Activate(engine::Component& component, bool value);

    /// True when the object's layer is one of the named layers (unknown names are skipped).
    static bool InMask(const engine::GameObject& object, std::initializer_list<std::string_view> layerNames);
    /// True when the object's layer is in `mask`.
    static bool InMask(const engine::GameObject& object, engine::LayerMask mask);
    /// Negation of `InMask` over named layers.
    static bool NotInMask(const engine::GameObject& object,
                          std::initializer_list<std::string_view> layerNames);
    /// Negation of `InMask`.
    static bool NotInMask(const engine::GameObject& object, engine::LayerMask mask);

    /// True for a template that was never placed (the object belongs to no scene).
    static bool IsPrefab(const engine::GameObject& object);
    /// True when the component's object is such a template.
    static bool IsPrefab(const engine::Component& component);

    /// A local point of `transform` in world space (metres).
    static engine::Vector3 ToWorldPosition(const engine::Transform& transform, engine::Vector3 localPosition);
    /// A world point in the local space of `transform`.
    static engine::Vector3 ToLocalPosition(const engine::Transform& transform, engine::Vector3 worldPosition);
    /// A local direction of `transform` in world space (rotation only, length kept).
    static engine::Vector3 ToWorldDirection(const engine::Transform& transform,
                                            engine::Vector3 localDirection);
    /// A world direction in the local space of `transform` (rotation only, length kept).
    static engine::Vector3 ToLocalDirection(const engine::Transform& transform,
                                            engine::Vector3 worldDirection);
};

}  // namespace game
