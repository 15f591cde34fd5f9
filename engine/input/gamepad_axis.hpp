#pragma once

namespace engine {

/// Analogue axes of a standard game controller. Sticks read -1..1 (y up is positive),
/// triggers 0..1.
enum class GamepadAxis {
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
    /// Number of axes; not an axis.
    Count
};

}  // namespace engine
