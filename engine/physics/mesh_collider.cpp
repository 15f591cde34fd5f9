/*
 * Holds a triangle mesh that is replaced as a whole or not at all. SetMesh runs every check before
 * it moves the new arrays in, so a refused mesh leaves the old one untouched and does not mark the
 * collider dirty.
 */
#include "engine/physics/mesh_collider.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        LogError("MeshCollider on '{}': {} indices is not a whole number of triangles; mesh kept",
                 gameObject()->name, indices.size());
        return false;
    }
    for (int index : indices) {
        // With 4 vertices, only indices 0 to 3 pass.
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            LogError("MeshCollider on '{}': index {} outside {} vertices; mesh kept", gameObject()->name, index,
                     vertices.size());
            return false;
        }
    }
    for (Vector3 v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            LogError("MeshCollider on '{}': non-finite vertex; mesh kept", gameObject()->name);
            return false;
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Changed();
    return true;
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    Changed();
}

Bounds MeshCollider::LocalShapeBounds() const {
    if (vertices_.empty()) {
        return {};
    }
    // Starting from the first vertex keeps the local origin out of the box when the mesh lies away
    // from it. The hull has the same bounds, so convex_ plays no part.
    Bounds b(vertices_.front(), Vector3::zero);
    for (Vector3 v : vertices_) {
        b.Encapsulate(v);
    }
    return b;
}

}  // namespace engine
