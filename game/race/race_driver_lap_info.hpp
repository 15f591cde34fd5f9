#pragma once

namespace game {

/// One lap of a driver's race: its number, the rank held, and its start and end game times
/// (seconds). Kept for the race screens; the race itself never fills it.
struct RaceDriverLapInfo {
    int lap = 0;
    int position = 0;
    float startLapTime = 0.0f;
    float endLapTime = 0.0f;
};

}  // namespace game
