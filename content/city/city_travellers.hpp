#pragma once

#include <vector>

#include "engine/math/vector2.hpp"

namespace engine {
class GameObject;
class Spline;
}  // namespace engine

namespace game {
class SplineWalker;
class SplineWalkerDistance;
}  // namespace game

namespace content {

struct CityLayout;
class CityMeshes;

/// The scene objects that travel fixed loops through the city, under one root "Travellers":
///
/// - "RingRailway": a closed spline on the grass kCityRailOffset metres outside the ring road,
///   "Track" along it (drawn on the minimap picture too), and two trains "Train_0", "Train_1"
///   half a lap apart, each of kTrainCars carriages "Car_0"… moved by SplineWalkerDistance at
///   kTrainSpeed. A carriage is a kinematic rigid body with a box collider: a car driven off the
///   ring into a train bumps off it. The railway crosses no road, so the AIs never meet it.
/// - "BlimpRoute" and "Blimp": an airship circling the downtown towers at kBlimpHeight, moved
///   by SplineWalkerDistance; no collider (nothing reaches it).
/// - "HelicopterRoute" and "Helicopter": a helicopter flying the main roads round the centre
///   at kHelicopterHeight, moved by SplineWalker in metres per second; no collider.
///
/// None carries a minimap marker: the minimap marks cars and challenges only.
class CityTravellers {
public:
    /// What Build made.
    struct Result {
        /// The root "Travellers".
        engine::GameObject* root = nullptr;
        /// The routes: the railway, the blimp's, the helicopter's.
        std::vector<engine::Spline*> routes;
        /// Every train carriage and the blimp.
        std::vector<game::SplineWalkerDistance*> distanceWalkers;
        /// The helicopter.
        game::SplineWalker* helicopter = nullptr;
    };

    /// Distance from the ring road's outer kerb to the railway's centre line, metres.
    static constexpr float kCityRailOffset = 26.0f;
    /// Carriages per train.
    static constexpr int kTrainCars = 3;
    /// Train speed, metres per second.
    static constexpr float kTrainSpeed = 15.0f;
    /// Width of the track bed, metres.
    static constexpr float kTrackWidth = 4.0f;
    /// Height of the blimp's route, metres (above the tallest towers).
    static constexpr float kBlimpHeight = 125.0f;
    /// Height of the helicopter's route, metres.
    static constexpr float kHelicopterHeight = 48.0f;

    /// Points along the railway's centre line (x, z), closed (the last joins the first): a
    /// rounded square, points 10 m apart on its bends and at most 60 m apart on its straights.
    /// The trains' spline runs through them.
    [[nodiscard]] static std::vector<engine::Vector2> RailwayLine(const CityLayout& city);

    /// Creates the objects in the active scene (or the scene being built). Main thread only.
    static Result Build(const CityLayout& city);
};

}  // namespace content
