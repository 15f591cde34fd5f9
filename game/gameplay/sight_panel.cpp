/*
 * Turns the session's escape timer and opponent level into HUD words, a fill bar and a plate.
 * Update first records level changes, then takes one Reading and feeds the plate, text and bar
 * from it, so the three agree within a frame. Read and Describe use no panel state; only the level
 * history is kept between frames.
 */
#include "game/gameplay/sight_panel.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"

namespace game {

// Modes other than thief and police keep the defaults, so `shown` stays false. Police mode leaves
// `escapeOpen` true, which keeps the "too early" note out of its text.
SightPanel::Reading SightPanel::Read(const Gameplay& session) {
    Reading reading;
    if (session.gameMode == AppConst::GameMode::Thief) {
        reading.shown = session.thiefModeState == Gameplay::ThiefModeState::Chase;
        reading.neededSeconds = session.timeToEscape;
        reading.escapeOpen = session.currentChaseElapsedTime >= session.minChaseDuration;
    } else if (session.gameMode == AppConst::GameMode::Police) {
        reading.shown = session.thiefCar.Get() != nullptr;
        reading.neededSeconds = session.thiefTimeToEscape;
        reading.ringMetres = session.thiefCatchingRadius;
    }
    if (reading.shown && session.timeToEscapeTimeout.has_value()) {
        // The rule's timer ends the chase at timeout; it was set `needed` seconds before that.
        const float left = *session.timeToEscapeTimeout - engine::Time::time;
        // With 10 s needed, a timeout at 107 and the time at 100.2, 6.8 s are left and 3.2 s were
        // unseen. The clamp holds the result at the full time once the timeout has passed; it
        // needs `neededSeconds` not to be negative.
        reading.unseenSeconds = std::clamp(reading.neededSeconds - left, 0.0f, reading.neededSeconds);
    }
    return reading;
}

std::string SightPanel::Describe(const Reading& reading) {
    if (!reading.shown) {
        return {};
    }
    std::string words = fmt::format("OUT OF SIGHT {:.1f} / {:.0f} s", reading.unseenSeconds, reading.neededSeconds);
    if (!reading.escapeOpen) {
        words += "  (too early to escape)";
    }
    if (reading.ringMetres > 0.0f) {
        words += fmt::format("  ring {:.0f} m", reading.ringMetres);
    }
    return words;
}

void SightPanel::FollowLevel(const Gameplay& session) {
    // The starting value of -1 makes the first sample a baseline, not a move.
    if (lastLevel_ >= 0.0f && std::abs(session.opponentLevel - lastLevel_) > 1e-6f) {
        moves_.push_back(session.opponentLevel > lastLevel_);
        // The eleventh move pushes out the oldest.
        if (moves_.size() > kLevelMoves) {
            moves_.pop_front();
        }
    }
    lastLevel_ = session.opponentLevel;
}

void SightPanel::Update() {
    const Gameplay* session = gameplay.Get();
    if (session == nullptr) {
        return;
    }
    FollowLevel(*session);
    const Reading reading = Read(*session);
    if (engine::GameObject* shownPlate = plate.Get(); shownPlate != nullptr && shownPlate->activeSelf() != reading.shown) {
        shownPlate->SetActive(reading.shown);
    }
    if (engine::Text* words = text.Get()) {
        words->text = Describe(reading);
    }
    if (engine::Image* bar = fill.Get()) {
        // A needed time of zero gives an empty bar instead of a division by zero.
        bar->fillAmount = reading.neededSeconds > 0.0f ? reading.unseenSeconds / reading.neededSeconds : 0.0f;
    }
    if (engine::Text* level = levelText.Get()) {
        // Only the chase modes have an opponent level; elsewhere the line stays empty.
        const bool chaseMode =
            session->gameMode == AppConst::GameMode::Thief || session->gameMode == AppConst::GameMode::Police;
        if (!chaseMode) {
            level->text.clear();
            // Leaves Update altogether, so a step added after this block would not run in the
            // other modes.
            return;
        }
        // The opponent is the thief in police mode and the police in thief mode.
        const LevelCurve& curve = session->gameMode == AppConst::GameMode::Police ? session->modeTuning.thiefLevel
                                                                                   : session->modeTuning.policeLevel;
        // The small addition absorbs float error: 0.29999998 of 10 levels gives 3, not 2.
        const auto steps = static_cast<int>(std::floor(session->opponentLevel * static_cast<float>(curve.levels) + 1e-4f));
        std::string line = fmt::format("LEVEL {}/{}", steps, curve.levels);
        if (!moves_.empty()) {
            line += "  ";
            for (const bool up : moves_) {
                line += up ? '+' : '-';
            }
        }
        level->text = line;
    }
}

}  // namespace game
