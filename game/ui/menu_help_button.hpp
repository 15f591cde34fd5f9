#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class MenuTooltip;

/// The help button: a click fades in every hidden tooltip of the scene for `showDuration`
/// seconds and fades out the ones showing. Only tooltips active on its first frame are kept;
/// a tooltip whose parent is inactive is left alone.
class MenuHelpButton : public engine::Behaviour {
public:
    /// Seconds a shown tooltip stays at full alpha, >= 0.
    float showDuration = 5.0f;
    /// The button; found on the object when unset.
    engine::Ref<engine::Button> button;
    /// The tooltips kept on the first frame.
    std::vector<engine::Ref<MenuTooltip>> tooltips;

    void Start() override;
    void OnDestroy() override;
    /// Shows the hidden tooltips, fades out the others.
    void OnClick();
};

}  // namespace game
