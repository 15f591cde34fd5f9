/*
 * Keeps a registry of enabled renderers and answers where each one lies and whether its detail
 * level lets it draw. The back reference and level mask read here are written by LODGroup.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/component_registry.hpp"
#include "engine/render/frustum.hpp"
#include "engine/render/lod_group.hpp"

namespace engine {
namespace {

ComponentRegistry<MeshRenderer>& Renderers() {
    static ComponentRegistry<MeshRenderer> registry;
    return registry;
}

}  // namespace

MeshRenderer::~MeshRenderer() { Renderers().Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers().Items(); }

Bounds MeshRenderer::WorldBounds() const {
    // Without a mesh the box shrinks to a point at the object's position.
    if (!mesh) {
        return Bounds(transform()->Position(), Vector3::zero);
    }
    return TransformBounds(mesh->bounds, transform()->LocalToWorldMatrix());
}

LODGroup* MeshRenderer::lodGroup() const { return lodGroup_.Get(); }

bool MeshRenderer::PassesLod() const {
    const LODGroup* group = lodGroup_.Get();
    if (group == nullptr || !group->isActiveAndEnabled()) {
        return true;
    }
    const int level = group->currentLevel();
    // A mask of 5 means levels 0 and 2, so current level 1 fails: 5 & 2 is 0. The sign test comes
    // first because -1 means culled and is no valid shift.
    return level >= 0 && (lodLevels_ & (1u << static_cast<unsigned>(level))) != 0;
}

void MeshRenderer::OnEnable() { Renderers().Add(this); }

void MeshRenderer::OnDisable() { Renderers().Remove(this); }

}  // namespace engine
