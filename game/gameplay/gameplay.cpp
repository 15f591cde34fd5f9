/*
 * Drives a play session from scene creation to teardown. Awake settles the mode, loads saved
 * figures, resets the HUD and registers for scene events; Start then launches a routine that
 * requests the city, sets up the mode and waits on `citySceneLoaded`, which the scene-loaded
 * handler raises. The routine ends by raising `gameSceneStarted`, and from then on each frame with
 * a player's car runs the mode's rule and then samples the metrics. Mode starts prune the scene
 * through a table of bit masks saying which modes keep which objects. OnDestroy requests a last
 * save and gives up the shared instance and the credits callbacks.
 */
#include "game/gameplay/gameplay.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/spline/spline.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/text.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/loading_panel.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/car_test_mode_rules.hpp"
#include "game/gameplay/mode_rules.hpp"
#include "game/gameplay/police_mode_rules.hpp"
#include "game/gameplay/race_mode_rules.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/gameplay/session_metrics.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/gameplay/thief_mode_rules.hpp"
#include "game/online/photon_manager.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/challenge.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/race_hud.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/connection_loading_panel.hpp"
#include "game/ui/fade.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/ui/radar.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace game {
namespace {

// One bit per mode that keeps an object of the removal table (bit = the mode's value).
using ModeMask = std::uint32_t;

// The mode's value is the shift distance, so it must lie in 0..31, the width of the mask.
constexpr ModeMask Bit(AppConst::GameMode mode) {
    return ModeMask{1} << static_cast<int>(mode);
}

constexpr ModeMask kThief = Bit(AppConst::GameMode::Thief);
constexpr ModeMask kPolice = Bit(AppConst::GameMode::Police);
constexpr ModeMask kChallenge = Bit(AppConst::GameMode::Challenge);
constexpr ModeMask kMultiplayer = Bit(AppConst::GameMode::Multiplayer);
constexpr ModeMask kCarTest = Bit(AppConst::GameMode::CarTest);

// The test for `None` comes first so that no bit is computed for it; `None` therefore keeps
// nothing. For example, a row marked `kPolice | kMultiplayer` is kept in Police and removed in
// Thief.
bool Keeps(ModeMask keptBy, AppConst::GameMode mode) {
    return mode != AppConst::GameMode::None && (keptBy & Bit(mode)) != 0;
}

// Destroys the object a component sits on, at the end of the frame; an empty reference is skipped.
template <class T>
void DestroyObjectOf(const engine::Ref<T>& ref) {
    if (T* component = ref.Get()) {
        engine::Object::Destroy(component->gameObject());
    }
}

// An empty reference is skipped, so callers can pass HUD elements that a scene leaves unset.
template <class T>
void SetObjectActive(const engine::Ref<T>& ref, bool active) {
    if (T* component = ref.Get()) {
        GameObjectHelper::Activate(*component, active);
    }
}

// One row of the mode-start removal table: the modes that keep the object, and its removal.
struct RemovalRow {
    // The removal runs in the modes absent from this mask.
    ModeMask keptBy;
    // A plain function pointer: the table's lambdas can capture nothing and reach the scene
    // through `session`.
    void (*remove)(Gameplay& session);
};

// Rows are independent, and one object group belongs to one row. In Police, for example, the rows
// for the thief splash screens, stamina bar, main spline, race HUD and level panel are kept and
// the other seven run. The last row differs from the rest: it only deactivates the level panel, so
// the object still exists afterwards.
const std::array<RemovalRow, 12> kRemovals{{
    {kThief,
     [](Gameplay& s) {
         DestroyObjectOf(s.catchingPanel);
         DestroyObjectOf(s.escapingPanel);
     }},
    {kThief,
     [](Gameplay& s) {
         for (const auto& circuit : s.patrolCircuits) {
             DestroyObjectOf(circuit);
         }
         // Destroy takes effect at the end of the frame; clearing the list now keeps later code in
         // this frame from walking circuits that are about to go.
         s.patrolCircuits.clear();
     }},
    {kPolice,
     [](Gameplay& s) {
         DestroyObjectOf(s.thiefCatchedSplashScreen);
         DestroyObjectOf(s.thiefEscapedSplashScreen);
     }},
    {kCarTest, [](Gameplay& s) { DestroyObjectOf(s.carTestEndSplashScreen); }},
    {kPolice, [](Gameplay& s) { DestroyObjectOf(s.thiefStaminiaBar); }},
    {kPolice | kMultiplayer, [](Gameplay& s) { DestroyObjectOf(s.mainSpline); }},
    {kMultiplayer, [](Gameplay& s) { DestroyObjectOf(s.onLeftRoomSplashScreen); }},
    {kChallenge, [](Gameplay& s) { DestroyObjectOf(s.challengeManager); }},
    {kThief | kPolice | kChallenge,
     [](Gameplay& s) {
         DestroyObjectOf(s.raceHUD);
         DestroyObjectOf(s.challengeLoadingPanel);
     }},
    {kThief, [](Gameplay& s) { DestroyObjectOf(s.allowedMaxSpeedPanel); }},
    {kThief, [](Gameplay& s) { s.DestroyBarricades(); }},
    {kThief | kPolice | kChallenge, [](Gameplay& s) { SetObjectActive(s.levelPanel, false); }},
}};

void HideSplash(const engine::Ref<AlphaTransition>& splash) {
    if (AlphaTransition* screen = splash.Get()) {
        screen->Hide(true);
    }
}

// Time left until `timeout` (game seconds), clamped to 0..duration; `whenOff` while no timer runs.
float Remaining(std::optional<float> timeout, float duration, float whenOff) {
    // `whenOff` decides what a missing timer looks like: a huge value ends up clamped to the full
    // duration, while 0 lies in the past and ends up as 0.
    const float until = timeout.value_or(whenOff);
    // With a timeout of 12, a clock at 10.5 and a duration of 2, the result is 1.5. The inner max
    // keeps the upper bound from falling below 0, because std::clamp is undefined when its bounds
    // are reversed.
    return std::clamp(until - engine::Time::time, 0.0f, std::max(duration, 0.0f));
}

// A duration of 0 or less yields 0 instead of a division by zero; 1.5 s left of 2 s gives 0.75.
float Normalized(float remaining, float duration) {
    return duration > 0.0f ? remaining / duration : 0.0f;
}

}  // namespace

Gameplay* Gameplay::_instance() {
    return instance_.Get();
}

float Gameplay::RemainingToReachAllowedMaxSpeed() const {
    // No speeding timed: the whole grace is left.
    return Remaining(timeToReachAllowedMaxSpeedTimeout, timeToReachAllowedMaxSpeed,
                     std::numeric_limits<float>::max());
}

// Reads 1 while no speeding is timed, provided the grace is positive, and falls towards 0 as the
// timeout nears.
float Gameplay::remainingToReachAllowedMaxSpeedNormalized() const {
    return Normalized(RemainingToReachAllowedMaxSpeed(), timeToReachAllowedMaxSpeed);
}

float Gameplay::RemainingToEscape() const {
    // No escape timed: nothing is left to show.
    return Remaining(timeToEscapeTimeout, timeToEscape, 0.0f);
}

// Reads 0 while no escape is timed, the opposite idle value of the speeding grace.
float Gameplay::remainingToEscapeNormalized() const {
    return Normalized(RemainingToEscape(), timeToEscape);
}

// A one-way latch: the first caller sets the flag and gets true, later callers get false.
bool Gameplay::ClaimFirstRandomSpawn() {
    if (spawn1) {
        return false;
    }
    spawn1 = true;
    return true;
}

void Gameplay::Awake() {
    MarkRoutineOwner();
    // Assigned here, these two values replace whatever the scene's template set for the fields.
    currenthealth = 100.0f;
    damage1 = 0.5f;
    // The first live session holds the instance and receives the wallet's credits; a second one
    // created meanwhile leaves both untouched.
    if (!instance_) {
        instance_ = this;
        RegisterWithCreditsWallet();
    }
    // The mode must be settled before the calls below, since the counters panel and the room
    // manager's removal depend on it. A request of `None` leaves the template's mode in force.
    if (GameScene::gameMode != AppConst::GameMode::None) {
        gameMode = GameScene::gameMode;
    }
    LoadMetrics();
    LoadUnit();
    InitCountsPanel();

    SetObjectActive(numbersPanel, true);
    SetObjectActive(catchingPanel, false);
    SetObjectActive(escapingPanel, false);
    HideSplash(thiefCatchedSplashScreen);
    HideSplash(thiefEscapedSplashScreen);
    HideSplash(carTestEndSplashScreen);
    HideSplash(onLeftRoomSplashScreen);
    if (ConnectionLoadingPanel* panel = connectionLoadingPanel.Get()) {
        panel->Hide();
    }
    if (ChallengeLoadingPanel* panel = challengeLoadingPanel.Get()) {
        panel->Close();
    }
    SetObjectActive(creditsInfoText, false);
    SetObjectActive(saveFailedPanel, false);
    // With a panel set, the text stays active and the panel alone governs whether it is seen;
    // without one, the text itself starts hidden.
    SetObjectActive(saveFailedText, saveFailedPanel.Get() != nullptr);
    SetObjectActive(raceHUD, false);
    SetObjectActive(thiefStaminiaBar, false);
    if (Radar* sessionRadar = radar.Get()) {
        sessionRadar->Hide();
    }

    // A session outside multiplayer has no use for the room manager. If the reference is unset,
    // the scene is searched for one, so it is removed either way.
    if (gameMode != AppConst::GameMode::Multiplayer) {
        PhotonManager* rooms = photonManager.Get();
        if (rooms == nullptr) {
            rooms = engine::GameObject::FindObjectOfType<PhotonManager>();
        }
        if (rooms != nullptr) {
            engine::Object::Destroy(rooms->gameObject());
        }
    }
    // Activated whatever the mode; the removal table destroys it later in modes other than
    // Challenge.
    SetObjectActive(challengeManager, true);

    // Ten kilometres hold a hundred 100 m steps. The result is whole credits, so 250 per 10 km
    // gives 2 per step and anything below 100 gives 0; an unset value counts as 0.
    creditsBy100m = GameSettings::creditsByEach10Km().value_or(0) / 100;

    LoadingPanel::Show(1.0f);
    // Subscribed before Start requests the city, so the load notification that the start sequence
    // waits for cannot arrive unheard.
    engine::SceneManager::sceneLoaded.Subscribe(this, &Gameplay::OnCityAdditiveSceneLoaded);
    engine::SceneManager::sceneUnloaded.Subscribe(this, &Gameplay::OnSceneUnloaded);
}

void Gameplay::OnEnable() {
    SubscribeMode(true);
}

void Gameplay::OnDisable() {
    SubscribeMode(false);
}

// The helpers are declared after the session's other fields, so those are already initialised when
// each helper receives the reference, and they outlive the helpers on destruction.
Gameplay::Gameplay()
    : metrics_(std::make_unique<SessionMetrics>(*this)),
      credits_(std::make_unique<SessionCredits>(*this)),
      thiefRules_(std::make_unique<ThiefModeRules>(*this)),
      policeRules_(std::make_unique<PoliceModeRules>(*this)),
      raceRules_(std::make_unique<RaceModeRules>(*this)),
      carTestRules_(std::make_unique<CarTestModeRules>(*this)) {}

// Defined here because the header only forward-declares the helper types, and unique_ptr needs
// them complete to delete them.
Gameplay::~Gameplay() = default;

// Each handler is dropped before it is added, so enabling the session repeatedly never leaves it
// registered twice.
void Gameplay::SubscribeMode(bool subscribe) {
    // In every mode: the handler asks the mode at the time of contact (a session's mode may be
    // set after it was enabled).
    Car::onPlayerCarContactStay.Unsubscribe(this, &Gameplay::Car_OnPlayerCarContactStay);
    if (subscribe) {
        Car::onPlayerCarContactStay.Subscribe(this, &Gameplay::Car_OnPlayerCarContactStay);
    }
    Car::onPlayerCoinPickUp.Unsubscribe(this, &Gameplay::Car_OnPlayerCoinPickUp);
    if (subscribe) {
        Car::onPlayerCoinPickUp.Subscribe(this, &Gameplay::Car_OnPlayerCoinPickUp);
    }
    // The room handlers belong to that session's own rules.
    if (ModeRules* rules = Rules()) {
        rules->Connect(subscribe);
    }
    SubscribeRooms(subscribe);
}

void Gameplay::Start() {
    StartRoutine(StartSequence());
}

engine::Routine Gameplay::StartSequence() {
    if (!engine::SceneManager::LoadSceneAsync(AppConst::citySceneName, engine::LoadSceneMode::Additive)) {
        engine::LogError("Gameplay: the city scene '{}' could not be loaded", AppConst::citySceneName);
    }
    // The mode is set up right after the load request, without waiting for the city. In these
    // cases the player's car comes before the mode's own start.
    switch (gameMode) {
        case AppConst::GameMode::Thief:
        case AppConst::GameMode::Police:
            SetPlayerCar();
            Rules()->Start();
            break;
        case AppConst::GameMode::Challenge:
            SetPlayerCar();
            ChallengeModeStart();
            break;
        case AppConst::GameMode::CarTest:
            SetPlayerCar();
            CarTestModeStart();
            break;
        default:
            // Multiplayer: the car is created once a room is joined.
            break;
    }
    if (VehicleTouchInput* touch = input.Get()) {
        touch->SetSteeringMode(static_cast<VehicleTouchInput::SteeringMode>(PlayerPrefsObject::steeringMode()));
    }

    if (!citySceneLoaded) {
        co_await engine::Until{[this] { return citySceneLoaded; }};
    }
    // The stored balance becomes the baseline and the earned amount restarts at 0, so gains from
    // here on count on top of what the text shows.
    currentCredits = PlayerPrefsObject::credits();
    creditsAccum = 0;
    if (engine::Text* balance = creditsText.Get()) {
        balance->text = engine::FormatValue(currentCredits, "N0", LocalizationHelper::cultureInfo());
    }
    // The frame waits put the activation of the map and the gauge into separate frames, still
    // behind the loading panel.
    co_await engine::NextFrame{};
    SetObjectActive(mapPanel, PlayerPrefsObject::enableMap());
    co_await engine::NextFrame{};
    SetObjectActive(gaugePanel, PlayerPrefsObject::enableGauge());
    co_await engine::Seconds{0.5f};
    LoadingPanel::Hide();
    // Set last: until then Update returns at once, so neither rules nor metrics run during
    // loading.
    gameSceneStarted = true;
}

void Gameplay::Update() {
    // Escape pauses the game (GameManager); the Reset button rights the car.
    Car* car = playerCar.Get();
    // The car can still be missing after the start sequence, as in multiplayer before a room is
    // joined.
    if (!gameSceneStarted || car == nullptr) {
        return;
    }
    if (gameMode == AppConst::GameMode::CarTest) {
        CarTestModeUpdate();
    } else if (ModeRules* rules = Rules()) {
        rules->Update();
    }
    // Sampled after the mode's rule, so the metrics see the state that rule left in this frame.
    CollectMetrics();
}

void Gameplay::OnDestroy() {
    // The unload notification of the session's own scene arrives once the session is gone, so
    // a session inside the game scene requests that save while it is being destroyed.
    if (gameObject()->scene().name() == GameScene::SCENE_NAME) {
        SavePlayerPrefs();
    }
    engine::SceneManager::sceneLoaded.Unsubscribe(this, &Gameplay::OnCityAdditiveSceneLoaded);
    engine::SceneManager::sceneUnloaded.Unsubscribe(this, &Gameplay::OnSceneUnloaded);
    // Only the registered session clears the wallet's callbacks; another session's destruction
    // must not cut off the one still receiving credits.
    if (instance_ == this) {
        instance_.Reset();
        CreditsWallet::SetSession({}, {});
    }
}

void Gameplay::RegisterWithCreditsWallet() {
    // Credits bought or rewarded during play join the session's balance, which the session
    // saves over the stored one; they are shown like any gain and stored at once.
    const engine::Ref<Gameplay> self(this);
    // Both callbacks hold a reference instead of `this` and look the session up on each call,
    // because the wallet keeps them beyond this function. Once the session is gone, the balance
    // query falls back to the stored credits.
    CreditsWallet::SetSession(
        [self](int amount, std::string_view) {
            if (Gameplay* session = self.Get()) {
                session->SetCredits(amount, engine::Format("+{0}", amount), session->creditsPositiveColor, true);
                session->StoreProgress();
            }
        },
        [self] {
            const Gameplay* session = self.Get();
            return session != nullptr ? session->credits().Balance() : PlayerPrefsObject::credits();
        });
}

// The save is requested on pausing, not on resuming, while multiplayer needs both changes passed
// on.
void Gameplay::OnApplicationPause(bool paused) {
    if (paused) {
        SavePlayerPrefs();
    }
    if (gameMode == AppConst::GameMode::Multiplayer) {
        OnPaused(paused);
    }
}

void Gameplay::OnCityAdditiveSceneLoaded(engine::Scene scene, engine::SceneManager::LoadSceneMode mode) {
    if (scene.name() == AppConst::citySceneName && mode == engine::LoadSceneMode::Additive) {
        // Connecting waits for the city, so the room is joined with the scenery already loaded.
        if (gameMode == AppConst::GameMode::Multiplayer) {
            if (ConnectionLoadingPanel* panel = connectionLoadingPanel.Get()) {
                panel->Show(0.0f);
            }
            engine::LogInfo("Gameplay: city loaded, connecting to a room");
            ConnectToRoom();
        }
        // Dropped after the city's load, so a later scene load cannot start a second connection.
        engine::SceneManager::sceneLoaded.Unsubscribe(this, &Gameplay::OnCityAdditiveSceneLoaded);
    }
    citySceneLoaded = true;
}

void Gameplay::OnSceneUnloaded(engine::Scene scene) {
    if (scene.name() == GameScene::SCENE_NAME) {
        SavePlayerPrefs();
        // Limits this handler to one save request per session.
        engine::SceneManager::sceneUnloaded.Unsubscribe(this, &Gameplay::OnSceneUnloaded);
    }
}

// Works from `gameMode` as it stands at the call. With `None`, no row is kept and all removals
// run.
void Gameplay::RemoveUnusedModeObjects() {
    for (const RemovalRow& row : kRemovals) {
        if (!Keeps(row.keptBy, gameMode)) {
            row.remove(*this);
        }
    }
    // The table keeps the bar in this mode, but it has to start hidden.
    if (gameMode == AppConst::GameMode::Police) {
        SetObjectActive(thiefStaminiaBar, false);
    }
}

void Gameplay::DestroyBarricades() {
    for (auto& barricade : barricades) {
        DestroyObjectOf(barricade);
        // Emptied at once, although the object itself lasts until the end of the frame; the array
        // keeps its length, so indices stay valid.
        barricade.Reset();
    }
}

void Gameplay::InitCountsPanel() {
    const bool police = gameMode == AppConst::GameMode::Police;
    const bool thief = gameMode == AppConst::GameMode::Thief;
    SetObjectActive(policeCountsPanel, police);
    SetObjectActive(thiefCountsPanel, thief);
    if (police || thief) {
        SetCountsText();
    }
}

// Picks the text and the counters by mode; a mode without chase counters hides both panels and
// writes nothing. Three wins in four chases read "3/4(75%)".
void Gameplay::SetCountsText() {
    engine::Text* text = nullptr;
    int won = 0;
    int chases = 0;
    if (gameMode == AppConst::GameMode::Police) {
        text = policeCountsText.Get();
        won = police_mode_won_count;
        chases = police_mode_chase_count;
    } else if (gameMode == AppConst::GameMode::Thief) {
        text = thiefCountsText.Get();
        won = thief_mode_won_count;
        chases = thief_mode_chase_count;
    } else {
        SetObjectActive(policeCountsPanel, false);
        SetObjectActive(thiefCountsPanel, false);
        return;
    }
    if (text != nullptr) {
        const int percent = MathHelper::PercentToInt(static_cast<float>(won), static_cast<float>(chases));
        text->text = engine::Format(countsTextFormat, won, chases, percent);
    }
}

void Gameplay::ChallengeModeStart() {
    RemoveUnusedModeObjects();
    // The panel shows the chase opponents' level; the races show theirs on the challenge panel.
    SetObjectActive(levelPanel, false);
    if (ChallengeManager* manager = challengeManager.Get()) {
        // Init comes before the list of challenges is read. The list may be empty or its first
        // element unset, and then the level panel is left as it is.
        manager->Init(this);
        if (!manager->challenges.empty()) {
            if (Challenge* first = manager->challenges.front().Get()) {
                first->SetGameplayLevelPanel();
            }
        }
    }
    if (ModeRules* rules = Rules()) {
        rules->Start();
    }
}

void Gameplay::CarTestModeStart() {
    RemoveUnusedModeObjects();
    // Goes straight to the car test's rules instead of through Rules(), as Update does for this
    // mode too.
    carTestRules_->Start();
}

void Gameplay::CarTestModeUpdate() { carTestRules_->Update(); }

void Gameplay::CarTestEndSplashScreen_OnAlphaFinish() { carTestRules_->OnEndScreenShown(); }

}  // namespace game
