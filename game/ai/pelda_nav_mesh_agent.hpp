#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "game/ai/pelda_nav_mesh_path.hpp"

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace game {

/// A thin wrapper over the engine navigation-mesh agent of a walking character. Unlike the
/// car's agent, the engine agent moves the character along its path itself (the crowd); the
/// wrapper keeps a copy of the path, pauses, resumes and stops, and answers two mesh queries.
/// Every accessor of the engine agent reads zero (and every setter does nothing) while there
/// is no engine agent.
class PeldaNavMeshAgent : public engine::Behaviour {
public:
    /// The engine agent; when the template leaves it empty, the one on this object.
    engine::Ref<engine::NavMeshAgent> agent;
    /// The copy of the engine agent's path, refreshed by SetDestination.
    PeldaNavMeshPath path;

    /// The agent object's local position, metres.
    [[nodiscard]] engine::Vector3 offset() const;
    /// Sets the agent object's local position, metres.
    void SetOffset(engine::Vector3 value);
    /// The engine agent's height, metres.
    [[nodiscard]] float height() const;
    /// True when `path` holds more than one corner.
    [[nodiscard]] bool hasPath() const noexcept { return path.hasPath(); }
    /// True when no path computation is pending and the remaining distance is within the
    /// stopping distance.
    [[nodiscard]] bool isDone() const;
    /// The engine agent's radius, metres.
    [[nodiscard]] float radius() const;
    /// Sets the engine agent's radius, metres (> 0).
    void SetRadius(float value);
    /// The engine agent's top speed, m/s.
    [[nodiscard]] float speed() const;
    /// Sets the engine agent's top speed, m/s (>= 0).
    void SetSpeed(float value);
    /// The engine agent's turn rate, degrees per second.
    [[nodiscard]] float angularSpeed() const;
    /// Sets the engine agent's turn rate, degrees per second.
    void SetAngularSpeed(float value);
    /// The engine agent's arrival distance, metres.
    [[nodiscard]] float stoppingDistance() const;
    /// Sets the engine agent's arrival distance, metres (>= 0).
    void SetStoppingDistance(float value);
    /// The engine agent's area mask (NavArea bits, -1 = all areas).
    [[nodiscard]] int areaMask() const;
    /// Sets the engine agent's area mask.
    void SetAreaMask(int value);
    /// The engine agent's velocity, m/s.
    [[nodiscard]] engine::Vector3 velocity() const;
    /// Overrides the engine agent's velocity, m/s.
    void SetVelocity(engine::Vector3 value);
    /// The engine agent's destination on the mesh.
    [[nodiscard]] engine::Vector3 destination() const;
    /// The velocity the engine agent wants along its path, m/s.
    [[nodiscard]] engine::Vector3 desiredVelocity() const;
    /// Length of desiredVelocity, m/s.
    [[nodiscard]] float desiredSpeed() const { return desiredVelocity().Magnitude(); }

    /// Takes the engine agent on this object when none was set.
    void Awake() override;
    /// Enables the engine agent.
    void OnEnable() override;
    /// Disables the engine agent.
    void OnDisable() override;

    /// Asks the engine agent for a path to `target` unless it is the zero vector (which means no
    /// new destination and keeps the previous route), then copies the engine agent's current
    /// path into `path`. Always true, even when the engine agent found no way.
    virtual bool SetDestination(engine::Vector3 target);
    /// Holds the character where it is; the path stays.
    virtual void Pause();
    /// Lets the character walk again.
    virtual void Resume();
    /// Holds the character and drops both the engine agent's path and `path`: after Resume it
    /// stands until the next SetDestination.
    virtual void Stop();
    /// Straight walk on the mesh from the agent towards `targetPosition`: true with `point` where
    /// an edge blocks it; false with `point` zero when the target is reached (or no agent).
    virtual bool Raycast(engine::Vector3 targetPosition, engine::Vector3& point);
    /// Nearest mesh point of the agent's mesh within `maxDistance` metres of `sourcePosition`
    /// over the areas of `areaMask`: true with `point` = it; false with `point` zero.
    virtual bool Sample(engine::Vector3 sourcePosition, float maxDistance, int areaMask, engine::Vector3& point);
};

}  // namespace game
