/*
 * Runs a rating prompt that judges by time spent away whether the player rated. A click on the
 * rate button sets clickRateUs before the link opens; on resume, a long enough absence records the
 * rating as done, closes the modal and fires onRateUs. Both buttons are subscribed only while the
 * modal is enabled.
 */
#include "game/ui/rate_us_modal.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/rate_us_button.hpp"
#include "game/util/common_helper.hpp"

namespace game {

void RateUsModal::OnEnable() {
    if (engine::Button* close = closeButton.Get()) {
        close->onClick.Subscribe(this, &RateUsModal::Close);
        if (delayShowCloseButton) {
            close->gameObject()->SetActive(false);
            CommonHelper::SetTimeout(*this, [this] { ShowCloseButton(); }, closeButtonDelayedTime);
        } else {
            ShowCloseButton();
        }
    }
    if (RateUsButton* rate = rateUsButton.Get()) {
        rate->onBeforeClick.Subscribe(this, &RateUsModal::OnRateUsClicked);
    }
}

void RateUsModal::OnDisable() {
    if (engine::Button* close = closeButton.Get()) {
        close->onClick.Unsubscribe(this, &RateUsModal::Close);
    }
    if (RateUsButton* rate = rateUsButton.Get()) {
        rate->onBeforeClick.Unsubscribe(this, &RateUsModal::OnRateUsClicked);
    }
}

void RateUsModal::OnApplicationPause(bool paused) {
    if (paused) {
        // Measured in real time, because scaled game time can be slowed or stopped.
        pausedTime = engine::Time::realtimeSinceStartup;
        return;
    }
    // The comparison is strict: with a timeout of 5 seconds, coming back after 3 or exactly 5 does
    // not count as a rating.
    if (clickRateUs && engine::Time::realtimeSinceStartup - pausedTime > rateUsDoneTimeout) {
        PlayerPrefsObject::rateUsDone(true);
        // Closed before onRateUs fires, so a listener that shows the modal again is not undone.
        Close();
        onRateUs.Invoke();
    }
    pausedTime = 0.0f;
    // Each resume forgets the click, so a later pause without a new click cannot count as a
    // rating.
    clickRateUs = false;
}

void RateUsModal::Show() {
    transform()->SetAsLastSibling();
    gameObject()->SetActive(true);
}

void RateUsModal::Close() { gameObject()->SetActive(false); }

void RateUsModal::OnRateUsClicked() { clickRateUs = true; }

void RateUsModal::ShowCloseButton() {
    if (engine::Button* close = closeButton.Get()) {
        close->gameObject()->SetActive(true);
    }
}

}  // namespace game
