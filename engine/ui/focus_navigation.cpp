/*
 * Compares control rects by their centres, in screen pixels with y up. Next splits the offset from
 * the start into a part along the move and a part across it, then takes the cheapest candidate of
 * the best non-empty group; First scans for reading order. Both return an index into the caller's
 * list, keep no state and give -1 when nothing qualifies.
 */
#include "engine/ui/focus_navigation.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "engine/math/vector2.hpp"

namespace engine {
namespace {

// Centres closer than this along the move count as level with the start, pixels.
constexpr float kLevel = 0.5f;
// Weight of the sideways offset against the distance along the move.
constexpr float kSidewaysWeight = 2.0f;

Vector2 Unit(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left: return {-1.0f, 0.0f};
        case MoveDirection::Right: return {1.0f, 0.0f};
        case MoveDirection::Up: return {0.0f, 1.0f};
        case MoveDirection::Down: return {0.0f, -1.0f};
    }
    return {1.0f, 0.0f};
}

}  // namespace

int FocusNavigation::Next(const Rect& from, const std::vector<Rect>& candidates, MoveDirection direction, bool wrap) {
    const Vector2 d = Unit(direction);
    const Vector2 start = from.center();
    // Best candidate per tier: 0 ahead within 45° of the move, 1 ahead outside it, 2 behind.
    std::array<int, 3> best{-1, -1, -1};
    std::array<float, 3> bestCost{};
    bestCost.fill(std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Vector2 v = candidates[i].center() - start;
        const float along = v.x * d.x + v.y * d.y;
        const float sideways = std::abs(v.x * d.y - v.y * d.x);
        if (std::abs(along) <= kLevel) {
            continue;
        }
        // The tier outranks the cost. Moving right, a centre 100 ahead and 40 aside costs 180 in
        // tier 0 and wins over one 50 ahead and 60 aside, which costs 170 in tier 1.
        const std::size_t tier = along < 0.0f ? 2 : (along >= sideways ? 0 : 1);
        // Behind the start along is negative, so the farthest costs least: -300 beats -100 when
        // both are straight behind.
        const float cost = along + kSidewaysWeight * sideways;
        if (cost < bestCost[tier]) {
            bestCost[tier] = cost;
            best[tier] = static_cast<int>(i);
        }
    }
    if (best[0] >= 0) {
        return best[0];
    }
    if (best[1] >= 0) {
        return best[1];
    }
    return wrap ? best[2] : -1;
}

int FocusNavigation::First(const std::vector<Rect>& candidates) {
    int best = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const Vector2 c = candidates[i].center();
        const Vector2 b = candidates[static_cast<std::size_t>(best)].center();
        // Heights within kLevel count as one row: centres (10, 100.3) and (50, 100.0) are decided
        // by x.
        if (c.y > b.y + kLevel || (std::abs(c.y - b.y) <= kLevel && c.x < b.x)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace engine
