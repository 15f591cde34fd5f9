#pragma once

#include <cstdint>

#include "engine/core/runtime_system.hpp"
#include "game/replay/replay_file.hpp"

namespace app {

/// Records a run as it plays: after every frame the player car's four inputs (quantized, and
/// written back so the run drives with exactly what is recorded), a reset press and a changed
/// time scale; the clock reports each frame's ticks (FrameTicks) and the random generator each
/// reseed (Reseeded). Plug it in after the systems that write inputs; main thread only.
class ReplayRecorder : public engine::RuntimeSystem {
public:
    /// Starts from `header`: the build, launch settings, seed, tick length and saved store.
    explicit ReplayRecorder(game::ReplayFile header);

    /// Samples the frame that just ended.
    void EndFrame() override;
    /// The clock's ticks for the frame that just ended (called after EndFrame).
    void FrameTicks(std::int32_t ticks);
    /// Notes a reseed drawn as `drawn`; returns it unchanged.
    int Reseeded(int drawn);
    /// What has been recorded so far.
    [[nodiscard]] const game::ReplayFile& file() const noexcept { return file_; }

    /// The recorded step of `value` clamped to lo..hi (-1..1 or 0..1), -127..127.
    static std::int32_t Quantize(float value, float lo);
    /// The input a recorded step stands for.
    static float Dequantize(std::int32_t step);

private:
    game::ReplayFile file_;
    int lastResets_ = 0;
    float lastTimeScale_ = 1.0f;
};

}  // namespace app
