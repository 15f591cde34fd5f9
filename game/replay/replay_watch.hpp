#pragma once

#include <optional>

namespace game {

/// A request from the game to watch the running session's recording again: the debrief's
/// "watch" asks it with the clock second to start at; the executable takes it when the session
/// ends and opens the replay there. Main thread only.
class ReplayWatch {
public:
    /// Asks for the replay from `fromSeconds` of the run's clock (>= 0) and for the session to end.
    static void Request(double fromSeconds);
    /// True while a request waits.
    [[nodiscard]] static bool Pending() noexcept { return from_.has_value(); }
    /// The waiting request's start, cleared; none without one.
    static std::optional<double> Take();

private:
    static inline std::optional<double> from_;
};

}  // namespace game
