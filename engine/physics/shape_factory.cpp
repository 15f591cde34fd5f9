/*
 * Turns a collider and its world scale into a Bullet shape, and estimates its volume for
 * weighting. MakeShape picks the branch by the collider's dynamic type and hands capsules and
 * meshes to helpers. The result is a holder that owns the shape and, for concave meshes, the
 * triangle data under it. An unknown collider type or too little mesh data leaves the holder
 * empty, so callers must check for a shape.
 */
#include "engine/physics/shape_factory.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace engine {

namespace {

constexpr float kMinExtent = 1e-4f;

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

ShapeHolder Hull(const MeshCollider& mesh, Vector3 scale) {
    ShapeHolder holder;
    // Fewer than four points cannot enclose a volume, so no hull is built.
    if (mesh.vertices().size() < 4) {
        return holder;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vector3 v : mesh.vertices()) {
        // Passing false puts off the bounds update, which then runs once after the loop instead of
        // for each point.
        hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    }
    hull->recalcLocalAabb();
    holder.shape = std::move(hull);
    return holder;
}

// Triangle meshes serve only static geometry here; a convex mesh, or one meant for a body, goes
// through Hull.
ShapeHolder Mesh(const MeshCollider& mesh, Vector3 scale, bool forBody) {
    if (mesh.convex() || forBody) {
        if (!mesh.convex()) {
            LogWarn("MeshCollider on '{}': a moving body needs a convex mesh; using its convex hull",
                    mesh.gameObject()->name);
        }
        return Hull(mesh, scale);
    }
    ShapeHolder holder;
    const auto& indices = mesh.indices();
    if (indices.size() < 3) {
        return holder;
    }
    // Bullet's triangle mesh shape refers to this data without copying it, so the holder must keep
    // both alive together.
    holder.mesh = std::make_unique<btTriangleMesh>();
    const auto& vertices = mesh.vertices();
    // The bound i + 2 drops an incomplete last triangle: 7 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        holder.mesh->addTriangle(ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(indices[i])], scale)),
                                 ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(indices[i + 1])], scale)),
                                 ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(indices[i + 2])], scale)));
    }
    holder.shape = std::make_unique<btBvhTriangleMeshShape>(holder.mesh.get(), true);
    return holder;
}

ShapeHolder Capsule(const CapsuleCollider& capsule, Vector3 scale) {
    const int axis = capsule.direction();
    // The two axes across the capsule; for direction 1 (y) they are 2 and 0. The larger of their
    // scales sets the radius, as a Bullet capsule has a round section.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const float radius = std::max(kMinExtent, capsule.radius() * std::max(scale[u], scale[v]));
    // Bullet wants the length between the cap centres, while height() includes the caps. Height 2
    // and radius 0.5 give 1; a height below the diameter gives 0, which is a sphere.
    const float cylinder = std::max(0.0f, capsule.height() * scale[axis] - 2.0f * radius);
    ShapeHolder holder;
    if (axis == 0) {
        holder.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    } else if (axis == 2) {
        holder.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    } else {
        holder.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    return holder;
}

}  // namespace

ShapeHolder MakeShape(const Collider& collider, Vector3 scale, bool forBody) {
    const Vector3 s = AbsScale(scale);
    ShapeHolder holder;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // btBoxShape takes half extents, and the floor keeps a flat box from having zero
        // thickness: size (1, 0, 1) becomes (0.5, 0.0001, 0.5).
        const Vector3 half = Vector3::Max(Vector3::Scale(box->size(), s) * 0.5f, Vector3{kMinExtent, kMinExtent, kMinExtent});
        holder.shape = std::make_unique<btBoxShape>(ToBt(half));
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float largest = std::max({s.x, s.y, s.z});
        holder.shape = std::make_unique<btSphereShape>(std::max(kMinExtent, sphere->radius() * largest));
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        holder = Capsule(*capsule, s);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        // Meshes get the signed scale, so a negative axis mirrors their vertices; the other shapes
        // are symmetric and use absolute values.
        holder = Mesh(*mesh, scale, forBody);
    }
    return holder;
}

float ShapeVolume(const Collider& collider, Vector3 scale) {
    const Vector3 s = AbsScale(scale);
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float r = sphere->radius() * std::max({s.x, s.y, s.z});
        // 4.18879 is 4/3 π.
        return 4.18879f * r * r * r;
    }
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vector3 size = Vector3::Scale(box->size(), s);
        return std::max(1e-9f, size.x * size.y * size.z);
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const float r = capsule->radius();
        const float cylinder = std::max(0.0f, capsule->height() - 2.0f * r);
        // An estimate: the unscaled volume times all three scales, although Capsule builds its
        // radius from the larger cross scale alone.
        return std::max(1e-9f, (3.14159265f * r * r * cylinder + 4.18879f * r * r * r) * s.x * s.y * s.z);
    }
    // Uses the bounding box of the vertices as the volume, which is never smaller than the mesh
    // itself.
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider); mesh != nullptr && !mesh->vertices().empty()) {
        Vector3 lo = mesh->vertices()[0];
        Vector3 hi = lo;
        for (Vector3 v : mesh->vertices()) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        const Vector3 size = Vector3::Scale(hi - lo, s);
        return std::max(1e-9f, size.x * size.y * size.z);
    }
    return 1e-9f;
}

}  // namespace engine
