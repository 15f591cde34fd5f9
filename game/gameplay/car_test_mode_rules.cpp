/*
 * Runs a timed drive: Start sets the deadline in session_, Update waits for it and shows the end
 * screen, and OnEndScreenShown schedules the exit. Without an end screen, Update schedules the
 * exit itself.
 */
#include "game/gameplay/car_test_mode_rules.hpp"

#include "engine/core/log.hpp"
#include "engine/core/set_timeout.hpp"
#include "engine/core/time.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/vehicle/game_manager.hpp"

namespace game {

void CarTestModeRules::Start() {
    started_ = true;
    ended_ = false;
    exitScheduled_ = false;
    // The deadline is absolute game time: a start at second 12.5 with a duration of 60 gives 72.5.
    session_.testTimeout = engine::Time::time + session_.carTestDuration;
    engine::LogInfo("car test: {:.0f} s of driving, until game second {:.2f}", session_.carTestDuration,
                    session_.testTimeout);
}

void CarTestModeRules::Update() {
    // started_ keeps a testTimeout that Start has not yet set from ending the test.
    if (!started_ || engine::Time::time <= session_.testTimeout) {
        return;
    }
    if (!ended_) {
        engine::LogInfo("car test: time is up at game second {:.2f}", engine::Time::time);
    }
    ended_ = true;
    // Showing a screen that is already shown changes nothing, so it fades in once.
    if (AlphaTransition* screen = session_.carTestEndSplashScreen.Get();
        screen != nullptr && !screen->gameObject()->activeSelf()) {
        screen->Show();
    } else if (screen == nullptr && !exitScheduled_) {
        // A scene without the end screen still brings the player back.
        OnEndScreenShown();
    }
}

void CarTestModeRules::Connect(bool connected) {
    AlphaTransition* screen = session_.carTestEndSplashScreen.Get();
    if (screen == nullptr) {
        return;
    }
    // Removing the handler before adding it keeps a repeated Connect(true) from subscribing it
    // twice.
    screen->onAlphaFinish.Unsubscribe(&session_, &Gameplay::CarTestEndSplashScreen_OnAlphaFinish);
    if (connected) {
        screen->onAlphaFinish.Subscribe(&session_, &Gameplay::CarTestEndSplashScreen_OnAlphaFinish);
    }
}

void CarTestModeRules::OnEndScreenShown() {
    if (exitScheduled_) {
        return;
    }
    exitScheduled_ = true;
    // The callback holds a Ref and resolves it after the delay, because the manager may be gone by
    // then.
    engine::Ref<GameManager> manager = session_.gameManager;
    engine::SetTimeout(
        &session_,
        [manager] {
            if (GameManager* exit = manager.Get()) {
                exit->Exit();
            } else {
                engine::LogWarn("car test: no pause panel in the scene; leaving for the garage directly");
                GameManager::ExitCarTest();
            }
        },
        kExitDelaySeconds);
}

}  // namespace game
