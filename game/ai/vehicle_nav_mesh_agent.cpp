#include "game/ai/vehicle_nav_mesh_agent.hpp"

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "engine/navigation/nav_mesh_path.hpp"
#include "game/ai/nav_mesh_agent_helper.hpp"
#include "game/util/math_helper.hpp"
#include "game/vehicle/car.hpp"

namespace game {

namespace {

// Radius of the second attempt around a refused target, metres.
constexpr float kRetrySampleDistance = 10.0f;
// A start further than this (ground plane) from its nearest mesh point is joined to it by a
// first leg, m.
constexpr float kOffMeshLeg = 0.5f;
// Corners kept of each planned path: the driving looks at most four ahead, and a path kept
// through a failed plan needs a few more.
constexpr int kPlannedCorners = 16;
// A corner of a kept path counts as reached within this ground distance, m.
constexpr float kCornerReached = 5.0f;

float GroundDistanceSquared(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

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

void VehicleNavMeshAgent::FitRole(Car::Mode role, const CarRoleParts& keep) {
    if (!keep.navigationAgent) {
        engine::Destroy(gameObject());
    } else if (role == Car::Mode::Player) {
        gameObject()->SetActive(false);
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
    engineAgent->updateRotation = false;
    // The engine's planner mode: a crowd never simulates the agent, so the unbounded speed and
    // acceleration above can never move the object; the car drives the corners itself.
    engineAgent->updatePosition = false;
    engineAgent->maxCorners = kPlannedCorners;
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
    if (MathHelper::IsZero(target)) {
        engineAgent->ResetPath();
    } else if (!engineAgent->SetDestination(target) && !RetryNearTarget(*engineAgent, target)) {
        if (Rejoin(*engineAgent, target)) {
            return true;
        }
        FollowKeptPath();
        return false;
    }
    path.NavMeshPathToPath(&engineAgent->path());
    if (path.hasPath() && GroundDistanceSquared(path.corners.front(), transform()->Position()) <=
                              kOffMeshLeg * kOffMeshLeg) {
        lastOnMesh_ = path.corners.front();
        hasLastOnMesh_ = true;
    }
    return true;
}

bool VehicleNavMeshAgent::RetryNearTarget(engine::NavMeshAgent& engineAgent, engine::Vector3 target) {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(target, hit, kRetrySampleDistance, engine::NavMesh::AllAreas,
                                         engineAgent.agentTypeID)) {
        return false;
    }
    return engineAgent.SetDestination(hit.position + hit.normal * engineAgent.radius);
}

bool VehicleNavMeshAgent::Rejoin(const engine::NavMeshAgent& engineAgent, engine::Vector3 target) {
    const int agentType = engineAgent.agentTypeID;
    const engine::Vector3 origin = transform()->Position();
    // Near the mesh a small search finds the point; the wide one (costlier) only when it fails.
    const auto sample = [this, agentType](engine::Vector3 point, engine::NavMeshHit& hit) {
        return engine::NavMesh::SamplePosition(point, hit, kRetrySampleDistance, engine::NavMesh::AllAreas,
                                               agentType) ||
               engine::NavMesh::SamplePosition(point, hit, rejoinDistance, engine::NavMesh::AllAreas, agentType);
    };
    engine::NavMeshHit start;
    engine::NavMeshHit end;
    if (!sample(origin, start) || !sample(target, end)) {
        return false;
    }
    // Off the mesh, the way back is over the point where the car last was on it (the way it
    // came is free), rather than over the nearest point, which may lie behind a building.
    engine::Vector3 from = start.position;
    const bool offMesh = GroundDistanceSquared(from, origin) > kOffMeshLeg * kOffMeshLeg;
    if (offMesh && hasLastOnMesh_ && GroundDistanceSquared(lastOnMesh_, origin) <= rejoinDistance * rejoinDistance) {
        from = lastOnMesh_;
    }
    engine::NavMeshPath planned;
    if (!engine::NavMesh::CalculatePath(from, end.position, engineAgent.areaMask, planned, agentType)) {
        return false;
    }
    path.NavMeshPathToPath(&planned);
    if (path.corners.empty()) {
        // Start and end share one mesh point: the way there is the leg from the car to it.
        path.AddCorner(from);
    }
    if (offMesh) {
        path.InsertCorner(0, origin);
    }
    return true;
}

bool VehicleNavMeshAgent::RecoveryPoint(engine::Vector3& point) const {
    const engine::Vector3 origin = transform()->Position();
    if (hasLastOnMesh_ && GroundDistanceSquared(lastOnMesh_, origin) <= rejoinDistance * rejoinDistance) {
        point = lastOnMesh_;
        return true;
    }
    return SamplePosition(origin, rejoinDistance, point);
}

void VehicleNavMeshAgent::FollowKeptPath() {
    if (path.corners.empty()) {
        return;
    }
    const engine::Vector3 origin = transform()->Position();
    std::size_t next = 1;
    while (next < path.corners.size() &&
           GroundDistanceSquared(origin, path.corners[next]) < kCornerReached * kCornerReached) {
        ++next;
    }
    if (next == 1 && GroundDistanceSquared(origin, path.corners.front()) <= kOffMeshLeg * kOffMeshLeg) {
        return;
    }
    const std::vector<engine::Vector3> ahead(path.corners.begin() + static_cast<std::ptrdiff_t>(next),
                                             path.corners.end());
    path.Clear();
    path.AddCorner(origin);
    for (const engine::Vector3& corner : ahead) {
        path.AddCorner(corner);
    }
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
