#pragma once

#include "content/race/race_track_plan.hpp"

#include <optional>
#include <string>
#include <vector>

namespace content {

struct CityLayout;

/// Lays out the city's races from its street grid and seed, deterministically: a race index
/// picks the track's character (index % 3: technical, fast, figure-eight) and the seed of the
/// city and the index pick its streets. Every plan is checked before use (`Check`); a plan
/// that fails is dropped with a log line.
class RaceTrackPlanner {
public:
    /// Races of a city (indices 0..kTracks-1).
    static constexpr int kTracks = 13;
    /// Cars on a grid.
    static constexpr int kGridSlots = 6;
    /// Metres between consecutive grid slots along the line.
    static constexpr float kGridSpacing = 5.0f;
    /// Sideways offset of the overtaking line from the race line, metres (to the right).
    static constexpr float kAlternativeOffset = 3.0f;
    /// Tightest corner radius the cars take at race pace, metres.
    static constexpr float kMinTurnRadius = 7.0f;
    /// Half a car's width plus a margin: how far either side of a line must be road, metres.
    static constexpr float kCarHalfWidth = 1.2f;

    /// The plan of race `index` (0..kTracks-1) on `city`, unchecked; empty for an index out of range.
    static std::optional<RaceTrackPlan> Plan(const CityLayout& city, int index);
    /// What is wrong with `plan` on `city`: gates out of order or across another part of the
    /// track, a line or grid slot off the road, a corner tighter than kMinTurnRadius. Empty
    /// when the plan can be raced.
    static std::vector<std::string> Check(const RaceTrackPlan& plan, const CityLayout& city);
    /// The plan of race `index` when it passes its checks; otherwise empty, with a log line.
    static std::optional<RaceTrackPlan> PlanChecked(const CityLayout& city, int index);
};

}  // namespace content
