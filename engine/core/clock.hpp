#pragma once

#include <chrono>

namespace engine {

/// The time source of the frame loop: seconds since the clock started.
class Clock {
public:
    virtual ~Clock();
    /// Seconds since the clock started; never decreases.
    [[nodiscard]] virtual double Now() const = 0;
    /// Called by the frame loop when a frame ended; a virtual clock steps here.
    virtual void FrameEnded() {}
};

/// Real time from the steady clock (windowed runs); unaffected by wall-clock changes.
class WallClock : public Clock {
public:
    WallClock();
    /// Seconds since construction.
    [[nodiscard]] double Now() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

/// Time that moves only when told (headless runs, tests), so runs are reproducible.
class VirtualClock : public Clock {
public:
    /// Default frame step in seconds (60 frames per second).
    static constexpr double kDefaultFrameStep = 1.0 / 60.0;

    /// Seconds advanced so far; starts at 0.
    [[nodiscard]] double Now() const override { return now_; }
    /// Advances by the frame step.
    void FrameEnded() override { now_ += frameStep_; }
    /// Sets the seconds added per frame, 0 or more (0 freezes the clock); others are refused.
    bool SetFrameStep(double seconds);
    /// Seconds added per frame.
    [[nodiscard]] double FrameStep() const { return frameStep_; }
    /// Moves time on by `seconds`, 0 or more; negative or non-finite values are refused.
    bool Advance(double seconds);

private:
    double now_ = 0.0;
    double frameStep_ = kDefaultFrameStep;
};

}  // namespace engine
