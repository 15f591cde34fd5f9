#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

#include <memory>

namespace engine {
class Button;
}  // namespace engine

namespace game {

class Advertising;

/// A button that plays a rewarded video and reports the outcome to whoever listens: a click
/// (while enabled) calls ShowRewardedVideo, which with an `advertising` plays a video and raises
/// onRewardedVideoButtonEvent with true only when it was watched to the end (false when closed
/// early or none was ready); without one it does nothing.
class RewardedVideoButton : public engine::Behaviour {
public:
    /// Raised with the button and whether the video was watched through.
    engine::Event<RewardedVideoButton*, bool> onRewardedVideoButtonEvent;
    /// The button on the same object, found when created.
    engine::Ref<engine::Button> button;
    /// The videos; none unless the scene gives one (Advertising::Default() for the game's).
    std::shared_ptr<Advertising> advertising;

    /// The button's interactable flag.
    [[nodiscard]] bool interactable() const;
    void interactable(bool value);

    /// Plays a video from `advertising`; see the class comment.
    virtual void ShowRewardedVideo();
    /// Activates or deactivates the button's object.
    void Show();
    void Hide();
    /// Raises the button's click as if pressed.
    void Click();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
