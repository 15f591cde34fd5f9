/*
 * Lights three rows one after another as a race counts down. Start subscribes to the controller's
 * events, which then drive the rows through SetRow and SetAll, and OnDestroy ends the
 * subscriptions.
 */
#include "game/race/race_semaphore.hpp"

#include "engine/core/game_object.hpp"
#include "game/race/race_controller.hpp"

namespace game {

void RaceSemaphore::Start() {
    SetAll(false);
    if (RaceController* controller = raceController.Get()) {
        controller->onInit.Subscribe(this, &RaceSemaphore::OnInit);
        controller->onCountdown.Subscribe(this, &RaceSemaphore::OnCountdown);
        listening_ = true;
    }
}

void RaceSemaphore::OnDestroy() {
    RaceController* controller = raceController.Get();
    // Set only once Start has subscribed, so an object destroyed earlier has nothing to undo; the
    // controller may also be gone by now.
    if (listening_ && controller != nullptr) {
        controller->onInit.Unsubscribe(this, &RaceSemaphore::OnInit);
        controller->onCountdown.Unsubscribe(this, &RaceSemaphore::OnCountdown);
    }
}

void RaceSemaphore::OnInit() {
    SetAll(false);
}

void RaceSemaphore::OnCountdown(int remaining, int /*total*/) {
    // 5 and 1 match no branch and leave the rows as they are: counting 4, 3, 2 fills all three,
    // and 1 keeps them lit until 0.
    if (remaining <= 0 || remaining > 5) {
        SetAll(false);
    } else if (remaining == 4) {
        SetRow(firstLightsRow, true);
    } else if (remaining == 3) {
        SetRow(secondLightsRow, true);
    } else if (remaining == 2) {
        SetRow(thirdLightsRow, true);
    }
}

void RaceSemaphore::SetRow(const std::vector<engine::Ref<engine::GameObject>>& row, bool on) {
    for (const engine::Ref<engine::GameObject>& ref : row) {
        engine::GameObject* light = ref.Get();
        if (light != nullptr && light->activeSelf() != on) {
            light->SetActive(on);
        }
    }
}

void RaceSemaphore::SetAll(bool on) {
    SetRow(firstLightsRow, on);
    SetRow(secondLightsRow, on);
    SetRow(thirdLightsRow, on);
}

}  // namespace game
