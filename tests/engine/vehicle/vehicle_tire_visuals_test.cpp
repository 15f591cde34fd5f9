// Skid-mark strips and tyre smoke driven by the tyre effects: slides mark and smoke, straight
// driving does neither, surfaces can switch both off, and the strips stay within their bound.

#include "engine/render/mesh.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/vehicle/ground_material_manager.hpp"
#include "engine/vehicle/vehicle_skid_marks.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"
#include "engine/vehicle/vehicle_tire_smoke.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

using engine::Vector3;

namespace {

// The pointers are borrowed from objects in the test world, and HighestEmission needs smoke set,
// so take the struct filled from MakeMarkedCar.
struct MarkedCar {
    TestCar car;
    engine::VehicleSkidMarks* marks = nullptr;
    engine::VehicleTireSmoke* smoke = nullptr;

    // Peak over the car's emitters at this instant, 0 when there are none; the peak of a whole run
    // has to be gathered by sampling on each update.
    [[nodiscard]] float HighestEmission() const {
        float highest = 0.0f;
        for (std::size_t i = 0; i < smoke->emitterCount(); ++i) {
            highest = std::max(highest, smoke->emissionRate(i));
        }
        return highest;
    }
};

}  // namespace

class VehicleTireVisualsTest : public VehicleWorld {
protected:
    // A class B car at `position` on a surface table whose default surface marks and smokes
    // as told.
    static MarkedCar MakeMarkedCar(Vector3 position, bool surfaceMarks, int maxSegments = 512) {
        MarkedCar marked;
        marked.car = MakeCar(engine::VehicleSetup::ClassB(), position);
        // Each car gets a surface table of its own, so two cars on the same ground collider can be
        // told different things about it.
        auto* surfaces = MakeObject("Surfaces")->AddComponent<engine::GroundMaterialManager>();
        surfaces->defaultMaterial.skidMarks = surfaceMarks;
        surfaces->defaultMaterial.smoke = surfaceMarks;
        marked.car.controller->groundMaterialManager = surfaces;
        marked.car.object->AddComponent<engine::VehicleTireEffects>();
        marked.marks = marked.car.object->AddComponent<engine::VehicleSkidMarks>();
        // The limit covers the whole car: 16 gives capacityPerWheel() 4 on four wheels.
        marked.marks->maxSegments = maxSegments;
        marked.smoke = marked.car.object->AddComponent<engine::VehicleTireSmoke>();
        return marked;
    }
};

TEST_F(VehicleTireVisualsTest, HandbrakeSlideMarksAndSmokesWhereTheSurfaceAllowsStraightDrivingDoesNot) {
    // The cars differ only in place and surface flags, so the second is the control for the first.
    MarkedCar cars[] = {MakeMarkedCar(Vector3::zero, true), MakeMarkedCar(Vector3(30.0f, 0.0f, 0.0f), false)};
    // MakeCar puts the body 0.5 above the ground position, so the cars get 30 frames without input
    // to drop and settle before they drive.
    Step(kFps / 2);
    for (MarkedCar& c : cars) {
        c.car.controller->throttleInput = 0.5f;
    }
    float straightEmission = 0.0f;
    ASSERT_TRUE(UpdateUntil(15 * kFps, [&] {
        // Sampled before the speed test, so each run of the predicate counts towards the peak, not
        // just the last one.
        straightEmission = std::max(straightEmission, cars[0].HighestEmission());
        return cars[0].car.controller->speed() > 16.0f;
    }));
    EXPECT_EQ(cars[0].marks->segmentCount(), 0U) << "driving straight leaves no marks";
    EXPECT_EQ(straightEmission, 0.0f) << "nor smoke";

    for (MarkedCar& c : cars) {
        c.car.controller->throttleInput = 0.0f;
        c.car.controller->steerInput = 1.0f;
        c.car.controller->handbrakeInput = 1.0f;
    }
    float slideEmission[2] = {0.0f, 0.0f};
    // Returning false keeps the predicate running for the full limit of 60 frames; the call serves
    // as a sampling loop and its result is not needed.
    UpdateUntil(kFps, [&] {
        for (int i = 0; i < 2; ++i) {
            slideEmission[i] = std::max(slideEmission[i], cars[i].HighestEmission());
        }
        return false;
    });
    const engine::VehicleSkidMarks& marks = *cars[0].marks;
    const std::vector<engine::Wheel>& wheels = cars[0].car.controller->wheels();
    std::size_t rearSegments = 0;
    // Only wheels the handbrake acts on count here, so marks left by the other wheels cannot
    // satisfy the check.
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        rearSegments += wheels[i].handbrake ? marks.segmentCount(i) : 0;
    }
    EXPECT_GT(rearSegments, 4U) << "the locked rear wheels mark the road";
    EXPECT_GT(slideEmission[0], 0.0f) << "and smoke";
    EXPECT_EQ(cars[1].marks->segmentCount(), 0U) << "a surface without marks keeps none";
    EXPECT_EQ(slideEmission[1], 0.0f) << "a surface without smoke raises none";

    // A segment is a quad with four vertices of its own and two triangles: 5 segments make 20
    // vertices and 10 triangles.
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const auto mesh = marks.mesh(i);
        if (marks.segmentCount(i) == 0) {
            continue;
        }
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->VertexCount(), marks.segmentCount(i) * 4);
        EXPECT_EQ(mesh->TriangleCount(), marks.segmentCount(i) * 2);
        EXPECT_LT(mesh->bounds.center.y, 0.1f) << "laid on the ground";
    }
}

TEST_F(VehicleTireVisualsTest, StripsNeverOutgrowTheirRing) {
    MarkedCar marked = MakeMarkedCar(Vector3::zero, true, 16);
    // Low grip, full throttle and no traction control make the driven wheels spin, which lays
    // marks without steering or the handbrake.
    marked.car.controller->aids.tractionControl = false;
    marked.car.controller->tireFriction = 0.35f;
    marked.car.controller->throttleInput = 1.0f;
    const std::vector<engine::Wheel>& wheels = marked.car.controller->wheels();
    std::size_t mostVertices = 0;
    // Zero stands for a corner not recorded yet.
    std::vector<Vector3> firstCorner(4);
    bool overwritten = false;
    UpdateUntil(6 * kFps, [&] {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LE(marked.marks->segmentCount(i), marked.marks->capacityPerWheel());
            const auto mesh = marked.marks->mesh(i);
            if (mesh == nullptr || mesh->VertexCount() == 0) {
                continue;
            }
            mostVertices = std::max(mostVertices, mesh->VertexCount());
            if (firstCorner[i] == Vector3::zero) {
                firstCorner[i] = mesh->positions[0];
            }
            // A first vertex that has left its recorded place means the ring wrapped round and
            // reused its first slot.
            overwritten = overwritten || mesh->positions[0] != firstCorner[i];
        }
        return false;
    });
    EXPECT_EQ(marked.marks->capacityPerWheel(), 4U);
    EXPECT_TRUE(overwritten) << "the oldest quad gives way once the ring is full";
    // This is per wheel, 4 quads of 4 vertices; that it equals maxSegments is a coincidence.
    EXPECT_EQ(mostVertices, 16U);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        EXPECT_EQ(marked.marks->segmentCount(i), wheels[i].drive ? 4U : 0U) << wheels[i].name;
    }
    marked.marks->Clear();
    EXPECT_EQ(marked.marks->segmentCount(), 0U);
}
