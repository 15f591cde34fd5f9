/*
 * Walks a character between randomly drawn points on the navigation mesh, with a random pause
 * after arrival. Update switches between Walking and Waiting and passes the agent's speed to the
 * animator. OnMove, called through the animator controller's event, compares the ground covered
 * with the gait's root motion and draws a new destination when the character is stuck. Separately,
 * a character that the crowd has not been moving for long enough is given a kinematic body with a
 * capsule.
 */
#include "game/ai/pedestrian.hpp"

#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/ai/character_nav_mesh_agent.hpp"
#include "game/ai/pelda_animator_controller.hpp"

namespace game {
namespace {

// Draws of one destination choice before waiting again.
constexpr int kDestinationTries = 4;
// Below this share of the gait's root motion the character counts as not moving.
constexpr float kStuckShare = 0.2f;

// Height is left out, so slopes and steps do not count as distance walked.
float GroundDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// References that are already set are kept; just the empty ones are looked up on this object.
void Pedestrian::Awake() {
    if (!navigation) {
        navigation = GetComponent<CharacterNavMeshAgent>();
    }
    if (!animation) {
        animation = GetComponent<PeldaAnimatorController>();
    }
}

void Pedestrian::OnEnable() {
    if (PeldaAnimatorController* controller = animation.Get()) {
        moveToken_ = controller->onMove.Subscribe(this, &Pedestrian::OnMove);
    }
    // Taken afresh so that a move made while disabled is not counted as walking by the next
    // OnMove.
    lastPosition_ = transform()->Position();
}

void Pedestrian::OnDisable() {
    if (PeldaAnimatorController* controller = animation.Get()) {
        controller->onMove.Unsubscribe(moveToken_);
    }
    moveToken_ = 0;
}

void Pedestrian::Start() {
    // Seeded before the first draw, so the same seed gives the same sequence of angles, distances
    // and pauses.
    random_ = engine::RandomStream(seed);
    lastPosition_ = transform()->Position();
    ChooseDestination();
}

void Pedestrian::Update() {
    CharacterNavMeshAgent* agent = navigation.Get();
    // Runs before the agent test because a character without an agent also counts as not walked
    // and must still get its body.
    WatchTheCrowd();
    if (agent == nullptr) {
        return;
    }
    if (state_ == State::Waiting) {
        pauseLeft_ -= engine::Time::deltaTime;
        if (pauseLeft_ <= 0.0f) {
            ChooseDestination();
        }
    } else if (agent->isDone()) {
        Wait();
    }
    const PeldaAnimatorController* controller = animation.Get();
    if (engine::Animator* animator = controller != nullptr ? controller->animator.Get() : nullptr) {
        // The speed comes from the agent's velocity over the ground, not from the distance
        // actually covered, which OnMove checks separately.
        const engine::Vector3 v = agent->velocity();
        animator->SetFloat(engine::Animator::GroundSpeedHash(), std::hypot(v.x, v.z));
    }
}

void Pedestrian::OnMove() {
    const PeldaAnimatorController* controller = animation.Get();
    const engine::Vector3 now = transform()->Position();
    const float moved = GroundDistance(now, lastPosition_);
    // Updated before the early return below, so movement during a pause is not charged to the
    // first step of the next walk.
    lastPosition_ = now;
    distanceWalked_ += moved;
    if (controller == nullptr || state_ != State::Walking) {
        stuckTime_ = 0.0f;
        return;
    }
    const engine::Vector3 gait = controller->deltaPosition();
    const float wanted = std::hypot(gait.x, gait.z);
    // A gait without ground motion needs its own test, since `moved` cannot be below zero.
    // Otherwise, with a gait step of 0.05, moving less than 0.01 counts as stalled.
    const bool stalled = wanted <= 0.0f || moved < wanted * kStuckShare;
    // One step that is not stalled clears the timer, so the character must be stuck without a
    // break for stuckSeconds.
    stuckTime_ = stalled ? stuckTime_ + engine::Time::deltaTime : 0.0f;
    if (stuckTime_ >= stuckSeconds) {
        ChooseDestination();
    }
}

void Pedestrian::ChooseDestination() {
    // Cleared first so that the new destination gets the full stuckSeconds before it is given up.
    stuckTime_ = 0.0f;
    CharacterNavMeshAgent* agent = navigation.Get();
    if (agent == nullptr) {
        Wait();
        return;
    }
    const engine::Vector3 from = transform()->Position();
    for (int attempt = 0; attempt < kDestinationTries; ++attempt) {
        const float angle = random_.Range(0.0f, 2.0f * engine::Mathf::PI);
        const float distance = random_.Range(minDestinationDistance, maxDestinationDistance);
        const engine::Vector3 drawn = from + engine::Vector3{std::cos(angle), 0.0f, std::sin(angle)} * distance;
        engine::Vector3 point;
        // A draw with no usable point near it costs one of the four tries.
        if (!agent->Sample(drawn, sampleDistance, areaMask, point)) {
            continue;
        }
        agent->Resume();
        agent->SetDestination(point);
        // A point without a path, or one that already counts as reached, is passed over; otherwise
        // Update would go straight back to waiting.
        if (agent->hasPath() && !agent->isDone()) {
            state_ = State::Walking;
            ++destinations_;
            return;
        }
    }
    // Reached when all tries failed; the pause that follows delays the next set of draws.
    Wait();
}

void Pedestrian::WatchTheCrowd() {
    if (hasBoundsBody_) {
        return;
    }
    const CharacterNavMeshAgent* agent = navigation.Get();
    const engine::NavMeshAgent* engineAgent = agent != nullptr ? agent->agent.Get() : nullptr;
    // Without a crowd nothing walks anybody, and nothing puts anybody off the mesh either.
    const bool walked = engineAgent != nullptr && engineAgent->isActiveAndEnabled() &&
                        (engine::NavCrowdSystem::Current() == nullptr || engineAgent->isInCrowd());
    // Time off the crowd must be unbroken: one frame of being walked starts the count again.
    offMeshTime_ = walked ? 0.0f : offMeshTime_ + engine::Time::deltaTime;
    if (offMeshTime_ < offMeshSeconds) {
        return;
    }
    // Set once and not cleared here, so the components below are added a single time and stay even
    // if the agent joins the crowd later.
    hasBoundsBody_ = true;
    auto* body = gameObject()->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the physics does not push the character or let it fall,
    // while others can still collide with its capsule.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = gameObject()->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(boundsRadius);
    capsule->SetHeight(boundsHeight);
    capsule->SetCenter({0.0f, boundsCenter, 0.0f});
}

// Without an agent the pause does not count down, because Update returns before reaching it.
void Pedestrian::Wait() {
    state_ = State::Waiting;
    stuckTime_ = 0.0f;
    pauseLeft_ = random_.Range(minPause, maxPause);
}

}  // namespace game
