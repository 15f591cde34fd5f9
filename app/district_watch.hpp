#pragma once

#include <set>

namespace app {

/// Follows the streaming of the outer districts over a run, sampled once after every frame:
/// how many times a district scene finished loading, which frames took part in streaming (a
/// district was loading before or after the frame, or a district scene was activated or
/// unloaded in it), the longest of those frames, and how long each load took from the first
/// frame it was seen loading to its activation. Main thread only.
class DistrictWatch {
public:
    /// Takes one sample after a frame that took `frameMs` wall milliseconds.
    void Sample(double frameMs);

    /// District loads that completed in the run (each activation of a district scene).
    [[nodiscard]] int loadsCompleted() const noexcept { return static_cast<int>(seen_.size()); }
    /// True when the last sampled frame took part in streaming.
    [[nodiscard]] bool streamingFrame() const noexcept { return streamingFrame_; }
    /// Frames that took part in streaming.
    [[nodiscard]] int streamingFrames() const noexcept { return streamingFrames_; }
    /// Longest frame that took part in streaming, ms (0 when none did).
    [[nodiscard]] double streamingFrameMsMax() const noexcept { return streamingFrameMsMax_; }
    /// Longest wall time of one load, from the first frame it was seen loading to its activation, ms.
    [[nodiscard]] double loadMsMax() const noexcept { return loadMsMax_; }

private:
    std::set<int> seen_;
    std::set<int> loadedNow_;
    bool loadingBefore_ = false;
    bool streamingFrame_ = false;
    int streamingFrames_ = 0;
    double streamingFrameMsMax_ = 0.0;
    double loadingMs_ = 0.0;
    double loadMsMax_ = 0.0;
};

}  // namespace app
