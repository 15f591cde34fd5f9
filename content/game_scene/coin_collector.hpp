#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class CollectableGroup;
class Gameplay;
}  // namespace game

namespace content {

/// Makes the player's car the collector of every coin group: the car is created at run time,
/// after the scene's groups, so each frame this checks the session's player car and, whenever
/// it is a different car than last time (first spawn, a new car), hands its root transform to
/// every group. Coins are then taken by any collider of the car's hierarchy.
class CoinCollector final : public engine::Behaviour {
public:
    /// The session whose player car collects.
    engine::Ref<game::Gameplay> gameplay;
    /// The groups to serve; destroyed groups (all coins taken) are skipped.
    std::vector<engine::Ref<game::CollectableGroup>> groups;

    /// The transform handed to the groups last, or empty before the first car.
    [[nodiscard]] engine::Transform* collector() const { return collector_.Get(); }

    void Update() override;

private:
    engine::Ref<engine::Transform> collector_;
};

}  // namespace content
