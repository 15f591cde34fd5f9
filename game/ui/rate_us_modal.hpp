#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class RateUsButton;

/// The rate-us window. Its close button shows `closeButtonDelayedTime` seconds (scaled game
/// time) after it opens; a player who clicked the rate button and comes back to the game more
/// than `rateUsDoneTimeout` seconds of real time later counts as having rated: the counter
/// "showRateUsCnt" becomes -1 for good, the window closes and `onRateUs` fires.
///
/// Whether it opens is the counter's decision, `PlayerPrefsObject::showRateUs(frequency)`.
class RateUsModal : public engine::Behaviour {
public:
    /// The window's title.
    engine::Ref<engine::Text> titleText;
    /// The window's message.
    engine::Ref<engine::Text> messageText;
    /// The button to the store page.
    engine::Ref<RateUsButton> rateUsButton;
    /// The button that closes the window.
    engine::Ref<engine::Button> closeButton;
    /// Seconds of game time before the close button shows, >= 0.
    float closeButtonDelayedTime = 3.0f;
    /// Seconds of real time away from the game after which a rate click counts as rated.
    float rateUsDoneTimeout = 10.0f;
    /// Hide the close button for `closeButtonDelayedTime` after opening (else show it at once).
    bool delayShowCloseButton = true;
    /// Fired when the player counts as having rated.
    engine::Event<> onRateUs;

    /// Real time since start-up (s) at which the application went to the background; 0 = not.
    float pausedTime = 0.0f;
    /// The rate button was clicked since the window opened or the last return to the game.
    bool clickRateUs = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    /// Puts the window on top of its siblings and activates it.
    void Show();
    /// Deactivates the window.
    void Close();

private:
    void OnRateUsClicked();
    void ShowCloseButton();
};

}  // namespace game
