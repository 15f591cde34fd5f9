/*
 * Animates the alpha of a button's normal colour back and forth. Start copies the button's
 * colours, Update changes the copy and writes it back, and a click can end this for good through
 * the stored flag.
 */
#include "game/rewards/highlight_button.hpp"

#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/button.hpp"
#include "game/persistence/player_prefs_helper.hpp"

namespace game {

void HighlightButton::Awake() {
    button = GetComponent<engine::Button>();
    if (disableWhenClickForever) {
        done = PlayerPrefsHelper::GetBool(playerPrefsKey, false);
        // A click in an earlier run already ended the pulsing.
        if (done) {
            SetEnabled(false);
        }
    }
}

void HighlightButton::Start() {
    if (const engine::Button* target = button.Get()) {
        colors = target->colors;
        // Kept before Update first changes the alpha, so that OnClick can restore it.
        defaultNormalColor = colors.normalColor;
    }
    startTime = engine::Time::time;
}

void HighlightButton::OnEnable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Subscribe(this, &HighlightButton::OnClick);
    }
}

void HighlightButton::OnDisable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Unsubscribe(this, &HighlightButton::OnClick);
    }
}

void HighlightButton::Update() {
    if (done) {
        return;
    }
    const float now = engine::Time::time;
    // With alphaTime 1 and a sweep begun at 10.0, a frame at 11.02 flips the direction and
    // restarts there; t is 0, and the reversed curve goes on from the end just reached.
    if (now - startTime > alphaTime) {
        reverse = !reverse;
        startTime = now;
    }
    const float t = engine::Mathf::Clamp01((now - startTime) / alphaTime);
    const float v = alphaCurve.Evaluate(reverse ? 1.0f - t : t);
    // toAlpha is the rise, not the end value: from 0.3 with a toAlpha of 0.7, v = 0.5 gives 0.65.
    SetAlpha(fromAlpha + v * toAlpha);
}

void HighlightButton::SetAlpha(float a) {
    colors.normalColor.a = a;
    if (engine::Button* target = button.Get()) {
        target->colors = colors;
    }
}

void HighlightButton::OnClick() {
    if (!disableWhenClickForever) {
        return;
    }
    PlayerPrefsHelper::SetBool(playerPrefsKey, true);
    colors.normalColor = defaultNormalColor;
    if (engine::Button* target = button.Get()) {
        target->colors = colors;
    }
    done = true;
}

}  // namespace game
