#pragma once

#include <array>
#include <cstdint>

namespace app {

/// Wall time between presented frames, kept as a histogram so a session of any length costs the
/// same memory: 0.05 ms buckets up to 250 ms, longer frames in the last bucket (with the longest
/// one kept exactly).
class FrameTimes {
public:
    /// Width of one bucket, ms.
    static constexpr double kBucketMs = 0.05;
    /// Frames up to this long get their own bucket, ms.
    static constexpr double kRangeMs = 250.0;

    /// Books one frame that took `ms` milliseconds (negative counts as 0).
    void Add(double ms);
    /// Frames booked.
    [[nodiscard]] std::uint64_t count() const noexcept { return count_; }
    /// The time at or under which `share` (0..1) of the frames took, ms: the upper edge of that
    /// frame's bucket, never more than the longest frame; 0 when no frame was booked.
    [[nodiscard]] double Percentile(double share) const;

private:
    static constexpr int kBuckets = static_cast<int>(kRangeMs / kBucketMs) + 1;
    std::array<std::uint32_t, kBuckets> buckets_{};
    std::uint64_t count_ = 0;
    double longestMs_ = 0.0;
};

}  // namespace app
