#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// Triangle geometry in local space (metres): per-vertex positions, normals, uvs and colours
/// plus an index list, three indices per triangle, front faces clockwise seen from outside
/// (left-handed frame). After editing the arrays call Apply() so bounds and GPU copies follow.
class Mesh {
public:
    /// An empty mesh with a fresh id.
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// A new empty mesh.
    static std::shared_ptr<Mesh> Create(std::string name = "Mesh");

    /// Recomputes bounds and marks the mesh changed; normals, uvs and colours that are missing
    /// or of the wrong length are filled (up, zero, white).
    void Apply();
    /// Recomputes `bounds` from the positions (empty box at the origin for no vertices).
    void RecalculateBounds();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Number of triangles (indices / 3).
    [[nodiscard]] std::size_t TriangleCount() const noexcept { return indices.size() / 3; }
    /// Number of vertices.
    [[nodiscard]] std::size_t VertexCount() const noexcept { return positions.size(); }
    /// Change counter, bumped by Apply.
    [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }
    /// Process-unique id, never reused.
    [[nodiscard]] std::uint64_t id() const noexcept { return id_; }
    /// Ids of meshes destroyed since the last call, so backends can free their GPU copies.
    static std::vector<std::uint64_t> TakeReleasedIds();

    /// Label for logs and tools.
    std::string name;
    /// Vertex positions, metres, local space.
    std::vector<Vector3> positions;
    /// Unit normals, one per vertex.
    std::vector<Vector3> normals;
    /// Texture coordinates 0..1 (repeat beyond), one per vertex.
    std::vector<Vector2> uvs;
    /// Vertex colours multiplied with the material, one per vertex.
    std::vector<Color32> colors;
    /// Three vertex indices per triangle.
    std::vector<std::uint32_t> indices;
    /// Local-space box around the positions (kept by Apply / RecalculateBounds).
    Bounds bounds;

private:
    std::uint64_t revision_ = 1;
    std::uint64_t id_;
};

}  // namespace engine
