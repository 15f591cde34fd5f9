/*
 * Holds an agent's path, destination and velocity, and plans new paths at once on the calling
 * frame. While the agent is in a crowd, changes are also passed to the current NavCrowdSystem, and
 * position and remaining distance come from the members the crowd shares; otherwise they are
 * worked out from the Transform and the corners. OnEnable and OnDisable maintain the list of
 * agents the crowd draws from.
 */
#include "engine/navigation/nav_mesh_agent.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh_instance.hpp"

namespace engine {

namespace {

// Built on first use, so it doesn't depend on static initialisation order. The pointers don't own
// the agents; OnDisable must run before an agent is destroyed.
std::vector<NavMeshAgent*>& Enabled() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}

}  // namespace

const std::vector<NavMeshAgent*>& NavMeshAgent::EnabledAgents() { return Enabled(); }

void NavMeshAgent::OnEnable() {
    Enabled().push_back(this);
    // Starting from the current position keeps the crowd from reading the object's initial
    // placement as a teleport.
    writtenPosition_ = transform()->Position();
    nextPosition_ = writtenPosition_;
}

void NavMeshAgent::OnDisable() {
    std::erase(Enabled(), this);
    if (NavCrowdSystem* crowd = NavCrowdSystem::Current(); crowd != nullptr && isInCrowd()) {
        crowd->Remove(*this);
    }
    velocity_ = Vector3::zero;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    const auto mesh = NavMeshInstance::Get(agentTypeID);
    if (!mesh) {
        LogDebug("navmesh agent '{}': no mesh for agent type {}", gameObject()->name, agentTypeID);
        return false;
    }
    if (!planMemory_) {
        planMemory_ = std::make_shared<NavPlanMemory>();
    }
    Vector3 snapped;
    const dtPolyRef targetRef = SnapTarget(*mesh, *planMemory_, areaMask, target, snapped);
    if (targetRef == 0) {
        LogDebug("navmesh agent '{}': destination ({}, {}, {}) is off the mesh", gameObject()->name, target.x,
                 target.y, target.z);
        return false;
    }
    // Planned into a local, so a failure leaves the path being followed untouched.
    NavMeshPath planned;
    if (!PlanPathTo(nextPosition(), targetRef, snapped, areaMask, agentTypeID, *planMemory_, maxCorners, planned)) {
        LogDebug("navmesh agent '{}': not on the mesh of agent type {}", gameObject()->name, agentTypeID);
        return false;
    }
    path_ = std::move(planned);
    destination_ = snapped;
    hasPath_ = true;
    remaining_ = path_.Length();
    // Comes last because RequestMove receives only the agent: the new path and destination must
    // already be in place.
    if (NavCrowdSystem* crowd = NavCrowdSystem::Current(); crowd != nullptr && isInCrowd()) {
        crowd->RequestMove(*this);
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    path_.ClearCorners();
    hasPath_ = false;
    pathPending_ = false;
    remaining_ = 0.0f;
    if (NavCrowdSystem* crowd = NavCrowdSystem::Current(); crowd != nullptr && isInCrowd()) {
        crowd->ResetMove(*this);
    }
}

bool NavMeshAgent::Warp(Vector3 position) {
    const auto mesh = NavMeshInstance::Get(agentTypeID);
    Vector3 snapped;
    if (!mesh || mesh->FindNearest(position, mesh->QueryExtents(), NavMeshInstance::MakeFilter(areaMask), snapped) == 0) {
        return false;
    }
    ResetPath();
    transform()->SetPosition(snapped);
    // Keeps nextPosition() right while the agent is still in the crowd. writtenPosition_ is left
    // alone, since its difference from the Transform is what reveals the move.
    nextPosition_ = snapped;
    velocity_ = Vector3::zero;
    // The crowd sees the Transform moved and re-adds the agent there on its next step.
    return true;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& result) const {
    return NavMesh::CalculatePath(nextPosition(), target, areaMask, result, agentTypeID);
}

bool NavMeshAgent::Raycast(Vector3 target, NavMeshHit& hit) const {
    return NavMesh::Raycast(nextPosition(), target, hit, areaMask, agentTypeID);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) {
        return 0.0f;
    }
    if (isInCrowd() || path_.corners.size() < 2) {
        return remaining_;
    }
    const std::vector<Vector3>& c = path_.corners;
    // Corner 0 is where the plan began, so the first leg is measured from the Transform to corner
    // 1. With corners at (0, 0, 0), (10, 0, 0), (10, 0, 5) and the Transform at (4, 0, 0), the
    // result is 6 + 5 = 11.
    float distance = Vector3::Distance(transform()->Position(), c[1]);
    for (std::size_t i = 2; i < c.size(); ++i) {
        distance += Vector3::Distance(c[i - 1], c[i]);
    }
    return distance;
}

void NavMeshAgent::SetVelocity(Vector3 value) {
    velocity_ = value;
    if (NavCrowdSystem* crowd = NavCrowdSystem::Current(); crowd != nullptr && isInCrowd()) {
        crowd->SetVelocity(*this, value);
    }
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (isInCrowd()) {
        return desiredVelocity_;
    }
    if (!hasPath_ || path_.corners.size() < 2 || isStopped) {
        return Vector3::zero;
    }
    Vector3 toNext = path_.corners[1] - transform()->Position();
    // Height is dropped so that a slope doesn't reduce the ground speed. For a corner offset by
    // (3, 1, 4) and speed 3.5, the flat length is 5 and the result (2.1, 0, 2.8). Within 0.1 mm of
    // the corner there is no usable direction, hence zero.
    toNext.y = 0.0f;
    return toNext.SqrMagnitude() > 1e-8f ? toNext.Normalized() * speed : Vector3::zero;
}

Vector3 NavMeshAgent::nextPosition() const { return isInCrowd() ? nextPosition_ : transform()->Position(); }

}  // namespace engine
