#pragma once

#include <memory>

#include "engine/core/runtime_system.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class NavMeshAgent;

/// Moves the walking NavMeshAgents with DetourCrowd, one crowd per agent type.
///
/// Once per frame, at the start (PollInput, before game code, with Time::deltaTime): enabled
/// agents with `updatePosition` join the crowd of their agent type (when that mesh is loaded)
/// and the others leave it; settings are copied to the crowd; the crowd steps; positions,
/// velocities, headings, corners and arrival are written back to the agents. A crowd whose
/// mesh was replaced or unloaded is rebuilt from the new mesh, its agents re-added. One system
/// at a time; main thread only; deterministic for the same inputs.
class NavCrowdSystem final : public RuntimeSystem {
public:
    /// A system with room for `maxAgentsPerType` agents per agent type whose radius is at
    /// most `maxAgentRadius` metres; it becomes Current().
    explicit NavCrowdSystem(int maxAgentsPerType = 256, float maxAgentRadius = 2.0f);
    /// Takes every agent out of its crowd (agents keep their paths).
    ~NavCrowdSystem() override;
    NavCrowdSystem(const NavCrowdSystem&) = delete;
    NavCrowdSystem& operator=(const NavCrowdSystem&) = delete;

    /// The system alive now, or nullptr.
    [[nodiscard]] static NavCrowdSystem* Current() noexcept { return current_; }

    /// Steps the crowds by this frame's Time::deltaTime.
    void PollInput() override;
    /// Syncs the agents and steps every crowd by `dt` seconds (dt <= 0 only syncs).
    void Step(float dt);
    /// Agents simulated for `agentTypeID`.
    [[nodiscard]] int AgentCount(int agentTypeID) const;

private:
    friend class NavMeshAgent;
    struct Impl;

    void RequestMove(NavMeshAgent& agent);
    void ResetMove(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void SetVelocity(NavMeshAgent& agent, Vector3 velocity);

    static inline NavCrowdSystem* current_ = nullptr;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
