// The follow camera against walls, its smoothing and snapping, and the attached pivot.

#include "engine/core/layer_mask.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "engine/vehicle/vehicle_view_config.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

#include <gtest/gtest.h>

using engine::Vector3;
using engine::VehicleCameraController;

namespace {

constexpr int kVehicleLayer = 8;

}  // namespace

class VehicleCameraTest : public VehicleWorld {
protected:
    // A car at the origin facing +z with the default framing and a follow camera on it.
    void MakeRig(int carLayer) {
        car_ = MakeCar(engine::VehicleSetup::ClassB(), Vector3::zero);
        car_.object->SetLayer(carLayer);
        view_ = car_.object->AddComponent<engine::VehicleViewConfig>();
        camera_ = MakeObject("Camera")->AddComponent<VehicleCameraController>();
        camera_->target = car_.object->transform();
        // Half a second of frames lets the car sink onto its suspension and the camera catch up
        // before anything is measured.
        Step(kFps / 2);
    }

    // The follow spot with no obstacle, from the car's current pose.
    [[nodiscard]] Vector3 IdealSpot() const {
        // The heading is flattened onto the ground plane, so a car pitching on its springs does
        // not raise or lower the expected spot. With distance 7 and height 2 the spot lies 7 m
        // behind and 2 m above the look-at point.
        Vector3 heading = Vector3::ProjectOnPlane(car_.forward(), Vector3::up).Normalized();
        return view_->WorldLookAtPoint() - heading * view_->viewDistance + Vector3::up * view_->viewHeight;
    }

    [[nodiscard]] Vector3 CameraPosition() const { return camera_->transform()->Position(); }

    TestCar car_;
    engine::VehicleViewConfig* view_ = nullptr;
    VehicleCameraController* camera_ = nullptr;
};

TEST_F(VehicleCameraTest, AWallBehindTheCarKeepsTheCameraOnTheCarsSide) {
    engine::LayerMask::DefineLayer(kVehicleLayer, "Vehicle");
    // Runs once with the car on layer 0 and once on its own layer, as wall avoidance must work
    // whether or not the layer tells the car apart from scenery.
    for (const int layer : {0, kVehicleLayer}) {
        SCOPED_TRACE(layer);
        MakeRig(layer);
        engine::GameObject* wall = MakeObject("Wall");
        wall->transform()->SetPosition(Vector3(0.0f, 2.0f, -3.5f));
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20.0f, 4.0f, 0.4f));
        // The wall is 0.4 thick and centred at -3.5, so the face towards the car is at -3.3.
        const float wallFront = -3.5f + 0.2f;
        // Guards the set-up: if the free spot were already in front of the wall, the checks below
        // would pass without any avoidance.
        ASSERT_LT(IdealSpot().z, wallFront - 1.0f) << "the free spot lies beyond the wall";

        camera_->ResetCamera();
        EXPECT_GT(CameraPosition().z, wallFront) << "snapped pose";
        // The snapped pose is covered above; these frames cover the smoothed path, which must not
        // drift through the wall on its way.
        for (int frame = 0; frame < kFps; ++frame) {
            Step(1);
            ASSERT_GT(CameraPosition().z, wallFront) << "smoothed pose, frame " << frame;
        }
        EXPECT_LT(CameraPosition().z, wallFront + 0.6f) << "pulled in only as far as the wall needs";
        // A dot product above 0.99 allows the view to be at most about 8 degrees off the look-at
        // point.
        EXPECT_GT(Vector3::Dot(camera_->transform()->Rotation() * Vector3::forward,
                               (view_->WorldLookAtPoint() - CameraPosition()).Normalized()),
                  0.99f)
            << "still looks at the car";
        // Objects go at once rather than at a later frame, so the second pass does not start with
        // the first wall and car in the scene.
        engine::Object::DestroyImmediate(wall);
        engine::Object::DestroyImmediate(camera_->gameObject());
        engine::Object::DestroyImmediate(car_.object);
    }
}

TEST_F(VehicleCameraTest, WithoutObstaclesSettlesAtTheConfiguredSpotAndResetSnaps) {
    MakeRig(0);
    view_->viewDistance = 7.0f;
    view_->viewHeight = 2.0f;
    Step(2 * kFps);
    EXPECT_LT(Vector3::Distance(CameraPosition(), IdealSpot()), 0.02f) << "smoothing settles on the spot";

    // Moving the body 40 m in one go separates smoothing from snapping: one frame must still leave
    // more than 10 m to cover, while a reset must leave practically none.
    car_.body->SetPosition(car_.position() + Vector3(40.0f, 0.0f, 0.0f));
    Step(1);
    EXPECT_GT(Vector3::Distance(CameraPosition(), IdealSpot()), 10.0f) << "a teleport is followed smoothly";
    camera_->ResetCamera();
    EXPECT_LT(Vector3::Distance(CameraPosition(), IdealSpot()), 1e-3f) << "reset snaps";
}

TEST_F(VehicleCameraTest, AttachedModeRidesAtTheDriverPivot) {
    MakeRig(0);
    // The pivot is never passed to the camera. It sits two levels below the car, so attached mode
    // has to find it in the target's hierarchy.
    engine::GameObject* pivot =
        MakeObject("DriverFrontPivot", MakeObject("Body", car_.object->transform())->transform());
    pivot->transform()->SetLocalPosition(Vector3(-0.4f, 1.1f, 0.3f));
    camera_->SetMode(VehicleCameraController::Mode::Attached);
    // No frame runs after SetMode, so the switch itself must place the camera.
    EXPECT_LT(Vector3::Distance(CameraPosition(), pivot->transform()->Position()), 1e-4f);
    car_.controller->throttleInput = 1.0f;
    Step(kFps);
    // The tolerance is wider here because the car is now accelerating and moves between updates.
    EXPECT_LT(Vector3::Distance(CameraPosition(), pivot->transform()->Position()), 0.05f);
    EXPECT_EQ(static_cast<int>(camera_->mode()), 0);
    camera_->NextMode();
    EXPECT_EQ(static_cast<int>(camera_->mode()), 1);
}
