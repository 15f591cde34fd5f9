/*
 * Turns the plain data of a CityLayout into scene objects, with one helper for each kind of object
 * and the shared meshes and materials taken from CityMeshes. Layout points are 2D, and their y
 * becomes world z. Helpers mark fixed renderers as static, and Build then folds those under the
 * root with a single Combine call, so they must all exist before it. Buildings and trees are left
 * out of the batches because their LOD groups switch renderers one by one. The trigger boxes come
 * last, outside the root.
 */
#include "content/city/city_builder.hpp"

#include "content/car_templates.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_meshes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/light.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/static_batching.hpp"
#include "game/gameplay/bounding_trigger.hpp"
#include "game/world/billboard.hpp"
#include "game/world/lens_flare_extension.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kRoadPiece = 100.0f;
// Ground beyond the ring, metres: the bounding volumes stand on it.
constexpr float kGroundMargin = 140.0f;
// Upper limit for the edge of a collider cell; BuildGround shrinks the cells so that a whole
// number of them fits.
constexpr float kGroundTile = 80.0f;
// Keeps the grass below the roads, which lie at y = 0, so that the two surfaces do not flicker
// through each other. The ground collider itself stays at 0.
constexpr float kGrassDepth = -0.03f;
// Static batch cell edge, metres: larger cells mean fewer draws, smaller ones finer culling.
constexpr float kBatchCell = 128.0f;
// Screen heights (0..1) of a tree: below the first it shows as cards (about 80 m away at a
// 60 degree view), below the second it is not drawn (about the end of the fog).
constexpr float kTreeCardHeight = 0.068f;
constexpr float kTreeCullHeight = 0.007f;

// Pass isStatic as false for a renderer that goes into an LODGroup: once merged into a batch it
// could no longer be shown or hidden by itself. The result is returned so that callers can turn
// its shadows off or list it in a level.
engine::MeshRenderer* AddRenderer(GameObject* object, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material, bool isStatic) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    renderer->isStatic = isStatic;
    return renderer;
}

GameObject* Child(const std::string& name, engine::Transform* parent, Vector3 position = Vector3::zero) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    return object;
}

void BuildGround(const CityLayout& city, CityMeshes& meshes, engine::Transform* root) {
    GameObject* ground = Child("Ground", root);
    // CityDistricts::kCityGroundMargin holds the same 140 m, and the districts start where this
    // ground ends, so the two values have to change together.
    const float half = city.HalfExtent() + kGroundMargin;
    // Rounding up keeps a cell at or below kGroundTile. With a half extent of 400 m, half is 540,
    // 1080 / 80 gives 13.5 and so 14 tiles, each about 77.1 m wide.
    const int tiles = static_cast<int>(std::ceil(2.0f * half / kGroundTile));
    const float step = 2.0f * half / static_cast<float>(tiles);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // Makes (tiles + 1) squared vertices, with j (z) running fastest, so vertex (i, j) has the
    // index i * (tiles + 1) + j. The index loop below relies on this order.
    for (int i = 0; i <= tiles; ++i) {
        for (int j = 0; j <= tiles; ++j) {
            vertices.emplace_back(-half + static_cast<float>(i) * step, 0.0f,
                                  -half + static_cast<float>(j) * step);
        }
    }
    for (int i = 0; i < tiles; ++i) {
        for (int j = 0; j < tiles; ++j) {
            const int a = i * (tiles + 1) + j;
            // Two triangles for each cell, where a + 1 is the next vertex along z and a + tiles +
            // 1 the next along x. With 2 tiles the first cell gives 0, 1, 3 and 1, 4, 3. Both wind
            // the same way, so a changed order would turn a triangle over.
            indices.insert(indices.end(), {a, a + 1, a + tiles + 1, a + 1, a + tiles + 2, a + tiles + 1});
        }
    }
    auto* collider = ground->AddComponent<engine::MeshCollider>();
    collider->SetMesh(std::move(vertices), std::move(indices));
    collider->SetMaterialName("Asphalt");
    GameObject* grass = Child("Grass", ground->transform(), {0.0f, kGrassDepth, 0.0f});
    // The visible plane is given twice the edge length of the collider, so the grass runs on past
    // the physical floor.
    AddRenderer(grass, engine::MeshBuilder::Plane({4.0f * half, 4.0f * half}, 8), meshes.ground, true)
        ->castShadows = false;
}

void BuildRoads(const CityLayout& city, CityMeshes& meshes, engine::Transform* root) {
    GameObject* roads = Child("Roads", root);
    int index = 0;
    for (const CityRoad& road : city.roads) {
        const float length = Vector2::Distance(road.a, road.b);
        // Equal pieces, none longer than kRoadPiece: a 250 m road becomes three of about 83.3 m.
        // The lower limit of 1 keeps a piece even for a road of zero length.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kRoadPiece)));
        for (int p = 0; p < pieces; ++p) {
            const Vector2 a =
                Vector2::Lerp(road.a, road.b, static_cast<float>(p) / static_cast<float>(pieces));
            // The same formula as the start of the next piece, so neighbouring pieces share their
            // end points exactly and leave no gap.
            const Vector2 b =
                Vector2::Lerp(road.a, road.b, static_cast<float>(p + 1) / static_cast<float>(pieces));
            const CityPolygon strip = CityPolygon::Strip(a, b, road.width);
            const auto& q = strip.points;
            const auto at = [](Vector2 v) { return Vector3{v.x, 0.0f, v.y}; };
            // The strip runs counter-clockwise seen from above; reversed it faces up.
            auto mesh = engine::MeshBuilder().AddQuad(at(q[3]), at(q[2]), at(q[1]), at(q[0])).Build("Road");
            // The index runs on over all roads, so a name does not tell which road a piece belongs
            // to. Pieces get no collider, since they lie level with the ground's.
            GameObject* piece = Child(fmt::format("Road_{:03}", index++), roads->transform());
            AddRenderer(piece, std::move(mesh), meshes.road, true)->castShadows = false;
        }
    }
    GameObject* crossings = Child("Crossings", root);
    for (std::size_t c = 0; c < city.crossings.size(); ++c) {
        const CityCrossing& crossing = city.crossings[c];
        // Raised by 1 cm so that the stripes draw over the road surface instead of flickering with
        // it.
        GameObject* object = Child(fmt::format("Crossing_{:03}", c), crossings->transform(),
                                   {crossing.center.x, 0.01f, crossing.center.y});
        AddRenderer(object, meshes.Crossing(crossing), meshes.stripe, true)->castShadows = false;
    }
}

void BuildPavements(const CityLayout& city, CityMeshes& meshes, engine::Transform* root) {
    GameObject* pavements = Child("Pavements", root);
    int index = 0;
    for (const CityBlock& block : city.blocks) {
        // Any kind other than Park and Plaza falls through to the sidewalk material.
        const auto& material = block.kind == CityBlock::Kind::Park    ? meshes.lawn
                               : block.kind == CityBlock::Kind::Plaza ? meshes.plaza
                                                                      : meshes.sidewalk;
        for (const CityPolygon& piece : block.pieces) {
            auto mesh = engine::MeshBuilder()
                            .AddExtrusion(piece.points, 0.0f, CityLayout::kKerbHeight)
                            .Build("Pavement");
            GameObject* slab = Child(fmt::format("Pavement_{:03}", index++), pavements->transform());
            // The collider gets its own copies, which must be taken before the mesh is moved into
            // AddRenderer below.
            std::vector<Vector3> vertices(mesh->positions.begin(), mesh->positions.end());
            std::vector<int> indices(mesh->indices.begin(), mesh->indices.end());
            slab->AddComponent<engine::MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
            AddRenderer(slab, std::move(mesh), material, true);
        }
    }
}

void BuildBuilding(const CityBuilding& building, int index, CityMeshes& meshes, engine::Transform* parent) {
    const float height = building.Height();
    GameObject* object = Child(fmt::format("Building_{:03}", index), parent,
                               {building.center.x, CityLayout::kKerbHeight, building.center.y});
    // The layer is set on the building and again on each level, because Child does not pass it on.
    object->SetLayer(kBuildingLayer);
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->SetSize({building.size.x, height, building.size.y});
    // The object's origin is at the foot of the building, so the box is lifted by half its height:
    // a 20 m building has its centre at 10 m.
    collider->SetCenter({0.0f, height * 0.5f, 0.0f});
    // One index serves facade, facadeFar and facadeFlat, so a new style needs an entry in all
    // three.
    const auto style = static_cast<std::size_t>(building.style);
    GameObject* near = Child("LOD0", object->transform());
    near->SetLayer(kBuildingLayer);
    auto* nearRenderer = AddRenderer(near, meshes.Facade(building), meshes.facade[style], false);
    // The nearest level has a facade mesh of its own at full size, while the other two stretch the
    // shared unit box. A building of 20 by 30 m and 50 m high scales it to (20, 50, 30), and the
    // 25 m offset makes it span 0 to 50 m.
    const Vector3 boxScale{building.size.x, height, building.size.y};
    GameObject* far = Child("LOD1", object->transform(), {0.0f, height * 0.5f, 0.0f});
    far->SetLayer(kBuildingLayer);
    far->transform()->SetLocalScale(boxScale);
    auto* farRenderer = AddRenderer(far, meshes.unitBox, meshes.facadeFar[style], false);
    GameObject* flat = Child("LOD2", object->transform(), {0.0f, height * 0.5f, 0.0f});
    flat->SetLayer(kBuildingLayer);
    flat->transform()->SetLocalScale(boxScale);
    auto* flatRenderer = AddRenderer(flat, meshes.unitBox, meshes.facadeFlat[style], false);
    flatRenderer->castShadows = false;
    auto* lod = object->AddComponent<engine::LODGroup>();
    lod->size = std::max({building.size.x, building.size.y, height});
    // Each number is the least screen height at which its level shows, so they must fall from near
    // to far; below the last nothing is drawn. At a 60 degree view a building whose largest edge
    // is 50 m leaves the first level at about 197 m.
    lod->SetLODs({{0.22f, {nearRenderer}}, {0.05f, {farRenderer}}, {0.012f, {flatRenderer}}});
}

// The flat stand-ins of a tree seen from afar: its trunk and crown as camera-facing cards of
// the same sizes, shared by every tree so that they draw instanced.
struct TreeCards {
    std::shared_ptr<engine::Mesh> trunk = engine::MeshBuilder::Quad({0.5f, 3.0f});
    std::shared_ptr<engine::Mesh> crown = engine::MeshBuilder::Quad({3.6f, 3.6f});
};

// Tree height used for the level choice, m (trunk base to crown top).
constexpr float kTreeHeight = 6.3f;

// A tree: the solid trunk and crown near the camera, a Billboard card pair ("Card") beyond.
void BuildTree(GameObject* tree, CityMeshes& meshes, const TreeCards& cards) {
    auto* trunk = AddRenderer(tree, meshes.trunkMesh, meshes.trunk, false);
    auto* crown = AddRenderer(Child("Crown", tree->transform()), meshes.crownMesh, meshes.crown, false);
    GameObject* card = Child("Card", tree->transform());
    // The Billboard sits on the parent of both cards, so trunk and crown turn as one.
    card->AddComponent<game::Billboard>()->onlyWhenSeen = true;
    auto* cardTrunk =
        AddRenderer(Child("Trunk", card->transform(), {0.0f, 1.5f, 0.0f}), cards.trunk, meshes.trunk, false);
    // The trunk card spans 0 to 3 m and the crown card 2.7 to 6.3 m. They overlap by 0.3 m, which
    // leaves no gap, and the top matches kTreeHeight. A change to the card sizes has to carry over
    // to these offsets and that constant.
    auto* cardCrown =
        AddRenderer(Child("Crown", card->transform(), {0.0f, 4.5f, 0.0f}), cards.crown, meshes.crown, false);
    for (engine::MeshRenderer* flat : {cardTrunk, cardCrown}) {
        flat->castShadows = false;
    }
    auto* lod = tree->AddComponent<engine::LODGroup>();
    // The size that the screen heights refer to: 6.3 m seen from 80 m at a 60 degree view covers
    // about 0.068 of the screen, which is kTreeCardHeight.
    lod->size = kTreeHeight;
    lod->SetLODs({{kTreeCardHeight, {trunk, crown}}, {kTreeCullHeight, {cardTrunk, cardCrown}}});
}

// A lamp's glow at half the far clip distance and beyond; nearer it brightens toward its 0.8.
constexpr float kLampFlareFloor = 0.35f;

void BuildStreetFurniture(const CityLayout& city, CityMeshes& meshes, engine::Transform* root) {
    GameObject* lights = Child("StreetLights", root);
    for (std::size_t l = 0; l < city.lights.size(); ++l) {
        const Vector2 p = city.lights[l];
        GameObject* pole = Child(fmt::format("StreetLight_{:03}", l), lights->transform(),
                                 {p.x, CityLayout::kKerbHeight, p.y});
        AddRenderer(pole, meshes.poleMesh, meshes.pole, true);
        // The height is local to the pole, which already stands on the kerb, so the lamp ends up
        // at kKerbHeight + kLampHeight.
        GameObject* lamp = Child("Lamp", pole->transform(), {0.0f, CityMeshes::kLampHeight, 0.0f});
        auto* glow = lamp->AddComponent<engine::GlowSprite>();
        glow->color = engine::Color(1.0f, 0.85f, 0.55f, 1.0f);
        glow->size = 2.5f;
        glow->brightness = 0.8f;
        auto* flare = lamp->AddComponent<game::LensFlareExtension>();
        flare->minBrightness = kLampFlareFloor;
        flare->onlyWhenSeen = true;
    }
    GameObject* trees = Child("Trees", root);
    // Made once before the loop, so that all trees share the two meshes. The renderers hold shared
    // pointers, which keep the meshes alive after this local is gone.
    const TreeCards cards;
    for (std::size_t t = 0; t < city.trees.size(); ++t) {
        const Vector2 p = city.trees[t];
        BuildTree(Child(fmt::format("Tree_{:03}", t), trees->transform(), {p.x, CityLayout::kKerbHeight, p.y}),
                  meshes, cards);
    }
}

void BuildSky(engine::Transform* root) {
    GameObject* sun = Child("Sun", root);
    sun->transform()->SetRotation(engine::Quaternion::Euler(48.0f, -35.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.05f;
    // Fog on or off is the player's graphics option (AppSettingsHelper); the city sets its look.
    engine::RenderSettings::fogMode = engine::RenderSettings::FogMode::Linear;
    engine::RenderSettings::fogColor = engine::Color(0.7f, 0.76f, 0.84f, 1.0f);
    engine::RenderSettings::fogStartDistance = 150.0f;
    // Linear fog grows evenly from start to end, so an object at 450 m is half fogged. These
    // settings are global and not tied to the root, so destroying the city's objects does not undo
    // them.
    engine::RenderSettings::fogEndDistance = 750.0f;
    engine::RenderSettings::skyMode = engine::RenderSettings::SkyMode::Procedural;
    // Reads fogColor, so it must come after that is set. With the same colour, distant objects
    // fade into the horizon instead of standing out against it.
    engine::RenderSettings::skyHorizonColor = engine::RenderSettings::fogColor;
}

// Trigger boxes round and under the city, a root of their own so that they stay out of the
// static batches.
std::vector<GameObject*> BuildBounds(const CityLayout& city) {
    std::vector<GameObject*> made;
    engine::Transform* bounds = GameObject::Create("Bounds")->transform();
    for (const CityBox& box : city.bounds) {
        GameObject* object = GameObject::Create(box.name, bounds);
        object->SetLayer(kBoundsLayer);
        object->transform()->SetPosition(box.center);
        auto* trigger = object->AddComponent<engine::BoxCollider>();
        trigger->SetSize(box.size);
        // A trigger reports what enters it without stopping it, so a car can pass into the box.
        trigger->SetIsTrigger(true);
        object->AddComponent<game::BoundingTrigger>();
        made.push_back(object);
    }
    return made;
}

}  // namespace

CityBuilder::Result CityBuilder::Build(const CityLayout& city, CityMeshes& meshes) {
    Result result;
    result.root = GameObject::Create("City");
    engine::Transform* root = result.root->transform();
    BuildGround(city, meshes, root);
    BuildRoads(city, meshes, root);
    BuildPavements(city, meshes, root);
    GameObject* buildings = Child("Buildings", root);
    for (std::size_t b = 0; b < city.buildings.size(); ++b) {
        // The number is the position in the layout, so Building_007 is city.buildings[7].
        BuildBuilding(city.buildings[b], static_cast<int>(b), meshes, buildings->transform());
    }
    BuildStreetFurniture(city, meshes, root);
    BuildSky(root);
    // Has to follow every helper that adds static renderers under the root; one added later would
    // stay out of the batches and be drawn by itself.
    const engine::StaticBatching::Result batching =
        engine::StaticBatching::Combine(result.root, {kBatchCell});
    result.batchedRenderers = batching.sourceRenderers;
    result.batches = batching.batches.size();
    result.bounds = BuildBounds(city);
    return result;
}

}  // namespace content
