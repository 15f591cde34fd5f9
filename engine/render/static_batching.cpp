/*
 * Merges the geometry of static renderers under a root into one mesh per group, so that a group
 * costs one renderer. Combine filters the renderers with Combinable, sorts them into groups by
 * key, and has BuildBatch bake each group into the root's local space through Append. It then
 * links sources and batch in both directions, and the link on the source keeps a later Combine
 * from taking it again.
 */
#include "engine/render/static_batching.hpp"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {
namespace {

// Holds what the sources of one batch must share. Materials are compared by address, so two equal
// but separate materials give two batches.
struct GroupKey {
    std::int64_t cellX, cellY, cellZ;
    const Material* material;
    int layer;
    bool castShadows, receiveShadows;

    bool operator<(const GroupKey& o) const {
        return std::tie(cellX, cellY, cellZ, material, layer, castShadows, receiveShadows) <
               std::tie(o.cellX, o.cellY, o.cellZ, o.material, o.layer, o.castShadows, o.receiveShadows);
    }
};

struct Group {
    GroupKey key;
    std::vector<MeshRenderer*> sources;
    std::size_t vertices = 0;
};

bool Combinable(const MeshRenderer& r) {
    return r.isStatic && r.isActiveAndEnabled() && r.mesh && r.material && !r.mesh->indices.empty() &&
           r.lodGroup() == nullptr && r.staticBatch() == nullptr;
}

std::int64_t CellOf(float coordinate, float cellSize) {
    // Rounding down keeps the cells on both sides of zero apart: with size 64, -10 falls in cell
    // -1 and 10 in cell 0, where truncation would put both in 0.
    return static_cast<std::int64_t>(std::floor(coordinate / cellSize));
}

// Appends `source`'s geometry moved by `toBatch` (source local space → batch local space).
void Append(const Mesh& source, const Matrix4x4& toBatch, Mesh& out) {
    // Must be read before any vertex is appended. If the batch already holds 24 vertices, the
    // source's index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
    const Matrix4x4 normalMatrix = toBatch.Inverse().Transpose();
    const std::size_t n = source.positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.positions.push_back(toBatch.MultiplyPoint3x4(source.positions[i]));
        // Missing normals, uvs or colours get defaults, so every attribute array stays as long as
        // the positions.
        const Vector3 normal = i < source.normals.size() ? source.normals[i] : Vector3::up;
        out.normals.push_back(normalMatrix.MultiplyVector(normal).Normalized());
        out.uvs.push_back(i < source.uvs.size() ? source.uvs[i] : Vector2{});
        out.colors.push_back(i < source.colors.size() ? source.colors[i] : Color32(255, 255, 255, 255));
    }
    for (const std::uint32_t index : source.indices) {
        out.indices.push_back(base + index);
    }
}

MeshRenderer* BuildBatch(const Group& group, GameObject* root, std::size_t number) {
    auto mesh = Mesh::Create("Static Batch " + std::to_string(number));
    mesh->positions.reserve(group.vertices);
    mesh->normals.reserve(group.vertices);
    mesh->uvs.reserve(group.vertices);
    mesh->colors.reserve(group.vertices);
    const Matrix4x4& rootFromWorld = root->transform()->WorldToLocalMatrix();
    for (MeshRenderer* source : group.sources) {
        // The product applies right to left: source local to world, then world to root local.
        Append(*source->mesh, rootFromWorld * source->transform()->LocalToWorldMatrix(), *mesh);
    }
    mesh->Apply();
    GameObject* go = GameObject::Create("Static Batch", root->transform());
    go->SetLayer(group.key.layer);
    auto* batch = go->AddComponent<MeshRenderer>();
    batch->mesh = std::move(mesh);
    // The key holds only a raw pointer, so the owning one comes from a source. A group gets its
    // first source as soon as it is made, so front() exists.
    batch->material = group.sources.front()->material;
    batch->castShadows = group.key.castShadows;
    batch->receiveShadows = group.key.receiveShadows;
    return batch;
}

}  // namespace

StaticBatching::Result StaticBatching::Combine(GameObject* root, const Options& options) {
    Result result;
    if (root == nullptr) {
        return result;
    }
    // NaN fails the comparison and infinity fails isfinite, so both fall back to 64, as do zero
    // and negative sizes.
    const float cellSize = options.cellSize > 0.0f && std::isfinite(options.cellSize) ? options.cellSize : 64.0f;
    if (cellSize != options.cellSize) {
        LogWarn("static batching: cell size {} refused, using {} m", options.cellSize, cellSize);
    }
    std::vector<Group> groups;
    // Maps a key to its position in groups. Batches are therefore built in the order their first
    // source was found, not in the order of material addresses.
    std::map<GroupKey, std::size_t> index;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (!Combinable(*r)) {
            continue;
        }
        const Vector3 c = r->WorldBounds().center;
        const GroupKey key{CellOf(c.x, cellSize), CellOf(c.y, cellSize), CellOf(c.z, cellSize), r->material.get(),
                           r->gameObject()->layer(), r->castShadows, r->receiveShadows};
        auto [it, added] = index.try_emplace(key, groups.size());
        if (added) {
            groups.push_back({key, {}, 0});
        }
        // Taken after the push_back above, which may move the groups in memory.
        Group& group = groups[it->second];
        group.sources.push_back(r);
        group.vertices += r->mesh->VertexCount();
    }
    for (const Group& group : groups) {
        MeshRenderer* batch = BuildBatch(group, root, result.batches.size());
        for (MeshRenderer* source : group.sources) {
            source->staticBatch_ = batch;
            batch->batchSources_.emplace_back(source);
        }
        result.sourceRenderers += group.sources.size();
        result.triangles += batch->mesh->TriangleCount();
        result.batches.push_back(batch);
    }
    return result;
}

}  // namespace engine
