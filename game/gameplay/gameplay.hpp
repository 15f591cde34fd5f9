#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/app_const.hpp"
#include "game/race/challenge_session.hpp"
#include "game/vehicle/pause_session.hpp"
#include "game/vehicle/session_view.hpp"
#include "game/gameplay/bounding_trigger.hpp"
#include "game/gameplay/mode_tuning.hpp"
#include "game/settings/game_settings.hpp"
#include "game/util/math_helper.hpp"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class Spline;
class Text;
class Transform;
class VehicleCameraController;
struct Collision;
}  // namespace engine

namespace game {

class AlphaTransition;
class Barricade;
class Car;
class ChallengeLoadingPanel;
class ChallengeManager;
class CarTestModeRules;
class CollectableGroup;
class CollectableItem;
class ConnectionLoadingPanel;
class Fade;
class GameManager;
class Map;
class ModeRules;
class PoliceModeRules;
class RaceModeRules;
class SessionCredits;
class SessionMetrics;
class ThiefModeRules;
class PhotonManager;
class Radar;
class RaceHUD;
class StaminiaBar;
class VehicleTouchInput;

/// The one component of the game scene that runs a driving session: it loads the city, spawns
/// and wires the player's car, starts one game mode and runs its per-frame rule, and keeps the
/// long-running metrics (distance, driving time, chase counters) and the credits earned on the
/// way. Reached through `_instance()`.
///
/// The session keeps the named state of the game scene; the rules of each mode live in their
/// own class behind ModeRules (ThiefModeRules, PoliceModeRules), the metrics and their saving in
/// SessionMetrics and the economy in SessionCredits. The mode operations below are the names
/// the scene's events and the rules of the other rooms call; they pass on to the mode's rules.
/// The session's core is gameplay.cpp, the player's car gameplay_player_car.cpp and the
/// pass-through operations gameplay_modes.cpp. The instruments read it as a SessionView
/// (`ThiefModeState` is the view's).
class Gameplay : public SessionView, public ChallengeSession, public PauseSession {
public:
    /// The running session, or nullptr when no game scene is loaded.
    static Gameplay* _instance();

    Gameplay();
    ~Gameplay() override;
    Gameplay(const Gameplay&) = delete;
    Gameplay& operator=(const Gameplay&) = delete;
    /// Outcome of a thief-mode chase.
    enum class ThiefModeResult { Escape = 0, Catched = 1 };
    /// Kind of minimap marker a spawned car gets, choosing its template.
    enum class MarkerType { Thief = 0, Police = 1, Driver = 2, Player = 3 };

    /// Diagnostic line written by every save that is not skipped.
    static constexpr const char* saveLogLine = "SAveAmount";
    /// Message of the error raised when the player's car could not be created.
    static constexpr const char* noPlayerCarMessage = "currentCar == null";
    /// Name pattern of the player's car ({0}: the name it had).
    static constexpr const char* playerCarNameFormat = "PlayerCar_{0}";
    /// Name pattern of a police car ({0}: the name it had, {1}: its index, two digits).
    static constexpr const char* policeCarNameFormat = "AI_{0}_#{1:D2}";
    /// Name pattern of the AI thief ({0}: the name it had).
    static constexpr const char* thiefCarNameFormat = "AI_{0}";
    /// Message of the ten-kilometre award ({0}: the amount).
    static constexpr const char* tenKmMessageFormat = "10km, {0}";
    /// Message of a chase gain ({0}: total, {1}: bonus).
    static constexpr const char* gainMessageFormat = "{0} (+{1})";
    /// Message of a chase loss ({0}: total, {1}: bonus).
    static constexpr const char* lossMessageFormat = "{0} (-{1})";
    /// Message of a coin pick-up ({0}: the coin's translated name, {1}: the amount).
    static constexpr const char* coinMessageFormat = "{0} +{1}";
    /// Chase counters text ({0}: won, {1}: chases, {2}: percentage won).
    static constexpr const char* countsTextFormat = "{0}/{1}({2}%)";
    /// Store key of the police level record (thief mode).
    static constexpr const char* policeGameLevelKey = "policeGameLevel";
    /// Store key of the thief level record (police mode).
    static constexpr const char* thiefGameLevelKey = "thiefGameLevel";
    /// Term of the message shown while the session's progress cannot be saved.
    static constexpr const char* saveFailedTerm = "SAVE_FAILED";

    // ---- Scene references, set in the game scene's template (the code never assigns them).

    /// Mode panels switched on by the thief and police mode starts.
    engine::Ref<engine::GameObject> thiefmodepanel;
    engine::Ref<engine::GameObject> policemodepanel;
    /// Follows the player's car.
    engine::Ref<engine::VehicleCameraController> cameraController;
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
    /// Siren button, shown only when the player's car is a police car.
    engine::Ref<engine::RectTransform> policeSirenButton;
    /// Candidate spawn points of the player's car; at least 21 (the first spawn uses element 20).
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    /// Credits balance text.
    engine::Ref<engine::Text> creditsText;
    /// Shown while the session's progress cannot be saved: the panel (when set, else the text
    /// alone) and its text, which then holds the translation of `saveFailedTerm`.
    engine::Ref<engine::RectTransform> saveFailedPanel;
    engine::Ref<engine::Text> saveFailedText;
    /// Transient credit message, shown in place of the balance for 5 s.
    engine::Ref<engine::Text> creditsInfoText;
    /// Colour of a gain message.
    engine::Color creditsPositiveColor{0.2f, 0.9f, 0.3f, 1.0f};
    /// Colour of a loss message.
    engine::Color creditsNegativeColor{0.95f, 0.25f, 0.2f, 1.0f};
    /// Sound of a credit message.
    engine::Ref<engine::AudioSource> creditsAudio;
    /// The radar showing the bearing of tracked objects.
    engine::Ref<Radar> radar;
    /// The city's coin groups (configuration only; no rule reads it).
    std::vector<engine::Ref<CollectableGroup>> collectableGroups;
    /// Pause, aids and exit panel.
    engine::Ref<GameManager> gameManager;
    /// Multiplayer rooms; destroyed at creation outside multiplayer.
    engine::Ref<PhotonManager> photonManager;
    /// Touch driving input.
    engine::Ref<VehicleTouchInput> input;
    /// The minimap.
    engine::Ref<Map> map;
    /// HUD panels: the speed-limit panel (kept only in thief mode), the minimap panel, the gauge
    /// panel and the numbers panel.
    engine::Ref<engine::RectTransform> allowedMaxSpeedPanel;
    engine::Ref<engine::RectTransform> mapPanel;
    engine::Ref<engine::RectTransform> gaugePanel;
    engine::Ref<engine::RectTransform> numbersPanel;
    /// The player's stamina gauge in thief mode (its fill amount is currenthealth / 100).
    engine::Ref<engine::Image> policestaminaimage;
    /// Police patrol routes; cleared (empty) when a mode start removes them.
    std::vector<engine::Ref<engine::Spline>> patrolCircuits;
    /// Thief-mode result panels.
    engine::Ref<Fade> catchingPanel;
    engine::Ref<Fade> escapingPanel;
    /// The city's barricades; a removal keeps the length and empties the elements.
    std::vector<engine::Ref<Barricade>> barricades;
    /// Chase counters of the two chase modes.
    engine::Ref<engine::RectTransform> thiefCountsPanel;
    engine::Ref<engine::Text> thiefCountsText;
    engine::Ref<engine::RectTransform> policeCountsPanel;
    engine::Ref<engine::Text> policeCountsText;
    /// The AI thief's route (police mode) and the network test route (multiplayer).
    engine::Ref<engine::Spline> mainSpline;
    /// The AI thief's health bar in police mode.
    engine::Ref<StaminiaBar> thiefStaminiaBar;
    /// Police-mode result screens.
    engine::Ref<AlphaTransition> thiefCatchedSplashScreen;
    engine::Ref<AlphaTransition> thiefEscapedSplashScreen;
    /// Car-test end screen and the screen shown after leaving a room.
    engine::Ref<AlphaTransition> carTestEndSplashScreen;
    engine::Ref<AlphaTransition> onLeftRoomSplashScreen;
    /// Shown while connecting to a room.
    engine::Ref<ConnectionLoadingPanel> connectionLoadingPanel;
    /// Challenges.
    engine::Ref<ChallengeManager> challengeManager;
    engine::Ref<RaceHUD> raceHUD;
    engine::Ref<ChallengeLoadingPanel> challengeLoadingPanel;
    /// Opponent level display.
    engine::Ref<engine::RectTransform> levelPanel;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> levelUp;
    engine::Ref<engine::Image> levelDown;

    // ---- Tuning (construction defaults; the template may override any of them).

    /// Mode of the session; replaced at creation by the requested mode when one was requested.
    AppConst::GameMode gameMode = AppConst::GameMode::Challenge;
    /// Number of police cars in thief mode.
    int policeCarsNum = 5;
    /// Thief-mode speed limit, m/s (22.22 = 80 km/h).
    float defaultAllowedMaxSpeed = 22.22f;
    /// Wait after an escape before the police react again, s.
    float restorePoliceTime = 20.0f;
    /// Speeding grace time in sight of the police before a chase starts, s.
    float timeToReachAllowedMaxSpeed = 2.0f;
    /// Chase time before the player can escape, s.
    float minChaseDuration = 10.0f;
    /// Time out of every police car's sight that ends a chase with an escape, s.
    float timeToEscape = 10.0f;
    /// Police mode: within this ground distance of the player the thief cannot escape, m.
    float thiefCatchingRadius = 30.0f;
    /// Police mode: time the thief must stay far and unseen to escape, s.
    float thiefTimeToEscape = 5.0f;
    /// Length of a car test, s.
    float carTestDuration = 120.0f;
    /// Game time between two writes of the session's totals while they change, s; a kill loses
    /// at most this much driving (credit awards are written at once).
    float progressSaveInterval = 5.0f;
    /// Where the bounds leave things alone: the outer districts and the roads to them lie past
    /// the city's bounds. Empty = the bounds act everywhere. Set by the scene that streams them.
    std::function<bool(const engine::Vector3&)> insidePlayableArea;
    /// Game time before a failed write of the session's progress is tried again, s.
    float saveRetryInterval = 10.0f;
    /// Set once the spline utility has made the session's first pick of a random control point
    /// (through ClaimFirstRandomSpawn).
    bool spawn1 = false;
    /// Set by the first player-car spawn of the session.
    bool spawn2 = false;
    /// The player's stamina in thief mode, 0..100.
    float currenthealth = 100.0f;
    /// Stamina lost per physics step of police contact.
    float damage1 = 0.5f;
    /// Whether the stamina gauge has been shown in the current chase (the chase start shows it).
    bool spawnimagebool = false;
    /// Level curves and contact damage of the chase modes (the timers and the police count are
    /// the fields above); set with the rest of the mode tuning by ApplyModeTuning.
    ModeTuning modeTuning;
    /// Template values nothing reads.
    float catchingRadius = 15.0f;
    float catchingTime = 3.0f;
    float catchingSpeedThreshold = 8.33f;

    // ---- Session state (written only by the session).

    /// The player's car once spawned.
    engine::Ref<Car> playerCar;
    /// Thief-mode phase.
    ThiefModeState thiefModeState = ThiefModeState::Free;
    /// Total driving time over all sessions, s (double: a float stops counting frames after days).
    double elapsedTime = 0.0;
    /// Total driven ground-plane distance over all sessions, m (double: a float stops counting
    /// a frame's metres beyond about 20 000 km).
    double totalDistance = 0.0;
    /// Duration of the running thief-mode chase, s.
    float currentChaseElapsedTime = 0.0f;
    /// Chase counters of the two chase modes.
    int thief_mode_chase_count = 0;
    int thief_mode_won_count = 0;
    int police_mode_chase_count = 0;
    int police_mode_won_count = 0;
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
    /// Read by the instruments' chase indicator; cleared by every chase check, never set.
    bool isCatching = false;
    /// Game time (s) when speeding in sight starts the chase; empty while no speeding is timed.
    std::optional<float> timeToReachAllowedMaxSpeedTimeout;
    /// Game time (s) when staying unseen ends the chase (thief escapes in police mode); empty
    /// while off.
    std::optional<float> timeToEscapeTimeout;
    /// Game time (s) until which the police restore after an escape.
    float restorePoliceTimeout = 0.0f;
    /// Metrics sampling: last sampled car position and the last ground-plane step, m.
    engine::Vector3 lastPosition{};
    engine::Vector3 deltaPosition{};
    /// Game time of the first metrics sample, s.
    float startTime = 0.0f;
    /// Balance at the last save, and credits earned since (never below 0).
    int currentCredits = 0;
    int creditsAccum = 0;
    /// Credits per 100 m driven.
    int creditsBy100m = 0;
    /// Next distance marks that earn credits, m; 0 = not yet computed.
    double next100m = 0.0;
    double next10000m = 0.0;
    /// Police cars of thief mode, in creation order.
    std::vector<engine::Ref<Car>> policeCars;
    /// The police car whose siren sounds.
    engine::Ref<Car> lastClosestPolice;
    /// Game time (s) at which the car test ends.
    float testTimeout = 0.0f;
    /// Opponent level records; none at session start.
    std::optional<GameSettings::GameLevel> policeGameLevel;
    std::optional<GameSettings::GameLevel> thiefGameLevel;
    /// The AI thief of police mode.
    engine::Ref<Car> thiefCar;
    /// Every collider of the AI thief and its descendants.
    std::vector<engine::Ref<engine::Collider>> thiefColliders;
    /// Current opponent level 0..1 and the physics values derived from it.
    float opponentLevel = 0.0f;
    float opponentTireFriction = 0.0f;
    float opponentForceCurveShape = 0.0f;
    /// The spawn point used for the player's car.
    engine::Ref<engine::Transform> playerCarSpawnTransform;
    /// Set by the scene-loaded handler.
    bool citySceneLoaded = false;
    /// True once the start sequence has finished; gates the per-frame loop.
    bool gameSceneStarted = false;
    /// Alternation flag of the save: every second request is skipped.
    bool savedPlayerPrefs = false;
    /// True while the latest write of the session's progress failed (`saveFailedText` shows).
    bool saveFailing = false;

    /// Whether the latest attempt of any session to store its progress failed; kept after the
    /// session ends so that the host can report it.
    [[nodiscard]] static bool LastSaveFailed();

    // ---- Interfaces read by other components.

    /// Takes the chase modes' tuning: the police count and chase timers into their fields, the
    /// level curves and contact damage into `modeTuning`.
    void ApplyModeTuning(const ModeTuning& tuning);
    /// The rules of the session's mode (by `gameMode` as it is now); nullptr for the modes
    /// without a per-frame rule of their own.
    /// The rules of a challenge session started straight into a race (GameScene::raceIndex).
    [[nodiscard]] const RaceModeRules& raceRules() const { return *raceRules_; }
    [[nodiscard]] ModeRules* Rules();
    [[nodiscard]] const ModeRules* Rules() const;
    /// The session's metrics and their saving.
    [[nodiscard]] SessionMetrics& metrics() const { return *metrics_; }
    /// The session's economy.
    [[nodiscard]] SessionCredits& credits() const { return *credits_; }
    /// Sets `opponentLevel`, `opponentTireFriction` and `opponentForceCurveShape`.
    void SetOpponentLevel(const LevelCurve::Point& level);

    // SessionView.
    [[nodiscard]] engine::Ref<Car> PlayerCar() const override { return playerCar; }
    [[nodiscard]] ThiefModeState ThiefPhase() const override { return thiefModeState; }
    [[nodiscard]] bool IsInInfringement() const override { return isInInfregement; }
    [[nodiscard]] bool IsRestoringAfterChase() const override { return restoringAfterChase; }
    [[nodiscard]] bool IsEscaping() const override { return isEscaping; }
    [[nodiscard]] bool IsCatching() const override { return isCatching; }
    [[nodiscard]] float AllowedMaxSpeed() const override { return defaultAllowedMaxSpeed; }
    [[nodiscard]] double TotalElapsedTime() const override { return elapsedTime; }
    [[nodiscard]] double TotalDistance() const override { return totalDistance; }
    [[nodiscard]] float CurrentChaseElapsedTime() const override { return currentChaseElapsedTime; }
    [[nodiscard]] float SpeedUnitFactor() const override { return unitSpeedFactor; }
    [[nodiscard]] std::string_view SpeedUnitLabel() const override { return unitSpeedLabel; }
    [[nodiscard]] float LengthUnitFactor() const override { return unitLengthFactor; }
    [[nodiscard]] std::string_view LengthUnitLabel() const override { return unitLengthLabel; }

    // ChallengeSession.
    [[nodiscard]] engine::Ref<Car> ChallengePlayerCar() const override { return playerCar; }
    /// A gain through SetCredits with the challenge message; a charge (negative) comes off the
    /// balance in full through SessionCredits::Charge, in the loss colour.
    void AddChallengeCredits(int amount) override;
    [[nodiscard]] int StoredCredits() const override;
    void SetPlayerControlsEnabled(bool enabled) override;
    void AddDriverMarker(Car& car) override { AddMapMarker(car, MarkerType::Driver); }
    [[nodiscard]] engine::Ref<Map> ChallengeMap() const override { return map; }
    [[nodiscard]] engine::Ref<engine::RectTransform> ChallengeMarkerTemplate() const override {
        return challengeRaceMarker;
    }
    [[nodiscard]] engine::Ref<RaceHUD> ChallengeRaceHUD() const override { return raceHUD; }
    /// Term of the message of a challenge's price and result.
    static constexpr const char* challengeCreditsTerm = "CHALLENGE";

    /// True the first time it is asked in this session (and marks `spawn1`): the spline utility's
    /// first pick of a random control point takes the fixed first spawn.
    bool ClaimFirstRandomSpawn();

    /// Speeding grace left, s, clamped to 0..timeToReachAllowedMaxSpeed.
    [[nodiscard]] float RemainingToReachAllowedMaxSpeed() const;
    /// RemainingToReachAllowedMaxSpeed() / timeToReachAllowedMaxSpeed, 0..1.
    [[nodiscard]] float remainingToReachAllowedMaxSpeedNormalized() const override;
    /// Escape time left, s, clamped to 0..timeToEscape.
    [[nodiscard]] float RemainingToEscape() const;
    /// RemainingToEscape() / timeToEscape, 0..1.
    [[nodiscard]] float remainingToEscapeNormalized() const override;

    // ---- Session core (gameplay.cpp).

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    /// The start sequence, a routine over several frames (started by Start).
    engine::Routine StartSequence();
    /// Scene-loaded handler: marks the city loaded (and connects in multiplayer).
    void OnCityAdditiveSceneLoaded(engine::Scene scene, engine::SceneManager::LoadSceneMode mode);
    /// Scene-unloaded handler: leaving "GameScene" requests a save.
    void OnSceneUnloaded(engine::Scene scene);
    /// Destroys the objects the current mode does not use (the mode-start removal table).
    void RemoveUnusedModeObjects();
    /// Destroys every barricade's object; the array keeps its length with empty elements.
    void DestroyBarricades();
    /// Shows the chase counters panel of the mode and fills its text.
    void InitCountsPanel();
    /// Writes "{won}/{chases}({percent}%)" into the mode's counters text.
    void SetCountsText();

    // ---- Metrics and saving (SessionMetrics), units (gameplay.cpp).

    /// Loads total distance, driving time and the mode's chase counters.
    void LoadMetrics();
    /// Samples the player's car once per frame: distance, time, chase time, credit marks.
    void CollectMetrics();
    /// Saves credits, metrics and the mode's counters; every second request is skipped.
    void SavePlayerPrefs();
    /// Writes the balance, distance, driving time and the mode's counters that changed since the
    /// store last took them; false when a write failed (the message shows, a retry follows after
    /// `saveRetryInterval`).
    bool StoreProgress();
    /// Reads the unit record and sets labels and factors.
    void LoadUnit();
    /// Handlers of the unit toggles: when on, store the unit and reload it.
    void KmhUnitToggle(bool isOn);
    void MPHUnitToggle(bool isOn);

    // ---- The player's car (gameplay_player_car.cpp).

    /// Chooses, creates, names and wires the player's car for the mode.
    void SetPlayerCar();
    /// Chooses the spawn pose: spawn point 20 first, then a random one; Y = 0.4, yaw only.
    void SpawnPlayerCar(engine::Vector3& position, engine::Quaternion& rotation);
    /// Copies the four driving-aid ratios onto the player's car.
    void SetPlayerCarAids() override;
    /// Forwards the pause state to the car's network synchronisation.
    void OnPaused(bool paused) override;
    /// What the pause panel reads of the session (PauseSession).
    [[nodiscard]] AppConst::GameMode PausedGameMode() const override { return gameMode; }
    [[nodiscard]] engine::Ref<engine::RectTransform> MapPanel() const override { return mapPanel; }
    [[nodiscard]] engine::Ref<engine::RectTransform> GaugePanel() const override { return gaugePanel; }
    [[nodiscard]] std::shared_ptr<GameSettings::CarGameSetting> PlayerCarSetting() const override;
    /// Rights the player's car in place.
    void Resetcar();
    /// A bounding trigger's report (whatever `type`): a car (the collider's object or a parent
    /// carries one) is put back at (0, 1.5, 0) with the identity rotation, standing still with
    /// its four inputs at 0 (the camera is not reset; for the player's car the jump adds no driven
    /// distance); any other object is destroyed. Nothing happens to what stands where
    /// `insidePlayableArea` holds.
    void OnBoundingTrigger(BoundingTrigger* boundingTrigger, BoundingTrigger::Type type,
                           engine::Collider* collider);
    /// Toggles the player car's siren and lights.
    void TogglePoliceSiren();
    /// Applies a steering mode to the touch input and stores it.
    void SetSteeringMode(int steeringMode);

    // ---- Credits (SessionCredits).

    /// Adds a gain or loss (never taking back more than was earned since the last save, never
    /// passing INT_MAX), stores the total with the session's other totals (unless a failed save
    /// waits for its retry), shows it, and optionally shows `infoText` in `infoColor` for 5 s
    /// with a sound.
    void SetCredits(int earnedCredits, const std::optional<std::string>& infoText, engine::Color infoColor,
                    bool showPanelAndPlaySound);
    /// Credits one gold coin to the player.
    virtual void Addamount();
    /// Handlers of the gold and silver coin groups' pick-ups.
    void GoldCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item);
    void SilverCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item);
    /// Places `car`'s minimap marker (not fixed) on `map` with the template of `markerType`;
    /// a car without a marker or a session without a map logs a warning and places nothing.
    void AddMapMarker(Car& car, MarkerType markerType);

    // ---- Thief mode (ThiefModeRules).

    void ThiefModeStart();
    void ThiefModeUpdate();
    /// Creates the police pack at the current police level.
    void SetPoliceCars();
    void SetPoliceCarsLevel(float tireFriction, float forceCurveShape);
    /// Every barricade's activation ratio = value clamped to 0..1.
    void SetActivationRatioBarricade(float value);
    /// Sets every barricade's object active or inactive (only where it differs).
    void ActivateBarricades(bool value);
    /// The speeding rule while no chase runs.
    void Free();
    /// Chase start, one police car joining per frame.
    engine::Routine StartChase();
    /// One chase check: sight, barricades, the escape timer.
    engine::Routine ChaseCheck();
    /// Ends the chase; `Catched` starts the restore wait, `Escape` does not. The values are the
    /// opposite of what ended the chase: pass `escapeEndsChaseWith` or `captureEndsChaseWith`.
    void EndChase(ThiefModeResult result);
    /// What an escape passes to EndChase: the value that starts the restore wait.
    static constexpr ThiefModeResult escapeEndsChaseWith = ThiefModeResult::Catched;
    /// What a capture passes to EndChase: the value that starts no restore wait.
    static constexpr ThiefModeResult captureEndsChaseWith = ThiefModeResult::Escape;
    /// Ends a thief-mode chase with the player caught (stamina exhausted); outside a chase it does nothing.
    virtual void catching();
    void SetFinishedChase(ThiefModeResult result);
    void SetLevelPanel(float level, bool up);
    /// Writes the opponent level `level` (0..1) into `levelText` as steps of `levels`, leaving
    /// the arrows alone; the mode starts show the level they play at before any result.
    void SetLevelText(float level);
    void FindClosestSirenAndMuteOthers();
    /// Shows the stamina gauge's parent object once per chase and sets `spawnimagebool`.
    void ShowStaminaGauge();
    void PoliceCar_OnCollisionEnter(Car* sender, engine::Collision& collision);
    /// A car's contact with the player's car during one physics step: in a thief-mode chase it
    /// costs `damage1` stamina, and stamina at 0 or below refills the gauge, hides it and catches.
    void Car_OnPlayerCarContactStay(Car* sender, Car* playerCarTouched);
    /// A player's car picked up a coin: credits one gold coin (Addamount).
    void Car_OnPlayerCoinPickUp(Car* sender);
    void CatchingPanel_OnFadeInFinish();
    void EscapingPanel_OnFadeInFinish();

    // ---- Police mode (PoliceModeRules).

    void PoliceModeStart();
    void PoliceModeUpdate();
    /// Replaces the thief by a new one at the current thief level.
    void SetThiefCar();
    /// Contact report of the thief AI: ram (enter) or push (continued contact).
    void ThiefCar_OnCollision(float relativeSpeed, bool collisionEnter);
    void EndThiefChase();
    void CatchingThiefSplashScreen_OnAlphaFinish();
    void EscapingThiefSplashScreen_OnAlphaFinish();

    // ---- Challenges (ChallengeManager) and the car test (CarTestModeRules).

    /// Readies the challenges of the city and the first race's difficulty.
    void ChallengeModeStart();
    /// Removes what a car test does not use and starts its clock (`testTimeout`).
    void CarTestModeStart();
    /// Shows the end screen once the test time ran out.
    void CarTestModeUpdate();
    /// The end screen finished fading in: leaves for the garage 2 s of game time later.
    void CarTestEndSplashScreen_OnAlphaFinish();
    /// The car test's rules.
    [[nodiscard]] const CarTestModeRules& carTestRules() const { return *carTestRules_; }

    // ---- Multiplayer (gameplay_multiplayer.cpp).

    /// The room was joined: removals, the network test driver readied, the radar shown.
    void MultiplayerModeStart();
    /// Nothing; the per-frame loop does not call it.
    void MultiplayerModeUpdate();
    /// Hides the connection panel; on success creates the player's car and starts the mode.
    void OnLocalJoinedRoom(bool success);
    /// Shows the left-room screen (multiplayer only), whatever `success` says.
    void OnLocalLeftRoom(bool success);
    /// Another player's car appeared: it gets a driver's minimap marker.
    void OnRemoteCarCreated(Car* car);
    /// The left-room screen's "try again": loads the game scene again at once.
    void OnLeftRoomSplashScreen_TryAgain();
    /// Hands the player's car to the network test driver and back (a developer aid).
    void SwitchTestNetwork();

private:
    /// Connects or drops the session's and the mode's handlers (OnEnable / OnDisable).
    void SubscribeMode(bool subscribe);
    /// Connects or drops the room events (multiplayer only; dropping twice is harmless).
    void SubscribeRooms(bool subscribe);
    /// Subscribes to the room events and asks the room manager to connect with the player's car.
    void ConnectToRoom();
    /// The rules of `mode`; nullptr for the modes without a per-frame rule of their own.
    [[nodiscard]] ModeRules* RulesOf(AppConst::GameMode mode) const;
    /// Makes this session the receiver of the credits bought or rewarded while it runs.
    void RegisterWithCreditsWallet();

    std::unique_ptr<SessionMetrics> metrics_;
    std::unique_ptr<SessionCredits> credits_;
    std::unique_ptr<ThiefModeRules> thiefRules_;
    std::unique_ptr<PoliceModeRules> policeRules_;
    std::unique_ptr<RaceModeRules> raceRules_;
    std::unique_ptr<CarTestModeRules> carTestRules_;
    static inline engine::Ref<Gameplay> instance_;
};

}  // namespace game
