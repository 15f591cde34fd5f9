#pragma once

#include <vector>

namespace engine {
class GameObject;
class Spline;
class Transform;
}  // namespace engine

namespace content {

struct CityLayout;
class CityMarkerSet;
class CityMeshes;

/// The city's objects that a driving session refers to, under one root "CityMarkers" whose
/// CityMarkerSet names the seed:
///
/// - "MainSpline": closed Spline (centripetal Catmull-Rom) with children "ControlPoint_00"… on
///   road centre lines;
/// - "PatrolCircuits/PatrolCircuit_0"…: closed splines round blocks of main roads, likewise;
/// - "SpawnPoints/SpawnPoint_00"…: player spawn poses in the right-hand lane, facing along the road;
/// - "Barricades/Barricade_0"…: forward = the direction a chased car drives into it; children
///   "Piece_0".."Piece_2" (solid boxes across the road, created inactive: the barrier is down
///   until something raises it), "Volume" (a trigger box round the pieces: inside it a car is
///   at the barrier) and "Sensor" (a trigger BoxCollider across the road 30 m before it);
/// - "Collectables/CollectableGroup_0".."CollectableGroup_6": a gold group (even index) holds
///   "GoldCoin_0"…, a silver group "SilverCoin_0"…, each a trigger SphereCollider and an unlit
///   glowing coin.
///
/// Whoever references the markers builds them into its own scene: the game scene does, so that
/// they exist in the frame its session starts; the city scene builds them only when no loaded
/// scene provides the markers of its seed (the city loaded alone).
class CityMarkers {
public:
    /// The objects made.
    struct Result {
        /// "CityMarkers", carrying the CityMarkerSet.
        engine::GameObject* root = nullptr;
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
    };

    /// Name of the root object.
    static constexpr const char* kRootName = "CityMarkers";
    /// Distance from a barricade back to its sensor, metres.
    static constexpr float kSensorDistance = 30.0f;
    /// Depth of a barricade's volume along the road, metres.
    static constexpr float kVolumeDepth = 8.0f;
    /// Height of a barricade's volume, metres.
    static constexpr float kVolumeHeight = 3.0f;

    /// True when coin group `index` holds gold coins (even indices), false for silver.
    [[nodiscard]] static bool IsGoldGroup(int index) noexcept { return index % 2 == 0; }

    /// Creates the objects in the active scene (or the scene being built). Main thread only.
    static Result Build(const CityLayout& city, CityMeshes& meshes);
    /// The marker set of `seed` on an active object of a loaded scene, or nullptr.
    [[nodiscard]] static CityMarkerSet* FindProvided(int seed);
};

}  // namespace content
