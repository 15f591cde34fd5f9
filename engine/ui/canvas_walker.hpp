#pragma once

#include <vector>

#include "engine/math/convex_polygon_2d.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// Visits every drawable graphic of the active canvases in draw order (bottom first).
///
/// Sort roots (root canvases and nested canvases with overrideSorting) go by sortingOrder,
/// ties in hierarchy order; inside one, objects go depth first, parents before children,
/// earlier siblings first. Inactive objects, disabled graphics and disabled canvases are
/// skipped with their subtrees (a disabled graphic only itself). Subclasses receive each
/// graphic with its placement, its group alpha and raycast switch, and the clip rectangles
/// of RectMask2D objects.
class CanvasWalker {
public:
    /// One graphic as the walk reaches it.
    struct Node {
        Graphic* graphic = nullptr;
        RectTransform::Placement placement;
        /// Product of the enclosing CanvasGroup alphas, 0..1.
        float groupAlpha = 1.0f;
        /// False under a CanvasGroup with blocksRaycasts false.
        bool blocksRaycasts = true;
        /// True when a RectMask2D clips the graphic; `clip` is then in screen pixels (a turned
        /// mask clips to its turned rectangle).
        bool clipped = false;
        ConvexPolygon2D clip;
    };

    virtual ~CanvasWalker() = default;

    /// Walks every active canvas.
    void WalkAll();
    /// The sort roots in draw order.
    [[nodiscard]] static std::vector<Canvas*> SortRoots();

protected:
    /// A graphic in draw order.
    virtual void VisitGraphic(const Node& node) = 0;
    /// A RectMask2D begins clipping with `screenArea` (already intersected with outer clips).
    virtual void PushClip(const ConvexPolygon2D& screenArea) { (void)screenArea; }
    /// The innermost clip ends.
    virtual void PopClip() {}

private:
    struct State {
        RectTransform::Placement placement;
        float groupAlpha = 1.0f;
        bool blocksRaycasts = true;
        bool clipped = false;
        ConvexPolygon2D clip;
    };

    void WalkRoot(Canvas& canvas);
    void WalkObject(GameObject& object, const State& parentState, bool isRoot);
    [[nodiscard]] static State InheritedState(const Canvas& canvas);
};

}  // namespace engine
