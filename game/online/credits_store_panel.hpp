#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class IAPManager;

/// The credits shop a menu places: the balance, one button per credit pack ("Buy_<product>"),
/// the credits-for-video button ("VideoCreditsButton", usable while a video is ready) and the
/// ads switch ("AdsSwitchButton"). Its object carries the IAPManager, the IAP5RewardManager and
/// the IAP5Hooks that buy and grant.
class CreditsStorePanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> balanceText;
    engine::Ref<engine::Button> videoButton;
    engine::Ref<engine::Button> adsSwitchButton;
    std::vector<engine::Ref<engine::Button>> packButtons;

    /// Builds the panel (560 × 520 canvas units, centred) under `parent`, a canvas or UI object.
    static CreditsStorePanel* Build(engine::Transform* parent);

    /// The manager on the panel's object.
    [[nodiscard]] IAPManager* manager() const;
    /// Shows the balance, the video button's state and the ads switch.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBalanceChanged(int balance);
};

}  // namespace game
