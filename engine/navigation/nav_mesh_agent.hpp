#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "engine/navigation/nav_mesh_path.hpp"

namespace engine {

class NavCrowdSystem;
struct NavPlanMemory;

/// An agent on a navigation mesh: plans paths and, when it moves itself, walks them.
///
/// Two ways to use it:
/// - Moving (`updatePosition` true, a NavCrowdSystem running): DetourCrowd steers the agent
///   along its path with speed, acceleration and avoidance each frame and writes the position
///   (and, with `updateRotation`, the heading turned at `angularSpeed`) to the Transform.
///   Moving the Transform from code teleports the agent.
/// - Planner (`updatePosition` false, or no crowd): the agent never moves anything. It plans
///   from its Transform's position whenever SetDestination is called; vehicles use this and
///   drive the corners themselves.
/// SetDestination plans at once on the calling frame, so `path()` holds the new corners right
/// away; a moving agent's crowd refines the route over the next frames (`pathPending`).
/// On arrival (remaining distance within `stoppingDistance`, or 5 cm) a moving agent stops,
/// its remaining distance reads 0 and it has no path. DetourCrowd has no avoidance priority:
/// `avoidancePriority` is kept for callers only, and the crowd always slows down within two
/// radii of the end, whatever `autoBraking` says.
class NavMeshAgent : public Behaviour {
public:
    /// Obstacle avoidance quality (DetourCrowd sampling patterns of rising cost).
    enum class ObstacleAvoidanceType { None, LowQuality, MedQuality, GoodQuality, HighQuality };

    /// Top speed in metres per second (>= 0).
    float speed = 3.5f;
    /// Turn rate of the heading in degrees per second (updateRotation only).
    float angularSpeed = 120.0f;
    /// Top acceleration in metres per second squared.
    float acceleration = 8.0f;
    /// Arrival distance in metres.
    float stoppingDistance = 0.0f;
    /// Requested slow-down before the end (see the class comment).
    bool autoBraking = true;
    /// Radius in metres used for avoidance and corner checks.
    float radius = 0.5f;
    /// Height in metres.
    float height = 2.0f;
    /// NavArea mask of the areas the agent may use.
    int areaMask = NavMesh::AllAreas;
    /// Corners kept of each planned path, the first ones (0 = all, >= 0): a driver that looks a
    /// few corners ahead is spared the string-pulling of the rest.
    int maxCorners = 0;
    /// Agent type, choosing the mesh (NavMeshBuildSettings::agentTypeID).
    int agentTypeID = NavMeshBuildSettings::kCarAgentType;
    /// Avoidance quality.
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQuality;
    /// 0 (most important) .. 99; informational (see the class comment).
    int avoidancePriority = 50;
    /// True: the crowd moves the agent and its Transform. False: planner only.
    bool updatePosition = true;
    /// True: the crowd turns the Transform to face the velocity.
    bool updateRotation = true;
    /// True: the agent holds still but keeps its path.
    bool isStopped = false;

    /// Plans a path to the mesh point nearest `target`. False (path unchanged) when there is no
    /// mesh for the agent type, the agent is off it, or the target is not near it.
    bool SetDestination(Vector3 target);
    /// Drops the path; a moving agent stops.
    void ResetPath();
    /// Moves the agent to the mesh point nearest `position` (Transform too) and drops the path;
    /// false when no mesh point is near.
    bool Warp(Vector3 position);
    /// Plans from the agent's position to `target` with its area mask, without following it.
    bool CalculatePath(Vector3 target, NavMeshPath& result) const;
    /// Straight walk on the mesh from the agent towards `target`; true when blocked.
    bool Raycast(Vector3 target, NavMeshHit& hit) const;

    /// The current path: corners from the agent's position to the end.
    [[nodiscard]] const NavMeshPath& path() const noexcept { return path_; }
    /// True when the agent has a path it has not finished.
    [[nodiscard]] bool hasPath() const noexcept { return hasPath_; }
    /// True while the crowd is still searching the route to the last destination.
    [[nodiscard]] bool pathPending() const noexcept { return pathPending_; }
    /// Metres left along the path (0 with no path).
    [[nodiscard]] float remainingDistance() const;
    /// The destination snapped to the mesh.
    [[nodiscard]] Vector3 destination() const noexcept { return destination_; }
    /// Current velocity, metres per second.
    [[nodiscard]] Vector3 velocity() const noexcept { return velocity_; }
    /// Overrides the velocity (a moving agent continues from it next frame).
    void SetVelocity(Vector3 value);
    /// Velocity the agent wants along its path, metres per second.
    [[nodiscard]] Vector3 desiredVelocity() const;
    /// The simulated position (a planner's is its Transform's position).
    [[nodiscard]] Vector3 nextPosition() const;
    /// True when the crowd simulates this agent.
    [[nodiscard]] bool isInCrowd() const noexcept { return crowdIndex_ >= 0; }

    /// Every enabled agent, in enable order (for NavCrowdSystem).
    static const std::vector<NavMeshAgent*>& EnabledAgents();

    /// Joins the enabled agents (the crowd picks it up on its next step).
    void OnEnable() override;
    /// Leaves the enabled agents and the crowd; the velocity drops to zero.
    void OnDisable() override;

private:
    friend class NavCrowdSystem;

    NavMeshPath path_;
    Vector3 destination_;
    Vector3 velocity_;
    Vector3 desiredVelocity_;
    Vector3 nextPosition_;
    // Position last written to the Transform: a different one means code moved the object.
    Vector3 writtenPosition_;
    float remaining_ = 0.0f;
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool stopApplied_ = false;
    int crowdIndex_ = -1;
    int crowdType_ = -1;
    // The ends of the last plan, where the next one looks first (a plan every frame).
    std::shared_ptr<NavPlanMemory> planMemory_;
};

}  // namespace engine
