#pragma once

#include <string_view>

namespace engine {
class Spline;
class SplineControlPoint;
}  // namespace engine

namespace game {

/// Spline chores of the game modes and the AIs: spawn points and junction angles.
/// Main thread only.
class SplineHelper {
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

    /// Angle in degrees (0..180) between the travel direction at `tf` on `spline` and the
    /// start of `controlPoint`'s own spline there, seen in world space. Travelling in
    /// `direction` (+1 along, -1 against), the start of an open spline's last point (when +1)
    /// or first point (when -1) points back, so its tangent is reversed. 0 when either is
    /// missing or a tangent is (near) zero.
    static float AngleTo(const engine::Spline* spline, const engine::SplineControlPoint* controlPoint,
                         float tf, int direction);

    /// Engine resets and tests: nothing to forget, as the first-pick flag (`Gameplay::spawn1`)
    /// lives on the session and a new session starts with it clear.
    static void Reset();

private:
    // Claims the first pick for the running session (sets its spawn1); false when it was made
    // already or no session runs.
    static bool ClaimFirstSpawn();
};

}  // namespace game
