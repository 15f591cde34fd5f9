// The gearbox estimate, damage accounting, surface look-up and the small vehicle components.

#include "engine/core/time.hpp"
#include "engine/physics/collision.hpp"
#include "engine/vehicle/gearbox.hpp"
#include "engine/vehicle/ground_material_manager.hpp"
#include "engine/vehicle/vehicle_audio.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "engine/vehicle/vehicle_damage.hpp"
#include "engine/vehicle/vehicle_rigidbody_pause.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"
#include "engine/vehicle/vehicle_view_config.hpp"
#include "engine/vehicle/vehicle_visuals.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Vector3;

// Checks the parts around the vehicle controller: gear choice, damage, surface look-up, pausing,
// tyre effects, sound and camera. The gearbox is driven directly with speeds and throttle, while
// damage and surface look-up need no car and run on bare objects. The remaining tests attach a
// component to a car from MakeCar, step the world and compare what the component reports with the
// controller's wheels, gear or body. Global time scale is shared by everything that steps, so a
// test that stops it must start it again before going on.
TEST(GearboxTest, ShiftsUpWithSpeedDownWhenSlowingAndSelectsReverse) {
    engine::Gearbox box;
    int gear = 1;
    // Sweeps the speed from 0 to 50 m/s in steps of 0.1, ending exactly at the forward top speed
    // passed as the third argument, where the highest gear is due.
    for (int step = 0; step <= 500; ++step) {
        box.Update(static_cast<float>(step) * 0.1f, 1.0f, 50.0f, 8.0f);
        EXPECT_GE(box.gear(), gear) << "never shifts down while accelerating";
        gear = box.gear();
        EXPECT_GE(box.engineRpm(), box.idleRpm);
        EXPECT_LE(box.engineRpm(), box.maxRpm);
    }
    EXPECT_EQ(box.gear(), box.gearCount);
    for (int step = 500; step >= 0; --step) {
        box.Update(static_cast<float>(step) * 0.1f, 0.0f, 50.0f, 8.0f);
    }
    EXPECT_EQ(box.gear(), 1);
    EXPECT_FLOAT_EQ(box.engineRpm(), box.idleRpm);
    // At a standstill the sign of the throttle picks the direction, so a negative one selects
    // reverse before the car has moved.
    box.Update(0.0f, -1.0f, 50.0f, 8.0f);
    EXPECT_EQ(box.gear(), -1);
    // The last argument is the reverse top speed, so -8 m/s is the end of the reverse range and
    // the engine must be at its maximum.
    box.Update(-8.0f, -1.0f, 50.0f, 8.0f);
    EXPECT_FLOAT_EQ(box.engineRpm(), box.maxRpm);
    box.Update(3.0f, 1.0f, 50.0f, 8.0f);
    EXPECT_EQ(box.gear(), 1);
}

class VehiclePartsTest : public VehicleWorld {};

TEST_F(VehiclePartsTest, DamageCountsOnlyImpactsAboveTheThresholdAndRepairs) {
    engine::GameObject* object = MakeObject("Car");
    auto* damage = object->AddComponent<engine::VehicleDamage>();
    struct Case {
        float speed;
        float added;
    };
    // A speed of exactly 3 m/s still adds nothing, and 13 adds 1, so damage grows by 1 for each 10
    // m/s above 3. NaN must add nothing, or it would spoil the running total for good.
    const Case cases[] = {
        {2.0f, 0.0f}, {3.0f, 0.0f}, {13.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(damage->AddImpact(c.speed), c.added) << c.speed;
    }
    EXPECT_EQ(damage->impactCount(), 1);
    engine::Collision collision;
    // Only the size of the velocity matters, not its sign: 33 m/s adds (33 - 3) / 10 = 3 to the 1
    // already there, giving 4. Mesh damage stops at its own maximum while the total goes on
    // rising.
    collision.relativeVelocity = Vector3(0.0f, 0.0f, -33.0f);
    damage->OnCollisionEnter(collision);
    EXPECT_FLOAT_EQ(damage->damage(), 4.0f);
    EXPECT_FLOAT_EQ(damage->meshDamage(), damage->maxMeshDamage);
    damage->Repair();
    EXPECT_EQ(damage->damage(), 0.0f);
    EXPECT_EQ(damage->meshDamage(), 0.0f);
    EXPECT_EQ(damage->impactCount(), 0);
}

TEST_F(VehiclePartsTest, GroundMaterialLookupFallsBackToTheDefault) {
    engine::GameObject* object = MakeObject("Surfaces");
    auto* surfaces = object->AddComponent<engine::GroundMaterialManager>();
    surfaces->materials = {{"Asphalt", 1.0f}, {"Grass", 0.6f, 0.05f}};
    engine::GameObject* lawn = MakeObject("Lawn");
    auto* grass = lawn->AddComponent<engine::BoxCollider>();
    grass->SetMaterialName("Grass");
    // Both colliders sit on one object but differ in material name, so the look-up has to go by
    // the collider and not by its object.
    auto* plain = lawn->AddComponent<engine::BoxCollider>();
    EXPECT_FLOAT_EQ(surfaces->GetGroundMaterial(grass).grip, 0.6f);
    // Comparing addresses shows that the fallback is the manager's own defaultMaterial, so later
    // edits to it are seen by whoever looks it up.
    EXPECT_EQ(&surfaces->GetGroundMaterial(plain), &surfaces->defaultMaterial);
    EXPECT_EQ(&surfaces->GetGroundMaterial(nullptr), &surfaces->defaultMaterial);
    EXPECT_EQ(&surfaces->Find("grass"), &surfaces->defaultMaterial) << "names are case sensitive";
}

TEST_F(VehiclePartsTest, RigidbodyPauseFreezesWithTimeScaleAndRestoresMotion) {
    TestCar car = MakeCar(engine::VehicleSetup::ClassB(), Vector3::zero);
    auto* pause = car.object->AddComponent<engine::VehicleRigidbodyPause>();
    Step(kFps);
    car.body->SetVelocity(Vector3(0.0f, 0.0f, 5.0f));
    // The reference velocity is taken after one step with the component running, so it already
    // includes what the tyres and suspension do to the speed just set.
    Step(1);
    const Vector3 moving = car.body->velocity();
    // Steps still run while scaled time stands still, which gives the component the chance to
    // notice the change and make the body kinematic.
    engine::Time::timeScale = 0.0f;
    Step(2);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(car.body->isKinematic());
    engine::Time::timeScale = 1.0f;
    Step(1);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(car.body->isKinematic());
    // The saved velocity has to come back when the clock runs again. Up to 0.5 m/s may differ,
    // because one live step has passed since the release.
    EXPECT_NEAR(car.body->velocity().z, moving.z, 0.5f);

    pause->Pause();
    Step(2);
    EXPECT_TRUE(pause->IsPaused()) << "a manual pause outlasts a running clock";
    // Disabling the component must release the body, otherwise a car paused by hand would stay
    // kinematic with nothing left to free it.
    pause->SetEnabled(false);
    EXPECT_FALSE(car.body->isKinematic());
}

TEST_F(VehiclePartsTest, TireEffectsNeedAGroundMaterialManagerAndVisualsFollowTheWheels) {
    TestCar car = MakeCar(engine::VehicleSetup::ClassA(), Vector3::zero);
    auto* effects = car.object->AddComponent<engine::VehicleTireEffects>();
    auto* visuals = car.object->AddComponent<engine::VehicleVisuals>();
    engine::GameObject* wheelModel = MakeObject("WheelFL", car.object->transform());
    visuals->wheelModels = {wheelModel->transform()};
    // Low friction, full throttle and no traction control make the driven rear wheels spin, so the
    // zero skid seen first is due to the absent manager and not to a lack of slip.
    car.controller->aids.tractionControl = false;
    car.controller->tireFriction = 0.6f;
    car.controller->throttleInput = 1.0f;
    Step(20);
    ASSERT_EQ(effects->emitters().size(), 4U);
    for (const auto& emitter : effects->emitters()) {
        EXPECT_EQ(emitter.skid, 0.0f) << "no manager, no effects";
    }
    engine::GameObject* table = MakeObject("Surfaces");
    // The new manager has no materials listed, so the surface found is its default one.
    car.controller->groundMaterialManager = table->AddComponent<engine::GroundMaterialManager>();
    Step(2);
    const auto& rearLeft = effects->emitters()[2];
    EXPECT_GT(rearLeft.skid, 0.0f) << "spinning rear wheel marks the road";
    EXPECT_EQ(rearLeft.surface, "Default");
    EXPECT_EQ(effects->emitters()[0].skid, 0.0f) << "rolling front wheel leaves no mark";

    const engine::Wheel& front = car.controller->wheels()[0];
    const Vector3 local = wheelModel->transform()->LocalPosition();
    // The model hangs below its mount by the travel the spring has left: with 0.25 m of travel and
    // 0.10 m compressed, its local y is -0.15. As a child of the car, it is compared in local
    // space.
    EXPECT_NEAR(local.y, -(front.suspensionDistance - front.compression), 1e-4f);
    EXPECT_NEAR(local.x, front.position.x, 1e-4f);
}

TEST_F(VehiclePartsTest, AudioFollowsGearRpmThrottleAndSlip) {
    TestCar car = MakeCar(engine::VehicleSetup::ClassA(), Vector3::zero);
    auto* audio = car.object->AddComponent<engine::VehicleAudio>();
    Step(30);
    const float idlePitch = audio->enginePitch();
    EXPECT_NEAR(idlePitch, audio->minEnginePitch, 1e-3f);
    EXPECT_NEAR(audio->engineVolume(), audio->idleVolume, 1e-3f);
    EXPECT_EQ(audio->tireVolume(), 0.0f);
    car.controller->aids.tractionControl = false;
    car.controller->tireFriction = 0.6f;
    car.controller->throttleInput = 1.0f;
    float loudestTires = 0.0f;
    // The gear is compared inside the loop so that sound and controller must agree on every frame,
    // including those with a shift. The loudest tyre volume is kept because the screech need not
    // last until the end.
    UpdateUntil(6 * kFps, [&] {
        loudestTires = std::fmax(loudestTires, audio->tireVolume());
        EXPECT_EQ(audio->currentGear(), static_cast<float>(car.controller->gear()));
        return false;
    });
    EXPECT_GT(loudestTires, 0.0f) << "wheelspin screeches";
    EXPECT_GT(audio->currentGear(), 1.0f);
    EXPECT_FLOAT_EQ(audio->engineRpm(), car.controller->engineRpm());
    EXPECT_GT(audio->enginePitch(), idlePitch);
    EXPECT_NEAR(audio->engineVolume(), audio->fullThrottleVolume, 1e-3f);
}

TEST_F(VehiclePartsTest, CameraFollowsBehindOrRidesAtTheDriversEye) {
    TestCar car = MakeCar(engine::VehicleSetup::ClassB(), Vector3(5.0f, 0.0f, 5.0f), 90.0f);
    auto* view = car.object->AddComponent<engine::VehicleViewConfig>();
    view->viewDistance = 8.0f;
    engine::GameObject* cameraObject = MakeObject("Camera");
    auto* camera = cameraObject->AddComponent<engine::VehicleCameraController>();
    camera->target = car.object->transform();
    Step(kFps);
    // Puts the camera in its follow pose at once, so the position can be checked without another
    // step.
    camera->ResetCamera();
    const Vector3 look = view->WorldLookAtPoint();
    const Vector3 offset = cameraObject->transform()->Position() - look;
    // A heading of 90 degrees faces +x, so 8 m behind the look-at point is an offset of -8 in x.
    EXPECT_NEAR(offset.x, -8.0f, 0.3f) << "behind a car facing +x";
    EXPECT_NEAR(offset.y, view->viewHeight, 0.3f);
    const Vector3 facing = cameraObject->transform()->Rotation() * Vector3::forward;
    // A dot product above 0.999 allows the view to miss the look-at point by about 2.5 degrees.
    EXPECT_GT(Vector3::Dot(facing, -offset.Normalized()), 0.999f) << "looks at the car";

    camera->SetMode(engine::VehicleCameraController::Mode::Attached);
    // The switch takes effect without a step. The later check on the accelerating car has a wider
    // limit, 5 cm instead of 1 mm.
    EXPECT_LT(Vector3::Distance(cameraObject->transform()->Position(), view->WorldDriverView()), 1e-3f);
    car.controller->throttleInput = 1.0f;
    Step(kFps);
    EXPECT_LT(Vector3::Distance(cameraObject->transform()->Position(), view->WorldDriverView()), 0.05f)
        << "rides with the car";
    camera->NextMode();
    EXPECT_EQ(camera->mode(), engine::VehicleCameraController::Mode::Follow);
}
