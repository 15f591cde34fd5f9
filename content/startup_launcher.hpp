#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"
#include "game/core/app_const.hpp"

namespace content {

/// The start-up scene's hand-over: once the lifecycle object has started, it reseeds the random
/// generator when a seed was given and goes on to the requested mode's scene.
///
/// With no mode the start-up scene stays (the menu scene arrives later). A mode whose scene is
/// not registered in this build is logged and the start-up scene stays. The car and autopilot
/// requests are kept for the session that reads them.
class StartupLauncher : public engine::Behaviour {
public:
    /// Name of the scene that plays a mode.
    static constexpr const char* gameSceneName = "GameScene";

    /// Mode to play; None stays in the start-up scene.
    game::AppConst::GameMode mode = game::AppConst::GameMode::None;
    /// Catalogue name of the player's car; empty = the saved choice.
    std::string car;
    /// An AI drives the player's car.
    bool autopilot = false;
    /// Seed applied after the lifecycle object seeded the generator from the clock.
    std::optional<int> seed;

    /// True once the hand-over ran (whatever it decided).
    [[nodiscard]] bool handedOver() const noexcept { return handedOver_; }

    void Start() override;

private:
    engine::Routine HandOver();

    bool handedOver_ = false;
};

}  // namespace content
