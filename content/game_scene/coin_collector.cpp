/*
 * Watches the session's player car each frame and writes its transform to the coin groups only
 * when it has changed.
 */
#include "content/game_scene/coin_collector.hpp"

#include "engine/core/transform.hpp"
#include "game/gameplay/collectable_group.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"

namespace content {

void CoinCollector::Update() {
    const game::Gameplay* session = gameplay.Get();
    const game::Car* car = session != nullptr ? session->playerCar.Get() : nullptr;
    engine::Transform* target = car != nullptr ? car->transform() : nullptr;
    // While the session has no car, the groups keep the collector they were given last.
    if (target == nullptr || collector_ == target) {
        return;
    }
    // Remembered before the loop, so the groups are written once per car and not every frame.
    collector_ = target;
    for (const engine::Ref<game::CollectableGroup>& group : groups) {
        if (game::CollectableGroup* live = group.Get()) {
            live->collector = target;
        }
    }
}

}  // namespace content
