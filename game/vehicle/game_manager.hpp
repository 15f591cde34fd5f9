#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The pause, driving-aids and exit panel of the game scene. Present so that the session can
/// reach it; the panel's pause and aid rules come with the pause-menu work.
class GameManager : public engine::Behaviour {
public:
    /// Leaves the game scene: after a car test for the garage (ExitCarTest), from every other
    /// mode for the menu (in the background, with the loading panel, multiplayer with an
    /// interstitial once the menu is in).
    virtual void Exit();

    /// Opens the garage again after a test drive: the parameters it was opened with, now with
    /// `fromTestCar` and the tested car (`GameScene::testCarSetting`, or the selected car when none was named) become
    /// `AppConst::garageScene()` and the garage loads in the background with the loading panel.
    static void ExitCarTest();
};

}  // namespace game
