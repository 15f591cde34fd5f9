#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// The social buttons of the menu: the rate-us button until the player has rated
/// (`rateUsDone`), the contact button after. The links open through link buttons; their
/// before-click events are wired to the handlers here.
class SocialPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rateUs;
    engine::Ref<engine::GameObject> contactUs;

    void Awake() override;

    /// Records the rating as done before the store page opens.
    void RateUs_OnBeforeClick();
    void Facebook_OnBeforeClick() {}
    void YouTube_OnBeforeClick() {}
    void ContactUs_OnBeforeClick() {}
};

}  // namespace game
