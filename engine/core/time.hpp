#pragma once

namespace engine {

/// Game time as the frame loop publishes it; read anywhere on the main thread.
///
/// Scaled time (`time`, `deltaTime`) stops while `timeScale` is 0; unscaled and real time go
/// on. Inside a fixed step `time` and `deltaTime` read the fixed-step values, as physics code
/// expects. The frame loop is the only writer besides `timeScale`, which game code sets.
class Time {
public:
    /// Scaled seconds since start at the beginning of this frame (fixed time inside a fixed step).
    static inline float time = 0.0f;
    /// Scaled seconds of this frame (the fixed step inside a fixed step).
    static inline float deltaTime = 0.0f;
    /// Unscaled seconds since start at the beginning of this frame.
    static inline float unscaledTime = 0.0f;
    /// Unscaled seconds of this frame, after the `maximumDeltaTime` clamp.
    static inline float unscaledDeltaTime = 0.0f;
    /// Scaled seconds at the start of the current or last fixed step.
    static inline float fixedTime = 0.0f;
    /// Seconds per fixed step; 0.02 s (50 steps per second) is part of the game balance.
    static inline float fixedDeltaTime = 0.02f;
    /// Speed of game time: 0 freezes it, 1 is real speed; never negative.
    static inline float timeScale = 1.0f;
    /// Longest frame in seconds that game time follows; longer gaps are cut so physics stays stable.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    /// Seconds of the running clock (wall clock windowed, virtual clock headless) since start-up.
    static inline float realtimeSinceStartup = 0.0f;
    /// Frames begun since start-up; the first frame is 1.
    static inline int frameCount = 0;
    /// True while fixed steps run.
    static inline bool inFixedTimeStep = false;

    /// Puts every value back to its start-up state (tests and engine restarts).
    static void Reset();
    /// Begins a frame at `realNow` seconds of the running clock; advances all frame times.
    static void BeginFrame(double realNow);
    /// Starts the next fixed step when one is due in this frame and returns true; false ends them.
    static bool NextFixedStep();
    /// Scaled time as a double, for long runs where float seconds lose precision.
    static double TimeAsDouble();
    /// Unscaled time as a double.
    static double UnscaledTimeAsDouble();
};

}  // namespace engine
