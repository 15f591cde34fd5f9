/*
 * Draws tyre marks as quads in one world-space mesh per wheel. LateUpdate combines the wheel
 * contacts with the skid strengths that VehicleTireEffects works out in Update. Extend decides
 * whether a contact has moved far enough for a quad, and WriteQuad stores it, overwriting the
 * oldest one once the strip's ring is full. A strip is either open, with a last point to continue
 * from, or closed, so that the next contact begins a separate mark.
 */
#include "engine/vehicle/vehicle_skid_marks.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"

#include <string>

namespace engine {

namespace {

constexpr std::size_t kQuadVertices = 4;
constexpr std::size_t kQuadIndices = 6;

}  // namespace

void VehicleSkidMarks::Awake() {
    controller_ = GetComponent<VehicleController>();
    effects_ = GetComponent<VehicleTireEffects>();
}

std::size_t VehicleSkidMarks::segmentCount() const {
    std::size_t total = 0;
    for (const Strip& strip : strips_) {
        total += strip.count;
    }
    return total;
}

std::size_t VehicleSkidMarks::segmentCount(std::size_t wheel) const {
    return wheel < strips_.size() ? strips_[wheel].count : 0;
}

std::shared_ptr<Mesh> VehicleSkidMarks::mesh(std::size_t wheel) const {
    return wheel < strips_.size() ? strips_[wheel].mesh : nullptr;
}

// The meshes hang on root objects that do not go away with the car, so they are destroyed here
// explicitly. With strips_ empty, the next LateUpdate that finds wheels makes the strips again and
// rereads maxSegments.
void VehicleSkidMarks::Clear() {
    for (Strip& strip : strips_) {
        if (MeshRenderer* renderer = strip.renderer.Get()) {
            Object::Destroy(renderer->gameObject());
        }
    }
    strips_.clear();
    capacity_ = 0;
}

// Laid marks stay; closing the strips keeps a later enable from joining the old end to the new
// contact.
void VehicleSkidMarks::OnDisable() {
    for (Strip& strip : strips_) {
        strip.open = false;
    }
}

void VehicleSkidMarks::OnDestroy() {
    Clear();
}

// `wheels` must not be 0. 512 segments over 4 wheels give 128 quads each; the minimum of one keeps
// the modulo in WriteQuad valid.
void VehicleSkidMarks::MakeStrips(std::size_t wheels) {
    Clear();
    capacity_ = static_cast<std::size_t>(Mathf::Max(maxSegments, 1)) / wheels;
    capacity_ = capacity_ > 0 ? capacity_ : 1;
    strips_.resize(wheels);
}

void VehicleSkidMarks::MakeMesh(Strip& strip, std::size_t wheel) {
    // Stored in the public field, so the strips made later share the same material.
    if (!material) {
        material = Material::Create(Color(0.04f, 0.04f, 0.045f), true, "SkidMarks");
    }
    const std::string name = gameObject()->name + " SkidMarks " + std::to_string(wheel);
    // A root object at the identity pose: the strip vertices are world positions.
    GameObject* holder = GameObject::Create(name);
    holder->SetLayer(gameObject()->layer());
    auto* renderer = holder->AddComponent<MeshRenderer>();
    strip.mesh = Mesh::Create(name);
    // Room for the full ring up front, so the arrays need not reallocate while the mark grows.
    strip.mesh->positions.reserve(capacity_ * kQuadVertices);
    strip.mesh->normals.reserve(capacity_ * kQuadVertices);
    strip.mesh->uvs.reserve(capacity_ * kQuadVertices);
    strip.mesh->colors.reserve(capacity_ * kQuadVertices);
    strip.mesh->indices.reserve(capacity_ * kQuadIndices);
    renderer->mesh = strip.mesh;
    renderer->material = material;
    renderer->castShadows = false;
    strip.renderer = renderer;
}

void VehicleSkidMarks::LateUpdate() {
    const VehicleController* controller = controller_.Get();
    const VehicleTireEffects* effects = effects_.Get();
    if (controller == nullptr || effects == nullptr) {
        return;
    }
    const std::vector<Wheel>& wheels = controller->wheels();
    const std::vector<VehicleTireEffects::Emitter>& emitters = effects->emitters();
    // The lists can differ in length, for instance before the effects' first Update, so the
    // shorter one bounds the loop.
    const std::size_t count = Mathf::Min(static_cast<int>(wheels.size()), static_cast<int>(emitters.size()));
    if (count == 0) {
        return;
    }
    // A changed wheel count drops the existing marks, since MakeStrips clears first.
    if (strips_.size() != count) {
        MakeStrips(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Strip& strip = strips_[i];
        const float strength = emitters[i].skid;
        if (!wheels[i].grounded || strength <= Mathf::Max(minSkid, 0.0f)) {
            strip.open = false;
            continue;
        }
        if (Extend(strip, i, wheels[i].contactPoint + wheels[i].contactNormal * groundOffset,
                   wheels[i].contactNormal, strength)) {
            strip.mesh->Apply();
        }
    }
}

bool VehicleSkidMarks::Extend(Strip& strip, std::size_t wheel, Vector3 point, Vector3 normal,
                              float strength) {
    const float gap = Vector3::Distance(point, strip.lastPoint);
    // A first contact or a jump only records where the mark starts; a quad needs a second point.
    if (!strip.open || gap > maxSegmentGap) {
        strip.open = true;
        strip.hasEdge = false;
        strip.lastPoint = point;
        return false;
    }
    // lastPoint is left alone, so short steps add up: at 0.1 m per frame a 0.3 m quad is written
    // about every third frame.
    if (gap < Mathf::Max(segmentLength, 0.01f)) {
        return false;
    }
    // Flattening the travel onto the ground keeps the mark's width in the surface. With the normal
    // up and travel along +z, `side` is +x, to the right.
    const Vector3 travel = Vector3::ProjectOnPlane(point - strip.lastPoint, normal);
    Vector3 side = Vector3::Cross(normal, travel).Normalized();
    if (side == Vector3::zero) {
        return false;
    }
    side *= Mathf::Max(markWidth, 0.0f) * 0.5f;
    // The first quad has no earlier edge to join, so its start is built square to the travel.
    // Later quads reuse the stored edge, which leaves no cracks in bends.
    if (!strip.hasEdge) {
        strip.lastLeft = strip.lastPoint - side;
        strip.lastRight = strip.lastPoint + side;
        strip.hasEdge = true;
    }
    if (!strip.mesh) {
        MakeMesh(strip, wheel);
    }
    WriteQuad(strip, point - side, point + side, normal, strength);
    strip.lastPoint = point;
    return true;
}

void VehicleSkidMarks::WriteQuad(Strip& strip, Vector3 left, Vector3 right, Vector3 normal, float strength) {
    Mesh& mesh = *strip.mesh;
    const std::size_t base = strip.next * kQuadVertices;
    // While the ring fills, each new slot lies past the end and brings its own six indices. After
    // the wrap only vertices are rewritten, as the indices of that slot still fit.
    if (base >= mesh.positions.size()) {
        mesh.positions.resize(base + kQuadVertices);
        mesh.normals.resize(base + kQuadVertices);
        mesh.uvs.resize(base + kQuadVertices);
        mesh.colors.resize(base + kQuadVertices);
        const auto b = static_cast<std::uint32_t>(base);
        // Clockwise seen from above: old left, new left, new right / old left, new right, old right.
        mesh.indices.insert(mesh.indices.end(), {b, b + 2, b + 3, b, b + 3, b + 1});
    }
    const Vector3 corners[kQuadVertices] = {strip.lastLeft, strip.lastRight, left, right};
    const Vector2 uvs[kQuadVertices] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    // Strength travels in the vertex alpha; adding 0.5 rounds to nearest, so 0.5 becomes 128.
    const Color32 tint(255, 255, 255, static_cast<std::uint8_t>(Mathf::Clamp01(strength) * 255.0f + 0.5f));
    for (std::size_t k = 0; k < kQuadVertices; ++k) {
        mesh.positions[base + k] = corners[k];
        mesh.normals[base + k] = normal;
        mesh.uvs[base + k] = uvs[k];
        mesh.colors[base + k] = tint;
    }
    strip.lastLeft = left;
    strip.lastRight = right;
    // With a capacity of 128, slot 127 is followed by slot 0, the oldest quad, while `count` stays
    // at 128.
    strip.next = (strip.next + 1) % capacity_;
    strip.count = strip.count < capacity_ ? strip.count + 1 : capacity_;
}

}  // namespace engine
