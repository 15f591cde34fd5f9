/*
 * Answers arrival questions from the agent's own path state and hands its corners to MathHelper
 * for the angles. HasPath builds on IsDone, which builds on IsStopping, so a change to the
 * stopping test also changes when the angle queries return 0.
 */
#include "game/ai/nav_mesh_agent_helper.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "game/util/math_helper.hpp"

namespace game {

bool NavMeshAgentHelper::IsStopping(const engine::NavMeshAgent& agent) {
    return agent.remainingDistance() <= agent.stoppingDistance;
}

bool NavMeshAgentHelper::IsDone(const engine::NavMeshAgent& agent) {
    // Pending is tested first, as the remaining distance says nothing about a route still being
    // computed.
    return !agent.pathPending() && IsStopping(agent);
}

// A path still held after arrival does not count: 0.5 m left with a stopping distance of 1 m gives
// false.
bool NavMeshAgentHelper::HasPath(const engine::NavMeshAgent& agent) { return agent.hasPath() && !IsDone(agent); }

void NavMeshAgentHelper::ZeroVelocity(engine::NavMeshAgent& agent) { agent.SetVelocity(engine::Vector3::zero); }

void NavMeshAgentHelper::ZeroLocalPosition(engine::NavMeshAgent& agent) {
    agent.transform()->SetLocalPosition(engine::Vector3::zero);
}

void NavMeshAgentHelper::ZeroLocalRotation(engine::NavMeshAgent& agent) {
    agent.transform()->SetLocalRotation(engine::Quaternion::identity);
}

float NavMeshAgentHelper::NextCornerAngle(const engine::NavMeshAgent& agent, float& distance) {
    distance = 0.0f;
    if (!HasPath(agent)) {
        return 0.0f;
    }
    return MathHelper::NextCornerAngle(agent.path().corners, agent.transform()->Forward(), distance, false);
}

float NavMeshAgentHelper::CurveAngle(const engine::NavMeshAgent& agent, float& distance) {
    distance = 0.0f;
    if (!HasPath(agent)) {
        return 0.0f;
    }
    return MathHelper::CurveAngle(agent.path().corners, distance, false);
}

}  // namespace game
