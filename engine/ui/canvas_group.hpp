#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

/// Alpha and interaction switches for a whole UI subtree.
///
/// While enabled it multiplies the alpha of every graphic on its object and below, and its
/// switches combine with those of enclosing groups (any false wins).
class CanvasGroup final : public Behaviour {
public:
    /// Opacity multiplier, 0..1.
    float alpha = 1.0f;
    /// False makes every Selectable below non-interactable.
    bool interactable = true;
    /// False lets pointer events pass through every graphic below.
    bool blocksRaycasts = true;

    /// Product of the alphas of the enabled groups on `object` and its ancestors, 0..1.
    static float AlphaAt(const GameObject& object);
    /// False when an enabled group on `object` or an ancestor is not interactable.
    static bool InteractableAt(const GameObject& object);
    /// False when an enabled group on `object` or an ancestor does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
