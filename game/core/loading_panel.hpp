#pragma once

#include <optional>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// The panel with a progress bar that covers the screen while a scene loads.
///
/// One per scene, made on first use from the template "UI/LoadingPanel" (a bare panel without
/// a bar when the template is missing) and placed under the scene's object tagged "canvas".
/// Whenever it is enabled it moves to the end of its siblings, above the rest of the canvas.
class LoadingPanel : public engine::Behaviour {
public:
    /// Path of the panel's template.
    static constexpr const char* RESOURCE_NAME = "UI/LoadingPanel";
    /// Tag of the object whose canvas receives the panel.
    static constexpr const char* canvasTag = "canvas";

    /// Filled image whose fill amount shows the progress 0..1; none for a bare panel.
    engine::Ref<engine::Image> progressBarImage;
    /// The caption, set in the template.
    engine::Ref<engine::Text> labelText;

    /// Makes sure the panel exists, sets the bar's fill amount to `value` as given (not
    /// clamped) and activates the panel.
    static void Show(float value);
    /// Deactivates the panel (making it first when there is none yet).
    static void Hide();
    /// With a value: stores it clamped to 0..1 as the bar's fill amount (nothing without a bar).
    /// Returns the bar's fill amount, or 1 without a bar.
    static float progressBarValue(std::optional<float> value = std::nullopt);
    /// The panel of the current scene, made on first use.
    static LoadingPanel& instance();
    /// The panel if one exists, else nullptr; never makes one.
    [[nodiscard]] static LoadingPanel* existing() { return instance_.Get(); }

    void OnEnable() override;

protected:
    /// The instance side of Show.
    virtual void _Show(float value);
    /// The instance side of Hide.
    virtual void _Hide();
    /// Places a new panel under the scene's canvas and cleans its copy name.
    virtual void Initialize();

private:
    static inline engine::Ref<LoadingPanel> instance_;
};

}  // namespace game
