/*
 * Forwards settings and movement commands to an engine navigation agent and keeps its own copy of
 * that agent's path. Awake fills the agent reference, and each method tests it again, so a missing
 * agent gives neutral values instead of a crash. SetDestination is the one place that refreshes
 * the copied path, so callers who rely on it must keep calling. Pause and Resume toggle only the
 * stop flag, while Stop also discards both paths.
 */
#include "game/ai/pelda_nav_mesh_agent.hpp"

#include "engine/core/transform.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "game/ai/nav_mesh_agent_helper.hpp"

namespace game {
namespace {

// A target whose squared length is below this counts as the zero vector (no destination).
constexpr float kZeroTargetSqr = 9.9999994e-11f;

}  // namespace

engine::Vector3 PeldaNavMeshAgent::offset() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    // This is the transform's position relative to its parent, so it changes when either the
    // object or the parent relation does.
    return engineAgent != nullptr ? engineAgent->transform()->LocalPosition() : engine::Vector3{};
}

void PeldaNavMeshAgent::SetOffset(engine::Vector3 value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->transform()->SetLocalPosition(value);
    }
}

float PeldaNavMeshAgent::height() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->height : 0.0f;
}

bool PeldaNavMeshAgent::isDone() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr && NavMeshAgentHelper::IsDone(*engineAgent);
}

float PeldaNavMeshAgent::radius() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->radius : 0.0f;
}

void PeldaNavMeshAgent::SetRadius(float value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->radius = value;
    }
}

float PeldaNavMeshAgent::speed() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->speed : 0.0f;
}

void PeldaNavMeshAgent::SetSpeed(float value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->speed = value;
    }
}

float PeldaNavMeshAgent::angularSpeed() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->angularSpeed : 0.0f;
}

void PeldaNavMeshAgent::SetAngularSpeed(float value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->angularSpeed = value;
    }
}

float PeldaNavMeshAgent::stoppingDistance() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->stoppingDistance : 0.0f;
}

void PeldaNavMeshAgent::SetStoppingDistance(float value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->stoppingDistance = value;
    }
}

int PeldaNavMeshAgent::areaMask() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    // The fallback of 0 selects no area at all, unlike -1, which selects every one.
    return engineAgent != nullptr ? engineAgent->areaMask : 0;
}

void PeldaNavMeshAgent::SetAreaMask(int value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->areaMask = value;
    }
}

engine::Vector3 PeldaNavMeshAgent::velocity() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->velocity() : engine::Vector3{};
}

void PeldaNavMeshAgent::SetVelocity(engine::Vector3 value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->SetVelocity(value);
    }
}

engine::Vector3 PeldaNavMeshAgent::destination() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->destination() : engine::Vector3{};
}

engine::Vector3 PeldaNavMeshAgent::desiredVelocity() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->desiredVelocity() : engine::Vector3{};
}

void PeldaNavMeshAgent::Awake() {
    if (!agent) {
        agent = GetComponent<engine::NavMeshAgent>();
    }
}

void PeldaNavMeshAgent::OnEnable() {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        // The engine agent's enabled state follows this component's, so disabling the wrapper also
        // takes the engine agent out of use.
        engineAgent->SetEnabled(true);
    }
}

void PeldaNavMeshAgent::OnDisable() {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->SetEnabled(false);
    }
}

bool PeldaNavMeshAgent::SetDestination(engine::Vector3 target) {
    engine::NavMeshAgent* engineAgent = agent.Get();
    if (engineAgent == nullptr) {
        // With nobody to compute a route, old corners must not remain, or hasPath would still
        // report a way.
        path.Clear();
        return true;
    }
    // The limit corresponds to a length of about 0.00001 m. A target of (0, 0, 0.001) has a
    // squared length of 0.000001 and is passed on, while (0, 0, 0) leaves the engine agent's route
    // as it was.
    if (target.SqrMagnitude() >= kZeroTargetSqr) {
        engineAgent->SetDestination(target);
    }
    // The copy is taken even when no new target was passed, so repeated calls pick up changes the
    // engine agent has since made to its path.
    path.NavMeshPathToPath(&engineAgent->path());
    return true;
}

void PeldaNavMeshAgent::Pause() {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->isStopped = true;
    }
}

void PeldaNavMeshAgent::Resume() {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->isStopped = false;
    }
}

void PeldaNavMeshAgent::Stop() {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        // The stop flag stays set after the path is gone, so a new destination alone does not set
        // the character walking: Resume has to clear it.
        engineAgent->isStopped = true;
        engineAgent->ResetPath();
    }
    // This runs without an engine agent too, so hasPath is false after Stop in either case.
    path.Clear();
}

bool PeldaNavMeshAgent::Raycast(engine::Vector3 targetPosition, engine::Vector3& point) {
    // Cleared first, so that a false result never leaves the caller's earlier value in place.
    point = engine::Vector3{};
    const engine::NavMeshAgent* engineAgent = agent.Get();
    engine::NavMeshHit hit;
    // A true result from the engine agent means an edge was hit, so a clear walk and a missing
    // agent both end here.
    if (engineAgent == nullptr || !engineAgent->Raycast(targetPosition, hit)) {
        return false;
    }
    point = hit.position;
    return true;
}

// The mask is the caller's argument, not the engine agent's own setting, so a query can cover
// other areas than the agent walks on.
bool PeldaNavMeshAgent::Sample(engine::Vector3 sourcePosition, float maxDistance, int areaMask,
                               engine::Vector3& point) {
    point = engine::Vector3{};
    const engine::NavMeshAgent* engineAgent = agent.Get();
    // The query needs only an agent type, so it still works without an engine agent by falling
    // back to the walker type.
    const int agentType =
        engineAgent != nullptr ? engineAgent->agentTypeID : engine::NavMeshBuildSettings::kWalkerAgentType;
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(sourcePosition, hit, maxDistance, areaMask, agentType)) {
        return false;
    }
    point = hit.position;
    return true;
}

}  // namespace game
