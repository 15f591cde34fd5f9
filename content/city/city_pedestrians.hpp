#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {
class Pedestrian;
}  // namespace game

namespace content {

struct CityLayout;

/// The people walking the city's pavements, crossings and plazas, under one root "Pedestrians".
///
/// Each "Pedestrian_<i>" is a rigid-limbed low-poly character of one of kLooks looks (shirt,
/// trousers, skin and hair colours): a trunk "Body" (head included) with "LeftArm" and
/// "RightArm", and "LeftLeg" and "RightLeg" pivoting at the hips, posed by an engine::Animator. It carries an
/// engine navigation agent on the walker mesh moved by the crowd, the CharacterNavMeshAgent and
/// PeldaAnimatorController that wrap them, and game::Pedestrian, which walks it between random
/// destinations at its own pace. It is on the "Pedestrian" layer, which meets only the "Bounds"
/// layer: a walker put off the mesh takes a kinematic capsule there (game::Pedestrian), so the
/// city's bounds remove one that leaves the city while no car, coin or sensor ever notices it.
/// All walkers of a look share their three limb meshes and one material, so the whole crowd
/// draws in kLooks × 3 instanced calls, and kLooks × 2 more into the shadow map (the arms cast
/// none).
///
/// Placement and every walker's choices come from random streams seeded by the city's seed,
/// apart from the game's generator: the same city has the same people, and they change no
/// seeded game outcome.
class CityPedestrians {
public:
    /// What Build made.
    struct Result {
        /// The root "Pedestrians".
        engine::GameObject* root = nullptr;
        /// Every pedestrian made.
        std::vector<game::Pedestrian*> pedestrians;
    };

    /// Pedestrians in the city by default.
    static constexpr int kDefaultCount = 100;
    /// Number of looks.
    static constexpr int kLooks = 4;
    /// Slowest and fastest walking pace, m/s.
    static constexpr float kMinPace = 1.1f;
    /// See kMinPace.
    static constexpr float kMaxPace = 1.6f;
    /// NavArea mask of the walkers' destinations: pavements, crossings and plazas.
    static int AreaMask();

    /// Places `count` (>= 0) pedestrians on random points of the loaded walker mesh within the
    /// street grid of `city`, in the active scene (or the scene being built). Fewer when the
    /// walker mesh is missing or has too few points to draw (logged). Main thread only.
    static Result Build(const CityLayout& city, int count = kDefaultCount);
    /// Makes one pedestrian "Pedestrian" of look `look` (taken modulo kLooks) standing at
    /// `position`, its pace, heading and choices seeded with `seed`, under `parent` (may be
    /// nullptr).
    static game::Pedestrian* Make(int look, engine::Vector3 position, std::uint64_t seed, engine::GameObject* parent);
};

}  // namespace content
