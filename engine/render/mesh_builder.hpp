#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

/// Accumulates primitive shapes (metres, local space) into one Mesh with flat or smooth
/// normals, uvs 0..1 per face and the current vertex colour. Every triangle is wound so that
/// it faces outwards (clockwise seen from outside, the left-handed convention).
class MeshBuilder {
public:
    /// Vertex colour for shapes added from now on (default white).
    MeshBuilder& SetColor(Color32 color);
    /// An axis-aligned box around `center` with full edge lengths `size`: 24 vertices, 12 triangles.
    MeshBuilder& AddBox(Vector3 center, Vector3 size);
    /// An upright cylinder (axis +Y) whose base centre is `baseCenter`; segments clamped to 3..128,
    /// smooth sides and flat caps: 4 × segments triangles.
    MeshBuilder& AddCylinder(Vector3 baseCenter, float radius, float height, int segments);
    /// A horizontal plane facing +Y of size.x (X) by size.y (Z) metres, split into
    /// subdivisions² cells (clamped to 1..256): 2 × subdivisions² triangles.
    MeshBuilder& AddPlane(Vector3 center, Vector2 size, int subdivisions = 1);
    /// One flat quad from corners given clockwise as seen from its front: 2 triangles.
    MeshBuilder& AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    /// A prism: the simple polygon `outline` (x → X, y → Z, either winding, ≥ 3 points) from
    /// height `bottom` to `top` with flat walls and ear-clipped caps.
    MeshBuilder& AddExtrusion(std::span<const Vector2> outline, float bottom, float top);

    /// Triangles added so far.
    [[nodiscard]] std::size_t TriangleCount() const noexcept { return indices_.size() / 3; }
    /// A new mesh holding everything added (bounds computed).
    [[nodiscard]] std::shared_ptr<Mesh> Build(std::string name = "Mesh") const;

    /// A unit-centred box of `size`.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one);
    /// An upright cylinder standing on the origin.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    /// A horizontal plane centred on the origin, facing +Y.
    static std::shared_ptr<Mesh> Plane(Vector2 size = {10.0f, 10.0f}, int subdivisions = 1);
    /// A quad in the XY plane centred on the origin, facing -Z (towards a default camera).
    static std::shared_ptr<Mesh> Quad(Vector2 size = {1.0f, 1.0f});
    /// An extruded polygon from height 0 to `height`.
    static std::shared_ptr<Mesh> Extrusion(std::span<const Vector2> outline, float height);

private:
    std::uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv);
    void AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward);
    void AddFace(Vector3 center, Vector3 normal, Vector3 u, Vector3 v);

    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color32> colors_;
    std::vector<std::uint32_t> indices_;
    Color32 color_{255, 255, 255, 255};
};

}  // namespace engine
