#pragma once

#include <optional>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// The panel with a progress bar shown while the multiplayer connection is made. Whenever it
/// is enabled it moves to the end of its siblings (on top).
class ConnectionLoadingPanel : public engine::Behaviour {
public:
    /// Filled image showing the progress 0..1; none = no bar.
    engine::Ref<engine::Image> progressBarImage;
    /// The caption.
    engine::Ref<engine::Text> labelText;

    /// With a value: stores it clamped to 0..1 as the bar's fill amount (nothing without a bar).
    /// Returns the fill amount, or 1 without a bar.
    float progressBarValue(std::optional<float> value = std::nullopt);

    void OnEnable() override;
    /// Sets the bar's fill amount to `value` as given and activates the panel.
    virtual void Show(float value);
    /// Deactivates the panel.
    virtual void Hide();
};

}  // namespace game
