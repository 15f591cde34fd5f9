#pragma once

#include <string_view>

namespace engine {

/// Navigation area ids: what a triangle of the baked geometry is, for masks and costs.
///
/// | id | name        | used by                                    |
/// |----|-------------|--------------------------------------------|
/// | 0  | Road        | cars (alias "Walkable")                    |
/// | 1  | NotWalkable | nobody: buildings, walls, props            |
/// | 2  | Jump        | reserved for links that need a jump        |
/// | 3  | Sidewalk    | walkers                                    |
/// | 4  | Crossing    | cars and walkers (zebra crossings)         |
/// | 5  | Plaza       | walkers (squares, parks, car-free ground)  |
///
/// Ids 6..15 are free for content; masks hold one bit per id (bit = 1 << id), and Detour
/// polygon flags are 16 bits wide, so ids above 15 are refused when geometry is added.
class NavArea {
public:
    /// Roads and junctions (also "Walkable").
    static constexpr int kRoad = 0;
    /// Blocks every agent.
    static constexpr int kNotWalkable = 1;
    /// Reserved for jump links.
    static constexpr int kJump = 2;
    /// Pavements.
    static constexpr int kSidewalk = 3;
    /// Zebra crossings, shared by cars and walkers.
    static constexpr int kCrossing = 4;
    /// Car-free open ground.
    static constexpr int kPlaza = 5;
    /// Number of ids a mask can hold (0..15).
    static constexpr int kCount = 16;

    /// The id of a named area ("Road", "Walkable", "Sidewalk", ...; exact case), or -1 when unknown.
    static int FromName(std::string_view name);
    /// The name of area `id`, or "" for an id without a name.
    static std::string_view Name(int id);
    /// The mask bit of area `id` (0..15); 0 for an id outside that range.
    static constexpr int Mask(int id) { return id >= 0 && id < kCount ? 1 << id : 0; }
};

}  // namespace engine
