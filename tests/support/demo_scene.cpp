/*
 * Generates a repeatable city for render tests. Build makes the shared meshes, lays the ground,
 * then walks the blocks row by row with one random generator passed through them, so the order of
 * draws decides the layout. Renderers are added through AddRenderer, which keeps the totals in the
 * result. Sun, camera and optional smoke follow, and static batching comes last, when the geometry
 * is in place.
 */
#include "tests/support/demo_scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/static_batching.hpp"

using engine::Camera;
using engine::GameObject;
using engine::GlowSprite;
using engine::Light;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::StaticBatching;
using engine::Vector2;
using engine::Vector3;

namespace {

// Small private generator so building a city never disturbs the game's seeded random.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    // Takes the top 24 bits, which a float holds exactly, and divides by 2^24, so the result is at
    // least 0 and below 1: a state of 0x80000000 gives 0.5. The low bits of such a generator
    // repeat with short periods and are dropped.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};

// The box exists from construction; `tower`, `prism` and `ground` stay null until Build fills
// them, which it does before the first block.
struct SharedAssets {
    std::shared_ptr<Mesh> box = MeshBuilder::Box();
    std::shared_ptr<Mesh> tower;
    std::shared_ptr<Mesh> prism;
    std::shared_ptr<Mesh> ground;
    std::array<std::shared_ptr<Material>, 4> walls{
        Material::Create({0.78f, 0.74f, 0.68f}, true, "Concrete"), Material::Create({0.55f, 0.6f, 0.68f}, true, "Glass"),
        Material::Create({0.7f, 0.45f, 0.36f}, true, "Brick"), Material::Create({0.86f, 0.84f, 0.8f}, true, "Plaster")};
    std::shared_ptr<Material> asphalt = Material::Create({0.3f, 0.31f, 0.33f}, true, "Asphalt");
};

MeshRenderer* AddRenderer(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          DemoScene& out) {
    auto* r = go->AddComponent<MeshRenderer>();
    // Read before the move below empties `mesh`. A shared mesh counts again for each renderer that
    // uses it.
    out.triangleCount += mesh->TriangleCount();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    ++out.rendererCount;
    return r;
}

void BuildBlock(const DemoScene::Options& o, const SharedAssets& a, Vector3 corner, Lcg& rng, DemoScene& out) {
    const int count = std::clamp(o.buildingsPerBlock, 1, 64);
    // Smallest square grid that holds the count: 12 buildings give 4 per row, so a 36 m block has
    // 9 m lots and building 5 is centred 13.5 m from the corner on both axes.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float lot = o.blockSize / static_cast<float>(perRow);
    for (int i = 0; i < count; ++i) {
        const float cx = corner.x + (static_cast<float>(i % perRow) + 0.5f) * lot;
        const float cz = corner.z + (static_cast<float>(i / perRow) + 0.5f) * lot;
        // At most 0.9 of the lot, which keeps a gap between neighbours. Each building takes five
        // draws whatever its shape, so changing their number or order shifts the later buildings
        // too.
        const float width = rng.Range(0.55f, 0.9f) * lot;
        const float depth = rng.Range(0.55f, 0.9f) * lot;
        const float height = rng.Range(6.0f, 42.0f);
        const float kind = rng.Next();
        // The draw stays below 1, so the index runs from 0 to 3.
        const auto& material = a.walls[static_cast<std::size_t>(rng.Next() * 3.999f)];
        GameObject* go = GameObject::Create("Building", out.root->transform());
        // About 60% become boxes, 30% towers and 10% prisms. The box is raised by half its height
        // because its mesh is centred on its origin; the other two are placed by their base.
        if (kind < 0.6f) {
            go->transform()->SetLocalPosition({cx, height * 0.5f, cz});
            go->transform()->SetLocalScale({width, height, depth});
            out.buildings.push_back(AddRenderer(go, a.box, material, out));
        } else {
            const float d = std::min(width, depth);
            go->transform()->SetLocalPosition({cx, 0.0f, cz});
            go->transform()->SetLocalScale({d, height, d});
            out.buildings.push_back(AddRenderer(go, kind < 0.9f ? a.tower : a.prism, material, out));
        }
    }
}

void AddSceneRig(const DemoScene::Options& o, float extent, DemoScene& out) {
    GameObject* sunObject = GameObject::Create("Sun", out.root->transform());
    sunObject->transform()->SetRotation(Quaternion::Euler(50.0f, -35.0f, 0.0f));
    out.sun = sunObject->AddComponent<Light>();
    GameObject* cameraObject = GameObject::Create("Main Camera", out.root->transform());
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({-25.0f, 55.0f, -25.0f});
    cameraObject->transform()->LookAt(Vector3{extent * 0.5f, 0.0f, extent * 0.5f}, Vector3::up);
    out.camera = cameraObject->AddComponent<Camera>();
    // The default city has an extent of 4 * (36 + 14) = 200 m and keeps 600; above 300 m the plane
    // moves out with the city.
    out.camera->farClipPlane = std::max(600.0f, extent * 2.0f);
    if (o.smoke) {
        GameObject* chimney = GameObject::Create("Smoke", out.root->transform());
        chimney->transform()->SetPosition({extent * 0.5f, 2.0f, extent * 0.5f});
        chimney->AddComponent<ParticleSystem>();
    }
}

}  // namespace

DemoScene DemoScene::Build(const Options& options) {
    DemoScene out;
    SharedAssets assets;
    const int segments = std::clamp(options.towerSegments, 3, 128);
    assets.tower = MeshBuilder::Cylinder(0.5f, 1.0f, segments);
    std::vector<Vector2> octagon;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398163f;
        // Corners 45 degrees apart at radius 0.5 make the prism 1 unit across, like the cylinder,
        // so the scale of either reads as metres.
        octagon.push_back({std::cos(a) * 0.5f, std::sin(a) * 0.5f});
    }
    assets.prism = MeshBuilder::Extrusion(octagon, 1.0f);
    const int blocks = std::clamp(options.blocksPerSide, 1, 64);
    const float pitch = options.blockSize + options.streetWidth;
    const float extent = static_cast<float>(blocks) * pitch;
    assets.ground = MeshBuilder::Plane({extent + options.streetWidth * 2.0f, extent + options.streetWidth * 2.0f}, 1);
    out.root = GameObject::Create("DemoCity");
    GameObject* ground = GameObject::Create("Ground", out.root->transform());
    // By default the plane is 228 m wide and centred at 93, reaching from -21 to 207, while the
    // blocks run from 0 to 186, which leaves 21 m spare on each side.
    ground->transform()->SetLocalPosition({extent * 0.5f - options.streetWidth * 0.5f, 0.0f,
                                           extent * 0.5f - options.streetWidth * 0.5f});
    MeshRenderer* groundRenderer = AddRenderer(ground, assets.ground, assets.asphalt, out);
    groundRenderer->castShadows = false;
    Lcg rng(options.seed);
    for (int bz = 0; bz < blocks; ++bz) {
        for (int bx = 0; bx < blocks; ++bx) {
            const Vector3 corner{static_cast<float>(bx) * pitch, 0.0f, static_cast<float>(bz) * pitch};
            BuildBlock(options, assets, corner, rng, out);
            if (options.glows) {
                GameObject* lamp = GameObject::Create("StreetLight", out.root->transform());
                // By default 4.2 m out into the street on both axes. Lamps draw no random numbers,
                // so `glows` leaves the buildings unchanged.
                lamp->transform()->SetLocalPosition(corner + Vector3{-options.streetWidth * 0.3f, 6.0f, -options.streetWidth * 0.3f});
                lamp->AddComponent<GlowSprite>()->size = 2.5f;
            }
        }
    }
    AddSceneRig(options, extent, out);
    if (options.staticBatching) {
        groundRenderer->isStatic = true;
        for (MeshRenderer* building : out.buildings) {
            building->isStatic = true;
        }
        out.staticBatches = StaticBatching::Combine(out.root, {options.staticCellSize}).batches;
    }
    return out;
}
