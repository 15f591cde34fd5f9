/*
 * Moves one alpha linearly between two ends and writes it to the graphics collected in Awake.
 * OnEnable starts a run; each Update first advances the alpha, then compares it with the end value
 * of the current mode to fire an event, deactivate the panel or turn a blink round. `fading` keeps
 * a finished fade from being answered again on the next frame.
 */
#include "game/ui/fade.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "game/ui/ui_alpha.hpp"

namespace game {

void Fade::Awake() { components = UiAlpha::CollectContent(*gameObject()); }

void Fade::OnEnable() {
    StartCrossFade();
    reverse = fadeMode == FadeMode::Out;
    fading = true;
}

void Fade::StartCrossFade() {
    if (fadeMode == FadeMode::In) {
        CrossFade(outAlpha, inAlpha);
    } else {
        CrossFade(inAlpha, outAlpha);
    }
}

void Fade::CrossFade(float from, float to) {
    startAlpha_ = from;
    targetAlpha_ = to;
    elapsed_ = 0.0f;
    // With a zero duration the alpha starts on its target, so the next Update already finds the
    // end reached.
    alpha_ = duration > 0.0f ? from : to;
    UiAlpha::SetFadeAlpha(components, alpha_);
}

void Fade::Advance(float deltaSeconds) {
    if (alpha_ == targetAlpha_) {
        return;
    }
    elapsed_ += deltaSeconds;
    // The end is written exactly so the equality checks below see it.
    alpha_ = elapsed_ >= duration ? targetAlpha_
                                  : engine::Mathf::Lerp(startAlpha_, targetAlpha_, elapsed_ / duration);
    UiAlpha::SetFadeAlpha(components, alpha_);
}

void Fade::Update() {
    Advance(engine::Time::deltaTime);
    switch (fadeMode) {
        case FadeMode::Out:
            if (fading && alpha_ == outAlpha) {
                // Cleared before the event fires, so a listener that starts a new fade does not
                // have its flag wiped.
                fading = false;
                gameObject()->SetActive(false);
                onFinishedFadeOut.Invoke();
            }
            break;
        case FadeMode::In:
            if (fading && alpha_ == inAlpha) {
                fading = false;
                onFinishedFadeIn.Invoke();
            }
            break;
        case FadeMode::Blink:
            UpdateBlink();
            break;
    }
}

void Fade::UpdateBlink() {
    // Only the end this run heads for counts. With the default alphas a run falls from 1 to 0,
    // `reverse` becomes true, and the next run climbs from 0 back to 1.
    if ((reverse && alpha_ == inAlpha) || (!reverse && alpha_ == outAlpha)) {
        reverse = !reverse;
        fading = false;
    }
    if (!fading) {
        CrossFadeTo(reverse ? inAlpha : outAlpha);
        fading = true;
    }
}

void Fade::FadeIn(bool isModal) {
    if (isModal) {
        transform()->SetAsLastSibling();
    }
    // The mode must be set before activation, because OnEnable picks the start and target from it.
    fadeMode = FadeMode::In;
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
}

void Fade::FadeOut() {
    fadeMode = FadeMode::Out;
    if (gameObject()->activeSelf()) {
        // Called directly, since activating an already active panel would not restart the fade.
        OnEnable();
    }
}

}  // namespace game
