#include "content/car_templates.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/content_registry.hpp"
#include "content/test_ground.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/file_text.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/vehicle/vehicle_audio.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_damage.hpp"
#include "engine/vehicle/vehicle_rigidbody_pause.hpp"
#include "engine/vehicle/vehicle_setup.hpp"
#include "engine/vehicle/vehicle_skid_marks.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"
#include "engine/vehicle/vehicle_tire_smoke.hpp"
#include "engine/vehicle/vehicle_view_config.hpp"
#include "engine/vehicle/vehicle_visuals.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "game/online/photon_view.hpp"
#include "game/ui/map_marker.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/rigidbody_drag_modifier.hpp"
#include "game/vehicle/vehicle_health.hpp"

namespace content {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Everything one template build needs about its car.
struct CarRecipe {
    CarTuning tuning;
    bool police = false;
};

// The template parts the Car is wired to, collected while they are built.
struct CarParts {
    engine::Ref<engine::Camera> rearViewCamera;
    std::vector<engine::Ref<engine::GlowSprite>> brakeLights;
    std::vector<engine::Ref<engine::GlowSprite>> policeLights;
    engine::Ref<engine::AudioSource> policeSiren;
    std::vector<engine::Ref<engine::MeshRenderer>> policeRenderersHideOnAttachCamera;
    engine::Ref<engine::ParticleSystem> engineDamageParticleSystem;
    engine::Ref<Transform> positionSensorTransform;
};

// Body proportions in the car's frame (origin at wheel attachment height, +Z forward).
// Height of the wheel attachment (the car's origin) above the ground at rest, metres.
constexpr float kRestAttachmentHeight = 0.45f;

struct BodyFrame {
    float length;
    float width;
    float bottom;    // underside of the body, metres
    float beltLine;  // top of the lower body
    float roof;      // top of the cabin
    float cabinLength;
    float cabinOffset;  // cabin centre along Z
    float wheelbase;
    float track;
    float wheelRadius;
};

BodyFrame FrameOf(const CarTuning& t) {
    BodyFrame f{};
    f.length = t.length;
    f.width = t.width;
    f.bottom = -0.2f;
    f.roof = t.height - kRestAttachmentHeight;
    const bool tallCabin = t.shape == "van" || t.shape == "suv";
    f.beltLine = tallCabin ? f.bottom + (f.roof - f.bottom) * 0.5f : f.bottom + (f.roof - f.bottom) * 0.55f;
    f.cabinLength = t.shape == "van" ? t.length * 0.8f : (t.shape == "super" ? t.length * 0.38f : t.length * 0.5f);
    f.cabinOffset = t.shape == "van" ? -t.length * 0.08f : (t.shape == "hatch" ? -t.length * 0.08f : -t.length * 0.04f);
    f.wheelbase = t.length * 0.6f;
    f.track = t.width * 0.84f;
    f.wheelRadius = t.shape == "van" || t.shape == "suv" ? 0.36f : 0.33f;
    return f;
}

Color32 ToColor32(const std::array<float, 3>& c, float scale = 1.0f) {
    return Color32(engine::Color(c[0] * scale, c[1] * scale, c[2] * scale, 1.0f));
}

std::shared_ptr<engine::Material> SharedMaterial(bool lit) {
    static std::shared_ptr<engine::Material> litMaterial = engine::Material::Create(engine::Color::white, true, "CarLit");
    static std::shared_ptr<engine::Material> unlitMaterial =
        engine::Material::Create(engine::Color::white, false, "CarUnlit");
    return lit ? litMaterial : unlitMaterial;
}

engine::MeshRenderer* AddRenderer(GameObject* object, std::shared_ptr<engine::Mesh> mesh, bool lit = true) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = SharedMaterial(lit);
    return renderer;
}

// The body shell at one level of detail: level 0 has every detail, level 4 is one box with the
// wheels baked in.
std::shared_ptr<engine::Mesh> BuildBodyMesh(const CarRecipe& recipe, const BodyFrame& f, int level) {
    engine::MeshBuilder b;
    const Color32 paint = ToColor32(recipe.tuning.color);
    const Color32 glass{40, 55, 70, 255};
    const Color32 trim{30, 30, 32, 255};
    if (level == 4) {
        b.SetColor(paint).AddBox({0.0f, (f.bottom + f.roof) * 0.5f, 0.0f}, {f.width, f.roof - f.bottom, f.length});
        b.SetColor(trim).AddBox({0.0f, 0.0f, 0.0f}, {f.width + 0.05f, f.wheelRadius * 2.0f, f.wheelbase + 0.7f});
        return b.Build("Body_LOD4");
    }
    const float beltHeight = f.beltLine - f.bottom;
    b.SetColor(paint).AddBox({0.0f, f.bottom + beltHeight * 0.5f, 0.0f}, {f.width, beltHeight, f.length});
    const float cabinHeight = f.roof - f.beltLine;
    b.AddBox({0.0f, f.beltLine + cabinHeight * 0.5f, f.cabinOffset},
             {f.width * 0.86f, cabinHeight, f.cabinLength});
    if (level <= 2) {
        // Windows: a band just proud of the cabin sides, front and back.
        b.SetColor(glass);
        const float windowY = f.beltLine + cabinHeight * 0.5f;
        b.AddBox({0.0f, windowY, f.cabinOffset}, {f.width * 0.87f, cabinHeight * 0.6f, f.cabinLength * 0.9f});
        b.AddBox({0.0f, windowY, f.cabinOffset}, {f.width * 0.8f, cabinHeight * 0.65f, f.cabinLength + 0.02f});
    }
    if (recipe.police && level <= 2) {
        // Livery: a white door band on both sides.
        b.SetColor(Color32{235, 235, 235, 255});
        b.AddBox({0.0f, f.bottom + beltHeight * 0.55f, 0.0f}, {f.width + 0.02f, beltHeight * 0.35f, f.length * 0.5f});
    }
    if (level <= 1) {
        b.SetColor(trim);
        b.AddBox({0.0f, f.bottom + 0.08f, f.length * 0.5f}, {f.width * 0.98f, 0.16f, 0.12f});
        b.AddBox({0.0f, f.bottom + 0.08f, -f.length * 0.5f}, {f.width * 0.98f, 0.16f, 0.12f});
    }
    if (level == 0) {
        const float lampY = f.bottom + beltHeight * 0.7f;
        b.SetColor(Color32{250, 245, 220, 255});
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox({side * f.width * 0.33f, lampY, f.length * 0.5f}, {0.35f, 0.12f, 0.04f});
        }
        b.SetColor(Color32{150, 20, 20, 255});
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox({side * f.width * 0.36f, lampY, -f.length * 0.5f}, {0.3f, 0.12f, 0.04f});
        }
        b.SetColor(paint);
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox({side * (f.width * 0.5f + 0.06f), f.beltLine + 0.05f, f.cabinOffset + f.cabinLength * 0.45f},
                     {0.12f, 0.1f, 0.16f});
        }
    }
    return b.Build("Body_LOD" + std::to_string(level));
}

std::shared_ptr<engine::Mesh> BuildWheelMesh(float radius, int level) {
    static constexpr int kSegments[] = {20, 14, 10, 6};
    static constexpr float kWidth = 0.24f;
    engine::MeshBuilder b;
    b.SetColor(Color32{25, 25, 25, 255}).AddCylinder({0.0f, -kWidth * 0.5f, 0.0f}, radius, kWidth, kSegments[level]);
    if (level <= 1) {
        b.SetColor(Color32{170, 170, 175, 255})
            .AddCylinder({0.0f, -kWidth * 0.5f - 0.01f, 0.0f}, radius * 0.6f, kWidth + 0.02f, kSegments[level]);
    }
    return b.Build("Wheel_LOD" + std::to_string(level));
}

// Renderer objects of one car, by level of detail, for the LOD group.
using LodRenderers = std::array<std::vector<engine::Ref<engine::MeshRenderer>>, kCarLodLevels>;

std::vector<engine::Ref<Transform>> BuildWheels(GameObject* root, const engine::VehicleSetup& setup,
                                                const BodyFrame& f, LodRenderers& lods) {
    GameObject* wheels = GameObject::Create("Wheels", root->transform());
    std::vector<engine::Ref<Transform>> models;
    for (const engine::Wheel& wheel : setup.wheels) {
        GameObject* pivot = GameObject::Create(wheel.name, wheels->transform());
        pivot->transform()->SetLocalPosition(wheel.position - Vector3{0.0f, wheel.suspensionDistance * 0.5f, 0.0f});
        for (int level = 0; level < kCarLodLevels - 1; ++level) {
            GameObject* model = GameObject::Create("LOD" + std::to_string(level), pivot->transform());
            // The cylinder's axis (+Y) becomes the axle (X).
            model->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
            lods[static_cast<std::size_t>(level)].emplace_back(AddRenderer(model, BuildWheelMesh(f.wheelRadius, level)));
        }
        models.emplace_back(pivot->transform());
    }
    return models;
}

void BuildBody(GameObject* root, const CarRecipe& recipe, const BodyFrame& f, LodRenderers& lods) {
    GameObject* body = GameObject::Create("Body", root->transform());
    for (int level = 0; level < kCarLodLevels; ++level) {
        GameObject* shell = GameObject::Create("LOD" + std::to_string(level), body->transform());
        lods[static_cast<std::size_t>(level)].emplace_back(AddRenderer(shell, BuildBodyMesh(recipe, f, level)));
    }
    auto* group = body->AddComponent<engine::LODGroup>();
    static constexpr float kHeights[kCarLodLevels] = {0.5f, 0.25f, 0.1f, 0.04f, 0.01f};
    std::vector<engine::LODGroup::LOD> levels;
    for (int level = 0; level < kCarLodLevels; ++level) {
        levels.push_back({kHeights[level], lods[static_cast<std::size_t>(level)]});
    }
    group->size = f.length;
    group->SetLODs(std::move(levels));
}

GameObject* BuildInterior(GameObject* root, const BodyFrame& f, engine::Ref<Transform>& steeringWheel) {
    GameObject* interior = GameObject::Create("Interior", root->transform());
    engine::MeshBuilder cabin;
    const float floorY = f.bottom + 0.15f;
    cabin.SetColor(Color32{45, 45, 50, 255})
        .AddBox({0.0f, f.beltLine - 0.05f, f.cabinOffset + f.cabinLength * 0.42f}, {f.width * 0.8f, 0.2f, 0.35f});
    cabin.SetColor(Color32{70, 60, 55, 255});
    for (float side : {-1.0f, 1.0f}) {
        cabin.AddBox({side * f.width * 0.2f, floorY + 0.25f, f.cabinOffset}, {0.5f, 0.15f, 0.5f});
        cabin.AddBox({side * f.width * 0.2f, floorY + 0.6f, f.cabinOffset - 0.25f}, {0.5f, 0.6f, 0.12f});
    }
    AddRenderer(interior, cabin.Build("Interior"));
    GameObject* wheel = GameObject::Create("SteeringWheel", interior->transform());
    wheel->transform()->SetLocalPosition({-f.width * 0.2f, f.beltLine + 0.12f, f.cabinOffset + f.cabinLength * 0.3f});
    wheel->transform()->SetLocalRotation(engine::Quaternion::Euler(-70.0f, 0.0f, 0.0f));
    engine::MeshBuilder ring;
    ring.SetColor(Color32{20, 20, 20, 255}).AddCylinder({0.0f, -0.02f, 0.0f}, 0.18f, 0.04f, 16);
    AddRenderer(wheel, ring.Build("SteeringWheel"));
    steeringWheel = wheel->transform();
    return interior;
}

engine::GlowSprite* AddGlow(Transform* parent, const std::string& name, Vector3 position, engine::Color color,
                            float size) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    auto* glow = object->AddComponent<engine::GlowSprite>();
    glow->color = color;
    glow->size = size;
    object->SetActive(false);
    return glow;
}

void BuildLights(GameObject* root, const CarRecipe& recipe, const BodyFrame& f, CarParts& car) {
    GameObject* brake = GameObject::Create("BrakeLigths", root->transform());
    const float lampY = f.bottom + (f.beltLine - f.bottom) * 0.7f;
    for (float side : {-1.0f, 1.0f}) {
        car.brakeLights.emplace_back(AddGlow(brake->transform(), side < 0.0f ? "Left" : "Right",
                                             {side * f.width * 0.36f, lampY, -f.length * 0.5f - 0.05f},
                                             engine::Color(1.0f, 0.08f, 0.05f, 1.0f), 0.6f));
    }
    if (!recipe.police) {
        return;
    }
    GameObject* bar = GameObject::Create("LightBar", root->transform());
    bar->transform()->SetLocalPosition({0.0f, f.roof + 0.06f, f.cabinOffset});
    engine::MeshBuilder mesh;
    mesh.SetColor(Color32{20, 20, 25, 255}).AddBox({0.0f, 0.0f, 0.0f}, {f.width * 0.7f, 0.08f, 0.25f});
    mesh.SetColor(Color32{220, 20, 20, 255}).AddBox({-f.width * 0.18f, 0.07f, 0.0f}, {f.width * 0.3f, 0.08f, 0.2f});
    mesh.SetColor(Color32{20, 60, 230, 255}).AddBox({f.width * 0.18f, 0.07f, 0.0f}, {f.width * 0.3f, 0.08f, 0.2f});
    car.policeRenderersHideOnAttachCamera.emplace_back(AddRenderer(bar, mesh.Build("LightBar"), false));
    GameObject* lights = GameObject::Create("PoliceLights", bar->transform());
    car.policeLights.emplace_back(AddGlow(lights->transform(), "Red", {-f.width * 0.18f, 0.12f, 0.0f},
                                          engine::Color(1.0f, 0.1f, 0.1f, 1.0f), 1.4f));
    car.policeLights.emplace_back(AddGlow(lights->transform(), "Blue", {f.width * 0.18f, 0.12f, 0.0f},
                                          engine::Color(0.15f, 0.3f, 1.0f, 1.0f), 1.4f));
}

engine::AudioSource* AddSound(Transform* parent, const std::string& name, engine::ClipSynth::Sound sound,
                              bool playOnAwake, float volume) {
    auto* source = GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    source->clip = engine::ClipSynth::Get(sound);
    source->loop = true;
    source->playOnAwake = playOnAwake;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->minDistance = 4.0f;
    source->maxDistance = 150.0f;
    return source;
}

// The engine and tyre sounds are VehicleAudio's own; "Audio" holds the siren of a police car.
void BuildAudio(GameObject* root, const CarRecipe& recipe, CarParts& car) {
    GameObject* audio = GameObject::Create("Audio", root->transform());
    if (recipe.police) {
        car.policeSiren = AddSound(audio->transform(), "Siren", engine::ClipSynth::Sound::Siren, false, 0.7f);
    }
}

void BuildCameras(GameObject* root, const BodyFrame& f, CarParts& car) {
    GameObject* rear = GameObject::Create("RearViewCamera", root->transform());
    rear->transform()->SetLocalPosition({0.0f, f.roof + 0.1f, f.cabinOffset - f.cabinLength * 0.5f});
    rear->transform()->SetLocalRotation(engine::Quaternion::Euler(5.0f, 180.0f, 0.0f));
    // It stands in for the main camera while the rear view is held (the main camera is off
    // meanwhile), so it fills the screen and draws the sky and the police lights behind.
    auto* camera = rear->AddComponent<engine::Camera>();
    camera->depth = 5.0f;
    camera->SetEnabled(false);
    car.rearViewCamera = camera;

    GameObject* pivot = GameObject::Create("DriverFrontPivot", root->transform());
    pivot->transform()->SetLocalPosition({-f.width * 0.2f, f.beltLine + 0.45f, f.cabinOffset + 0.1f});
}

void BuildMarkers(GameObject* root, const BodyFrame& f, CarParts& car) {
    GameObject* smoke = GameObject::Create("EngineSmoke", root->transform());
    smoke->transform()->SetLocalPosition({0.0f, f.beltLine, f.length * 0.38f});
    auto* particles = smoke->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->emissionRate = 18.0f;
    car.engineDamageParticleSystem = particles;

    GameObject* sensor = GameObject::Create("PositionSensor", root->transform());
    sensor->transform()->SetLocalPosition({0.0f, 0.0f, f.length * 0.5f});
    car.positionSensorTransform = sensor->transform();

    // The planner's radius is the clearance the car mesh is baked with. Its height is the car's own
    // (ground to roof): line-of-sight tests aim at half of it, which must stay below a low car's roof.
    GameObject* agent = GameObject::Create("NavAgent", root->transform());
    auto* navAgent = agent->AddComponent<engine::NavMeshAgent>();
    navAgent->radius = engine::NavMeshBuildSettings::Car().agentRadius;
    navAgent->height = f.roof + kRestAttachmentHeight;
    agent->AddComponent<game::VehicleNavMeshAgent>();
}

engine::VehicleSetup SetupOf(const CarTuning& t, const BodyFrame& f) {
    engine::VehicleSetup setup = t.carClass == "A"   ? engine::VehicleSetup::ClassA()
                                 : t.carClass == "B" ? engine::VehicleSetup::ClassB()
                                                     : engine::VehicleSetup::ClassC();
    const engine::Wheel& base = setup.wheels.front();
    const bool frontDrive = base.drive;
    setup.mass = t.mass.value_or(setup.mass);
    setup.maxDriveForce = t.maxDriveForce.value_or(setup.maxDriveForce);
    setup.maxSpeedForward = t.maxSpeed.value_or(setup.maxSpeedForward);
    setup.maxSteerAngle = t.steerAngle.value_or(setup.maxSteerAngle);
    setup.tireFriction = t.tireFriction.value_or(setup.tireFriction);
    setup.antiRoll = t.antiRoll.value_or(setup.antiRoll);
    setup.wheels = engine::VehicleSetup::FourWheels(f.wheelbase, f.track, f.wheelRadius, frontDrive, !frontDrive,
                                                    t.spring.value_or(base.spring), t.damper.value_or(base.damper),
                                                    t.travel.value_or(base.suspensionDistance));
    return setup;
}

void SetLayerRecursively(Transform* transform, int layer) {
    transform->gameObject()->SetLayer(layer);
    for (int i = 0; i < transform->childCount(); ++i) {
        SetLayerRecursively(transform->GetChild(i), layer);
    }
}

void AddPhysics(GameObject* root, const BodyFrame& f) {
    auto* hull = root->AddComponent<engine::BoxCollider>();
    // The hull stops above the wheel attachment points so that suspension rays start outside it.
    hull->SetSize({f.width, f.beltLine - 0.06f, f.length});
    hull->SetCenter({0.0f, 0.06f + (f.beltLine - 0.06f) * 0.5f, 0.0f});
    auto* cabin = GameObject::Create("CabinCollider", root->transform())->AddComponent<engine::BoxCollider>();
    cabin->SetSize({f.width * 0.86f, f.roof - f.beltLine, f.cabinLength});
    cabin->SetCenter({0.0f, (f.roof + f.beltLine) * 0.5f, f.cabinOffset});
}

// The parts of every role a car can take; Car::SetMode removes what a role does not use.
void AddRoleParts(GameObject* root) {
    root->AddComponent<game::MapMarker>();
    root->AddComponent<game::VehiclePoliceAI>();
    root->AddComponent<game::VehicleThiefAI>();
    root->AddComponent<game::VehicleRaceDriverAI>();
    root->AddComponent<game::VehicleNetworkTestAI>();
    root->AddComponent<game::VehicleHealth>();
    root->AddComponent<game::PhotonView>();
    root->AddComponent<game::CarPhotonViewController>();
    auto* drag = root->AddComponent<game::RigidbodyDragModifier>();
    drag->mask =
        engine::LayerMask::Of(0) | engine::LayerMask::Of(kBuildingLayer) | engine::LayerMask::Of(kVehicleLayer);
}

// Every AI driver on the car takes the car's AI settings; only the role drivers override the
// controller (the network test driver stays on the player's car, whose handling is the
// player's).
void ApplyAiTuning(GameObject* root, const CarAiTuning& tuning) {
    for (game::VehicleAI* ai : root->GetComponents<game::VehicleAI>()) {
        tuning.ApplyTo(*ai, dynamic_cast<game::VehicleNetworkTestAI*>(ai) == nullptr);
    }
}

GameObject* BuildCar(const CarRecipe& recipe) {
    const BodyFrame f = FrameOf(recipe.tuning);
    GameObject* root = GameObject::Create(recipe.tuning.name);
    root->AddComponent<engine::Rigidbody>();
    AddPhysics(root, f);
    const engine::VehicleSetup setup = SetupOf(recipe.tuning, f);
    auto* controller = root->AddComponent<engine::VehicleController>();
    controller->ApplySetup(setup);
    root->AddComponent<engine::VehicleAudio>();
    root->AddComponent<engine::VehicleDamage>();
    root->AddComponent<engine::VehicleRigidbodyPause>();
    root->AddComponent<engine::VehicleTireEffects>();
    root->AddComponent<engine::VehicleSkidMarks>();
    root->AddComponent<engine::VehicleTireSmoke>();
    auto* view = root->AddComponent<engine::VehicleViewConfig>();
    view->lookAtPoint = {0.0f, f.beltLine, 0.0f};
    view->driverView = {-f.width * 0.2f, f.beltLine + 0.45f, f.cabinOffset + 0.1f};
    view->viewDistance = f.length * 1.35f;
    view->viewHeight = f.roof + 0.9f;
    auto* visuals = root->AddComponent<engine::VehicleVisuals>();

    CarParts car;
    LodRenderers lods;
    visuals->wheelModels = BuildWheels(root, setup, f, lods);
    BuildBody(root, recipe, f, lods);
    engine::Ref<Transform> steeringWheel;
    GameObject* interior = BuildInterior(root, f, steeringWheel);
    visuals->steeringWheel = steeringWheel;
    BuildLights(root, recipe, f, car);
    BuildAudio(root, recipe, car);
    BuildCameras(root, f, car);
    BuildMarkers(root, f, car);
    AddRoleParts(root);
    ApplyAiTuning(root, recipe.tuning.ai);
    SetLayerRecursively(root->transform(), kVehicleLayer);

    // Added last: the car finds its package components when it is created.
    auto* component = root->AddComponent<game::Car>();
    component->carInterior = interior;
    component->hideMeshInInteriorCam = true;
    component->rearViewCamera = car.rearViewCamera;
    component->brakeLights = std::move(car.brakeLights);
    component->policeLights = std::move(car.policeLights);
    component->policeSiren = car.policeSiren;
    component->policeRenderersHideOnAttachCamera = std::move(car.policeRenderersHideOnAttachCamera);
    component->engineDamageParticleSystem = car.engineDamageParticleSystem;
    component->positionSensorTransform = car.positionSensorTransform;
    return root;
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileText(file, &error);
    if (!text) {
        engine::LogError("content: {}", error);
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        engine::LogError("content: {} is not valid JSON", file.string());
        return std::nullopt;
    }
    return document;
}

}  // namespace

void DefineContentLayers() {
    if (engine::LayerMask::NameToLayer("Vehicle") < 0) {
        engine::LayerMask::DefineLayer(kVehicleLayer, "Vehicle");
    }
    if (engine::LayerMask::NameToLayer("Building") < 0) {
        engine::LayerMask::DefineLayer(kBuildingLayer, "Building");
    }
}

void RegisterCarTemplates(const ContentOptions& options) {
    DefineContentLayers();
    const CarTuningTable table = LoadCarTunings(options.dataDir / "cars.json");
    for (const std::string& problem : table.problems) {
        engine::LogError("content: {}", problem);
    }
    const std::vector<CarTuning>& tunings = table.cars;
    const std::optional<nlohmann::json> catalogue = ReadJson(options.dataDir / "game_settings.json");
    std::vector<std::string> names;
    if (catalogue && catalogue->contains("carSettings") && (*catalogue)["carSettings"].is_array()) {
        for (const nlohmann::json& entry : (*catalogue)["carSettings"]) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                continue;
            }
            CarRecipe recipe;
            recipe.tuning.name = entry["name"].get<std::string>();
            recipe.police = entry.value("isPoliceCar", false);
            const auto tuned = std::find_if(tunings.begin(), tunings.end(),
                                            [&](const CarTuning& t) { return t.name == recipe.tuning.name; });
            if (tuned != tunings.end()) {
                recipe.tuning = *tuned;
            } else {
                recipe.tuning.carClass = entry.value("carClass", std::string("C"));
                engine::LogWarn("content: car '{}' has no usable row in cars.json; using the class {} preset",
                                recipe.tuning.name, recipe.tuning.carClass);
            }
            names.push_back(recipe.tuning.name);
            engine::Resources::Register(kCarTemplatePrefix + recipe.tuning.name,
                                        [recipe](const engine::InstantiateContext&) { return BuildCar(recipe); });
        }
    }
    RegisterTestGround(!options.car.empty() ? options.car : (names.empty() ? std::string() : names.front()),
                       options.developmentTools);
}

}  // namespace content
