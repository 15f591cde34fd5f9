#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_setup.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

namespace game::testing {

/// A road rectangle of the test town, metres (y = 0).
struct Road {
    float minX;
    float minZ;
    float maxX;
    float maxZ;

    /// True when (x, z) lies on the road or within `margin` metres of it.
    [[nodiscard]] bool Contains(engine::Vector3 p, float margin) const {
        return p.x >= minX - margin && p.x <= maxX + margin && p.z >= minZ - margin && p.z <= maxZ + margin;
    }
};

/// The test town, metres, y up, 20 m wide avenues on a flat floor: the west road x [0,20] runs
/// north from z 0 to 170, the north road z [150,170] east to x 170, the east road x [150,170]
/// back south to z 0. A dead end leaves the west road westwards, x [-40,0], z [60,80], closed
/// by a wall at x -40. The block inside the U is a 10 m building; two more stand west of the
/// west road, north and south of the dead end. Buildings are on `kBuildingLayer`.
inline constexpr std::array<Road, 4> kRoads{{
    {0.0f, 0.0f, 20.0f, 170.0f},
    {0.0f, 150.0f, 170.0f, 170.0f},
    {150.0f, 0.0f, 170.0f, 170.0f},
    {-40.0f, 60.0f, 0.0f, 80.0f},
}};

/// True when (x, z) is on a road of the town, or within `margin` metres of one.
inline bool OnRoad(engine::Vector3 p, float margin) {
    for (const Road& road : kRoads) {
        if (road.Contains(p, margin)) {
            return true;
        }
    }
    return false;
}

/// A VehicleAI whose destination source can be switched off, so that a test can lay the path
/// itself as the spline drivers do.
class ProbeAI : public VehicleAI {
public:
    /// True: `UpdateDestination` keeps the agent's path as the test laid it.
    bool manualPath = false;

    bool UpdateDestination() override { return manualPath ? true : VehicleAI::UpdateDestination(); }
};

/// VehicleWorld (physics, flat triangle floor) plus the town's buildings and its car navigation
/// mesh baked once from the road rectangles.
class VehicleAITest : public VehicleWorld {
protected:
    static constexpr int kBuildingLayer = 8;

    static void SetUpTestSuite() {
        engine::NavMeshSource source;
        for (const Road& road : kRoads) {
            source.AddRectangle(road.minX, road.minZ, road.maxX, road.maxZ, 0.0f, engine::NavArea::kRoad);
        }
        engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::Car();
        settings.tileSize = 0;
        settings.threadCount = 1;
        mesh_ = new std::optional<engine::NavMeshData>(engine::NavMeshBuilder::Bake(source, settings));
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }

    void SetUp() override {
        VehicleWorld::SetUp();
        engine::NavMesh::Clear();
        ASSERT_TRUE(mesh_->has_value());
        ASSERT_TRUE(engine::NavMesh::Load(**mesh_));
        Building({28.0f, 0.0f, 10.0f}, {142.0f, 10.0f, 142.0f});
        Building({-60.0f, 0.0f, 88.0f}, {-8.0f, 10.0f, 140.0f});
        Building({-60.0f, 0.0f, 0.0f}, {-8.0f, 10.0f, 52.0f});
        Building({-44.0f, 0.0f, 60.0f}, {-40.0f, 3.0f, 80.0f});
    }
    void TearDown() override {
        VehicleWorld::TearDown();
        engine::NavMesh::Clear();
    }

    /// A static box [min, max] on the building layer.
    static engine::BoxCollider* Building(engine::Vector3 min, engine::Vector3 max) {
        engine::GameObject* object = MakeObject("Building");
        object->SetLayer(kBuildingLayer);
        object->transform()->SetPosition((min + max) * 0.5f);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(max - min);
        return box;
    }

    /// A class C car at `position` facing `yaw` degrees with a navigation child (engine agent of
    /// radius 1.5 m, as baked) and a ProbeAI, unsmoothed unless `smooth`.
    static ProbeAI* MakeAICar(engine::Vector3 position, float yaw, bool smooth = false,
                              const engine::VehicleSetup& setup = engine::VehicleSetup::ClassC()) {
        const TestCar car = MakeCar(setup, position, yaw);
        engine::GameObject* navigation = MakeObject("Navigation", car.object->transform());
        navigation->AddComponent<engine::NavMeshAgent>()->radius = 1.5f;
        navigation->AddComponent<VehicleNavMeshAgent>();
        auto* ai = car.object->AddComponent<ProbeAI>();
        ai->smoothInputs = smooth;
        return ai;
    }

    /// Lays a two-corner path from the car's position along `angle` degrees (positive right)
    /// off its forward axis and recomputes the agent's angles.
    static void LayPath(ProbeAI& ai, float angle, float length = 40.0f) {
        ai.manualPath = true;
        VehicleNavMeshAgent& navigation = *ai.agent;
        const engine::Transform& car = *ai.transform();
        const engine::Vector3 direction = engine::Quaternion::AngleAxis(angle, engine::Vector3::up) * car.Forward();
        navigation.path.Clear();
        navigation.path.AddCorner(car.Position());
        navigation.path.AddCorner(car.Position() + direction * length);
        ai.destination = navigation.path.corners.back();
        navigation.ComputeAngles();
    }

    /// Gives the car a world velocity and runs until the controller reports the speed.
    void Launch(ProbeAI& ai, engine::Vector3 velocity) {
        ai.rb->SetVelocity(velocity);
        Step(3);
    }

private:
    static inline std::optional<engine::NavMeshData>* mesh_ = nullptr;
};

}  // namespace game::testing
