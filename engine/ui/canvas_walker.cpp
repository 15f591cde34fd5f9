#include "engine/ui/canvas_walker.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask_2d.hpp"

namespace engine {

std::vector<Canvas*> CanvasWalker::SortRoots() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : GameObject::FindObjectsOfType<Canvas>()) {
        if (canvas->isActiveAndEnabled() && canvas->IsSortRoot() && canvas->rectTransform() != nullptr) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void CanvasWalker::WalkAll() {
    for (Canvas* canvas : SortRoots()) {
        WalkRoot(*canvas);
    }
}

CanvasWalker::State CanvasWalker::InheritedState(const Canvas& canvas) {
    State state;
    const GameObject& object = *canvas.gameObject();
    state.placement = canvas.rectTransform()->ComputePlacement();
    // Groups and masks above a nested canvas still apply; its own are applied by WalkObject.
    if (const Transform* parent = object.transform()->parent(); parent != nullptr) {
        state.groupAlpha = CanvasGroup::AlphaAt(*parent->gameObject());
        state.blocksRaycasts = CanvasGroup::BlocksRaycastsAt(*parent->gameObject());
    }
    for (Transform* t = object.transform()->parent(); t != nullptr; t = t->parent()) {
        const RectMask2D* mask = t->gameObject()->GetComponent<RectMask2D>();
        const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        if (mask != nullptr && mask->IsEnabled() && rt != nullptr) {
            const Rect r = rt->ScreenRect();
            state.clip = state.clipped ? state.clip.Intersection(r) : r;
            state.clipped = true;
        }
    }
    return state;
}

void CanvasWalker::WalkRoot(Canvas& canvas) {
    const State inherited = InheritedState(canvas);
    if (inherited.clipped) {
        PushClip(inherited.clip);
    }
    WalkObject(*canvas.gameObject(), inherited, true);
    if (inherited.clipped) {
        PopClip();
    }
}

void CanvasWalker::WalkObject(GameObject& object, const State& parentState, bool isRoot) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr) {
        return;
    }
    if (!isRoot) {
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested != nullptr && nested->IsEnabled()) {
            if (nested->overrideSorting) {
                return;
            }
        }
    }
    State state = parentState;
    state.placement = isRoot ? parentState.placement : rt->PlaceIn(parentState.placement);
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->IsEnabled()) {
        state.groupAlpha *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    if (Graphic* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->IsEnabled()) {
        VisitGraphic(Node{graphic, state.placement, state.groupAlpha, state.blocksRaycasts, state.clipped, state.clip});
    }
    bool masked = false;
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->IsEnabled()) {
        const Rect r = state.placement.ScreenRect();
        state.clip = state.clipped ? state.clip.Intersection(r) : r;
        state.clipped = true;
        masked = true;
        PushClip(state.clip);
    }
    Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        WalkObject(*t->GetChild(i)->gameObject(), state, false);
    }
    if (masked) {
        PopClip();
    }
}

}  // namespace engine
