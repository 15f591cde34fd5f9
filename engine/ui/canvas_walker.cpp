/*
 * Turns the active canvases into one ordered stream of VisitGraphic, PushClip and PopClip calls.
 * WalkAll takes the canvases from SortRoots and gives each to WalkRoot, which first gathers what
 * the objects above that canvas contribute and then recurses through WalkObject. State goes down
 * the tree by copy, so one sibling's alpha, raycast switch or clip cannot reach the next. Clips
 * are also announced as strictly nested push and pop pairs, which lets a subclass keep a plain
 * stack.
 */
#include "engine/ui/canvas_walker.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_data.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask_2d.hpp"

namespace engine {

namespace {

// Where an object comes in a walk of every loaded scene (search order, then depth first in
// sibling order): its scene's rank, then its sibling indices from the root down.
std::vector<int> HierarchyKey(const GameObject& object, const std::vector<SceneData*>& scenes) {
    // Built leaf first and reversed at the end: the child at index 2 of a root at index 1 in the
    // first scene collects 2, 1, 0 and returns {0, 1, 2}.
    std::vector<int> key;
    for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        key.push_back(t->GetSiblingIndex());
    }
    const int handle = object.scene().handle();
    const auto scene = std::find_if(scenes.begin(), scenes.end(),
                                    [handle](const SceneData* data) { return data->handle == handle; });
    // A scene that is not in the list gets the rank scenes.size(), after all listed ones.
    key.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

std::vector<Canvas*> CanvasWalker::SortRoots() {
    // The enabled canvases come from their registry rather than a walk of every object; sorted
    // by their place in the hierarchy they are in the order such a walk would find them.
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::Enabled()) {
        if (canvas->isActiveAndEnabled() && canvas->IsSortRoot() && canvas->rectTransform() != nullptr) {
            roots.push_back(canvas);
        }
    }
    if (roots.size() < 2) {
        return roots;
    }
    const std::vector<SceneData*> scenes = SceneManager::SearchOrder();
    // Keys are built once per canvas, since each one climbs the parent chain and a comparator
    // would repeat that.
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    keyed.reserve(roots.size());
    for (Canvas* canvas : roots) {
        keyed.emplace_back(HierarchyKey(*canvas->gameObject(), scenes), canvas);
    }
    // Vectors compare element by element and a prefix sorts first, so {0, 1} comes before its
    // child {0, 1, 2}. This pass must precede the one by sortingOrder, whose stability keeps
    // hierarchy order among equal values.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.second->sortingOrder < b.second->sortingOrder;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        roots[i] = keyed[i].second;
    }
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
    // Starts at the parent because WalkObject applies the canvas's own mask; starting at the
    // canvas would apply it twice.
    for (Transform* t = object.transform()->parent(); t != nullptr; t = t->parent()) {
        const RectMask2D* mask = t->gameObject()->GetComponent<RectMask2D>();
        const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        if (mask != nullptr && mask->IsEnabled() && rt != nullptr) {
            const ConvexPolygon2D r = rt->ComputePlacement().ScreenPolygon();
            // The clip has no meaning until clipped is set, so the first mask replaces it and
            // later ones narrow it.
            state.clip = state.clipped ? state.clip.Intersection(r) : r;
            state.clipped = true;
        }
    }
    return state;
}

void CanvasWalker::WalkRoot(Canvas& canvas) {
    const State inherited = InheritedState(canvas);
    // All masks above the canvas become a single push, matched by a single pop.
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
    // An object without a RectTransform ends its branch, so its children are not walked either.
    if (rt == nullptr) {
        return;
    }
    // The root is exempt: an overriding canvas walked as a sort root would otherwise return here
    // and draw nothing.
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
        // Alphas multiply, so 0.5 inside 0.5 gives 0.25; a raycast switch once off stays off
        // further down.
        state.groupAlpha *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    if (Graphic* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->IsEnabled()) {
        // Visited before the object's own mask is added, so a graphic beside a RectMask2D is
        // clipped by outer masks only.
        VisitGraphic(Node{graphic, state.placement, state.groupAlpha, state.blocksRaycasts, state.clipped, state.clip});
    }
    bool masked = false;
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->IsEnabled()) {
        const ConvexPolygon2D r = state.placement.ScreenPolygon();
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
