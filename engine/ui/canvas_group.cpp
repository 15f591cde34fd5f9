/*
 * Combines the settings of the enabled canvas groups that enclose an object. EachGroup climbs from
 * the object to the top of its hierarchy, and the three queries fold what it visits into one
 * value.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

template <class F>
void EachGroup(const GameObject& object, F&& visit) {
    for (Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        CanvasGroup* group = t->gameObject()->GetComponent<CanvasGroup>();
        if (group != nullptr && group->IsEnabled()) {
            visit(*group);
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    // Stays 1 when no enabled group is found; two nested groups at 0.5 give 0.25.
    float alpha = 1.0f;
    EachGroup(object, [&alpha](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool allowed = true;
    EachGroup(object, [&allowed](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    EachGroup(object, [&blocks](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine
