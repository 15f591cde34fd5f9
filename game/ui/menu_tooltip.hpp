#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Graphic;
}  // namespace engine

namespace game {

/// An explanatory label of the menu that fades in, stays and fades out (game time). Only the
/// label's alpha changes, between 0 and the alpha it was configured with (read on its first
/// frame); once faded out the object deactivates. Every tooltip starts fading in.
class MenuTooltip : public engine::Behaviour {
public:
    /// What the tooltip does each frame.
    enum class Stage {
        Show = 0,
        FadeIn = 1,
        Opaque = 2,
        FadeOut = 3,
        Hide = 4,
    };

    Stage stage = Stage::FadeIn;
    /// Seconds at full alpha, >= 0.
    float opaqueTime = 3.5f;
    /// Seconds of the fade-in, > 0.
    float fadeInTime = 0.5f;
    /// Seconds of the fade-out, > 0.
    float fadeOutTime = 1.0f;
    /// The label whose alpha fades; found on the object when unset.
    engine::Ref<engine::Graphic> label;
    /// Game time (s) at which the current stage began; 0 = not yet begun.
    float timeCache = 0.0f;
    /// The label's configured alpha, 0..1.
    float alphaCache = 1.0f;

    void Start() override;
    void Update() override;

    /// Fades in now and stays `timeout` seconds at full alpha; activates the tooltip.
    void FadeIn(float timeout);
    /// Shows it as it is, without fading; activates the tooltip.
    void Show();
    /// Fades it out when it is active.
    void Hide();

private:
    void Step(float from, float to, float duration, Stage next, bool activeAfter);
};

}  // namespace game
