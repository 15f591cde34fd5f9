#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class RaceController;

/// The start light: three rows of lights that follow the controller's countdown. All rows are
/// off until 4 s remain; then one row lights at 4, 3 and 2 s remaining, and all go out at 0
/// (the start) or whenever the remaining time is above 5 s.
class RaceSemaphore : public engine::Behaviour {
public:
    engine::Ref<RaceController> raceController;
    std::vector<engine::Ref<engine::GameObject>> firstLightsRow;
    std::vector<engine::Ref<engine::GameObject>> secondLightsRow;
    std::vector<engine::Ref<engine::GameObject>> thirdLightsRow;

    /// Switches every row off and listens to the controller.
    void Start() override;
    /// Leaves the controller's events.
    void OnDestroy() override;
    /// All rows off.
    void OnInit();
    /// Lights the rows for `remaining` seconds of a `total`-second countdown.
    void OnCountdown(int remaining, int total);

private:
    static void SetRow(const std::vector<engine::Ref<engine::GameObject>>& row, bool on);
    void SetAll(bool on);
    bool listening_ = false;
};

}  // namespace game
