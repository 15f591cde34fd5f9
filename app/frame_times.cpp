/*
 * Counts frame times in buckets of fixed width and finds a percentile by adding up the counts from
 * the shortest bucket until the wanted rank is reached.
 */
#include "app/frame_times.hpp"

#include <algorithm>
#include <cmath>

namespace app {

void FrameTimes::Add(double ms) {
    ms = std::max(ms, 0.0);
    // Capped before the cast, so a huge time cannot overflow the int. A frame of 16.72 ms goes to
    // bucket 334.
    const auto bucket = static_cast<int>(std::min(ms / kBucketMs, static_cast<double>(kBuckets - 1)));
    ++buckets_[static_cast<std::size_t>(bucket)];
    ++count_;
    longestMs_ = std::max(longestMs_, ms);
}

double FrameTimes::Percentile(double share) const {
    if (count_ == 0) {
        return 0.0;
    }
    // The rank of the frame at `share`, 1-based (nearest rank).
    const auto rank = static_cast<std::uint64_t>(
        std::max(1.0, std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count_))));
    std::uint64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += buckets_[static_cast<std::size_t>(bucket)];
        if (seen >= rank) {
            // The last bucket has no upper edge, so it answers with the longest frame; bucket 334
            // answers 16.75 ms or the longest frame if that is shorter.
            return bucket == kBuckets - 1 ? longestMs_ : std::min((bucket + 1) * kBucketMs, longestMs_);
        }
    }
    return longestMs_;
}

}  // namespace app
