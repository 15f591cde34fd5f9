#pragma once

#include "engine/core/ref.hpp"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class Car;
class Map;
class RaceHUD;

/// What the challenges need of the session that hosts them, implemented by the session so that
/// the challenges need not know it: the player's car, its credits, the minimap and the race
/// screen. Main thread only.
class ChallengeSession {
public:
    virtual ~ChallengeSession() = default;

    /// The player's car; empty before it is created.
    [[nodiscard]] virtual engine::Ref<Car> ChallengePlayerCar() const = 0;
    /// Adds `amount` credits with the challenge message and sound; a negative amount is a charge
    /// taken off the whole balance (not only off this session's earnings), down to 0 at most.
    virtual void AddChallengeCredits(int amount) = 0;
    /// The player's stored balance, credits.
    [[nodiscard]] virtual int StoredCredits() const = 0;
    /// Enables or disables the player's driving controls (disabled: all four inputs held at 0).
    virtual void SetPlayerControlsEnabled(bool enabled) = 0;
    /// Places the minimap marker of a race opponent's car.
    virtual void AddDriverMarker(Car& car) = 0;
    /// The minimap and the template of a challenge's marker on it; either may be empty.
    [[nodiscard]] virtual engine::Ref<Map> ChallengeMap() const = 0;
    [[nodiscard]] virtual engine::Ref<engine::RectTransform> ChallengeMarkerTemplate() const = 0;
    /// The race screen; empty when the scene has none.
    [[nodiscard]] virtual engine::Ref<RaceHUD> ChallengeRaceHUD() const = 0;
};

}  // namespace game
