#pragma once

#include <memory>

#include "engine/core/ref.hpp"
#include "game/core/app_const.hpp"
#include "game/settings/game_settings.hpp"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

/// What the pause panel needs of the running session, implemented by the session so that the
/// panel need not know it: the mode, the car's aids and network pause, the two HUD panels the
/// panel switches and the player car's catalogue record. Main thread only.
class PauseSession {
public:
    virtual ~PauseSession() = default;

    /// The mode the session plays.
    [[nodiscard]] virtual AppConst::GameMode PausedGameMode() const = 0;
    /// Copies the four stored driving-aid levels onto the player's car.
    virtual void SetPlayerCarAids() = 0;
    /// Tells the room the player paused (true) or resumed (false); multiplayer only.
    virtual void OnPaused(bool paused) = 0;
    /// The minimap panel and the speed gauge panel; either may be empty.
    [[nodiscard]] virtual engine::Ref<engine::RectTransform> MapPanel() const = 0;
    [[nodiscard]] virtual engine::Ref<engine::RectTransform> GaugePanel() const = 0;
    /// The catalogue record of the player's car; null before the car exists.
    [[nodiscard]] virtual std::shared_ptr<GameSettings::CarGameSetting> PlayerCarSetting() const = 0;
};

}  // namespace game
