#include "app/replay_clock.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.hpp"

namespace app {

TickClock::TickClock(double tickSeconds, TickSource ticks) : tick_(tickSeconds), ticks_(std::move(ticks)) {
    SIRENLINE_ASSERT(tickSeconds > 0.0 && ticks_, "a tick clock needs a positive tick and a tick source");
}

void TickClock::SetSource(TickSource ticks) {
    SIRENLINE_ASSERT(static_cast<bool>(ticks), "a tick clock needs a tick source");
    ticks_ = std::move(ticks);
}

void TickClock::FrameEnded() {
    lastTicks_ = std::max<std::int32_t>(0, ticks_());
    total_ += lastTicks_;
    // Added frame by frame, as engine::VirtualClock does, so one tick of its step reads the same.
    now_ += static_cast<double>(lastTicks_) * tick_;
}

TickClock::TickSource TickClock::Following(engine::Clock& inner, double tickSeconds, const TickClock& self) {
    return [&inner, &self, tickSeconds]() -> std::int32_t {
        inner.FrameEnded();
        const auto whole = static_cast<std::int64_t>(std::floor(inner.Now() / tickSeconds));
        // A frame longer than a few seconds (a stall) is capped like the frame loop caps it.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(whole - self.totalTicks(), 0, 1 << 12));
    };
}

TickClock::TickSource TickClock::Varying(std::uint32_t seed) {
    return [state = seed | 1u]() mutable -> std::int32_t {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<std::int32_t>(2 + state % 8);
    };
}

}  // namespace app
