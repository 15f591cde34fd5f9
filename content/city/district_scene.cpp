/*
 * Builds an outer district as a chain of steps that share one Work: its material, root object and
 * random stream. The first step fills the Work, the stages add ground, sheds, kind-specific props,
 * then lamps and trigger bounds, and the last step empties it, so the steps must run in order.
 * Each stage lays things out in the district's own Frame, gathers its visuals in one mesh and puts
 * solid boxes on child objects as colliders. Registration only stores the steps; nothing is
 * created until they run.
 */
#include "content/city/district_scene.hpp"

#include "content/car_templates.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_random.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

using Clock = std::chrono::steady_clock;

// Thick enough to give the ground collider real depth; its top face is at height 0, where the
// visible ground lies.
constexpr float kGroundThickness = 2.0f;
// The quay ends this far before the far edge of the harbour; the water lies beyond, lower down.
constexpr float kQuayEnd = 80.0f;
constexpr float kWaterLevel = -1.6f;
constexpr float kLampSpacing = 30.0f;
constexpr float kLampHeight = 7.0f;
// Trigger walls round a district: thickness and height, metres.
constexpr float kWall = 40.0f;
constexpr float kWallHeight = 300.0f;

constexpr Color32 kConcrete{150, 148, 142, 255};
constexpr Color32 kAsphalt{62, 64, 68, 255};
constexpr Color32 kStripe{220, 220, 210, 255};
constexpr Color32 kWater{40, 82, 112, 255};
constexpr Color32 kRoof{92, 96, 104, 255};
constexpr Color32 kCraneYellow{222, 170, 40, 255};
constexpr Color32 kSteel{120, 124, 130, 255};
constexpr Color32 kBrick{138, 74, 58, 255};
// The index into this table is taken modulo a literal 5, and into kWalls modulo a literal 3, so a
// change in the number of colours needs the same change there.
constexpr Color32 kContainers[] = {
    {176, 52, 44, 255}, {40, 96, 160, 255}, {46, 132, 84, 255}, {210, 132, 40, 255}, {200, 200, 196, 255}};
constexpr Color32 kWalls[] = {{170, 160, 140, 255}, {128, 136, 146, 255}, {186, 176, 150, 255}};

// What one build shares between its steps.
struct Work {
    std::shared_ptr<engine::Material> material;
    engine::Transform* root = nullptr;
    // Every draw advances this one stream, so adding, removing or reordering draws in a stage
    // changes what later draws give, in that stage and the ones after it.
    CityRandom random{0};
};

// A district's own frame: `along` runs outward from the city's centre, `across` to its side.
struct Frame {
    // Held by reference: a Frame must not outlive the district it was made from. The stages keep
    // theirs on the stack.
    const CityDistrict& d;
    // The area is a 2D rectangle whose y is world z. A nonzero outward.z therefore picks y as the
    // along axis; otherwise x is taken.
    [[nodiscard]] float AlongMin() const { return d.outward.z != 0.0f ? d.area.min.y : d.area.min.x; }
    [[nodiscard]] float Depth() const { return d.outward.z != 0.0f ? d.area.Size().y : d.area.Size().x; }
    [[nodiscard]] float HalfWidth() const {
        return 0.5f * (d.outward.z != 0.0f ? d.area.Size().x : d.area.Size().y);
    }
    // World position of (along from the district's near edge, across, height).
    [[nodiscard]] Vector3 At(float along, float across, float y = 0.0f) const {
        // Only along is offset by the area's edge; across is used as the world coordinate itself.
        // So across 0 is the world axis, and a span of plus or minus HalfWidth matches the area
        // only when that is centred on the axis. With area.min.y 500 and outward along z, At(70,
        // 20) is x 20, z 570.
        const float a = AlongMin() + along;
        return d.outward.z != 0.0f ? Vector3{across, y, a} : Vector3{a, y, across};
    }
    // Ground-plane size (x, z) of (along, across) edge lengths.
    [[nodiscard]] Vector2 Flat(float along, float across) const {
        return d.outward.z != 0.0f ? Vector2{across, along} : Vector2{along, across};
    }
    // World size of (along, across, up) edge lengths.
    [[nodiscard]] Vector3 Size(float along, float across, float up) const {
        return d.outward.z != 0.0f ? Vector3{across, up, along} : Vector3{along, up, across};
    }
};

GameObject* Child(const std::string& name, engine::Transform* parent, Vector3 position = Vector3::zero) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    return object;
}

// Called once a stage's mesh is complete, since the builder is turned into the mesh here. The
// vertices hold world positions, so the object must stay at the origin, as the stages' group
// objects do.
void AddRenderer(GameObject* object, const MeshBuilder& builder, const Work& work, const char* name) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = builder.Build(name);
    renderer->material = work.material;
    renderer->isStatic = true;
}

// A solid box (world centre and size) with its collider, its visual added to `mesh`.
void AddSolid(MeshBuilder& mesh, engine::Transform* parent, const std::string& name, Vector3 center,
              Vector3 size, Color32 color) {
    // The same centre serves as a mesh position and as the child's local position. The two agree
    // only while the parent has no offset, rotation or scale of its own.
    mesh.SetColor(color).AddBox(center, size);
    GameObject* object = Child(name, parent, center);
    object->SetLayer(kBuildingLayer);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
}

void BuildGround(const CityDistrict& d, Work& work) {
    const Frame f{d};
    GameObject* ground = Child("Ground", work.root);
    const bool harbour = d.kind == CityDistrict::Kind::Harbour;
    // In the harbour the solid ground stops at the quay edge, so a car can drive off it and drop
    // towards the water, which has no collider.
    const float solidDepth = harbour ? f.Depth() - kQuayEnd : f.Depth();
    auto* collider = ground->AddComponent<engine::BoxCollider>();
    collider->SetSize(f.Size(solidDepth, 2.0f * f.HalfWidth(), kGroundThickness));
    // Centred half a thickness down: with 2 m the box spans heights -2 to 0.
    collider->SetCenter(f.At(solidDepth * 0.5f, 0.0f, -kGroundThickness * 0.5f));
    collider->SetMaterialName("Asphalt");
    MeshBuilder mesh;
    mesh.SetColor(kConcrete).AddPlane(f.At(solidDepth * 0.5f, 0.0f),
                                      f.Flat(solidDepth, 2.0f * f.HalfWidth()));
    if (harbour) {
        // The open water reaches well past the district so that the horizon is sea.
        mesh.SetColor(kWater).AddPlane(f.At(solidDepth + 240.0f, 0.0f, kWaterLevel),
                                       f.Flat(480.0f, 2.0f * f.HalfWidth() + 800.0f));
        // The quay's face closes the gap between ground and water. The water level is negative, so
        // its negation is the height: 1.6 m, centred at -0.8, spans -1.6 to 0.
        mesh.SetColor(kSteel).AddBox(f.At(solidDepth, 0.0f, kWaterLevel * 0.5f),
                                     f.Size(0.6f, 2.0f * f.HalfWidth(), -kWaterLevel));
    }
    // The connector road from the city's ring on, and its centre line.
    const Vector2 from = d.roadFrom;
    const Vector2 to = d.roadTo;
    // The road lies 2 cm above the ground and the stripes 1 cm above the road, so that coplanar
    // faces do not flicker.
    const Vector3 mid{(from.x + to.x) * 0.5f, 0.02f, (from.y + to.y) * 0.5f};
    const float length = Vector2::Distance(from, to);
    // The plane is aligned to the district's axes, so the road's two end points must differ only
    // in the outward direction.
    mesh.SetColor(kAsphalt).AddPlane(mid, f.Flat(length, d.roadWidth));
    // Dashes of 6 m with 6 m gaps, drawn only where a whole dash fits. A 30 m road gets 4 to 10
    // and 16 to 22; the next would end at 34. A road of zero length never enters the loop, so the
    // division by length is not reached.
    for (float at = 4.0f; at + 6.0f < length; at += 12.0f) {
        const Vector2 p = from + (to - from) * ((at + 3.0f) / length);
        mesh.SetColor(kStripe).AddPlane({p.x, 0.03f, p.y}, f.Flat(6.0f, 0.3f));
    }
    AddRenderer(ground, mesh, work, "DistrictGround");
}

// Long sheds in two rows beside the road, their doors towards it.
void BuildSheds(const CityDistrict& d, Work& work) {
    const Frame f{d};
    GameObject* sheds = Child("Sheds", work.root);
    MeshBuilder mesh;
    const bool harbour = d.kind == CityDistrict::Kind::Harbour;
    // Runs on over both rows, which keeps the shed names unique and the wall colours cycling.
    int index = 0;
    for (const float side : {-1.0f, 1.0f}) {
        // The loop has no step of its own: along moves on by the shed's length and a random gap at
        // the end of the body. In the harbour the rows stop earlier, to leave room for the quay.
        for (float along = 70.0f; along + 40.0f < f.Depth() - (harbour ? kQuayEnd + 40.0f : 20.0f);) {
            const float length = work.random.Range(36.0f, 64.0f);
            const float width = work.random.Range(28.0f, 44.0f);
            const float height = harbour ? work.random.Range(9.0f, 14.0f) : work.random.Range(12.0f, 22.0f);
            // The half width is part of the offset, so a shed's near wall is at least 24 m from
            // the road's edge however wide it is. With a 12 m road, a 30 m shed and a draw of 10,
            // the centre is at 6 + 24 + 15 + 10 = 55 and the near wall at 40.
            const float across =
                side * (d.roadWidth * 0.5f + 24.0f + width * 0.5f + work.random.Range(0.0f, 30.0f));
            // A shed that would come within 10 m of the district's side ends this row, not just
            // this place; the other side still gets its own row.
            if (std::abs(across) + width * 0.5f > f.HalfWidth() - 10.0f) {
                break;
            }
            const Vector3 center = f.At(along + length * 0.5f, across, height * 0.5f);
            const Vector3 size = f.Size(length, width, height);
            const Color32 wall = harbour ? kWalls[index % 3] : kBrick;
            AddSolid(mesh, sheds->transform(), fmt::format("Shed_{:02}", index), center, size, wall);
            // Adding -height + 0.8 to the size leaves a slab 0.8 m thick, centred 0.4 m above the
            // walls' top so that it rests on them. It overhangs by 0.5 m on each side and has no
            // collider.
            mesh.SetColor(kRoof).AddBox(center + Vector3{0.0f, height * 0.5f + 0.4f, 0.0f},
                                        size + Vector3{1.0f, -height + 0.8f, 1.0f});
            along += length + work.random.Range(14.0f, 30.0f);
            ++index;
        }
    }
    AddRenderer(sheds, mesh, work, "DistrictSheds");
}

// Container stacks on the quay and three gantry cranes at its edge.
void BuildHarbourProps(const CityDistrict& d, Work& work) {
    const Frame f{d};
    GameObject* props = Child("Quay", work.root);
    MeshBuilder mesh;
    const float quayEdge = f.Depth() - kQuayEnd;
    int index = 0;
    for (float across = -f.HalfWidth() + 30.0f; across < f.HalfWidth() - 30.0f; across += 18.0f) {
        // Keeps the road's end clear. A skipped place draws no random number and uses no index, so
        // names and colours stay consecutive.
        if (std::abs(across) < d.roadWidth * 0.5f + 8.0f) {
            continue;
        }
        const int tiers = work.random.Range(1, 4);
        const Vector3 base = f.At(quayEdge - 50.0f, across);
        const Vector3 size = f.Size(12.2f, 2.44f * 4.0f, 2.6f * static_cast<float>(tiers));
        // Raised by half its height to stand on the ground: three tiers are 7.8 m high, centred at
        // 3.9. The whole stack is a single box and a single collider.
        AddSolid(mesh, props->transform(), fmt::format("Containers_{:02}", index),
                 base + Vector3{0.0f, size.y * 0.5f, 0.0f}, size, kContainers[index % 5]);
        ++index;
    }
    for (int c = 0; c < 3; ++c) {
        // Cranes stand at -120, 0 and 120. The middle one straddles the road's axis: legs 2 m
        // thick at plus and minus 7 leave 12 m between them.
        const float across = -120.0f + 120.0f * static_cast<float>(c);
        for (const float leg : {-7.0f, 7.0f}) {
            AddSolid(mesh, props->transform(), fmt::format("Crane_{}_Leg{}", c, leg < 0.0f ? 0 : 1),
                     f.At(quayEdge - 12.0f, across + leg, 14.0f), f.Size(2.0f, 2.0f, 28.0f), kCraneYellow);
            // The legs on the water side are visual only; just the pair 12 m inland gets
            // colliders.
            mesh.SetColor(kCraneYellow)
                .AddBox(f.At(quayEdge - 2.0f, across + leg, 14.0f), f.Size(2.0f, 2.0f, 28.0f));
        }
        // The boom reaches from 24 m inland to 36 m beyond the quay edge. Its underside, at 27.75
        // m, dips slightly into the 28 m legs so that no gap shows.
        mesh.SetColor(kCraneYellow).AddBox(f.At(quayEdge + 6.0f, across, 29.0f), f.Size(60.0f, 16.0f, 2.5f));
    }
    AddRenderer(props, mesh, work, "DistrictQuay");
}

// Storage tanks and chimneys between the halls.
void BuildIndustrialProps(const CityDistrict& d, Work& work) {
    const Frame f{d};
    GameObject* props = Child("Plant", work.root);
    MeshBuilder mesh;
    for (int t = 0; t < 6; ++t) {
        const float radius = work.random.Range(7.0f, 11.0f);
        const float height = work.random.Range(10.0f, 18.0f);
        const Vector3 base = f.At(f.Depth() - 40.0f, -150.0f + 60.0f * static_cast<float>(t));
        mesh.SetColor(kSteel).AddCylinder(base, radius, height, 20);
        // The box stands in for the round tank as its collider. A side of 1.4 radii just fits
        // inside the circle: for radius 10 the corners lie about 9.9 from the centre, so the box's
        // sides stay hidden within the cylinder.
        AddSolid(mesh, props->transform(), fmt::format("Tank_{}", t),
                 base + Vector3{0.0f, height * 0.5f, 0.0f}, {radius * 1.4f, height, radius * 1.4f}, kSteel);
    }
    for (int c = 0; c < 3; ++c) {
        // Chimneys alternate between the two sides of the road, at 110, 170 and 230 m along, and
        // are visual only.
        const Vector3 base =
            f.At(110.0f + 60.0f * static_cast<float>(c), (c % 2 == 0 ? 1.0f : -1.0f) * 60.0f);
        mesh.SetColor(kBrick).AddCylinder(base, 2.5f, 46.0f, 14);
    }
    AddRenderer(props, mesh, work, "DistrictPlant");
}

void BuildLampsAndBounds(const CityDistrict& d, Work& work, const std::string& sceneName) {
    const Frame f{d};
    GameObject* lamps = Child("Lamps", work.root);
    MeshBuilder poles;
    // Pairs of lamps stop 90 m before the far edge, which in the harbour is 10 m before the quay
    // ends. The poles go into one mesh without colliders; only the glows are objects of their own.
    for (float along = 10.0f; along < f.Depth() - 90.0f; along += kLampSpacing) {
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 base = f.At(along, side * (d.roadWidth * 0.5f + 2.0f));
            poles.SetColor(kSteel).AddCylinder(base, 0.15f, kLampHeight, 6);
            GameObject* lamp = Child("Lamp", lamps->transform(), base + Vector3{0.0f, kLampHeight, 0.0f});
            auto* glow = lamp->AddComponent<engine::GlowSprite>();
            glow->color = engine::Color(1.0f, 0.78f, 0.45f, 1.0f);
            glow->size = 2.5f;
            glow->brightness = 0.8f;
        }
    }
    AddRenderer(lamps, poles, work, "DistrictLamps");
    // Trigger walls on the three open sides and under the district, a root of their own.
    engine::Transform* bounds = GameObject::Create("Bounds")->transform();
    // The side towards the city gets no wall, as the road comes in there. The far wall is wider by
    // a wall thickness at each end to close the corners. The walls span heights -50 to 250 and the
    // box below -50 to -30, so they share the same bottom.
    const float depth = f.Depth();
    const float width = 2.0f * f.HalfWidth();
    const struct {
        const char* side;
        Vector3 center;
        Vector3 size;
    } walls[] = {
        {"Far", f.At(depth + kWall * 0.5f, 0.0f, 100.0f), f.Size(kWall, width + 2.0f * kWall, kWallHeight)},
        {"Left", f.At(depth * 0.5f, -f.HalfWidth() - kWall * 0.5f, 100.0f),
         f.Size(depth, kWall, kWallHeight)},
        {"Right", f.At(depth * 0.5f, f.HalfWidth() + kWall * 0.5f, 100.0f),
         f.Size(depth, kWall, kWallHeight)},
        {"Below", f.At(depth * 0.5f, 0.0f, -40.0f),
         f.Size(depth + 2.0f * kWall, width + 2.0f * kWall, 20.0f)},
    };
    for (const auto& wall : walls) {
        GameObject* object = GameObject::Create(fmt::format("Bounds_{}_{}", sceneName, wall.side), bounds);
        object->transform()->SetPosition(wall.center);
        auto* trigger = object->AddComponent<engine::BoxCollider>();
        trigger->SetSize(wall.size);
        trigger->SetIsTrigger(true);
    }
}

// Gives each kind of district its own stream for the same city seed. The cast through 32 unsigned
// bits makes a negative seed well defined: -1 becomes 4294967295. Seed 5 with a kind of value 1
// gives 155 + 1 + 7 = 163.
std::uint64_t StreamSeed(const CityDistrict& d, int seed) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 31U +
           static_cast<std::uint64_t>(d.kind) + 7U;
}

}  // namespace

engine::SceneBuilder DistrictScene::Builder(const CityDistrict& district, int seed) {
    auto work = std::make_shared<Work>();
    const std::vector<void (*)(const CityDistrict&, Work&)> stages{
        [](const CityDistrict& d, Work& w) { BuildGround(d, w); },
        [](const CityDistrict& d, Work& w) { BuildSheds(d, w); },
        [](const CityDistrict& d, Work& w) {
            if (d.kind == CityDistrict::Kind::Harbour) {
                BuildHarbourProps(d, w);
            } else {
                BuildIndustrialProps(d, w);
            }
        },
        [](const CityDistrict& d, Work& w) { BuildLampsAndBounds(d, w, d.sceneName); },
    };
    std::vector<engine::SceneStep> steps;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // The district is captured by value, so the steps can run long after the caller's is gone.
        // The Work is shared by all steps of this builder, so two runs of the same builder must
        // not overlap.
        steps.emplace_back([work, district, seed, stage = stages[i], i,
                            count = stages.size()](engine::Scene&) {
            const Clock::time_point start = Clock::now();
            // Starting from a fresh Work lets the same steps run again for a later load, with the
            // same random stream and nothing left from an earlier or abandoned run.
            if (i == 0) {
                *work = Work{};
                work->material = engine::Material::Create(engine::Color::white, true, "District");
                work->random = CityRandom(StreamSeed(district, seed));
                work->root = GameObject::Create(district.sceneName)->transform();
            }
            stage(district, *work);
            if (i + 1 == count) {
                // The scene keeps its objects; the build lets go of what it shared.
                *work = Work{};
            }
            engine::LogInfo("district: {} step {} of {} built in {:.2f} ms", district.sceneName, i + 1, count,
                            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        });
    }
    return engine::SceneBuilder{std::move(steps)};
}

void DistrictScene::Build(const CityDistrict& district, int seed) {
    // The steps ignore their scene argument, so an empty one will do. The loop's range refers to a
    // member of the temporary builder, which keeps that builder alive until the loop ends.
    engine::Scene none;
    for (const engine::SceneStep& step : Builder(district, seed).steps) {
        step(none);
    }
}

void RegisterDistricts(const CityGeneratorParameters& parameters) {
    const CityLayout city = CityLayout::Generate(parameters);
    for (const CityDistrict& district : CityDistricts::Plan(city)) {
        engine::SceneManager::RegisterScene(district.sceneName,
                                            DistrictScene::Builder(district, parameters.seed));
    }
}

}  // namespace content
