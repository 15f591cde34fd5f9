#pragma once

#include <string_view>

namespace engine {
class Spline;
class SplineControlPoint;
}  // namespace engine

namespace game {

/// The session's spawn picks on a spline: the first pick of a session takes a fixed point, every
/// later one any point. Main thread only.
class SpawnPointPicker {
public:
    /// Plain preference entry set to 1 by the first spawn pick of a game.
    static constexpr std::string_view FIRST_SPAWN_KEY = "firstitme";
    /// Index of the control point every game's first spawn uses (the twelfth).
    static constexpr int FIRST_SPAWN_INDEX = 11;

    /// A spawn control point of `spline`. The first pick of the running session marks it,
    /// writes 1 under FIRST_SPAWN_KEY straight into engine::PlayerPrefs (plain, never
    /// scrambled) and returns control point FIRST_SPAWN_INDEX; every later pick, and any pick
    /// without a running session, is uniform over all control points. nullptr (logged) for a
    /// missing spline or one without control points; a first pick on a spline too short for
    /// FIRST_SPAWN_INDEX is logged and falls back to a uniform pick.
    static engine::SplineControlPoint* RandomControlPoint(engine::Spline* spline);

    /// Engine resets and tests: nothing to forget, as the first-pick flag (`Gameplay::spawn1`)
    /// lives on the session and a new session starts with it clear.
    static void Reset();

private:
    // Claims the first pick for the running session (sets its spawn1); false when it was made
    // already or no session runs.
    static bool ClaimFirstSpawn();
};

}  // namespace game
