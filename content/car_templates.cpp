/*
 * Registers a factory for each car in the game's catalogue and assembles the car object when a
 * copy is asked for. RegisterCarTemplates joins the catalogue entry with its tuning row into a
 * recipe, and BuildCar later turns that recipe into an object carrying the parts of the requested
 * role. The builders add children and components to a shared root and note in CarParts what the
 * Car component must know; BuildCar wires these up at the end. Order matters throughout: wheels
 * come before the body's detail group, the controller setup before the AI tuning, and the Car
 * after everything else. The meshes are built once per car and shared by its copies.
 */
#include "content/car_templates.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/car_meshes.hpp"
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
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/material.hpp"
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
#include "game/vehicle/car_child_names.hpp"
#include "game/vehicle/car_role_parts.hpp"
#include "game/vehicle/rigidbody_drag_modifier.hpp"
#include "game/vehicle/vehicle_health.hpp"
#include "game/world/lens_flare_extension.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Everything one template build needs about its car. The meshes are built on the first build
// and then shared by every copy (`meshes` is shared by the copies of the factory).
struct CarRecipe {
    CarTuning tuning;
    bool police = false;
    // A pointer to a pointer, because the factory holds a copy of the recipe. Copies share the
    // outer slot, so a mesh set filled in through one of them is seen by the others; it also lets
    // the const Meshes() fill it.
    std::shared_ptr<std::shared_ptr<const CarMeshes>> meshes = std::make_shared<std::shared_ptr<const CarMeshes>>();

    const CarMeshes& Meshes() const {
        // The first build pays for the meshes; later ones only read the slot.
        if (*meshes == nullptr) {
            *meshes = CarMeshes::Build(tuning, CarBodyFrame::Of(tuning), police);
        }
        return **meshes;
    }
};

// One build: the car, its meshes and the parts of the role it is built for.
struct CarBuild {
    // The first three members are references, so the recipe and the role parts must outlive the
    // build. BuildCar keeps `parts` as a local for this reason, and the meshes are kept alive by
    // the recipe's slot.
    const CarRecipe& recipe;
    const CarMeshes& meshes;
    const game::CarRoleParts& parts;
    CarBodyFrame f;
};

// The template parts the Car is wired to, collected while they are built.
struct CarParts {
    // A member stays empty when the role or the car has no such part. BuildCar hands it to the Car
    // all the same, so the Car sees an empty reference for that part.
    engine::Ref<engine::GameObject> interior;
    engine::Ref<Transform> steeringWheel;
    engine::Ref<engine::Camera> rearViewCamera;
    std::vector<engine::Ref<engine::GlowSprite>> brakeLights;
    std::vector<engine::Ref<engine::GlowSprite>> policeLights;
    engine::Ref<engine::AudioSource> policeSiren;
    std::vector<engine::Ref<engine::MeshRenderer>> policeRenderersHideOnAttachCamera;
    engine::Ref<engine::ParticleSystem> engineDamageParticleSystem;
    engine::Ref<Transform> positionSensorTransform;
};

constexpr float kRestAttachmentHeight = CarBodyFrame::kRestAttachmentHeight;
// Screen-relative transition heights of the full set of levels of detail.
constexpr float kFullLodHeights[kCarLodLevels] = {0.5f, 0.25f, 0.1f, 0.04f, 0.01f};

// The levels of detail a build carries, by the full set's level index, and their heights.
struct LodPlan {
    // The two lists run in parallel, and a position in them is also the index into LodRenderers. A
    // plan must therefore hold at most kCarLodLevels entries.
    std::vector<int> levels;
    std::vector<float> heights;

    static LodPlan Of(const game::CarRoleParts& parts) {
        LodPlan plan;
        // A role that names no levels gets the full set with the standard heights.
        if (parts.lodLevels.empty()) {
            for (int level = 0; level < kCarLodLevels; ++level) {
                plan.levels.push_back(level);
                plan.heights.push_back(kFullLodHeights[level]);
            }
            return plan;
        }
        for (std::size_t k = 0; k < parts.lodLevels.size(); ++k) {
            const int level = parts.lodLevels[k];
            // An unknown level is skipped together with its height. Levels {0, 9, 4} with heights
            // {0.3, 0.1, 0.02} give levels {0, 4} and heights {0.3, 0.02}.
            if (level < 0 || level >= kCarLodLevels) {
                continue;
            }
            plan.levels.push_back(level);
            // The height is looked up by the position in the role's list, not in the plan, so
            // skipped entries do not shift it. A list that is too short falls back to the standard
            // height of that level.
            plan.heights.push_back(k < parts.lodHeights.size() ? parts.lodHeights[k] : kFullLodHeights[level]);
        }
        return plan;
    }
};

// Renderer objects of one car by kept level (position in LodPlan::levels), for the LOD group.
using LodRenderers = std::array<std::vector<engine::Ref<engine::MeshRenderer>>, kCarLodLevels>;

// Two materials serve all cars and are created together on the first call. They are white, as the
// colours are set in the meshes; changing one at run time would change every car that uses it.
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

// Needs an empty `lods` and has to run before BuildBody, which puts the wheel renderers collected
// here into the detail group. The returned pivots follow the order of setup.wheels.
std::vector<engine::Ref<Transform>> BuildWheels(GameObject* root, const engine::VehicleSetup& setup,
                                                const CarBuild& build, const LodPlan& plan, LodRenderers& lods) {
    GameObject* wheels = GameObject::Create("Wheels", root->transform());
    std::vector<engine::Ref<Transform>> models;
    for (const engine::Wheel& wheel : setup.wheels) {
        GameObject* pivot = GameObject::Create(wheel.name, wheels->transform());
        // The pivot hangs half the suspension travel below the attachment point: with 0.2 m of
        // travel it sits 0.1 m lower.
        pivot->transform()->SetLocalPosition(wheel.position - Vector3{0.0f, wheel.suspensionDistance * 0.5f, 0.0f});
        for (std::size_t k = 0; k < plan.levels.size(); ++k) {
            const int level = plan.levels[k];
            // The farthest level has no wheel mesh, since its body includes the wheels; without
            // this check the index would run past the wheel array.
            if (level >= kCarLodLevels - 1) {
                continue;
            }
            // The turn onto the axle is put on this child and not on the pivot, so the visuals can
            // rotate the pivot without undoing it.
            GameObject* model = GameObject::Create("LOD" + std::to_string(level), pivot->transform());
            // The cylinder's axis (+Y) becomes the axle (X).
            model->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
            lods[k].emplace_back(AddRenderer(model, build.meshes.wheel[static_cast<std::size_t>(level)]));
        }
        models.emplace_back(pivot->transform());
    }
    return models;
}

// Each level lists the body shell together with the wheels of the same level, so both switch at
// the same distance. Renderers added to `lods` after this would not be part of the group.
void BuildBody(GameObject* root, const CarBuild& build, const LodPlan& plan, LodRenderers& lods) {
    GameObject* body = GameObject::Create("Body", root->transform());
    std::vector<engine::LODGroup::LOD> levels;
    for (std::size_t k = 0; k < plan.levels.size(); ++k) {
        const int level = plan.levels[k];
        GameObject* shell = GameObject::Create("LOD" + std::to_string(level), body->transform());
        lods[k].emplace_back(AddRenderer(shell, build.meshes.body[static_cast<std::size_t>(level)]));
        levels.push_back({plan.heights[k], lods[k]});
    }
    auto* group = body->AddComponent<engine::LODGroup>();
    // The car's length serves as the size from which the group judges its height on screen.
    group->size = build.f.length;
    group->SetLODs(std::move(levels));
}

void BuildInterior(GameObject* root, const CarBuild& build, CarParts& car) {
    const CarBodyFrame& f = build.f;
    GameObject* interior = GameObject::Create("Interior", root->transform());
    AddRenderer(interior, build.meshes.interior);
    GameObject* wheel = GameObject::Create("SteeringWheel", interior->transform());
    // Left of the centre by a fifth of the width, in line with the left seat of the interior mesh
    // and with the driver's view point.
    wheel->transform()->SetLocalPosition({-f.width * 0.2f, f.beltLine + 0.12f, f.cabinOffset + f.cabinLength * 0.3f});
    wheel->transform()->SetLocalRotation(engine::Quaternion::Euler(-70.0f, 0.0f, 0.0f));
    AddRenderer(wheel, build.meshes.steeringWheel);
    car.interior = interior;
    car.steeringWheel = wheel->transform();
}

// A car light's flare: configured brightness and the floor it dims to from half the view distance
// on; within a fifth of it the flare shows floor + half the difference (1.05, about the unscaled
// glow).
constexpr float kLightFlareBrightness = 1.6f;
constexpr float kLightFlareFloor = 0.5f;

// Shared by brake and police lights, so both get the same brightness and the same dimming floor.
engine::GlowSprite* AddGlow(Transform* parent, const std::string& name, Vector3 position, engine::Color color,
                            float size) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    auto* glow = object->AddComponent<engine::GlowSprite>();
    glow->color = color;
    glow->size = size;
    glow->brightness = kLightFlareBrightness;
    object->AddComponent<game::LensFlareExtension>()->minBrightness = kLightFlareFloor;
    // A glow starts inactive, so a new car shows no brake or police light until the glow's object
    // is activated.
    object->SetActive(false);
    return glow;
}

void BuildBrakeLights(GameObject* root, const CarBodyFrame& f, CarParts& car) {
    GameObject* brake = GameObject::Create(std::string(game::CarChildNames::brakeLights), root->transform());
    // The same height and side offset as the rear lamps of the body mesh. The lamp face lies 2 cm
    // behind the body's end and the glow 5 cm, which leaves it 3 cm clear of the lamp.
    const float lampY = f.bottom + (f.beltLine - f.bottom) * 0.7f;
    for (float side : {-1.0f, 1.0f}) {
        car.brakeLights.emplace_back(AddGlow(brake->transform(), side < 0.0f ? "Left" : "Right",
                                             {side * f.width * 0.36f, lampY, -f.length * 0.5f - 0.05f},
                                             engine::Color(1.0f, 0.08f, 0.05f, 1.0f), 0.6f));
    }
}

// Call it for police recipes only, as the light bar mesh is null for other cars.
void BuildLightBar(GameObject* root, const CarBuild& build, CarParts& car) {
    const CarBodyFrame& f = build.f;
    GameObject* bar = GameObject::Create("LightBar", root->transform());
    // The base is 8 cm high and centred on this point, so its lower face is 2 cm above the roof.
    bar->transform()->SetLocalPosition({0.0f, f.roof + 0.06f, f.cabinOffset});
    // Drawn with the unlit material, and listed so that the Car can hide it when the camera is
    // attached.
    car.policeRenderersHideOnAttachCamera.emplace_back(AddRenderer(bar, build.meshes.lightBar, false));
    GameObject* lights = GameObject::Create("PoliceLights", bar->transform());
    // The glow sits over the red lamp: the lamp's top is 0.11 above the bar's origin and the glow
    // is at 0.12. Red comes first in the list, then blue.
    car.policeLights.emplace_back(AddGlow(lights->transform(), "Red", {-f.width * 0.18f, 0.12f, 0.0f},
                                          engine::Color(1.0f, 0.1f, 0.1f, 1.0f), 1.4f));
    car.policeLights.emplace_back(AddGlow(lights->transform(), "Blue", {f.width * 0.18f, 0.12f, 0.0f},
                                          engine::Color(0.15f, 0.3f, 1.0f, 1.0f), 1.4f));
}

// The source sits on its own child at the parent's position. Clip looping and the distance range
// are fixed here; only the sound, the start behaviour and the volume differ by caller.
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
    // The child is made for a civil car too, where it stays empty, so it can be found by name on
    // any car whose role asks for it.
    GameObject* audio = GameObject::Create(std::string(game::CarChildNames::audio), root->transform());
    if (recipe.police) {
        // Created with playOnAwake off, so a police car spawns with its siren silent.
        car.policeSiren = AddSound(audio->transform(), "Siren", engine::ClipSynth::Sound::Siren, false, 0.7f);
    }
}

void BuildRearViewCamera(GameObject* root, const CarBodyFrame& f, CarParts& car) {
    GameObject* rear = GameObject::Create("RearViewCamera", root->transform());
    // Just above the roof at the cabin's rear edge; the rotation turns the camera to face
    // backwards with a slight 5 degree tilt.
    rear->transform()->SetLocalPosition({0.0f, f.roof + 0.1f, f.cabinOffset - f.cabinLength * 0.5f});
    rear->transform()->SetLocalRotation(engine::Quaternion::Euler(5.0f, 180.0f, 0.0f));
    // It stands in for the main camera while the rear view is held (the main camera is off
    // meanwhile), so it fills the screen and draws the sky and the police lights behind.
    auto* camera = rear->AddComponent<engine::Camera>();
    camera->depth = 5.0f;
    // Has to start disabled, or each spawned car with this camera would draw over the player's
    // view.
    camera->SetEnabled(false);
    car.rearViewCamera = camera;
}

void BuildDriverPivot(GameObject* root, const CarBodyFrame& f) {
    GameObject* pivot = GameObject::Create(std::string(game::CarChildNames::driverFrontPivot), root->transform());
    // The same point as driverView in AddVehicleComponents; move both together or the in-car view
    // and this pivot drift apart.
    pivot->transform()->SetLocalPosition({-f.width * 0.2f, f.beltLine + 0.45f, f.cabinOffset + 0.1f});
}

void BuildEngineSmoke(GameObject* root, const CarBodyFrame& f, CarParts& car) {
    GameObject* smoke = GameObject::Create("EngineSmoke", root->transform());
    // At the belt line, ahead of the middle by 0.38 of the length: 1.52 m on a 4 m car, so 0.48 m
    // behind the nose.
    smoke->transform()->SetLocalPosition({0.0f, f.beltLine, f.length * 0.38f});
    auto* particles = smoke->AddComponent<engine::ParticleSystem>();
    // Off at spawn; the Car gets a reference to it as its engine damage effect.
    particles->playOnAwake = false;
    particles->emissionRate = 18.0f;
    car.engineDamageParticleSystem = particles;
}

void BuildPositionSensor(GameObject* root, const CarBodyFrame& f, CarParts& car) {
    GameObject* sensor = GameObject::Create("PositionSensor", root->transform());
    // At the middle of the nose, at wheel attachment height, so the sensed position is the front
    // of the car and not its centre.
    sensor->transform()->SetLocalPosition({0.0f, 0.0f, f.length * 0.5f});
    car.positionSensorTransform = sensor->transform();
}

void BuildNavigationAgent(GameObject* root, const CarBodyFrame& f) {
    // The planner's radius is the clearance the car mesh is baked with. Its height is the car's own
    // (ground to roof): line-of-sight tests aim at half of it, which must stay below a low car's roof.
    GameObject* agent = GameObject::Create("NavAgent", root->transform());
    auto* navAgent = agent->AddComponent<engine::NavMeshAgent>();
    navAgent->radius = engine::NavMeshBuildSettings::Car().agentRadius;
    // Adding the attachment height back gives the height above ground. With the roof at 1.0 that
    // is 1.45 m, and sight tests then aim at about 0.73 m.
    navAgent->height = f.roof + kRestAttachmentHeight;
    agent->AddComponent<game::VehicleNavMeshAgent>();
}

// Starts from the class preset, where any class but "A" or "B" means C, and replaces only what the
// tuning sets. The wheels are laid out anew in each case, because their positions have to follow
// the car's own wheelbase and track.
engine::VehicleSetup SetupOf(const CarTuning& t, const CarBodyFrame& f) {
    engine::VehicleSetup setup = t.carClass == "A"   ? engine::VehicleSetup::ClassA()
                                 : t.carClass == "B" ? engine::VehicleSetup::ClassB()
                                                     : engine::VehicleSetup::ClassC();
    // A reference into the list that the wheel assignment below replaces. It is good for reading
    // the spring, damper and travel defaults while the arguments are evaluated, but must not be
    // used after that assignment.
    const engine::Wheel& base = setup.wheels.front();
    // The first wheel decides the driven axle: if it drives, the front axle is driven and the rear
    // is not; otherwise it is the other way round.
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

// Covers only the children that exist at the time of the call, so BuildCar calls it after the last
// child has been added.
void SetLayerRecursively(Transform* transform, int layer) {
    transform->gameObject()->SetLayer(layer);
    for (int i = 0; i < transform->childCount(); ++i) {
        SetLayerRecursively(transform->GetChild(i), layer);
    }
}

void AddPhysics(GameObject* root, const CarBodyFrame& f) {
    auto* hull = root->AddComponent<engine::BoxCollider>();
    // The hull stops above the wheel attachment points so that suspension rays start outside it.
    hull->SetSize({f.width, f.beltLine - 0.06f, f.length});
    // With the belt line at 0.46 the hull is 0.40 high and centred at 0.26, so it spans 0.06 to
    // 0.46. The 0.06 here and in the size must stay equal for the top to meet the belt line.
    hull->SetCenter({0.0f, 0.06f + (f.beltLine - 0.06f) * 0.5f, 0.0f});
    auto* cabin = GameObject::Create("CabinCollider", root->transform())->AddComponent<engine::BoxCollider>();
    // The same box as the drawn cabin, 0.86 of the body width included; it starts at the belt
    // line, where the hull ends.
    cabin->SetSize({f.width * 0.86f, f.roof - f.beltLine, f.cabinLength});
    cabin->SetCenter({0.0f, (f.roof + f.beltLine) * 0.5f, f.cabinOffset});
}

// The role drivers, hit points, minimap marker and network parts the role uses, and the drag
// modifier every car has.
void AddRoleComponents(GameObject* root, const game::CarRoleParts& parts) {
    // Each part is tied to its own flag, so a role carries only the drivers and services it asks
    // for. Run this before ApplyAiTuning, which tunes just the drivers already on the root.
    if (parts.mapMarker) {
        root->AddComponent<game::MapMarker>();
    }
    if (parts.policeAI) {
        root->AddComponent<game::VehiclePoliceAI>();
    }
    if (parts.thiefAI) {
        root->AddComponent<game::VehicleThiefAI>();
    }
    if (parts.raceDriverAI) {
        root->AddComponent<game::VehicleRaceDriverAI>();
    }
    if (parts.networkTestAI) {
        root->AddComponent<game::VehicleNetworkTestAI>();
    }
    if (parts.health) {
        root->AddComponent<game::VehicleHealth>();
    }
    if (parts.network) {
        root->AddComponent<game::PhotonView>();
        root->AddComponent<game::CarPhotonViewController>();
    }
    // The mask takes in layer 0, buildings and vehicles; pedestrians and the bounds layer are left
    // out.
    auto* drag = root->AddComponent<game::RigidbodyDragModifier>();
    drag->mask =
        engine::LayerMask::Of(0) | engine::LayerMask::Of(kBuildingLayer) | engine::LayerMask::Of(kVehicleLayer);
}

// Every AI driver on the car takes the car's AI settings; only the role drivers override the
// controller (the network test driver stays on the player's car, whose handling is the
// player's).
void ApplyAiTuning(GameObject* root, const CarAiTuning& tuning) {
    // Looks only at the root object, where AddRoleComponents puts the drivers. The controller must
    // already have its setup, as ApplyTo copies handling values from it.
    for (game::VehicleAI* ai : root->GetComponents<game::VehicleAI>()) {
        tuning.ApplyTo(*ai, dynamic_cast<game::VehicleNetworkTestAI*>(ai) == nullptr);
    }
}

// The vehicle package's components: physics, controller, sounds, damage, tyre marks and the
// in-car view; the visuals turn the wheel models (and the steering wheel when there is one).
engine::VehicleVisuals* AddVehicleComponents(GameObject* root, const CarBuild& build,
                                             const engine::VehicleSetup& setup) {
    const game::CarRoleParts& parts = build.parts;
    const CarBodyFrame& f = build.f;
    // Added ahead of the colliders and the controller, which belong to this body.
    root->AddComponent<engine::Rigidbody>();
    AddPhysics(root, f);
    auto* controller = root->AddComponent<engine::VehicleController>();
    // Has to happen before ApplyAiTuning: the role drivers copy tyre friction, anti-roll and the
    // rest from the controller, and would otherwise pick up values that are not this car's.
    controller->ApplySetup(setup);
    // A wheel never rolls over a pedestrian's bounds capsule: people are no ground.
    controller->wheelLayerMask = static_cast<int>(~engine::LayerMask::Of(kPedestrianLayer).value);
    if (parts.vehicleAudio) {
        root->AddComponent<engine::VehicleAudio>();
    }
    if (parts.damage) {
        root->AddComponent<engine::VehicleDamage>();
    }
    if (parts.rigidbodyPause) {
        root->AddComponent<engine::VehicleRigidbodyPause>();
    }
    // Tyre effects hang on the same flag as the vehicle sounds, so a role has both or neither.
    // Skid marks and tyre smoke below do not depend on the role.
    if (parts.vehicleAudio) {
        root->AddComponent<engine::VehicleTireEffects>();
    }
    root->AddComponent<engine::VehicleSkidMarks>();
    root->AddComponent<engine::VehicleTireSmoke>();
    // Null tells BuildCar that there are no visuals to wire. The wheel models are still built, but
    // nothing is given them to turn.
    if (!parts.viewParts) {
        return nullptr;
    }
    auto* view = root->AddComponent<engine::VehicleViewConfig>();
    view->lookAtPoint = {0.0f, f.beltLine, 0.0f};
    view->driverView = {-f.width * 0.2f, f.beltLine + 0.45f, f.cabinOffset + 0.1f};
    // Both distances grow with the car: one 4 m long with its roof at 1.0 is viewed from 5.4 m
    // away and 1.9 m up.
    view->viewDistance = f.length * 1.35f;
    view->viewHeight = f.roof + 0.9f;
    return root->AddComponent<engine::VehicleVisuals>();
}

// The named children, cameras, lights and markers the role uses, in the template's order.
void BuildChildren(GameObject* root, const CarBuild& build, CarParts& car) {
    const game::CarRoleParts& parts = build.parts;
    const CarBodyFrame& f = build.f;
    if (parts.interior) {
        BuildInterior(root, build, car);
    }
    if (parts.brakeLights) {
        BuildBrakeLights(root, f, car);
    }
    // Depends on the car and not on the role, so a police car keeps its light bar in every role.
    if (build.recipe.police) {
        BuildLightBar(root, build, car);
    }
    if (parts.audioChild) {
        BuildAudio(root, build.recipe, car);
    }
    if (parts.rearViewCamera) {
        BuildRearViewCamera(root, f, car);
    }
    if (parts.driverFrontPivot) {
        BuildDriverPivot(root, f);
    }
    if (parts.engineSmoke) {
        BuildEngineSmoke(root, f, car);
    }
    // Made without a flag, so positionSensorTransform is set on each car whatever its role.
    BuildPositionSensor(root, f, car);
    if (parts.navigationAgent) {
        BuildNavigationAgent(root, f);
    }
}

// The car in `role` (None: with the parts of every role, as the template itself).
GameObject* BuildCar(const CarRecipe& recipe, game::Car::Mode role) {
    const game::CarRoleParts parts = game::CarRoleParts::Of(role);
    // Holds references to `recipe` and `parts`, both of which live until this function returns.
    const CarBuild build{recipe, recipe.Meshes(), parts, CarBodyFrame::Of(recipe.tuning)};
    GameObject* root = GameObject::Create(recipe.tuning.name);
    const engine::VehicleSetup setup = SetupOf(recipe.tuning, build.f);
    // Comes before the children are built; a null result means the role has no view parts.
    engine::VehicleVisuals* visuals = AddVehicleComponents(root, build, setup);

    CarParts car;
    LodRenderers lods;
    const LodPlan plan = LodPlan::Of(parts);
    std::vector<engine::Ref<Transform>> wheelModels = BuildWheels(root, setup, build, plan, lods);
    // Must follow BuildWheels, since the detail group takes the wheel renderers from `lods`.
    BuildBody(root, build, plan, lods);
    BuildChildren(root, build, car);
    // The steering wheel reference is empty when the role has no interior; the wheel models are
    // set either way.
    if (visuals != nullptr) {
        visuals->wheelModels = std::move(wheelModels);
        visuals->steeringWheel = car.steeringWheel;
    }
    AddRoleComponents(root, parts);
    // Needs both the controller from AddVehicleComponents and the drivers from the line above.
    ApplyAiTuning(root, recipe.tuning.ai);
    // After the last child is made, so that colliders and renderers alike end up on the vehicle
    // layer.
    SetLayerRecursively(root->transform(), kVehicleLayer);

    // Added last: the car finds its package components when it is created.
    auto* component = root->AddComponent<game::Car>();
    // Records which parts were left in; None stands for a car with the parts of every role.
    component->partsBuiltFor = role;
    component->carInterior = car.interior;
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

// The role a copy is asked for (InstantiateContext::variant); anything else builds every part.
game::Car::Mode RoleOfVariant(int variant) {
    // Checking the range first keeps an arbitrary number from being cast to a mode. It relies on
    // None being the lowest value and Race the highest: a mode added after Race would get every
    // part until this bound is moved.
    return variant >= static_cast<int>(game::Car::Mode::None) && variant <= static_cast<int>(game::Car::Mode::Race)
               ? static_cast<game::Car::Mode>(variant)
               : game::Car::Mode::None;
}

// Logs the reason itself and returns nothing, so callers need only handle the missing document.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileText(file, &error);
    if (!text) {
        engine::LogError("content: {}", error);
        return std::nullopt;
    }
    // The last argument turns exceptions off; bad JSON then comes back as a discarded value, which
    // the next check catches.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        engine::LogError("content: {} is not valid JSON", file.string());
        return std::nullopt;
    }
    return document;
}

}  // namespace

// May be called repeatedly: a layer is defined only while its name is still unknown, and collision
// settings that already match are left alone.
void DefineContentLayers() {
    if (engine::LayerMask::NameToLayer("Vehicle") < 0) {
        engine::LayerMask::DefineLayer(kVehicleLayer, "Vehicle");
    }
    if (engine::LayerMask::NameToLayer("Building") < 0) {
        engine::LayerMask::DefineLayer(kBuildingLayer, "Building");
    }
    if (engine::LayerMask::NameToLayer("Pedestrian") < 0) {
        engine::LayerMask::DefineLayer(kPedestrianLayer, "Pedestrian");
    }
    if (engine::LayerMask::NameToLayer("Bounds") < 0) {
        engine::LayerMask::DefineLayer(kBoundsLayer, "Bounds");
    }
    // Only changes are written: every change makes the physics world file its colliders
    // again, which reorders them and so changes the outcome of every later step.
    for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer) {
        // Pedestrians end up colliding with the bounds layer and ignoring all others, their own
        // included.
        const bool ignore = layer != kBoundsLayer;
        if (engine::Physics::GetIgnoreLayerCollision(kPedestrianLayer, layer) != ignore) {
            engine::Physics::IgnoreLayerCollision(kPedestrianLayer, layer, ignore);
        }
    }
}

// The catalogue decides which cars exist and which are police; cars.json only supplies their
// tuning. A tuning row with no catalogue entry therefore gets no template. Nothing is built here,
// as the factories run when a copy is requested.
void RegisterCarTemplates(const ContentOptions& options) {
    DefineContentLayers();
    const CarTuningTable table = LoadCarTunings(options.dataDir / "cars.json");
    // Problems are reported but do not stop the loading; the rows that were read are still used.
    for (const std::string& problem : table.problems) {
        engine::LogError("content: {}", problem);
    }
    const std::vector<CarTuning>& tunings = table.cars;
    const std::optional<nlohmann::json> catalogue = ReadJson(options.dataDir / "game_settings.json");
    std::vector<std::string> names;
    // If the file cannot be read or has no such list, no car is registered and `names` stays
    // empty.
    if (catalogue && catalogue->contains("carSettings") && (*catalogue)["carSettings"].is_array()) {
        for (const nlohmann::json& entry : (*catalogue)["carSettings"]) {
            // An entry without a text name is skipped, because the name is both the template's key
            // and the link to its tuning.
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                continue;
            }
            CarRecipe recipe;
            recipe.tuning.name = entry["name"].get<std::string>();
            recipe.police = entry.value("isPoliceCar", false);
            const auto tuned = std::find_if(tunings.begin(), tunings.end(),
                                            [&](const CarTuning& t) { return t.name == recipe.tuning.name; });
            // The row replaces the whole tuning, while the police flag stays as the catalogue set
            // it. Without a row the car keeps the default tuning, with its name and class from the
            // catalogue, or class C if none is given.
            if (tuned != tunings.end()) {
                recipe.tuning = *tuned;
            } else {
                recipe.tuning.carClass = entry.value("carClass", std::string("C"));
                engine::LogWarn("content: car '{}' has no usable row in cars.json; using the class {} preset",
                                recipe.tuning.name, recipe.tuning.carClass);
            }
            names.push_back(recipe.tuning.name);
            // The recipe is captured by value because the loop variable is gone by the time the
            // factory runs. Its mesh slot is shared with the captured copy, so each car's meshes
            // are built once however many copies are made.
            engine::Resources::Register(kCarTemplatePrefix + recipe.tuning.name,
                                        [recipe](const engine::InstantiateContext& context) {
                                            return BuildCar(recipe, RoleOfVariant(context.variant));
                                        });
        }
    }
    // A car named in the options wins; otherwise the first one registered, in catalogue order, is
    // used.
    RegisterTestGround(!options.car.empty() ? options.car : (names.empty() ? std::string() : names.front()),
                       options.developmentTools);
}

}  // namespace content
