#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace game {

/// A button that opens a deep link, or a web link when there is no deep link.
///
/// While enabled, a click of the button on the same object calls `OnClick`. A deep link the
/// device cannot open is not retried with the web link.
class LinkButton : public engine::Behaviour {
public:
    /// Web link; empty = none.
    std::string url;
    /// Deep link, preferred over `url`; empty = none.
    std::string deepLink;
    /// Fired before a click opens its link.
    engine::Event<> onBeforeClick;
    /// Fired after a click opened its link (or found none).
    engine::Event<> onAfterClick;
    /// The button on the same object, found when created.
    engine::Ref<engine::Button> button;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Fires `onBeforeClick`, opens `deepLink` or else `url` (nothing when both are empty),
    /// then fires `onAfterClick`.
    virtual void OnClick();
};

}  // namespace game
