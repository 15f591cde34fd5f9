#pragma once

#include <vector>

#include "engine/core/ref.hpp"

namespace game {
class Car;
class Gameplay;
}  // namespace game

namespace app {

/// Follows the chases of the thief and police modes over a run, sampled once after every
/// frame: when each chase began and ended, and when each result was booked and who won it.
///
/// A thief-mode chase runs while the session is in its `Chase` state; a police-mode chase
/// while the thief is escaping and no result screen shows. A result is booked when the mode's
/// chase counter grows (after the result screen); `won` is the player's win (an escape in
/// thief mode, a caught thief in police mode). With sound rules every chase ends once and
/// books one result, so the results never outnumber the ends nor the ends the begins.
/// Main thread only.
class ChaseLedger {
public:
    /// One booked result.
    struct Result {
        /// Game time of the booking, s.
        double atSeconds = 0.0;
        /// The player won the chase.
        bool won = false;
    };

    /// Takes one sample of `session` (nullptr between sessions) at game time `now` (s).
    void Sample(game::Gameplay* session, double now);

    /// Chases that began.
    [[nodiscard]] int begun() const noexcept { return begun_; }
    /// Chases that ended.
    [[nodiscard]] int ended() const noexcept { return ended_; }
    /// Game times at which the chases began, s, in order.
    [[nodiscard]] const std::vector<double>& beginTimes() const noexcept { return beginTimes_; }
    /// The booked results, in order.
    [[nodiscard]] const std::vector<Result>& results() const noexcept { return results_; }

    /// Whether one of the session's result screens (the thief mode's caught and escaped
    /// panels, the police mode's caught and escaped splash screens) is shown.
    [[nodiscard]] static bool ShowsResult(const game::Gameplay& session);

private:
    static bool Chasing(const game::Gameplay& session);

    engine::Ref<game::Gameplay> session_;
    bool chasing_ = false;
    int chases_ = 0;
    int won_ = 0;
    int begun_ = 0;
    int ended_ = 0;
    std::vector<double> beginTimes_;
    std::vector<Result> results_;
};

}  // namespace app
