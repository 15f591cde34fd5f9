#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/bounds.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/render/render_view.hpp"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

/// Turns the registered scene components into culled, batched views: once per frame it
/// gathers every mesh renderer's model matrix and world bounds, then per camera it picks LOD
/// levels, culls against the camera frustum and groups identical mesh + material pairs.
class RenderQueue {
public:
    /// Gathers the scene for render frame number `frame` (≥ 1).
    void BeginFrame(std::uint64_t frame);
    /// Fills `out` with what `camera` sees; marks drawn renderers visible for this frame.
    /// Opaque meshes are batched; see-through meshes, particles and glows are listed back to
    /// front in `out.transparent`.
    void BuildView(const Camera& camera, RenderView& out);
    /// Fills `out` with the sun's shadow casters around the first `RenderSettings::shadowDistance`
    /// metres of `view`, and the light's view-projection fitted to them.
    void BuildShadow(const RenderView& view, const Light& sun, ShadowView& out) const;
    /// True when `renderer` would be drawn by `camera` now (LOD picked without being stored).
    static bool IsVisible(const MeshRenderer& renderer, const Camera& camera);

private:
    struct Item {
        MeshRenderer* renderer;
        Matrix4x4 model;
        Bounds bounds;
        std::size_t triangles;
    };

    // Groups by mesh and material; inside a group instances run front to back from `eye` so
    // the depth test rejects hidden fragments early.
    static void Batch(const std::vector<const Item*>& visible, Vector3 eye, std::vector<RenderBatch>& batches,
                      std::vector<Matrix4x4>& instances);
    // Distance of `point` in front of the view's camera, metres.
    static float Depth(const RenderView& view, Vector3 point);
    // Adds the visible glows and every live particle to the view's lists.
    static void GatherEffects(const Camera& camera, RenderView& out);

    std::vector<Item> items_;
    std::vector<const Item*> scratch_;
    std::vector<const Item*> transparentScratch_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
