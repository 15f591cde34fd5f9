#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Graphic;
}  // namespace engine

namespace game {

/// A panel fader over every image, text and raw image of a panel: fade in, fade out (then the
/// panel deactivates), or blink (pulse between the two alphas while active).
///
/// The panel's alpha is cross-faded linearly toward a target over `duration` seconds of scaled
/// game time and written each frame as the cross-fade alpha of every collected graphic (their
/// own colours stay); `alpha()` is the watched value.
class Fade : public engine::Behaviour {
public:
    /// What the fader does while active.
    enum class FadeMode { Blink = 0, In = 1, Out = 2 };

    /// Current mode.
    FadeMode fadeMode = FadeMode::Blink;
    /// Alpha of the faded-in panel, 0..1.
    float inAlpha = 1.0f;
    /// Alpha of the faded-out panel, 0..1.
    float outAlpha = 0.0f;
    /// Seconds one fade takes, >= 0.
    float duration = 1.0f;
    /// Fired when a fade-in reached `inAlpha`.
    engine::Event<> onFinishedFadeIn;
    /// Fired when a fade-out reached `outAlpha`, after the panel deactivated.
    engine::Event<> onFinishedFadeOut;

    /// True while the watched alpha heads toward `inAlpha` in Out and Blink runs.
    bool reverse = false;
    /// True while a fade runs that has not been answered yet.
    bool fading = false;
    /// The panel's graphics: images, then texts, then raw images, collected when created.
    std::vector<engine::Ref<engine::Graphic>> components;

    /// The watched alpha, 0..1.
    [[nodiscard]] float alpha() const noexcept { return alpha_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Switches to In; `isModal` puts the panel on top of its siblings. An inactive panel is
    /// activated (starting the fade-in); an active one only changes its mode.
    void FadeIn(bool isModal);
    /// Switches to Out; an active panel restarts from `inAlpha` toward `outAlpha`, an inactive
    /// one stays inactive and fires nothing.
    void FadeOut();

private:
    void StartCrossFade();
    void CrossFade(float from, float to);
    void CrossFadeTo(float to) { CrossFade(alpha_, to); }
    void Advance(float deltaSeconds);
    void UpdateBlink();

    float alpha_ = 1.0f;
    float startAlpha_ = 1.0f;
    float targetAlpha_ = 1.0f;
    float elapsed_ = 0.0f;
};

}  // namespace game
