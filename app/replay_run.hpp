#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay_player.hpp"
#include "app/replay_recorder.hpp"
#include "engine/core/expected.hpp"
#include "game/replay/replay_file.hpp"

namespace engine {
class Clock;
class PrefsStore;
class RuntimeSystem;
}  // namespace engine

namespace app {

struct LaunchOptions;

/// The replay side of one run of the game: either it records the live session (and saves the
/// recording in the data folder's library at the end) or it plays a recording back. It makes
/// the run's clock, plugs its system into the frame loop and sees every reseed.
class ReplayRun {
public:
    /// Seconds per tick of a windowed recording's clock: frames are timed to 1/240 s.
    static constexpr double kWindowTick = 1.0 / 240.0;

    /// Reads and checks the replay at `file` for this `build`; the reason when it cannot play.
    static engine::Expected<game::ReplayFile> Load(const std::filesystem::path& file, const std::string& build);
    /// Makes `options` launch what `file` recorded (mode, car, seed, autopilot, race, tour).
    static void ApplyLaunch(const game::ReplayFile& file, LaunchOptions& options);
    /// A store in memory holding the entries the recording began with: the playback's saves,
    /// so a replay neither reads nor changes the player's own.
    static std::unique_ptr<engine::PrefsStore> PlaybackStore(const game::ReplayFile& file);
    /// The entries of `store`, as a recording keeps them.
    static std::vector<game::ReplayPref> Snapshot(const engine::PrefsStore& store);

    /// Records a run launched with `options` on `build`, starting from `store`.
    static std::unique_ptr<ReplayRun> Record(const LaunchOptions& options, const std::string& build,
                                             const engine::PrefsStore& store);
    /// Plays `file` back; `windowed` paces the frames to the recorded times from `fromSeconds`
    /// of the recorded clock on, and runs the frames before it undrawn, as fast as they go.
    static std::unique_ptr<ReplayRun> Play(game::ReplayFile file, bool windowed, double fromSeconds = 0.0);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    /// The clock of the run; call once. `headless` and `varying` as the launch options say.
    std::unique_ptr<engine::Clock> MakeClock(bool headless, bool varying);
    /// The system to plug in last (after every input writer).
    engine::RuntimeSystem& system();
    /// True for a playback, false for a recording.
    [[nodiscard]] bool Playing() const noexcept { return player_ != nullptr; }
    /// True once a playback has played every recorded frame (never while recording).
    [[nodiscard]] bool Finished() const;
    /// `system` as drawn by this run: a playback skipping to its start leaves its Render out.
    engine::RuntimeSystem& Drawn(engine::RuntimeSystem& system);
    /// True while a playback runs the frames before its start.
    [[nodiscard]] bool Skipping() const;

    /// Windowed playback: the viewer's controls to plug in after the replay system, else nullptr.
    engine::RuntimeSystem* Controls();
    /// The systems a paused playback keeps running (the window's events and presents, the keys).
    void SetIdleSystems(std::vector<engine::RuntimeSystem*> systems);
    /// True while the viewer holds the playback; the frame loop calls Idle instead of a frame.
    [[nodiscard]] bool Paused() const noexcept { return paused_; }
    /// Holds or resumes the playback.
    void SetPaused(bool paused);
    /// One pass of a paused playback: events and keys, no simulation; waits about a frame.
    void Idle();
    /// Pace of a windowed playback, 0.05..4 (1 = as recorded).
    [[nodiscard]] double speed() const noexcept { return speed_; }
    /// See speed.
    void SetSpeed(double speed);
    /// Runs the next `seconds` of the recording undrawn and unpaced.
    void SkipAhead(double seconds);
    /// Seconds of the recording played so far.
    [[nodiscard]] double PlayedSeconds() const;
    /// Playback: empty while the run matched the recording, else what first differed.
    [[nodiscard]] std::string Divergence() const;
    /// Recording: saves the recording in the library of `dataFolder` and logs where; the saved
    /// name, or empty when it could not be saved (logged). Playback: nothing.
    std::string Finish(const std::filesystem::path& dataFolder);

private:
    ReplayRun() = default;
    // Waits until the frame due at `due` seconds of the recording is due on the wall clock.
    void Pace(double due);

    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<engine::Clock> inner_;
    std::vector<std::unique_ptr<engine::RuntimeSystem>> gates_;
    const engine::Clock* clock_ = nullptr;
    double from_ = 0.0;
    std::unique_ptr<engine::RuntimeSystem> controls_;
    std::vector<engine::RuntimeSystem*> idleSystems_;
    bool paused_ = false;
    double speed_ = 1.0;
    bool anchored_ = false;
    double wallAnchor_ = 0.0;
    double dueAnchor_ = 0.0;
    double tickSeconds_ = 1.0 / 60.0;
    bool windowed_ = false;
    bool finished_ = false;
};

}  // namespace app
