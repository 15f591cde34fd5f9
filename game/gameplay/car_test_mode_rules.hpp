#pragma once

#include "game/gameplay/mode_rules.hpp"

namespace game {

class Gameplay;

/// The timed test drive of a car from the garage: the test runs `carTestDuration` seconds of
/// game time from its start (`testTimeout`), then the end screen fades in once; when its fade-in
/// finished, the session leaves for the garage `kExitDelaySeconds` later. Both waits count game
/// time, so a pause (time scale 0) delays the end by exactly its length.
class CarTestModeRules : public ModeRules {
public:
    /// Game seconds between the end screen's finished fade-in and the exit to the garage.
    static constexpr float kExitDelaySeconds = 2.0f;

    /// Rules of `session`, which outlives them.
    explicit CarTestModeRules(Gameplay& session) : session_(session) {}

    /// Sets the session's `testTimeout` to now + `carTestDuration` (game seconds).
    void Start() override;
    /// Shows the end screen at the first frame after `testTimeout`.
    void Update() override;
    /// Connects the session's handler to the end screen's finish event.
    void Connect(bool connected) override;
    void Load() override {}
    bool Save() override { return true; }
    [[nodiscard]] bool HasUnsavedCounters() const override { return false; }

    /// The end screen's fade-in finished: schedules the exit (once per test).
    void OnEndScreenShown();

    /// True once the test time ran out and the end screen was asked to show.
    [[nodiscard]] bool ended() const noexcept { return ended_; }
    /// True once the exit to the garage was scheduled.
    [[nodiscard]] bool exitScheduled() const noexcept { return exitScheduled_; }

private:
    Gameplay& session_;
    bool started_ = false;
    bool ended_ = false;
    bool exitScheduled_ = false;
};

}  // namespace game
