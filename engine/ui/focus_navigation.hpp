#pragma once

#include <vector>

#include "engine/math/rect.hpp"

namespace engine {

/// Direction of a keyboard or gamepad focus move, on screen (Up is towards the top).
enum class MoveDirection { Left, Right, Up, Down };

/// Picks the control a focus move lands on, by screen position alone. Pure, for the event system
/// and its tests.
class FocusNavigation {
public:
    FocusNavigation() = delete;

    /// Index in `candidates` (screen rects, pixels) of the control a move in `direction` from
    /// `from` lands on, by their centres: among those ahead within 45° of the move the one whose
    /// distance along it plus twice its sideways offset is smallest, else the same among all
    /// ahead; with nothing ahead, the farthest one behind (by the same cost) when `wrap`, else -1.
    /// Candidates level with `from` along the move are never chosen.
    [[nodiscard]] static int Next(const Rect& from, const std::vector<Rect>& candidates, MoveDirection direction,
                                  bool wrap);
    /// Index of the control reading order puts first: the topmost, then the leftmost; -1 when empty.
    [[nodiscard]] static int First(const std::vector<Rect>& candidates);
};

}  // namespace engine
