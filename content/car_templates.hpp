#pragma once

#include "content/car_meshes.hpp"
#include "content/car_tuning.hpp"

namespace content {

struct ContentOptions;

/// Layer of every car's objects (colliders, renderers).
inline constexpr int kVehicleLayer = 8;
/// Layer of static buildings and walls.
inline constexpr int kBuildingLayer = 9;
/// Layer of the pedestrians: it meets the "Bounds" layer only, so walkers never touch cars,
/// coins or sensors and no car's query is changed by them.
inline constexpr int kPedestrianLayer = 10;
/// Layer of the city's bounding volumes.
inline constexpr int kBoundsLayer = 11;
/// Resource path prefix of the car templates: "Game/Cars/" + catalogue name.
inline constexpr const char* kCarTemplatePrefix = "Game/Cars/";

/// Names the layers "Vehicle" (8), "Building" (9), "Pedestrian" (10) and "Bounds" (11) unless a
/// layer of that name exists, and lets the pedestrians' layer meet the bounds' layer only.
void DefineContentLayers();

/// Registers "Game/Cars/<name>" for every car of `<dataDir>/game_settings.json`, tuned by
/// `<dataDir>/cars.json` (a car missing there, or whose row is refused, gets its class preset;
/// the problems of the table are logged), and the
/// drivable scene "TestGround" with the car `options.car` (default: the first catalogue car).
/// Each template: a low-poly body, cabin, windows and wheels in five levels of detail, an
/// interior, brake lights, for police cars a light bar with police lights and a siren, engine
/// and siren sounds under "Audio", engine smoke, a rear-view camera (disabled), the named
/// children "BrakeLigths", "DriverFrontPivot" and "Audio", a navigation-agent child, the
/// rigid body, colliders, vehicle controller and package components, and the Car wired to
/// them. A copy asked for a role (`Car::InstantiateCar`) is built with just the parts of
/// `game::CarRoleParts::Of` that role, and every copy shares its car's meshes. Every AI driver takes the car's AI settings (CarAiTuning); the role drivers override
/// the controller with its own handling, so that the modes' opponent levels reach it. Main
/// thread only.
void RegisterCarTemplates(const ContentOptions& options);

}  // namespace content
