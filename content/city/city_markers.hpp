#pragma once

#include <vector>

namespace engine {
class GameObject;
class Spline;
class Transform;
}  // namespace engine

namespace content {

struct CityLayout;
class CityMeshes;

/// The city's objects that the game modes look up by name (roots of the city scene):
///
/// - "MainSpline": closed Spline (centripetal Catmull-Rom) with children "ControlPoint_00"… on
///   road centre lines;
/// - "PatrolCircuits/PatrolCircuit_0"…: closed splines round blocks of main roads, likewise;
/// - "SpawnPoints/SpawnPoint_00"…: player spawn poses in the right-hand lane, facing along the road;
/// - "Barricades/Barricade_0"…: forward = the direction a chased car drives into it; children
///   "Piece_0".."Piece_2" (solid boxes across the road, created inactive: the barrier is down
///   until something raises it) and "Sensor" (a trigger BoxCollider across the road 30 m
///   before it);
/// - "Collectables/CollectableGroup_0".."CollectableGroup_6": children "GoldCoin_i" and
///   "SilverCoin_i", each a trigger SphereCollider and an unlit glowing coin;
/// - "Bounds/Bounds_North", "_South", "_East", "_West", "_Below": trigger boxes round and under
///   the city.
class CityMarkers {
public:
    /// The objects made.
    struct Result {
        /// "MainSpline".
        engine::Spline* mainSpline = nullptr;
        /// "PatrolCircuit_0"… in order.
        std::vector<engine::Spline*> patrolCircuits;
        /// "SpawnPoint_00"… in order.
        std::vector<engine::Transform*> spawnPoints;
        /// "Barricade_0"… in order.
        std::vector<engine::GameObject*> barricades;
        /// "CollectableGroup_0".."CollectableGroup_6".
        std::vector<engine::GameObject*> coinGroups;
        /// "Bounds_North", "Bounds_South", "Bounds_East", "Bounds_West", "Bounds_Below".
        std::vector<engine::GameObject*> bounds;
    };

    /// Distance from a barricade back to its sensor, metres.
    static constexpr float kSensorDistance = 30.0f;

    /// Creates the objects in the active scene (or the scene being built). Main thread only.
    static Result Build(const CityLayout& city, CityMeshes& meshes);
};

}  // namespace content
