#pragma once

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace game {

/// Stateless questions and chores over an engine navigation-mesh agent: arrival tests, pinning
/// its object, and the corner and curve angles of its current path (degrees, positive right).
class NavMeshAgentHelper {
public:
    /// True when the remaining distance is within the stopping distance.
    static bool IsStopping(const engine::NavMeshAgent& agent);
    /// True when no path computation is pending and the agent is stopping.
    static bool IsDone(const engine::NavMeshAgent& agent);
    /// True when the agent has a path that it has not finished.
    static bool HasPath(const engine::NavMeshAgent& agent);
    /// Sets the agent's velocity to zero.
    static void ZeroVelocity(engine::NavMeshAgent& agent);
    /// Puts the agent's object at its parent's origin.
    static void ZeroLocalPosition(engine::NavMeshAgent& agent);
    /// Aligns the agent's object with its parent.
    static void ZeroLocalRotation(engine::NavMeshAgent& agent);
    /// Signed angle from the agent object's forward axis to the first leg of its path, and that
    /// leg's ground length in `distance`; 0 and 0 without a path.
    static float NextCornerAngle(const engine::NavMeshAgent& agent, float& distance);
    /// Signed angle of the curve after the first leg (0 when 10 degrees or less), and the first
    /// leg's ground length in `distance` when a curve is found; 0 and 0 without a path.
    static float CurveAngle(const engine::NavMeshAgent& agent, float& distance);
};

}  // namespace game
