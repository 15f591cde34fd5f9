/*
 * Manages mesh identity, change tracking and derived vertex data. Each mesh takes the next id when
 * constructed and leaves it in a shared list when destroyed, which TakeReleasedIds hands over.
 * Apply is the step that raises the revision, so edits to the public arrays go unannounced until
 * it runs.
 */
#include "engine/render/mesh.hpp"

namespace engine {
namespace {

std::uint64_t nextMeshId = 1;

// Never destroyed: objects held by function statics are released during exit, possibly after
// any ordinary static list is gone.
std::vector<std::uint64_t>& ReleasedIds() {
    static auto* ids = new std::vector<std::uint64_t>();
    return *ids;
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

Mesh::~Mesh() { ReleasedIds().push_back(id_); }

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    return mesh;
}

// Resizing keeps existing entries and fills or cuts only the tail: 4 positions with 2 normals keep
// those 2 and gain 2 pointing up. Indices are not checked here.
void Mesh::Apply() {
    const std::size_t n = positions.size();
    if (normals.size() != n) {
        normals.resize(n, Vector3::up);
    }
    if (uvs.size() != n) {
        uvs.resize(n, Vector2{});
    }
    if (colors.size() != n) {
        colors.resize(n, Color32(255, 255, 255, 255));
    }
    RecalculateBounds();
    ++revision_;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds();
        return;
    }
    // Starts from a real vertex; starting at zero would stretch the box to the origin.
    Vector3 lo = positions.front();
    Vector3 hi = positions.front();
    for (const Vector3& p : positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3::zero);
    // Writing i + 2 on the left avoids unsigned wraparound for an empty list and ignores an
    // incomplete last triple.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i];
        const std::uint32_t b = indices[i + 1];
        const std::uint32_t c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            continue;
        }
        // Clockwise front faces in a left-handed frame: Cross(b - a, c - a) points outwards.
        const Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives the area weighting.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        n = n.Normalized();
    }
}

std::vector<std::uint64_t> Mesh::TakeReleasedIds() {
    std::vector<std::uint64_t> out;
    // The swap leaves the shared list empty, so an id is handed out once.
    out.swap(ReleasedIds());
    return out;
}

}  // namespace engine
