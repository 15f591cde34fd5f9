/*
 * Gathers triangles from shapes and scene tags into three parallel arrays for the bake.
 * AddRectangle goes through AddQuad, and AddQuad, AddBox and AddSceneTags all end in AddTriangles,
 * the one place that checks input and appends. It keeps three indices and one area per triangle,
 * with indices counted from the start of the shared vertex array.
 */
#include "engine/navigation/nav_mesh_source.hpp"

#include <array>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh_source_tag.hpp"

namespace engine {

namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// All checks run before the first append, which is what makes a refusal leave the source
// unchanged. A bad vertex refuses the batch even if no index uses it. Vertices without indices are
// accepted and stored, yet empty() stays true.
bool NavMeshSource::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices, int area) {
    if (area < 0 || area >= NavArea::kCount) {
        LogError("navmesh source: area {} is outside 0..{}; {} indices refused", area, NavArea::kCount - 1,
                 indices.size());
        return false;
    }
    if (indices.size() % 3 != 0) {
        LogError("navmesh source: {} indices is not a whole number of triangles", indices.size());
        return false;
    }
    for (const Vector3& v : vertices) {
        if (!IsFinite(v)) {
            LogError("navmesh source: non-finite vertex refused with its {} triangles", indices.size() / 3);
            return false;
        }
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            LogError("navmesh source: index {} outside {} vertices", index, vertices.size());
            return false;
        }
    }
    // Incoming indices count from the caller's first vertex, so they are shifted past those
    // already stored: with 8 present, index 2 becomes 10. The base must be taken before the
    // insert.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int index : indices) {
        indices_.push_back(base + index);
    }
    areas_.insert(areas_.end(), indices.size() / 3, static_cast<std::uint8_t>(area));
    return true;
}

bool NavMeshSource::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int area) {
    const std::array<Vector3, 4> corners{a, b, c, d};
    // Splits along the a-c diagonal into a-b-c and a-c-d, so the corners must run around the
    // outline; a quad that is not flat folds along that line.
    constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    return AddTriangles(corners, kIndices, area);
}

bool NavMeshSource::AddRectangle(float minX, float minZ, float maxX, float maxZ, float y, int area) {
    return AddQuad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}, area);
}

bool NavMeshSource::AddBox(Vector3 min, Vector3 max, int area) {
    const std::array<Vector3, 8> c{
        Vector3{min.x, min.y, min.z}, Vector3{max.x, min.y, min.z}, Vector3{max.x, min.y, max.z},
        Vector3{min.x, min.y, max.z}, Vector3{min.x, max.y, min.z}, Vector3{max.x, max.y, min.z},
        Vector3{max.x, max.y, max.z}, Vector3{min.x, max.y, max.z},
    };
    // Corners 0 to 3 circle the bottom and i + 4 lies above i. The 12 triangles share these 8
    // vertices and one area, sides and underside included.
    constexpr std::array<int, 36> kIndices{
        0, 2, 1, 0, 3, 2,  // bottom
        4, 5, 6, 4, 6, 7,  // top
        0, 1, 5, 0, 5, 4,  // -z
        1, 2, 6, 1, 6, 5,  // +x
        2, 3, 7, 2, 7, 6,  // +z
        3, 0, 4, 3, 4, 7,  // -x
    };
    return AddTriangles(c, kIndices, area);
}

void NavMeshSource::AddSceneTags() {
    for (const NavMeshSourceTag* tag : GameObject::FindObjectsOfType<NavMeshSourceTag>()) {
        const Matrix4x4& toWorld = tag->transform()->LocalToWorldMatrix();
        std::vector<Vector3> world;
        world.reserve(tag->vertices.size());
        for (const Vector3& local : tag->vertices) {
            world.push_back(toWorld.MultiplyPoint3x4(local));
        }
        // AddTriangles has logged the reason; this adds which object it was. The loop goes on, so
        // one bad tag does not cost the others.
        if (!AddTriangles(world, tag->indices, tag->area)) {
            LogError("navmesh source: tag on '{}' skipped", tag->gameObject()->name);
        }
    }
}

// The three arrays must be emptied together to stay in step.
void NavMeshSource::Clear() {
    vertices_.clear();
    indices_.clear();
    areas_.clear();
}

}  // namespace engine
