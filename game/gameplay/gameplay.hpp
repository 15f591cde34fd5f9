#pragma once

#include <limits>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/app_const.hpp"
#include "game/util/math_helper.hpp"

namespace game {

class Car;
class Map;
class Radar;

/// The session of the game scene, reached through its static `_instance`. For now it carries
/// what the cars use (the game mode, the thief-mode stamina and the two session calls the car
/// makes); it grows its main loop, modes and economy with the session work.
class Gameplay : public engine::Behaviour {
public:
    /// The running session, or nullptr when no game scene is loaded.
    static Gameplay* _instance();

    /// Thief-mode phase: no chase running, or police chasing the player.
    enum class ThiefModeState { Free = 0, Chase = 1 };

    /// Mode of the session.
    AppConst::GameMode gameMode = AppConst::GameMode::Challenge;
    /// The player's stamina in thief mode, 0..100.
    float currenthealth = 100.0f;
    /// Stamina lost per physics step of police contact.
    float damage1 = 0.5f;
    /// The player's stamina gauge in thief mode (its fill amount is currenthealth / 100).
    engine::Ref<engine::Image> policestaminaimage;

    // Session state the instruments read each frame; the session's main loop and the
    // thief-mode rules write it. The values here are those of a session that has just started.

    /// Thief-mode speed limit, m/s (22.22 = 80 km/h).
    float defaultAllowedMaxSpeed = 22.22f;
    /// Speeding grace time in sight of the police before a chase starts, s.
    float timeToReachAllowedMaxSpeed = 2.0f;
    /// Time out of every police car's sight that ends a chase with an escape, s.
    float timeToEscape = 10.0f;
    /// Whether the stamina gauge has been shown in the current chase.
    bool spawnimagebool = false;
    /// The player's car once spawned.
    engine::Ref<Car> playerCar;
    /// Thief-mode phase.
    ThiefModeState thiefModeState = ThiefModeState::Free;
    /// Total driving time over all sessions, s.
    float elapsedTime = 0.0f;
    /// Total driven ground-plane distance over all sessions, m.
    float totalDistance = 0.0f;
    /// Duration of the running thief-mode chase, s.
    float currentChaseElapsedTime = 0.0f;
    /// Display unit.
    MathHelper::Unit unit = MathHelper::Unit::Kmh;
    /// Speed label of the display unit ("Km/h" or "MPH").
    std::string unitSpeedLabel{MathHelper::abbreviation_Kmh};
    /// Length label of the display unit ("Km" or "Mi").
    std::string unitLengthLabel{MathHelper::abbreviation_Km};
    /// Factor applied to a speed in km/h for display (1 or kmh2mph).
    float unitSpeedFactor = 1.0f;
    /// Factor applied to a length in km for display (1 or km2mi).
    float unitLengthFactor = 1.0f;
    /// Speeding in sight of a police car while no chase runs.
    bool isInInfregement = false;
    /// During a chase: no police car sees the player.
    bool isEscaping = false;
    /// The wait after an escape before the police patrol again.
    bool restoringAfterChase = false;
    /// Read by the instruments' chase indicator (faster blinking while set).
    bool isCatching = false;
    /// Game time (s) when speeding in sight starts the chase; the largest float while idle.
    float timeToReachAllowedMaxSpeedTimeout = std::numeric_limits<float>::max();
    /// Game time (s) when staying unseen ends the chase; 0 while the player is seen.
    float timeToEscapeTimeout = 0.0f;

    /// Kind of minimap marker a spawned car gets, choosing its template.
    enum class MarkerType { Thief = 0, Police = 1, Driver = 2, Player = 3 };

    // Minimap and radar of the game scene, set in its template. The marker templates are
    // factory-made rectangles copied onto `map` by AddMapMarker (challenges use
    // challengeRaceMarker).

    /// Minimap marker template of the player's car.
    engine::Ref<engine::RectTransform> playerCarMarker;
    /// Minimap marker template of race drivers (and any unlisted marker type).
    engine::Ref<engine::RectTransform> driverCarMarker;
    /// Minimap marker template of the thief car.
    engine::Ref<engine::RectTransform> thiefCarMarker;
    /// Minimap marker template of police cars.
    engine::Ref<engine::RectTransform> policeCarMarker;
    /// Minimap marker template of challenge start points.
    engine::Ref<engine::RectTransform> challengeRaceMarker;
    /// The radar showing the bearing of tracked objects.
    engine::Ref<Radar> radar;
    /// The minimap.
    engine::Ref<Map> map;

    /// Places `car`'s minimap marker (not fixed) on `map` with the template of `markerType`;
    /// a car without a marker or a session without a map logs a warning and places nothing.
    void AddMapMarker(Car& car, MarkerType markerType);

    /// Ends a thief-mode chase with the player caught (stamina exhausted).
    virtual void catching() {}
    /// Credits one gold coin to the player.
    virtual void Addamount() {}

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Gameplay> instance_;
};

}  // namespace game
