#include "game/race/challenge_loading_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/image.hpp"
#include "game/ui/fade.hpp"

#include <memory>
#include <utility>

namespace game {

namespace {

// Runs `callback` once, the next time `event` fires, then leaves the event.
void Once(engine::Event<>& event, std::function<void()> callback) {
    auto token = std::make_shared<engine::Event<>::Token>();
    *token = event.Subscribe([&event, token, callback = std::move(callback)] {
        event.Unsubscribe(*token);
        callback();
    });
}

}  // namespace

void ChallengeLoadingPanel::OnEnable() {
    transform()->SetAsLastSibling();
}

float ChallengeLoadingPanel::progressBarValue() const {
    const engine::Image* bar = progressBarImage.Get();
    return bar != nullptr ? bar->fillAmount : 1.0f;
}

void ChallengeLoadingPanel::SetProgressBarValue(float value) {
    if (engine::Image* bar = progressBarImage.Get()) {
        bar->fillAmount = engine::Mathf::Clamp01(value);
    }
}

void ChallengeLoadingPanel::Show(std::function<void()> onFadedIn, float progress) {
    SetProgressBarValue(0.0f);
    Fade* fader = fade.Get();
    if (fader == nullptr) {
        gameObject()->SetActive(true);
        SetProgressBarValue(progress);
        if (onFadedIn) {
            onFadedIn();
        }
        return;
    }
    if (onFadedIn) {
        const engine::Ref<ChallengeLoadingPanel> self(this);
        Once(fader->onFinishedFadeIn, [self, progress, onFadedIn = std::move(onFadedIn)] {
            if (ChallengeLoadingPanel* live = self.Get()) {
                live->SetProgressBarValue(progress);
            }
            onFadedIn();
        });
    }
    fader->FadeIn(false);
}

void ChallengeLoadingPanel::Hide(std::function<void()> onFadedOut) {
    Fade* fader = fade.Get();
    if (fader == nullptr || !gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
        if (onFadedOut) {
            onFadedOut();
        }
        return;
    }
    if (onFadedOut) {
        Once(fader->onFinishedFadeOut, std::move(onFadedOut));
    }
    fader->FadeOut();
}

void ChallengeLoadingPanel::Close() {
    gameObject()->SetActive(false);
}

}  // namespace game
