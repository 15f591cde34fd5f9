#pragma once

#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/random_stream.hpp"
#include "engine/math/vector3.hpp"

namespace game {

class CharacterNavMeshAgent;
class PeldaAnimatorController;

/// The walking behaviour of a pedestrian: it strolls between random destinations on the walker
/// mesh, pausing a little at each, and feeds its walking speed to the animator.
///
/// Needs a `CharacterNavMeshAgent` and a `PeldaAnimatorController` on its object (or set in the
/// template). Destinations are drawn from a random stream of its own (`seed`), never from the
/// game's generator, so pedestrians leave every seeded game outcome unchanged. A destination is
/// a point `minDestinationDistance`..`maxDestinationDistance` metres away in a random direction,
/// snapped to the mesh within `sampleDistance` over `areaMask`; when no mesh lies near it or no
/// way leads there, it tries again after a pause. The root motion the gait reports is compared
/// with where the crowd really moved the character: walking for `stuckSeconds` while barely
/// moving (pressed into a corner, or blocked by others) picks a new destination.
///
/// A pedestrian the crowd does not walk for `offMeshSeconds` (its agent disabled, or, with a
/// crowd running, it was put off the mesh) takes a kinematic capsule on its own object, so that bounding volumes it
/// reaches can catch it. Walkers on the mesh, which cannot leave it, stay out of the physics
/// world: they cost the physics nothing and change none of its results.
class Pedestrian : public engine::Behaviour {
public:
    /// What the pedestrian is doing.
    enum class State { Waiting, Walking };

    /// The navigation agent; when empty, the one on this object.
    engine::Ref<CharacterNavMeshAgent> navigation;
    /// The animator controller; when empty, the one on this object.
    engine::Ref<PeldaAnimatorController> animation;
    /// Seed of the pedestrian's own random stream.
    std::uint64_t seed = 0;
    /// Nearest destination distance, metres (> 0).
    float minDestinationDistance = 15.0f;
    /// Farthest destination distance, metres (>= minDestinationDistance).
    float maxDestinationDistance = 70.0f;
    /// How far from a drawn point the mesh may lie, metres.
    float sampleDistance = 8.0f;
    /// Shortest pause at a destination, seconds.
    float minPause = 0.5f;
    /// Longest pause at a destination, seconds.
    float maxPause = 4.0f;
    /// Seconds of walking without moving before a new destination is picked.
    float stuckSeconds = 4.0f;
    /// NavArea mask of the destinations (-1 = any area).
    int areaMask = -1;
    /// Seconds off the crowd before the bounds capsule is added.
    float offMeshSeconds = 1.0f;
    /// Radius of the bounds capsule, metres.
    float boundsRadius = 0.3f;
    /// Full height of the bounds capsule, metres.
    float boundsHeight = 1.2f;
    /// Height of the bounds capsule's centre above the object's origin, metres.
    float boundsCenter = 1.0f;

    /// The current state.
    [[nodiscard]] State state() const noexcept { return state_; }
    /// Destinations chosen so far.
    [[nodiscard]] int destinations() const noexcept { return destinations_; }
    /// Ground distance the character really moved, metres.
    [[nodiscard]] float distanceWalked() const noexcept { return distanceWalked_; }
    /// True once the bounds capsule was added.
    [[nodiscard]] bool hasBoundsBody() const noexcept { return hasBoundsBody_; }

    /// Takes the agent and controller on this object when none was set.
    void Awake() override;
    /// Listens to the controller's root motion.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Seeds the stream and sets out for a first destination.
    void Start() override;
    /// Waits out pauses, notices arrival and gives the animator the walking speed.
    void Update() override;

private:
    void OnMove();
    void ChooseDestination();
    void Wait();
    void WatchTheCrowd();

    engine::RandomStream random_;
    State state_ = State::Waiting;
    float pauseLeft_ = 0.0f;
    float stuckTime_ = 0.0f;
    float distanceWalked_ = 0.0f;
    float offMeshTime_ = 0.0f;
    bool hasBoundsBody_ = false;
    int destinations_ = 0;
    engine::Vector3 lastPosition_;
    engine::Event<>::Token moveToken_ = 0;
};

}  // namespace game
