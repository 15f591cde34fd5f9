/*
 * Advances the game's clocks in doubles and publishes float copies of them. BeginFrame moves the
 * real, unscaled and scaled clocks on once per frame, then repeated NextFixedStep calls move the
 * fixed clock up to the scaled one. Inside a step `time` and `deltaTime` hold fixed values until
 * the call that returns false restores the frame's own, so the stepping loop has to run to its
 * end.
 */
#include "engine/core/time.hpp"

#include "engine/core/assert.hpp"

#include <algorithm>

namespace engine {
namespace {

// Double accumulators: float seconds drift after hours of play, the published floats do not.
struct Clocks {
    double lastReal = 0.0;
    double scaled = 0.0;
    double unscaled = 0.0;
    double fixed = 0.0;
    float frameDelta = 0.0f;
    bool started = false;
};

Clocks clocks;

}  // namespace

void Time::Reset() {
    // Clearing `started` makes the next BeginFrame count a delta of 0.
    clocks = Clocks{};
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    realtimeSinceStartup = 0.0f;
    frameCount = 0;
    inFixedTimeStep = false;
}

void Time::BeginFrame(double realNow) {
    double delta = clocks.started ? realNow - clocks.lastReal : 0.0;
    clocks.started = true;
    clocks.lastReal = realNow;
    // A backward clock counts as 0. A 2 s gap under the default maximum counts as 1/3 s, and the
    // rest is lost, since `lastReal` has already moved on.
    delta = std::clamp(delta, 0.0, static_cast<double>(maximumDeltaTime));
    const double scale = std::max(0.0f, timeScale);
    clocks.unscaled += delta;
    clocks.scaled += delta * scale;
    ++frameCount;
    realtimeSinceStartup = static_cast<float>(realNow);
    unscaledDeltaTime = static_cast<float>(delta);
    unscaledTime = static_cast<float>(clocks.unscaled);
    deltaTime = static_cast<float>(delta * scale);
    time = static_cast<float>(clocks.scaled);
    clocks.frameDelta = deltaTime;
}

bool Time::NextFixedStep() {
    SIRENLINE_ASSERT(fixedDeltaTime > 0.0f, "the fixed time step is positive");
    const double step = fixedDeltaTime;
    // A small tolerance keeps 0.02 s steps from slipping a frame through rounding.
    if (clocks.fixed + step <= clocks.scaled + 1e-9) {
        // From 0 with 0.05 s of scaled time, steps end at 0.02 and 0.04; the remaining 0.01 s
        // waits for the next frame.
        clocks.fixed += step;
        inFixedTimeStep = true;
        fixedTime = static_cast<float>(clocks.fixed);
        time = fixedTime;
        deltaTime = fixedDeltaTime;
        return true;
    }
    inFixedTimeStep = false;
    time = static_cast<float>(clocks.scaled);
    deltaTime = clocks.frameDelta;
    return false;
}

double Time::TimeAsDouble() { return inFixedTimeStep ? clocks.fixed : clocks.scaled; }

double Time::UnscaledTimeAsDouble() { return clocks.unscaled; }

}  // namespace engine
