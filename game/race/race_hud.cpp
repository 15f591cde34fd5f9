/*
 * Shows a race through text and image widgets, using two sources. Update polls the player's driver
 * each frame for clocks, rank and lap, and rewrites rank and lap only when they differ from the
 * last values shown. The controller's events drive the countdown digits, the race lap counter and
 * the finish panel. SetRaceController ties both together and must run before the clocks move,
 * while enabling and disabling the screen hides and restores other controls.
 */
#include "game/race/race_hud.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/common_helper.hpp"

#include <algorithm>
#include <limits>

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* text = ref.Get()) {
        text->text = value;
    }
}

// Compares with the current state first, so SetActive is called only on a real change.
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr && component->gameObject()->activeSelf() != shown) {
        component->gameObject()->SetActive(shown);
    }
}

std::string Clock(float seconds) {
    return "T" + CommonHelper::GetFormattedTimeInMinutes(seconds);
}

}  // namespace

RaceHUD* RaceHUD::_instance() {
    return instance_.Get();
}

void RaceHUD::OnEnable() {
    if (!instance_) {
        instance_ = this;
    }
    // The states are recorded once, before the loop below hides the controls; recorded afterwards,
    // they would all be false and OnDisable could bring nothing back. An empty reference is stored
    // as false to keep both lists aligned by index.
    if (!remembered_) {
        defaultStateHideControls_.clear();
        for (const auto& control : hideControls) {
            defaultStateHideControls_.push_back(control.Get() != nullptr && control->activeSelf());
        }
        remembered_ = true;
    }
    for (const auto& control : hideControls) {
        if (engine::GameObject* object = control.Get()) {
            object->SetActive(false);
        }
    }
    SetShown(finalRewardText.Get(), false);
    ShowArrows(false, false);
    transform()->SetAsFirstSibling();
}

void RaceHUD::OnDisable() {
    // The second bound covers controls added to the list after the states were recorded.
    for (std::size_t i = 0; i < hideControls.size() && i < defaultStateHideControls_.size(); ++i) {
        if (engine::GameObject* object = hideControls[i].Get()) {
            object->SetActive(defaultStateHideControls_[i]);
        }
    }
}

void RaceHUD::OnDestroy() {
    Listen(false);
    // Only the registered screen clears the shared reference; destroying another one leaves it in
    // place.
    if (instance_ == this) {
        instance_.Reset();
    }
}

// Unsubscribing first, even when about to listen, keeps a repeated call from registering the
// handlers twice.
void RaceHUD::Listen(bool listen) {
    RaceController* race = raceController_.Get();
    if (race == nullptr) {
        return;
    }
    race->onRaceStart.Unsubscribe(this, &RaceHUD::OnRaceStart);
    race->onRaceEnd.Unsubscribe(this, &RaceHUD::OnRaceEnd);
    race->onRaceStartLap.Unsubscribe(this, &RaceHUD::OnRaceStartLap);
    race->onCountdown.Unsubscribe(this, &RaceHUD::OnCountdown);
    if (listen) {
        race->onRaceStart.Subscribe(this, &RaceHUD::OnRaceStart);
        race->onRaceEnd.Subscribe(this, &RaceHUD::OnRaceEnd);
        race->onRaceStartLap.Subscribe(this, &RaceHUD::OnRaceStartLap);
        race->onCountdown.Subscribe(this, &RaceHUD::OnCountdown);
    }
}

void RaceHUD::SetRaceController(RaceController* controller, RaceDriver* player) {
    // Has to run while raceController_ still holds the previous controller, or that one would keep
    // calling this screen.
    Listen(false);
    raceController_ = controller;
    playerRaceDriver_ = player;
    lapInitial_ = LocalizationHelper::GetTermTranslation("LAP_INITIAL", LocalizationHelper::Modifier::ToUpper);
    const int laps = controller != nullptr ? controller->laps : 0;
    // The largest int marks open-ended practice and shows the fixed text; 3 laps show as "|03".
    SetText(raceLapsText, laps == std::numeric_limits<int>::max() ? std::string(practiceLapsText)
                                                                   : engine::Format("|{0:D2}", laps));
    SetText(raceElapsedLapsText, lapInitial_ + "00");
    SetText(raceTimeText, Clock(0.0f));
    SetText(lapTimeText, Clock(0.0f));
    const int grid = player != nullptr ? player->gridPosition : 0;
    const int lap = player != nullptr ? player->lap : 0;
    SetText(playerPositionText, engine::Format("P{0:D2}", grid));
    SetText(playerElapsedLapsText, engine::Format("|{0}{1:D2}", lapInitial_, lap));
    // Remembering the values just written keeps Update from rewriting them until the rank or lap
    // changes.
    lastPlayerPosition_ = grid;
    lastPlayerLap_ = lap;
    Listen(true);
    SetText(messageText, "");
}

void RaceHUD::Update() {
    const RaceDriver* player = playerRaceDriver_.Get();
    if (player == nullptr) {
        return;
    }
    const bool finished = player->driverState == RaceDriver::DriverState::Finish;
    SetText(raceTimeText, Clock(player->raceElapsedTime()));
    // After the finish the lap clock gives way to the player's best lap, since lapTime() would run
    // on.
    SetText(lapTimeText, Clock(finished ? player->bestLapTime : player->lapTime()));
    if (player->position != lastPlayerPosition_) {
        SetText(playerPositionText, engine::Format("P{0:D2}", finished ? player->finalPosition : player->position));
        lastPlayerPosition_ = player->position;
    }
    if (player->lap != lastPlayerLap_) {
        SetText(playerElapsedLapsText, engine::Format("|{0}{1:D2}", lapInitial_, player->lap));
        lastPlayerLap_ = player->lap;
        // Arrows need two completed laps. At lap 2 the only difference is against the placeholder
        // time, so it would look like a huge gain; at lap 3 the second lap is compared with the
        // first. An equal time counts as no improvement and shows the down arrow.
        if (player->lap < 3) {
            ShowArrows(false, false);
        } else {
            const bool best = player->diffLastBestLapTime < 0.0f;
            ShowArrows(best, !best);
        }
    }
}

void RaceHUD::ShowArrows(bool up, bool down) {
    SetShown(lapTimeUpImage.Get(), up);
    SetShown(lapTimeDownImage.Get(), down);
}

// The digits run two behind the remaining seconds: a countdown of 5 sends 4, 3, 2, 1, 0 and shows
// "3", "2", "1", with the last digit left standing until OnRaceStart clears it. Larger values
// blank the message.
void RaceHUD::OnCountdown(int remaining, int total) {
    (void)total;
    switch (remaining) {
        case 4: SetText(messageText, "3"); break;
        case 3: SetText(messageText, "2"); break;
        case 2: SetText(messageText, "1"); break;
        case 1:
        case 0: break;
        default: SetText(messageText, ""); break;
    }
}

void RaceHUD::OnRaceStart() {
    SetText(raceElapsedLapsText, lapInitial_ + "00");
    SetText(raceTimeText, Clock(0.0f));
    SetText(messageText, "");
}

void RaceHUD::OnRaceStartLap() {
    const RaceController* race = raceController_.Get();
    if (race != nullptr) {
        // The cap keeps the counter within the race length: a current lap of 4 in a 3-lap race
        // still shows 03.
        SetText(raceElapsedLapsText, engine::Format("{0}{1:D2}", lapInitial_, std::min(race->currentLap(), race->laps)));
    }
}

void RaceHUD::OnRaceEnd() {
    if (engine::GameObject* panel = finishPanel.Get()) {
        panel->SetActive(true);
    }
}

// The amount is widened to 64 bits before its sign is flipped, because the smallest int has no
// positive counterpart in 32 bits. For -250 the text is built from "YOU_HAVE_LOST" and 250; zero
// counts as earned. The text stays hidden from OnEnable until this call.
void RaceHUD::SetFinalRewardText(int earned) {
    // A penalty reads as a loss of its size, not as a negative gain.
    const std::int64_t value = earned < 0 ? -static_cast<std::int64_t>(earned) : earned;
    const std::string amount = engine::FormatValue(value, "N0", LocalizationHelper::cultureInfo());
    SetText(finalRewardText,
            LocalizationHelper::GetTermTranslation(earned < 0 ? "YOU_HAVE_LOST" : "YOU_HAVE_EARNED",
                                                   LocalizationHelper::Modifier::ToUpperFirst, amount));
    SetShown(finalRewardText.Get(), true);
}

}  // namespace game
