/*
 * Holds one-shot requests in static state; each take hands over the waiting value and clears it,
 * so a request is acted on once.
 */
#include "game/replay/replay_watch.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void ReplayWatch::Request(double fromSeconds) {
    // NaN, an infinity or a negative second starts the replay at 0.
    from_ = std::isfinite(fromSeconds) ? std::max(0.0, fromSeconds) : 0.0;
}

std::optional<double> ReplayWatch::Take() {
    std::optional<double> taken = from_;
    from_.reset();
    return taken;
}

std::string ReplayWatch::TakeFile() {
    std::string taken = std::move(file_);
    file_.clear();
    return taken;
}

bool ReplayWatch::TakeKeep() noexcept {
    const bool taken = keep_;
    keep_ = false;
    return taken;
}

}  // namespace game
