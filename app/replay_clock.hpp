#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/clock.hpp"

namespace app {

/// A frame clock that moves in whole ticks of a fixed length, so a recorded run's times can be
/// repeated bit for bit: each frame end asks `ticks` how many ticks the frame took and adds
/// them times the tick length. With one tick of 1/60 s a frame it reads exactly like
/// engine::VirtualClock; over a wall clock it is that clock rounded down to whole ticks.
class TickClock : public engine::Clock {
public:
    /// Answers the ticks the frame that just ended took, 0 or more.
    using TickSource = std::function<std::int32_t()>;

    /// A clock of `tickSeconds` (> 0) per tick asking `ticks` at every frame end.
    TickClock(double tickSeconds, TickSource ticks);
    /// Seconds since the clock started; never decreases.
    [[nodiscard]] double Now() const override { return now_; }
    /// Adds the ticks of the frame that ended.
    void FrameEnded() override;
    /// Asks `ticks` from the next frame end on (a source that reads this clock is made after it).
    void SetSource(TickSource ticks);
    /// Seconds per tick.
    [[nodiscard]] double tickSeconds() const noexcept { return tick_; }
    /// Ticks added at the last frame end.
    [[nodiscard]] std::int32_t lastTicks() const noexcept { return lastTicks_; }
    /// Ticks added so far.
    [[nodiscard]] std::int64_t totalTicks() const noexcept { return total_; }

    /// A source following `inner` (which it steps too), rounded down to whole ticks of `tickSeconds`.
    static TickSource Following(engine::Clock& inner, double tickSeconds, const TickClock& self);
    /// A source of varying frame lengths like a window's, 2 to 9 ticks, the same for the same `seed`.
    static TickSource Varying(std::uint32_t seed);

private:
    double tick_;
    TickSource ticks_;
    double now_ = 0.0;
    std::int32_t lastTicks_ = 0;
    std::int64_t total_ = 0;
};

}  // namespace app
