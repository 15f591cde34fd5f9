#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace game {

/// Measures the frame rate `updateRate` times per second of real time: the mean over the
/// interval's frames of time scale / frame seconds, so it reads 0 while the game is paused
/// with time scale 0. Frames are timed by the unscaled clock, and frames of zero length (the
/// first frame, a stopped clock) are not counted. `timeleft` starts at 0, so the first
/// measurement covers one frame.
class FramerateCounter : public engine::Behaviour {
public:
    /// Raised after each measurement, with `currentFrameRate` set.
    engine::Event<> onFramerateCalculated;
    /// Measurements per second, > 0.
    float updateRate = 1.0f;
    /// Sum of time scale / frame seconds over the interval's frames.
    float accum = 0.0f;
    /// Frames counted in the interval.
    int frames = 0;
    /// Real seconds left in the interval.
    float timeleft = 0.0f;
    /// The last measured rate, frames per second of game time.
    float currentFrameRate = 0.0f;

    /// The last measured frame rate of the scene's counter (found on first use), 0 without one.
    [[nodiscard]] static float currentFPS();

    /// Counts the frame and measures when the interval is over.
    void Update() override;
    /// Starts an empty interval: `accum` and `frames` back to 0.
    virtual void StartNewInterval();
    /// Sets `timeleft` to one interval, 1 / updateRate seconds.
    virtual void ResetTimeLeft();

protected:
    /// The scene's counter, found on first use of currentFPS.
    static inline engine::Ref<FramerateCounter> _instance;
};

}  // namespace game
