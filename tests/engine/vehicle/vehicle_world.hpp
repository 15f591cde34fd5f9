#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_setup.hpp"
#include "tests/support/test_world.hpp"

#include <memory>
#include <utility>
#include <vector>

/// A car made by VehicleWorld::MakeCar.
struct TestCar {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::VehicleController* controller = nullptr;

    [[nodiscard]] engine::Vector3 position() const { return body->position(); }
    [[nodiscard]] engine::Vector3 up() const { return body->rotation() * engine::Vector3::up; }
    [[nodiscard]] engine::Vector3 forward() const { return body->rotation() * engine::Vector3::forward; }
};

/// TestWorld with a running PhysicsSystem and a flat static ground at y = 0, 4 km across.
class VehicleWorld : public TestWorld {
protected:
    /// Frames per second of the TestWorld clock.
    static constexpr int kFps = 60;

    void SetUp() override {
        TestWorld::SetUp();
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
        MakeGround(MakeObject("Ground"), 2000.0f, 100.0f);
    }

    void TearDown() override {
        TestWorld::TearDown();
        physics_.reset();
    }

    /// A flat square triangle-mesh floor at y = 0, `half` metres from the origin each way, in
    /// `tile`-sized quads (ray casts against triangles are exact at any floor size).
    static engine::MeshCollider* MakeGround(engine::GameObject* object, float half, float tile) {
        std::vector<engine::Vector3> vertices;
        std::vector<int> indices;
        const int tiles = static_cast<int>(2.0f * half / tile);
        for (int i = 0; i <= tiles; ++i) {
            for (int j = 0; j <= tiles; ++j) {
                vertices.emplace_back(-half + static_cast<float>(i) * tile, 0.0f,
                                      -half + static_cast<float>(j) * tile);
            }
        }
        for (int i = 0; i < tiles; ++i) {
            for (int j = 0; j < tiles; ++j) {
                const int a = i * (tiles + 1) + j;
                const int b = a + 1;
                const int c = a + tiles + 1;
                indices.insert(indices.end(), {a, b, c, b, c + 1, c});
            }
        }
        auto* mesh = object->AddComponent<engine::MeshCollider>();
        mesh->SetMesh(std::move(vertices), std::move(indices));
        return mesh;
    }

    /// A car with `setup` standing at `position` (ground level) facing `yaw` degrees. With
    /// `bodyAroundWheels` the body box encloses the wheel attachment points, so the suspension
    /// rays start inside the car's own collider.
    static TestCar MakeCar(const engine::VehicleSetup& setup, engine::Vector3 position, float yaw = 0.0f,
                           bool bodyAroundWheels = false) {
        TestCar car;
        car.object = MakeObject("Car");
        car.object->transform()->SetPositionAndRotation(position + engine::Vector3(0.0f, 0.5f, 0.0f),
                                                        engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        car.body = car.object->AddComponent<engine::Rigidbody>();
        auto* box = car.object->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(1.7f, bodyAroundWheels ? 0.8f : 0.6f, 4.2f));
        box->SetCenter(engine::Vector3(0.0f, bodyAroundWheels ? 0.2f : 0.36f, 0.0f));
        car.controller = car.object->AddComponent<engine::VehicleController>();
        car.controller->ApplySetup(setup);
        return car;
    }

    std::unique_ptr<engine::PhysicsSystem> physics_;
};
