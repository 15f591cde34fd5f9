/*
 * Turns engine path planning into steering data for a car. A destination goes to the engine agent,
 * the planned corners are copied into `path`, and the update derives angles and distances from
 * that copy, so a path filled by hand is handled the same way. Awake has to run first because it
 * supplies the engine agent; without one, setters do nothing and destinations are refused. Pinning
 * comes before both planning and the angle calculation, so that they work from the pinned pose.
 */
#include "game/ai/vehicle_nav_mesh_agent.hpp"

#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "game/ai/nav_mesh_agent_helper.hpp"
#include "game/util/math_helper.hpp"

namespace game {

namespace {

// Radius of the second attempt around a refused target, metres.
constexpr float kRetrySampleDistance = 10.0f;

}  // namespace

float VehicleNavMeshAgent::height() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->height : 0.0f;
}

float VehicleNavMeshAgent::radius() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->radius : 0.0f;
}

void VehicleNavMeshAgent::SetRadius(float value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->radius = value;
    }
}

float VehicleNavMeshAgent::speed() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->speed : 0.0f;
}

// Awake writes the largest float here, so a limit set before it does not survive.
void VehicleNavMeshAgent::SetSpeed(float value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->speed = value;
    }
}

float VehicleNavMeshAgent::stoppingDistance() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->stoppingDistance : 0.0f;
}

void VehicleNavMeshAgent::SetStoppingDistance(float value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->stoppingDistance = value;
    }
}

// Falls back to all areas, since a mask of 0 would allow none.
int VehicleNavMeshAgent::areaMask() const {
    const engine::NavMeshAgent* engineAgent = agent.Get();
    return engineAgent != nullptr ? engineAgent->areaMask : engine::NavMesh::AllAreas;
}

void VehicleNavMeshAgent::SetAreaMask(int value) {
    if (engine::NavMeshAgent* engineAgent = agent.Get()) {
        engineAgent->areaMask = value;
    }
}

void VehicleNavMeshAgent::Awake() {
    engine::NavMeshAgent* engineAgent = GetComponent<engine::NavMeshAgent>();
    if (engineAgent == nullptr) {
        engineAgent = gameObject()->AddComponent<engine::NavMeshAgent>();
    }
    agent = engineAgent;
    constexpr float kUnbounded = std::numeric_limits<float>::max();
    engineAgent->stoppingDistance = 0.0f;
    engineAgent->autoBraking = false;
    engineAgent->speed = kUnbounded;
    engineAgent->angularSpeed = kUnbounded;
    engineAgent->acceleration = kUnbounded;
    engineAgent->obstacleAvoidanceType = engine::NavMeshAgent::ObstacleAvoidanceType::HighQuality;
    engineAgent->avoidancePriority = 99;
    // With rotation updates off, the agent cannot turn this object away from the car, whose
    // forward axis the corner angle needs.
    engineAgent->updateRotation = false;
    // The engine's planner mode: a crowd never simulates the agent, so the unbounded speed and
    // acceleration above can never move the object; the car drives the corners itself.
    engineAgent->updatePosition = false;
    offset = engine::Vector3::zero;
    path = VehicleNavMeshPath();
}

void VehicleNavMeshAgent::Update() {
    PinAgent();
    ComputeAngles();
}

void VehicleNavMeshAgent::PinAgent() {
    engine::NavMeshAgent* engineAgent = agent.Get();
    if (engineAgent == nullptr) {
        return;
    }
    NavMeshAgentHelper::ZeroLocalPosition(*engineAgent);
    NavMeshAgentHelper::ZeroLocalRotation(*engineAgent);
    NavMeshAgentHelper::ZeroVelocity(*engineAgent);
    // Has to come last: the agent sits on this same object, so zeroing the local position
    // afterwards would wipe out the offset.
    transform()->SetLocalPosition(offset);
}

bool VehicleNavMeshAgent::SetDestination(engine::Vector3 target) {
    engine::NavMeshAgent* engineAgent = agent.Get();
    if (engineAgent == nullptr) {
        engine::LogWarn("VehicleNavMeshAgent '{}': no engine agent, destination refused", gameObject()->name);
        return false;
    }
    PinAgent();
    // Zero stands for "no destination", so the world origin cannot be requested as a target; the
    // emptied engine path then clears `path` in the copy below.
    if (MathHelper::IsZero(target)) {
        engineAgent->ResetPath();
    } else if (!engineAgent->SetDestination(target)) {
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(target, hit, kRetrySampleDistance, engine::NavMesh::AllAreas,
                                             engineAgent->agentTypeID)) {
            return false;
        }
        // With a radius of 0.5 m and an upward normal, a hit at height 0 is retried at height 0.5.
        if (!engineAgent->SetDestination(hit.position + hit.normal * engineAgent->radius)) {
            return false;
        }
    }
    // Reached only on success, so a refusal leaves the old corners in use. The angles still
    // describe the previous path until `ComputeAngles` next runs.
    path.NavMeshPathToPath(&engineAgent->path());
    return true;
}

void VehicleNavMeshAgent::ComputeAngles() {
    const engine::Vector3 forward = transform()->Forward();
    // Both calls also take a distance member to fill, so angle and distance are refreshed together
    // from the same corners.
    nextCornerAngle_ = MathHelper::NextCornerAngle(path.corners, forward, _nextCornerDistance, false);
    nextCurveAngle_ = MathHelper::CurveAngle(path.corners, _nextCurveDistance, false);
}

bool VehicleNavMeshAgent::SamplePosition(engine::Vector3 sourcePosition, float maxDistance,
                                         engine::Vector3& position) const {
    // Cleared first so that a failed search yields zero; as zero can also be a real point, the
    // return value decides.
    position = engine::Vector3::zero;
    const engine::NavMeshAgent* engineAgent = agent.Get();
    // Without an engine agent the search uses the car agent type, so it can be made before Awake
    // too.
    const int agentType = engineAgent != nullptr ? engineAgent->agentTypeID : engine::NavMeshBuildSettings::kCarAgentType;
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(sourcePosition, hit, maxDistance, engine::NavMesh::AllAreas, agentType)) {
        return false;
    }
    position = hit.position;
    return true;
}

}  // namespace game
