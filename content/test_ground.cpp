/*
 * Builds a drivable scene entirely in code. Registration only stores a builder; when the scene
 * loads, the builder lays the ground and obstacles, sets up the diagnostics, then creates the
 * camera and finally the car. The camera controller is handed to the car's spawning code, which
 * makes the car its target and connects the touch input to both. Key, gamepad and on-screen camera
 * switching all end in the same call on that input.
 */
#include "content/test_ground.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

#include <utility>
#include <vector>

#include "content/car_templates.hpp"
#include "content/diagnostics_overlay.hpp"
#include "content/game_scene/touch_control_faces.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// Half the ground's edge, metres, and the edge of its collision tiles.
constexpr float kGroundHalf = 200.0f;
// Must divide the full edge evenly, because the tile count is truncated: 400 / 50 gives 8 tiles,
// but 60 would give 6 and leave the collision floor 40 m short on two sides.
constexpr float kGroundTile = 50.0f;

// Creates a fixed box: it has a collider but no Rigidbody. One size serves both collider and mesh,
// and `position` is the middle of the box, so a 3 m wall needs y = 1.5 to stand on the ground.
void AddBlock(const std::string& name, Vector3 position, Vector3 size, engine::Quaternion rotation,
              engine::Color color, int layer) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPositionAndRotation(position, rotation);
    object->SetLayer(layer);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshBuilder::Box(size);
    renderer->material = engine::Material::Create(color, true, name);
}

// A triangle floor: ray casts against triangles stay exact at any size.
void BuildGround() {
    GameObject* ground = GameObject::Create("Ground");
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const int tiles = static_cast<int>(2.0f * kGroundHalf / kGroundTile);
    for (int i = 0; i <= tiles; ++i) {
        for (int j = 0; j <= tiles; ++j) {
            // i steps along X and j along Z, so vertex (i, j) has index i * (tiles + 1) + j; 8
            // tiles make 9 x 9 = 81 vertices.
            vertices.emplace_back(-kGroundHalf + static_cast<float>(i) * kGroundTile, 0.0f,
                                  -kGroundHalf + static_cast<float>(j) * kGroundTile);
        }
    }
    for (int i = 0; i < tiles; ++i) {
        for (int j = 0; j < tiles; ++j) {
            const int a = i * (tiles + 1) + j;
            // Two triangles per tile, wound alike so that both face up. With 8 tiles, i = 1 and j
            // = 2 give a = 11 and the triangles 11, 12, 20 and 12, 21, 20.
            indices.insert(indices.end(), {a, a + 1, a + tiles + 1, a + 1, a + tiles + 2, a + tiles + 1});
        }
    }
    ground->AddComponent<engine::MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    // The drawn plane is separate from the collision mesh; both take their extent from kGroundHalf
    // and must keep matching.
    renderer->mesh = engine::MeshBuilder::Plane({2.0f * kGroundHalf, 2.0f * kGroundHalf}, 16);
    renderer->material = engine::Material::Create(engine::Color(0.32f, 0.34f, 0.33f, 1.0f), true, "Asphalt");
}

void BuildObstacles() {
    const engine::Color ramp(0.75f, 0.6f, 0.3f, 1.0f);
    const engine::Color wall(0.6f, 0.6f, 0.65f, 1.0f);
    // The low end is sunk so that a car meets no step: half the length times sin 8° is 6 * 0.139 =
    // 0.84 m, more than the centre height of 0.4 m plus half the thickness.
    AddBlock("RampLow", {0.0f, 0.4f, 80.0f}, {8.0f, 0.4f, 12.0f}, engine::Quaternion::Euler(-8.0f, 0.0f, 0.0f), ramp,
             0);
    AddBlock("RampHigh", {-40.0f, 1.0f, 60.0f}, {8.0f, 0.4f, 14.0f}, engine::Quaternion::Euler(-15.0f, 0.0f, 0.0f),
             ramp, 0);
    AddBlock("RampSide", {40.0f, 0.6f, 30.0f}, {10.0f, 0.4f, 10.0f}, engine::Quaternion::Euler(0.0f, 90.0f, 10.0f),
             ramp, 0);
    for (float side : {-1.0f, 1.0f}) {
        // The wall's centre line lies 1 m inside the ground's edge, so at 1 m thick it spans 198.5
        // to 199.5 m and still stands on the floor.
        AddBlock("WallX", {side * (kGroundHalf - 1.0f), 1.5f, 0.0f}, {1.0f, 3.0f, 2.0f * kGroundHalf},
                 engine::Quaternion::identity, wall, kBuildingLayer);
        AddBlock("WallZ", {0.0f, 1.5f, side * (kGroundHalf - 1.0f)}, {2.0f * kGroundHalf, 3.0f, 1.0f},
                 engine::Quaternion::identity, wall, kBuildingLayer);
    }
    AddBlock("Block", {-60.0f, 2.0f, -40.0f}, {20.0f, 4.0f, 20.0f}, engine::Quaternion::identity, wall,
             kBuildingLayer);
    // A slalom of light cones that the car can knock over.
    auto mesh = engine::MeshBuilder::Cylinder(0.2f, 0.7f, 8);
    // Mesh and material are created once and shared by the cones, which lets them be drawn in one
    // instanced call.
    auto material = engine::Material::Create(engine::Color(1.0f, 0.45f, 0.05f, 1.0f), true, "Cone");
    for (int i = 0; i < 8; ++i) {
        GameObject* cone = GameObject::Create("Cone");
        // Cones alternate 2 m either side of x = 20 and stand 12 m apart: the first at (18, -20),
        // the second at (22, -32), the last at z = -104.
        cone->transform()->SetPosition({(i % 2 == 0 ? -2.0f : 2.0f) + 20.0f, 0.0f, -20.0f - 12.0f * static_cast<float>(i)});
        auto* collider = cone->AddComponent<engine::BoxCollider>();
        collider->SetSize({0.4f, 0.7f, 0.4f});
        // The cone's origin is at ground level, so the box is lifted by half its 0.7 m height;
        // otherwise it would start half buried.
        collider->SetCenter({0.0f, 0.35f, 0.0f});
        cone->AddComponent<engine::Rigidbody>()->SetMass(3.0f);
        auto* renderer = cone->AddComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->material = material;
    }
}

// The returned controller has no target yet; `SpawnPlayer` sets it once the car exists.
engine::VehicleCameraController* BuildSunAndCamera() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    sun->AddComponent<engine::Light>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0.0f, 3.0f, -8.0f});
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::AudioListener>();
    return camera->AddComponent<engine::VehicleCameraController>();
}

// The player's car with its touch input wired as a session wires it.
// Switches between the chase and the in-car view: C, the gamepad's X button, or the on-screen
// "Camera" button.
class CameraSwitch final : public engine::Behaviour {
public:
    engine::Ref<game::VehicleTouchInput> input;

    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::C) || engine::Input::GetGamepadButtonDown(engine::GamepadButton::X)) {
            Switch();
        }
    }

    // Shared by the keys and the on-screen button. Does nothing when the input is unset or gone.
    void Switch() {
        if (game::VehicleTouchInput* target = input.Get()) {
            target->NextCameraMode();
        }
    }
};

void AddCameraButton(CameraSwitch* cameraSwitch) {
    engine::UiFactory::CreateEventSystem();
    engine::Canvas* screen = engine::UiFactory::CreateCanvas("TestGroundCanvas");
    TouchControlFaces::Build(*screen);
    engine::Transform* canvas = screen->transform();
    engine::Button* button = engine::UiFactory::CreateButton(canvas, "CameraButton", "Camera");
    auto* rect = button->GetComponent<engine::RectTransform>();
    // Anchor and pivot sit at the top centre, so the offset below puts the button's upper edge 36
    // units under the top of the screen at any width.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -36.0f};
    rect->sizeDelta = {150.0f, 56.0f};
    // The handler outlives this function, so it keeps a Ref by value and tests it on each click
    // instead of holding a raw pointer.
    engine::Ref<CameraSwitch> target = cameraSwitch;
    button->onClick.Subscribe([target] {
        if (CameraSwitch* s = target.Get()) {
            s->Switch();
        }
    });
}

// Returns null when the template is missing or the car can't be created. The camera then keeps no
// target and no camera button is added.
game::Car* SpawnPlayer(const std::string& carName, engine::VehicleCameraController* cameraController) {
    const game::Car* carTemplate = engine::Resources::Load<game::Car>(kCarTemplatePrefix + carName);
    if (carTemplate == nullptr) {
        engine::LogError("test ground: no car template \"{}{}\"; nothing to drive", kCarTemplatePrefix, carName);
        return nullptr;
    }
    game::Car* car = game::Car::InstantiateCar(carTemplate, game::Car::Mode::Player, {0.0f, 0.6f, 0.0f},
                                               engine::Quaternion::identity);
    if (car == nullptr) {
        return nullptr;
    }
    cameraController->target = car->transform();
    auto* input = car->gameObject()->AddComponent<game::VehicleTouchInput>();
    input->SetTarget(car->GetComponent<engine::VehicleController>());
    input->cameraController = cameraController;
    car->input = input;
    input->onRearViewPress.Subscribe(car, &game::Car::RearViewCamera);
    input->onRearViewUp.Subscribe(car, &game::Car::RestoreCurrentCamera);
    input->onCameraChanged.Subscribe(car, &game::Car::OnCameraChanged);
    // The subscription above reports later changes only, so the car is told the current mode once
    // by hand.
    car->OnCameraChanged(cameraController->mode());
    auto* cameraSwitch = car->gameObject()->AddComponent<CameraSwitch>();
    cameraSwitch->input = input;
    AddCameraButton(cameraSwitch);
    return car;
}

}  // namespace

void RegisterTestGround(std::string carName, bool developmentTools) {
    // The lambda owns the car name, since it runs at scene load, after this function has returned.
    engine::SceneManager::RegisterScene(kTestGroundSceneName, [carName = std::move(carName), developmentTools](engine::Scene&) {
        engine::TouchControls::SetDrawn(true);
        BuildGround();
        BuildObstacles();
        const DiagnosticsOverlay::Result diagnostics = DiagnosticsOverlay::Build(developmentTools);
        DiagnosticsOverlay::AddTestSceneControls(diagnostics);
        // The camera is built while the arguments are evaluated, hence before the car that needs
        // it. The car passed on may be null.
        DiagnosticsOverlay::WatchCar(diagnostics, SpawnPlayer(carName, BuildSunAndCamera()));
    });
}

}  // namespace content
