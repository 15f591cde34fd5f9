/*
 * Supplies elapsed seconds from the steady clock or from a counter moved by hand; refused input
 * leaves the counter and its step untouched.
 */
#include "engine/core/clock.hpp"

#include "engine/core/log.hpp"

#include <cmath>

namespace engine {

Clock::~Clock() = default;

WallClock::WallClock() : start_(std::chrono::steady_clock::now()) {}

double WallClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool VirtualClock::SetFrameStep(double seconds) {
    // NaN passes a plain `< 0.0` test, and once added to now_ it would stay there.
    if (!std::isfinite(seconds) || seconds < 0.0) {
        LogWarn("clock: frame step {} s refused (needs a finite value >= 0); keeping {} s", seconds,
                frameStep_);
        return false;
    }
    frameStep_ = seconds;
    return true;
}

bool VirtualClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        LogWarn("clock: advance by {} s refused (time only moves forward)", seconds);
        return false;
    }
    now_ += seconds;
    return true;
}

}  // namespace engine
