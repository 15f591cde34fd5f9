#pragma once

#include <optional>
#include <string>
#include <utility>

namespace game {

/// The game's requests about the running session's recording: to watch it again (the debrief's
/// "watch", with the clock second to start at; the executable takes it, ends the session and
/// opens the replay there) and to keep it (the debrief's "keep": the saved recording is never
/// removed by retention); and to watch a saved replay chosen by name (the menu's replays
/// screen). Main thread only.
class ReplayWatch {
public:
    /// Asks for the replay from `fromSeconds` of the run's clock (>= 0) and for the session to end.
    static void Request(double fromSeconds);
    /// True while a request waits.
    [[nodiscard]] static bool Pending() noexcept { return from_.has_value() || !file_.empty(); }
    /// The waiting request's start, cleared; none without one.
    static std::optional<double> Take();

    /// Asks for the saved replay `name` (a library name) from its start, and for the session to end.
    static void RequestFile(std::string name) { file_ = std::move(name); }
    /// The waiting request's library name, cleared; empty without one.
    static std::string TakeFile();
    /// Asks for the running session's recording to be kept when it is saved.
    static void RequestKeep() noexcept { keep_ = true; }
    /// Whether keeping was asked, cleared.
    static bool TakeKeep() noexcept;

private:
    static inline std::optional<double> from_;
    static inline bool keep_ = false;
    static inline std::string file_;
};

}  // namespace game
