/*
 * Maps a stored level record to the opponents' level and tyre values, and a level back to steps.
 */
#include "game/gameplay/mode_tuning.hpp"

namespace game {

LevelCurve::Point LevelCurve::At(const std::optional<GameSettings::GameLevel>& record) const {
    Point point;
    GameSettings::GetLevel(record, levels, startingLevel, minTireFriction, maxTireFriction,
                           minForceCurveShape, maxForceCurveShape, point.level, point.tireFriction,
                           point.forceCurveShape);
    return point;
}

int LevelCurve::Steps(float level) const {
    // The cast drops the fraction: with 20 levels, 0.27 gives 5.4 and so step 5.
    return static_cast<int>(static_cast<float>(levels) * level);
}

}  // namespace game
