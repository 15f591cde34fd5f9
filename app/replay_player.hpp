#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/runtime_system.hpp"
#include "game/replay/replay_file.hpp"

namespace app {

/// Plays a recorded run back: before every frame's physics it writes the player car's inputs
/// recorded after the frame before, after the frame the recorded reset press and time scale;
/// the clock takes each frame's ticks from it (NextTicks) and the random generator each reseed
/// (Reseed). The touch input stays off, so nothing the viewer presses drives the car. Where the
/// run stops matching the recording (a car where none was, a reseed out of turn) it notes the
/// first such frame. Main thread only.
class ReplayPlayer : public engine::RuntimeSystem {
public:
    /// Plays `file` (already checked by ReplayFile::Decode and CheckBuild).
    explicit ReplayPlayer(game::ReplayFile file);

    void PollInput() override;
    void EndFrame() override;
    /// The recorded ticks of the frame that just ended; 0 once every frame was played.
    std::int32_t NextTicks();
    /// The recorded reseed in place of `drawn`.
    int Reseed(int drawn);
    /// True once every recorded frame was played.
    [[nodiscard]] bool Finished() const noexcept { return next_ >= file_.frames.size(); }
    /// Frames played so far.
    [[nodiscard]] std::size_t framesPlayed() const noexcept { return next_; }
    /// Empty while the run matches the recording, else what first differed.
    [[nodiscard]] const std::string& divergence() const noexcept { return divergence_; }
    /// The recording.
    [[nodiscard]] const game::ReplayFile& file() const noexcept { return file_; }

private:
    void Diverged(std::string what);

    game::ReplayFile file_;
    std::size_t next_ = 0;
    std::size_t nextEvent_ = 0;
    std::string divergence_;
};

}  // namespace app
