/*
 * Runs a label's fade as a small state machine on game time. Update picks start alpha, end alpha,
 * duration and next stage for the current stage, and Step carries them out. FadeIn and Hide enter
 * a stage by setting stage and clearing timeCache together, since zero tells Step that the stage
 * has not begun.
 */
#include "game/ui/menu_tooltip.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

void MenuTooltip::Start() {
    if (!label) {
        label = gameObject()->GetComponent<engine::Graphic>();
    }
    if (const engine::Graphic* graphic = label.Get()) {
        alphaCache = graphic->color.a;
    }
}

void MenuTooltip::Update() {
    switch (stage) {
        case Stage::FadeIn:
            Step(0.0f, alphaCache, fadeInTime, Stage::Opaque, true);
            break;
        case Stage::Opaque:
            Step(alphaCache, alphaCache, opaqueTime, Stage::FadeOut, true);
            break;
        case Stage::FadeOut:
            Step(alphaCache, 0.0f, fadeOutTime, Stage::Hide, false);
            break;
        case Stage::Show:
        case Stage::Hide:
            break;
    }
}

// With fadeInTime 0.5, alphaCache 0.8 and a first call at time 10, alpha is 0 at 10 and 0.4 at
// 10.25, and at 10.5 the stage becomes Opaque.
void MenuTooltip::Step(float from, float to, float duration, Stage next, bool activeAfter) {
    engine::Graphic* graphic = label.Get();
    const float now = engine::Time::time;
    if (timeCache == 0.0f) {
        timeCache = now;
        if (graphic != nullptr) {
            graphic->color.a = from;
        }
        return;
    }
    const float t = now - timeCache;
    if (t >= duration) {
        stage = next;
        // The end alpha is not written here: Opaque and FadeOut each begin by writing alphaCache.
        timeCache = 0.0f;
        if (gameObject()->activeSelf() != activeAfter) {
            gameObject()->SetActive(activeAfter);
        }
        return;
    }
    if (graphic != nullptr) {
        graphic->color.a = from + (to - from) * std::clamp(duration > 0.0f ? t / duration : 1.0f, 0.0f, 1.0f);
    }
}

void MenuTooltip::FadeIn(float timeout) {
    timeCache = 0.0f;
    stage = Stage::FadeIn;
    opaqueTime = timeout;
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
}

void MenuTooltip::Show() {
    stage = Stage::Show;
    gameObject()->SetActive(true);
}

void MenuTooltip::Hide() {
    if (gameObject()->activeSelf()) {
        stage = Stage::FadeOut;
        timeCache = 0.0f;
    }
}

}  // namespace game
