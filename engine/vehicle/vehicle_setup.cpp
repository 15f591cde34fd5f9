/*
 * Builds vehicle presets as plain data. Each preset starts from the struct's defaults, overrides
 * what sets its class apart and gets its wheels from FourWheels, which mirrors one corner around
 * the body origin. Fields that no preset sets, such as maxHandbrakeForce, keep their defaults, so
 * changing such a default changes all three cars.
 */
#include "engine/vehicle/vehicle_setup.hpp"

namespace engine {

std::vector<Wheel> VehicleSetup::FourWheels(float wheelbase, float track, float radius, bool frontDrive,
                                            bool rearDrive, float spring, float damper, float travel) {
    // Half extents centre the wheels on the origin: a 2.6 m wheelbase and 1.6 m track put the
    // front left wheel at (-0.8, 0, 1.3).
    const float x = track * 0.5f;
    const float z = wheelbase * 0.5f;
    struct Corner {
        const char* name;
        float x;
        float z;
        bool front;
    };
    // The order is part of the result: `wheels` holds axle pairs, front before rear and left
    // before right.
    const Corner corners[] = {{"FrontLeft", -x, z, true},
                              {"FrontRight", x, z, true},
                              {"RearLeft", -x, -z, false},
                              {"RearRight", x, -z, false}};
    std::vector<Wheel> wheels;
    wheels.reserve(4);
    for (const Corner& corner : corners) {
        Wheel wheel;
        wheel.name = corner.name;
        wheel.position = Vector3(corner.x, 0.0f, corner.z);
        wheel.radius = radius;
        wheel.spring = spring;
        wheel.damper = damper;
        wheel.suspensionDistance = travel;
        wheel.steer = corner.front;
        wheel.drive = corner.front ? frontDrive : rearDrive;
        wheel.brake = true;
        wheel.handbrake = !corner.front;
        wheels.push_back(wheel);
    }
    return wheels;
}

// Has the highest drive force and lowest centre of mass of the presets; 7600 N on 1250 kg is about
// 6.1 m/s² from standstill, before losses.
VehicleSetup VehicleSetup::ClassA() {
    VehicleSetup setup;
    setup.mass = 1250.0f;
    setup.centerOfMass = Vector3(0.0f, -0.12f, -0.05f);
    setup.wheels = FourWheels(2.6f, 1.6f, 0.33f, false, true, 38000.0f, 3800.0f, 0.2f);
    setup.maxDriveForce = 7600.0f;
    setup.maxSpeedForward = 70.0f;
    setup.maxSpeedReverse = 9.0f;
    setup.forceCurveShape = 0.6f;
    setup.maxBrakeForce = 17000.0f;
    setup.maxSteerAngle = 33.0f;
    setup.tireFriction = 1.15f;
    setup.antiRoll = 0.35f;
    setup.aerodynamicDrag = 0.38f;
    return setup;
}

// Balance, steering, anti-roll, drag and reverse speed stay at the struct's defaults.
VehicleSetup VehicleSetup::ClassB() {
    VehicleSetup setup;
    setup.mass = 1350.0f;
    setup.wheels = FourWheels(2.6f, 1.55f, 0.33f, false, true, 35000.0f, 3500.0f, 0.2f);
    setup.maxDriveForce = 6800.0f;
    setup.maxSpeedForward = 58.0f;
    setup.forceCurveShape = 0.55f;
    setup.maxBrakeForce = 16000.0f;
    setup.tireFriction = 1.1f;
    return setup;
}

// The centre of mass 0.15 m ahead of the origin puts about 56% of the static load on the driven
// front axle: (1.275 + 0.15) / 2.55.
VehicleSetup VehicleSetup::ClassC() {
    VehicleSetup setup;
    setup.mass = 1400.0f;
    setup.centerOfMass = Vector3(0.0f, -0.08f, 0.15f);
    setup.wheels = FourWheels(2.55f, 1.5f, 0.32f, true, false, 33000.0f, 3300.0f, 0.22f);
    setup.maxDriveForce = 4700.0f;
    setup.maxSpeedForward = 48.0f;
    setup.maxSpeedReverse = 7.0f;
    setup.forceCurveShape = 0.5f;
    setup.maxBrakeForce = 15000.0f;
    setup.maxSteerAngle = 36.0f;
    setup.tireFriction = 1.0f;
    setup.antiRoll = 0.3f;
    setup.aerodynamicDrag = 0.45f;
    return setup;
}

}  // namespace engine
