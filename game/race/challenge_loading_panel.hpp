#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <functional>

namespace engine {
class Image;
}  // namespace engine

namespace game {

class Fade;

/// The full-screen fade with a progress bar that covers loading and unloading a race scene.
/// Without a fade it shows and hides at once, running its callbacks right away.
class ChallengeLoadingPanel : public engine::Behaviour {
public:
    /// The bar's fill image; may be empty.
    engine::Ref<engine::Image> progressBarImage;
    /// The panel's fade; may be empty.
    engine::Ref<Fade> fade;

    /// Bar 0, then fades in; once faded in the bar reads `progress` (0..1) and `onFadedIn` runs.
    void Show(std::function<void()> onFadedIn, float progress);
    /// Fades out (the panel deactivates at the end); then `onFadedOut` runs.
    void Hide(std::function<void()> onFadedOut);
    /// Hides the panel at once.
    void Close();

    /// The bar's fill, 0..1 (1 without a bar).
    [[nodiscard]] float progressBarValue() const;
    /// Sets the bar's fill, clamped to 0..1; nothing without a bar.
    void SetProgressBarValue(float value);

    void OnEnable() override;
};

}  // namespace game
