/*
 * Fades a panel's content by working out its alpha each frame from the time passed since
 * alphaStartTime. Enabling the object restarts that clock and with it the fade-in. Hide reuses the
 * same reset and then sets `hiding`, so Update runs the curve backwards and deactivates the object
 * at the end. Once isAlphaEnd is set, Update does nothing until the next restart.
 */
#include "game/ui/alpha_transition.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "game/ui/ui_alpha.hpp"

namespace game {

void AlphaTransition::Start() {
    SetContentAlpha(fromAlpha);
    transform()->SetAsLastSibling();
}

void AlphaTransition::OnEnable() {
    hiding = false;
    alphaStartTime = engine::Time::time;
    isAlphaEnd = false;
    SetContentAlpha(fromAlpha);
    transform()->SetAsLastSibling();
}

void AlphaTransition::OnDisable() {
    alphaStartTime = 0.0f;
    isAlphaEnd = false;
    hiding = false;
    transform()->SetAsFirstSibling();
}

void AlphaTransition::Update() {
    if (isAlphaEnd) {
        return;
    }
    const float t = alphaTime > 0.0f ? engine::Mathf::Clamp01((engine::Time::time - alphaStartTime) / alphaTime) : 1.0f;
    // A fade-out reads the curve from its end: with the default values, a quarter of the way
    // through it gives 1 * curve(0.75) = 0.75.
    const float alpha = hiding ? toAlpha * alphaCurve.Evaluate(1.0f - t) : fromAlpha + alphaCurve.Evaluate(t) * toAlpha;
    SetContentAlpha(alpha);
    if (t < 1.0f) {
        return;
    }
    isAlphaEnd = true;
    if (hiding) {
        hiding = false;
        gameObject()->SetActive(false);
    } else if (!onAlphaFinish.Empty()) {
        onAlphaFinish.Invoke();
    }
}

void AlphaTransition::Show() { gameObject()->SetActive(true); }

void AlphaTransition::Hide(bool force) {
    if (force) {
        gameObject()->SetActive(false);
        return;
    }
    OnEnable();
    SetContentAlpha(toAlpha);
    // Set after OnEnable, which clears the flag; the other way round the panel would fade in
    // again.
    hiding = true;
}

void AlphaTransition::SetContentAlpha(float alpha) { UiAlpha::SetColorAlpha(UiAlpha::CollectContent(*gameObject()), alpha); }

}  // namespace game
