/*
 * Picks the control point of a spline to spawn at: a fixed index for the first spawn of a session,
 * a random one afterwards. The session's `spawn1` flag decides which, so it is shared by all
 * callers.
 */
#include "game/gameplay/spawn_point_picker.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/util/random_helper.hpp"

namespace game {

// True once per session, as it sets the flag it tests; without a session it is false and the pick
// is random.
bool SpawnPointPicker::ClaimFirstSpawn() {
    Gameplay* session = Gameplay::_instance();
    if (session == nullptr || session->spawn1) {
        return false;
    }
    session->spawn1 = true;
    return true;
}

void SpawnPointPicker::Reset() {}

engine::SplineControlPoint* SpawnPointPicker::RandomControlPoint(engine::Spline* spline) {
    if (spline == nullptr) {
        engine::LogWarn("SpawnPointPicker: no spline to pick a spawn control point from");
        return nullptr;
    }
    const int count = spline->ControlPointCount();
    if (count == 0) {
        engine::LogWarn("SpawnPointPicker: spline '{}' has no control points to spawn at", spline->Name());
        return nullptr;
    }
    // Claimed only after the checks above, so a missing or empty spline does not use up the first
    // spawn.
    if (ClaimFirstSpawn()) {
        if (!engine::PlayerPrefs::SetInt(FIRST_SPAWN_KEY, 1)) {
            engine::LogWarn("SpawnPointPicker: could not write '{}'", FIRST_SPAWN_KEY);
        }
        if (count > FIRST_SPAWN_INDEX) {
            return spline->ControlPointAt(FIRST_SPAWN_INDEX);
        }
        engine::LogError(
            "SpawnPointPicker: spline '{}' has {} control points, the first spawn needs {}; picking at random",
            spline->Name(), count, FIRST_SPAWN_INDEX + 1);
    }
    return spline->ControlPointAt(RandomHelper::Range(0, count));
}

}  // namespace game
