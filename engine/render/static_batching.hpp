#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;

/// Merges static mesh renderers into a few combined meshes so a city of thousands of props
/// costs a handful of draws instead of thousands of instances.
///
/// Renderers under a root (root included) marked `MeshRenderer::isStatic`, enabled, with a mesh
/// and a material and in no LOD group are grouped by spatial cell (the cell holding their world
/// bounds' centre), material, layer and shadow flags; each group becomes one renderer on a new
/// child "Static Batch" of the root whose mesh holds every source's geometry baked into the
/// root's space. The combined renderers are culled per cell, so a camera still skips cells it
/// cannot see. Sources stay enabled but are no longer drawn themselves; their `isVisible()`
/// follows their batch. Moving, re-meshing or disabling a source after combining is not seen
/// until the batch objects are destroyed (then the sources draw on their own again) and the
/// root is combined anew.
class StaticBatching {
public:
    /// How to combine.
    struct Options {
        float cellSize = 64.0f;  ///< Edge of a grid cell in metres, > 0 (smaller = finer culling, more draws).
    };

    /// What one Combine did.
    struct Result {
        std::size_t sourceRenderers = 0;          ///< Renderers folded into batches.
        std::size_t triangles = 0;                ///< Triangles in all batches (= the sources' sum).
        std::vector<MeshRenderer*> batches;       ///< The combined renderers made.
    };

    /// Combines the static renderers under `root` (nullptr or nothing static: empty result).
    /// Renderers already in a live batch are left as they are.
    static Result Combine(GameObject* root, const Options& options);
    /// Combines with the default 64 m cells.
    static Result Combine(GameObject* root) { return Combine(root, Options{}); }
};

}  // namespace engine
