/*
 * Turns per-frame samples of a session into chase begins, chase ends and booked results. Sample
 * compares what Chasing says now with its previous answer to find the begins and ends, and
 * compares the session's counters for its mode with its own copies to find new bookings. Those
 * copies are taken afresh when the session changes, so the ledger's totals run on across sessions.
 */
#include "app/chase_ledger.hpp"

#include "engine/core/game_object.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/core/app_const.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/fade.hpp"
#include "game/vehicle/car.hpp"

namespace app {
namespace {

// An empty reference counts as not shown, and so does a screen whose parent is inactive.
template <class Screen>
bool Shown(const engine::Ref<Screen>& screen) {
    const Screen* shown = screen.Get();
    return shown != nullptr && shown->gameObject()->activeInHierarchy();
}

// The mode's chase counter and won counter.
struct Counters {
    int chases = 0;
    int won = 0;
};

Counters Read(const game::Gameplay& session) {
    if (session.gameMode == game::AppConst::GameMode::Police) {
        return {session.police_mode_chase_count, session.police_mode_won_count};
    }
    return {session.thief_mode_chase_count, session.thief_mode_won_count};
}

}  // namespace

bool ChaseLedger::ShowsResult(const game::Gameplay& session) {
    return Shown(session.catchingPanel) || Shown(session.escapingPanel) || Shown(session.thiefCatchedSplashScreen) ||
           Shown(session.thiefEscapedSplashScreen);
}

bool ChaseLedger::Chasing(const game::Gameplay& session) {
    switch (session.gameMode) {
        case game::AppConst::GameMode::Thief:
            return session.thiefModeState == game::Gameplay::ThiefModeState::Chase;
        case game::AppConst::GameMode::Police: {
            const game::Car* thief = session.thiefCar.Get();
            const game::VehicleThiefAI* ai =
                thief != nullptr ? thief->GetComponent<game::VehicleThiefAI>() : nullptr;
            // The thief can still be in the Escaping state while a result screen is up, so the
            // screen check is what closes the chase then.
            return ai != nullptr && ai->thiefState == game::VehicleThiefAI::State::Escaping && !ShowsResult(session);
        }
        default:
            return false;
    }
}

void ChaseLedger::Sample(game::Gameplay* session, double now) {
    if (session != session_.Get()) {
        // A new session starts with its own counters and no chase; one that ends closes its chase.
        if (chasing_) {
            ++ended_;
        }
        session_ = session;
        chasing_ = false;
        if (session != nullptr) {
            // The counters found on a new session are the baseline: if it starts at 5 chases, only
            // the sixth is booked as a result.
            const Counters start = Read(*session);
            chases_ = start.chases;
            won_ = start.won;
        }
    }
    if (session == nullptr || !session->gameSceneStarted) {
        return;
    }
    const bool chasing = Chasing(*session);
    if (chasing && !chasing_) {
        ++begun_;
        beginTimes_.push_back(now);
    } else if (!chasing && chasing_) {
        ++ended_;
    }
    chasing_ = chasing;
    const Counters counters = Read(*session);
    // Each booking adds one chase; the won counter grows with it when the player won.
    for (; chases_ < counters.chases; ++chases_) {
        // With chases_ 5 and won_ 3 against counters of 7 and 4, the first pass books a win and
        // the second a loss, both at the same time.
        const bool won = won_ < counters.won;
        if (won) {
            ++won_;
        }
        results_.push_back({now, won});
    }
}

}  // namespace app
