#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/car_ai_tuning.hpp"

namespace content {

struct ContentOptions;

/// Layer of every car's objects (colliders, renderers).
inline constexpr int kVehicleLayer = 8;
/// Layer of static buildings and walls.
inline constexpr int kBuildingLayer = 9;
/// Resource path prefix of the car templates: "Game/Cars/" + catalogue name.
inline constexpr const char* kCarTemplatePrefix = "Game/Cars/";
/// Levels of detail of every car's body and wheels.
inline constexpr int kCarLodLevels = 5;

/// One car's look and handling, a row of content/data/cars.json. Values missing from a row
/// keep the class preset's (engine::VehicleSetup::ClassA/B/C) or these defaults.
struct CarTuning {
    /// Catalogue name.
    std::string name;
    /// "A" (fastest), "B" or "C".
    std::string carClass = "C";
    /// Body style: "hatch", "sedan", "van", "coupe", "suv" or "super".
    std::string shape = "sedan";
    /// Paint colour, linear 0..1 RGB.
    std::array<float, 3> color{0.7f, 0.7f, 0.7f};
    /// Body mass, kg.
    std::optional<float> mass;
    /// Full-throttle drive force, newtons.
    std::optional<float> maxDriveForce;
    /// Top of the forward drive range, m/s.
    std::optional<float> maxSpeed;
    /// Steer angle at full lock, degrees.
    std::optional<float> steerAngle;
    /// Tyre friction multiplier.
    std::optional<float> tireFriction;
    /// Anti-roll strength, 0..1.
    std::optional<float> antiRoll;
    /// Suspension spring (N/m), damper (N·s/m) and travel (m).
    std::optional<float> spring;
    /// See spring.
    std::optional<float> damper;
    /// See spring.
    std::optional<float> travel;
    /// Body length, width and height, metres.
    float length = 4.4f;
    /// See length.
    float width = 1.8f;
    /// See length.
    float height = 1.45f;
    /// How its AI drivers take the city: the class block of the file's "ai" object refined by
    /// the row's own "ai" object.
    CarAiTuning ai;
};

/// Reads the tuning table; an unreadable or malformed file is logged and yields an empty list,
/// a malformed row is logged and skipped. A rejected "ai" block is logged and left out (the
/// cars keep the other blocks' values and the VehicleAI defaults).
std::vector<CarTuning> LoadCarTunings(const std::filesystem::path& file);

/// Names the layers "Vehicle" (8) and "Building" (9) unless a layer of that name exists.
void DefineContentLayers();

/// Registers "Game/Cars/<name>" for every car of `<dataDir>/game_settings.json`, tuned by
/// `<dataDir>/cars.json` (a car missing there gets its class preset, with a warning), and the
/// drivable scene "TestGround" with the car `options.car` (default: the first catalogue car).
/// Each template: a low-poly body, cabin, windows and wheels in five levels of detail, an
/// interior, brake lights, for police cars a light bar with police lights and a siren, engine
/// and siren sounds under "Audio", engine smoke, a rear-view camera (disabled), the named
/// children "BrakeLigths", "DriverFrontPivot" and "Audio", a navigation-agent child, the
/// rigid body, colliders, vehicle controller and package components, and the Car wired to
/// them. Every AI driver takes the car's AI settings (CarAiTuning); the role drivers override
/// the controller with its own handling, so that the modes' opponent levels reach it. Main
/// thread only.
void RegisterCarTemplates(const ContentOptions& options);

}  // namespace content
