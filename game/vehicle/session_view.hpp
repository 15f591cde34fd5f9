#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <string_view>

namespace game {

class Car;

/// What the instruments read of the running driving session, each frame: the player's car,
/// the thief-mode phase and timers, the totals and the display units. Read-only: nothing that
/// holds a view changes the session through it. The session component (`Gameplay`) is the one
/// implementation; the view lets the instruments read it without depending on the session's
/// own room.
class SessionView : public engine::Behaviour {
public:
    /// Thief-mode phase: no chase running, or police chasing the player.
    enum class ThiefModeState { Free = 0, Chase = 1 };

    /// The player's car once spawned (empty before).
    [[nodiscard]] virtual engine::Ref<Car> PlayerCar() const = 0;
    /// The thief-mode phase (Free in every other mode).
    [[nodiscard]] virtual ThiefModeState ThiefPhase() const = 0;
    /// Speeding in sight of a police car while no chase runs.
    [[nodiscard]] virtual bool IsInInfringement() const = 0;
    /// The wait after an escape before the police patrol again is running.
    [[nodiscard]] virtual bool IsRestoringAfterChase() const = 0;
    /// During a chase: no police car sees the player.
    [[nodiscard]] virtual bool IsEscaping() const = 0;
    /// The chase indicator's catching blink.
    [[nodiscard]] virtual bool IsCatching() const = 0;
    /// Speeding grace left over the whole grace, 0..1.
    [[nodiscard]] virtual float remainingToReachAllowedMaxSpeedNormalized() const = 0;
    /// Escape time left over the whole escape time, 0..1.
    [[nodiscard]] virtual float remainingToEscapeNormalized() const = 0;
    /// The thief-mode speed limit, m/s.
    [[nodiscard]] virtual float AllowedMaxSpeed() const = 0;
    /// Total driving time over all sessions, s.
    [[nodiscard]] virtual double TotalElapsedTime() const = 0;
    /// Total driven distance over all sessions, m.
    [[nodiscard]] virtual double TotalDistance() const = 0;
    /// Duration of the running thief-mode chase, s.
    [[nodiscard]] virtual float CurrentChaseElapsedTime() const = 0;
    /// Display factor for a speed in km/h (1 or km/h to mph) and its label.
    [[nodiscard]] virtual float SpeedUnitFactor() const = 0;
    [[nodiscard]] virtual std::string_view SpeedUnitLabel() const = 0;
    /// Display factor for a length in km (1 or km to miles) and its label.
    [[nodiscard]] virtual float LengthUnitFactor() const = 0;
    [[nodiscard]] virtual std::string_view LengthUnitLabel() const = 0;
};

}  // namespace game
