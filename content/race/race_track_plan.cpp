/*
 * Names the track characters and cuts a closed polygon into samples, leg by leg, each with its
 * running distance from the first point.
 */
#include "content/race/race_track_plan.hpp"

#include <algorithm>
#include <cmath>

namespace content {

const char* RaceTrackPlan::CharacterName(Character character) {
    switch (character) {
        case Character::Technical:
            return "Technical";
        case Character::Fast:
            return "Fast";
        case Character::FigureEight:
            return "FigureEight";
    }
    return "Technical";
}

std::vector<RaceTrackSample> SampleClosedLine(const std::vector<engine::Vector3>& points, float step) {
    std::vector<RaceTrackSample> samples;
    const std::size_t n = points.size();
    if (n < 2 || step <= 0.0f) {
        return samples;
    }
    float distance = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vector3 a = points[i];
        const engine::Vector3 b = points[(i + 1) % n];
        const float leg = (b - a).Magnitude();
        // Rounding up keeps the pieces no longer than step: a 5 m leg at step 2 gives 3 pieces of
        // 1.67 m. The minimum of 1 keeps a sample for a repeated point.
        const int pieces = std::max(1, static_cast<int>(std::ceil(leg / step)));
        // The leg's end is left to the next leg, so no corner is sampled twice.
        for (int p = 0; p < pieces; ++p) {
            const float t = static_cast<float>(p) / static_cast<float>(pieces);
            samples.push_back({a + (b - a) * t, distance + leg * t});
        }
        distance += leg;
    }
    return samples;
}

}  // namespace content
