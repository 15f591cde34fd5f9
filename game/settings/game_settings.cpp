/*
 * Builds the single catalogue instance on demand, puts its cars in order, overlays the states
 * stored for the player and answers questions about cars, credits and opponent difficulty. Static
 * queries that need the catalogue go through Usable, which creates and initializes the component
 * first and answers nullptr when it holds no car. Look-ups hand out the shared entries themselves,
 * so a changed currentState shows to every holder. A state change updates the saved record in
 * memory, the preference store and the shared entry. The opponent level functions need no
 * instance.
 */
#include "game/settings/game_settings.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/mathf.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/text_format.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings_file.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/util/debugger.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/util/random_helper.hpp"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The size test must come first, because std::equal gets no end for b and would read past a
// shorter one. Only A to Z are folded, whatever the locale: "Taxi" equals "TAXI", while bytes
// outside ASCII must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Police filter of the first-car queries: any car, civil cars only, police cars only.
constexpr int anyCar = -1;
constexpr int civilOnly = 0;
constexpr int policeOnly = 1;

}  // namespace

// The instance, made on first use, or nullptr (logged with `use`) when creation stopped.
GameSettings* GameSettings::Usable(const char* use) {
    GameSettings* settings = _instance.Get();
    // An instance with an empty catalogue stays in place, so later calls repeat the warning but do
    // not load the template again.
    if (settings == nullptr) {
        settings = Create();
        _instance = settings;
    }
    // creationError_ is also empty before Initialize has run, so testing it without this call
    // would pass an unsorted, unmerged catalogue as usable.
    settings->Initialize();
    if (!settings->creationError_.empty()) {
        engine::LogWarn("GameSettings: no {} without a usable catalogue: {}", use, settings->creationError_);
        return nullptr;
    }
    return settings;
}

engine::Expected<GameSettings*> GameSettings::instance() {
    GameSettings* settings = Usable("instance");
    if (settings == nullptr) {
        // _instance is set here although Usable answered nullptr, because Usable stores the new
        // instance before it tests the error.
        return engine::Failure{_instance->creationError_};
    }
    return settings;
}

// The field is a template argument, so each getter below names its member at compile time and
// shares one path: create, check, read. Reading an amount can therefore create the instance. A
// configured 0 comes back as 0; nullopt means the catalogue is unusable.
template <int GameSettings::*amount>
std::optional<int> GameSettings::Amount(const char* use) {
    const GameSettings* settings = Usable(use);
    return settings != nullptr ? std::optional<int>(settings->*amount) : std::nullopt;
}

// Works on a copy of the template. Without a template, or when the copy lacks the component, the
// result is a bare component with no cars; Initialize then records emptyCatalogueMessage, and
// callers get empty answers instead of a null instance.
GameSettings* GameSettings::Create() {
    if (const engine::GameObject* templ = engine::Resources::Load(RESOURCE_NAME)) {
        engine::GameObject* copy = engine::Instantiate(templ);
        GameSettings* settings = copy != nullptr ? copy->GetComponent<GameSettings>() : nullptr;
        if (settings != nullptr) {
            GameObjectHelper::RemoveCloneInName(settings);
            return settings;
        }
        engine::LogError("GameSettings: the template {} has no GameSettings component", RESOURCE_NAME);
        // A copy without the component would otherwise stay in the scene beside the fallback
        // object.
        if (copy != nullptr) {
            engine::Object::DestroyImmediate(copy);
        }
    }
    engine::GameObject* object = engine::GameObject::Create("GameSettings");
    return object->AddComponent<GameSettings>();
}

// The initialized flag and the creation error go with the component, so the next use starts
// afresh. GameSettings pointers and the vector reference from GetCarSettings must not be used
// after this; entries held by shared_ptr stay alive.
void GameSettings::DestroyInstance() {
    if (GameSettings* settings = _instance.Get()) {
        engine::Object::DestroyImmediate(settings->gameObject());
    }
    _instance = nullptr;
}

void GameSettings::Awake() {
    Initialize();
}

// Runs once, from Awake or from the first use when the copy was made dormant.
void GameSettings::Initialize() {
    if (initialized_) {
        return;
    }
    // Set before any work, so a nested call returns at once and a stopped creation is not tried
    // again on the same component.
    initialized_ = true;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    // Stopping before the merge leaves the player's saved states untouched and installs no credits
    // provider.
    if (carSettings.empty()) {
        creationError_ = emptyCatalogueMessage;
        engine::LogError("GameSettings: creation stopped: {}", creationError_);
        return;
    }
    // Must precede the merge, which stores each car's position in index. Equal keys keep their
    // loaded order: Taxi 2, Van 1, Bus 2 becomes Van, Taxi, Bus.
    std::stable_sort(carSettings.begin(), carSettings.end(),
                     [](const auto& a, const auto& b) { return a->garageOrder < b->garageOrder; });
    MergeWithSavedStates();
    // Captures no instance pointer and asks again on each call, so it still works after
    // DestroyInstance. An unusable catalogue gives 0 credits.
    PlayerPrefsObject::startingCreditsProvider = [] { return GameSettings::startingCredits().value_or(0); };
}

// A saved state wins over defaultState, so a changed default reaches only cars without a record.
// Records of cars that have left the catalogue are kept and apply again if the car returns.
void GameSettings::MergeWithSavedStates() {
    gameSettings = PlayerPrefsHelper::GetObject(playerPrefsGameSettingsKey, PlayerPrefsGameSettings{});
    bool changed = false;
    for (std::size_t i = 0; i < carSettings.size(); ++i) {
        CarGameSetting& entry = *carSettings[i];
        PlayerPrefsCarGameSetting* saved = FindSaved(entry.name);
        if (saved == nullptr) {
            // push_back may move the records and invalidate pointers into the vector. saved is
            // therefore taken again from back(), and no pointer is carried into the next pass.
            gameSettings.carSettings.push_back({entry.name, entry.defaultState});
            saved = &gameSettings.carSettings.back();
            changed = true;
        }
        entry.currentState = saved->state;
        entry.index = static_cast<int>(i);
    }
    // One write after the loop, and only when a car was added, so a start without new cars leaves
    // the store alone.
    if (changed) {
        PlayerPrefsHelper::SetObject(playerPrefsGameSettingsKey, gameSettings);
    }
}

// The pointer leads into gameSettings.carSettings and is valid only until that vector grows.
// Ignoring case lets a record survive a change of capitals in the catalogue name.
GameSettings::PlayerPrefsCarGameSetting* GameSettings::FindSaved(std::string_view name) {
    for (PlayerPrefsCarGameSetting& saved : gameSettings.carSettings) {
        if (EqualsIgnoreCase(saved.name, name)) {
            return &saved;
        }
    }
    return nullptr;
}

// In this and the following getters the template argument chooses the value and the string only
// labels the warning, so both must be changed together.
std::optional<int> GameSettings::startingCredits() {
    return Amount<&GameSettings::_startingCredits>("startingCredits");
}
std::optional<int> GameSettings::creditsByEscaping() {
    return Amount<&GameSettings::_creditsByEscaping>("creditsByEscaping");
}
std::optional<int> GameSettings::creditsByCatching() {
    return Amount<&GameSettings::_creditsByCatching>("creditsByCatching");
}
std::optional<int> GameSettings::creditsByLose() {
    return Amount<&GameSettings::_creditsByLose>("creditsByLose");
}
std::optional<int> GameSettings::creditsByEach10Km() {
    return Amount<&GameSettings::_creditsByEach10Km>("creditsByEach10Km");
}
std::optional<int> GameSettings::creditsByCollectableItemGold() {
    return Amount<&GameSettings::_creditsByCollectableItemGold>("creditsByCollectableItemGold");
}
std::optional<int> GameSettings::creditsByCollectableItemSilver() {
    return Amount<&GameSettings::_creditsByCollectableItemSilver>("creditsByCollectableItemSilver");
}
std::optional<int> GameSettings::creditsByRewardedVideo() {
    return Amount<&GameSettings::_creditsByRewardedVideo>("creditsByRewardedVideo");
}
std::optional<int> GameSettings::fbDailyShareStartReward() {
    return Amount<&GameSettings::_fbDailyShareStartReward>("fbDailyShareStartReward");
}
std::optional<int> GameSettings::fbDailyShareIncrement() {
    return Amount<&GameSettings::_fbDailyShareIncrement>("fbDailyShareIncrement");
}
std::optional<int> GameSettings::fbDailyShareLimit() {
    return Amount<&GameSettings::_fbDailyShareLimit>("fbDailyShareLimit");
}
std::optional<int> GameSettings::fbDailyShareHours() {
    return Amount<&GameSettings::_fbDailyShareHours>("fbDailyShareHours");
}
std::optional<int> GameSettings::fbDailyInviteStartReward() {
    return Amount<&GameSettings::_fbDailyInviteStartReward>("fbDailyInviteStartReward");
}
std::optional<int> GameSettings::fbDailyInviteIncrement() {
    return Amount<&GameSettings::_fbDailyInviteIncrement>("fbDailyInviteIncrement");
}
std::optional<int> GameSettings::fbDailyInviteLimit() {
    return Amount<&GameSettings::_fbDailyInviteLimit>("fbDailyInviteLimit");
}
std::optional<int> GameSettings::fbDailyInviteHours() {
    return Amount<&GameSettings::_fbDailyInviteHours>("fbDailyInviteHours");
}
std::optional<int> GameSettings::dailyRewardedVideoStartReward() {
    return Amount<&GameSettings::_dailyRewardedVideoStartReward>("dailyRewardedVideoStartReward");
}
std::optional<int> GameSettings::dailyRewardedVideoIncrement() {
    return Amount<&GameSettings::_dailyRewardedVideoIncrement>("dailyRewardedVideoIncrement");
}
std::optional<int> GameSettings::dailyRewardedVideoLimit() {
    return Amount<&GameSettings::_dailyRewardedVideoLimit>("dailyRewardedVideoLimit");
}
std::optional<int> GameSettings::dailyRewardedVideoHours() {
    return Amount<&GameSettings::_dailyRewardedVideoHours>("dailyRewardedVideoHours");
}

const std::vector<std::shared_ptr<GameSettings::CarGameSetting>>& GameSettings::GetCarSettings() {
    // Gives the returned reference something that outlives the call, so callers can loop over the
    // result without checking for an unusable catalogue.
    static const std::vector<std::shared_ptr<CarGameSetting>> none;
    const GameSettings* settings = Usable("car catalogue");
    return settings != nullptr ? settings->carSettings : none;
}

// Returns the catalogue's own entry, not a copy, so writing to it changes what others see. An
// unusable catalogue and an unknown name both give nullptr.
std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetCarSetting(std::string_view carPrefabName) {
    for (const auto& entry : GetCarSettings()) {
        if (EqualsIgnoreCase(entry->name, carPrefabName)) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetSelectedCarSetting() {
    return GetCarSetting(PlayerPrefsObject::selectedCar());
}

std::string GameSettings::GetCarResourcePath(std::string_view carName) {
    return engine::Format("Game/Cars/{0}", carName);
}

// Tests only that a name is stored, not that the catalogue has it: GetSelectedCarSetting can
// answer nullptr while this is true.
bool GameSettings::HasCar() {
    return !PlayerPrefsObject::selectedCar().empty();
}
bool GameSettings::HasCivilCar() {
    return !PlayerPrefsObject::selectedCivilCar().empty();
}
bool GameSettings::HasPoliceCar() {
    return !PlayerPrefsObject::selectedPoliceCar().empty();
}

GameSettings::CarSettingResult GameSettings::FirstMatching(bool onlySelectables, int policeFilter,
                                                           const char* what) {
    for (const auto& entry : GetCarSettings()) {
        // For civilOnly the inner comparison is false, so entries with isPoliceCar false match;
        // for policeOnly it is true and the police cars match.
        const bool roleMatches = policeFilter == anyCar || entry->isPoliceCar == (policeFilter == policeOnly);
        if (roleMatches && (!onlySelectables || entry->selectable)) {
            return entry;
        }
    }
    // An unusable catalogue also ends here, because GetCarSettings then gives an empty list. A
    // full message reads "the catalogue holds no selectable police car".
    return engine::Failure{std::string("the catalogue holds no ") + (onlySelectables ? "selectable " : "") + what};
}

GameSettings::CarSettingResult GameSettings::GetFirstCarSetting(bool onlySelectables) {
    return FirstMatching(onlySelectables, anyCar, "car");
}

GameSettings::CarSettingResult GameSettings::GetFirstCivilCarSetting(bool onlySelectables) {
    return FirstMatching(onlySelectables, civilOnly, "civil car");
}

GameSettings::CarSettingResult GameSettings::GetFirstPoliceCarSetting(bool onlySelectables) {
    return FirstMatching(onlySelectables, policeOnly, "police car");
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetRandomCarSetting(bool onlySelectables) {
    std::vector<std::shared_ptr<CarGameSetting>> pool;
    for (const auto& entry : GetCarSettings()) {
        if (!onlySelectables || entry->selectable) {
            pool.push_back(entry);
        }
    }
    if (pool.empty()) {
        engine::LogWarn("GameSettings: no selectable car to draw at random");
        return nullptr;
    }
    const int drawn = RandomHelper::Range(0, static_cast<int>(pool.size()));
    // The clamp keeps the index inside the pool whatever was drawn: with three cars a 3 becomes 2.
    // The pool is not empty here, so the upper bound is at least 0.
    return pool[static_cast<std::size_t>(std::clamp(drawn, 0, static_cast<int>(pool.size()) - 1))];
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetNextLockCarSettings(
    bool civil, bool police, int playerCredits, int skip, std::optional<ForcedUnlockMode> forcedUnlockMode) {
    if (!civil && !police) {
        return nullptr;
    }
    for (const auto& entry : GetCarSettings()) {
        // With exactly one flag set, police alone tells the role: true asks for police cars, and
        // false means civil was the flag that was set.
        const bool roleMatches = (civil && police) || entry->isPoliceCar == police;
        // The price test is strict, so a car costing exactly playerCredits is passed over.
        const bool passes = roleMatches && entry->selectable &&
                            entry->currentState == CarGameState::Locked && entry->credits > playerCredits &&
                            (!forcedUnlockMode || entry->forcedUnlockMode == *forcedUnlockMode);
        // skip drops only for entries that pass, because && stops before the decrement otherwise.
        // With skip 1 the first match tests 1 <= 0 and is passed over, and the second tests 0 <= 0
        // and is returned. A negative skip acts like 0.
        if (passes && skip-- <= 0) {
            return entry;
        }
    }
    return nullptr;
}

// Both checks come before any change, so a failure leaves the records, the store and the entry as
// they were. An unusable catalogue gives the same failure text as an unknown name.
engine::Expected<void> GameSettings::SetCarGameState(std::string_view carPrefabName, CarGameState state) {
    GameSettings* usable = Usable("car state change");
    const std::shared_ptr<CarGameSetting> entry = usable != nullptr ? GetCarSetting(carPrefabName) : nullptr;
    if (entry == nullptr) {
        return engine::Failure{std::string("no car named \"") + std::string(carPrefabName) + "\" in the catalogue"};
    }
    GameSettings& settings = *usable;
    PlayerPrefsCarGameSetting* saved = settings.FindSaved(entry->name);
    // A new record takes the catalogue's spelling of the name, not the argument's. As in the
    // merge, the pointer must be taken after push_back.
    if (saved == nullptr) {
        settings.gameSettings.carSettings.push_back({entry->name, state});
        saved = &settings.gameSettings.carSettings.back();
    }
    saved->state = state;
    PlayerPrefsHelper::SetObject(playerPrefsGameSettingsKey, settings.gameSettings);
    engine::LogDebug("sETCARSTATE");
    engine::PlayerPrefs::SetInt(carPrefabName, 1);
    entry->currentState = state;
    return {};
}

// No credits are checked or taken here. Unlocking a car that is already unlocked succeeds and
// saves again.
GameSettings::CarSettingResult GameSettings::UnlockCar(std::string_view carPrefabName) {
    engine::LogDebug("carname{}", carPrefabName);
    if (engine::Expected<void> changed = SetCarGameState(carPrefabName, CarGameState::Unlocked); !changed) {
        return engine::Failure{changed.error()};
    }
    return GetCarSetting(carPrefabName);
}

// The bounds are strict, so a level on a bound falls to the next column: 0.76 gives column 0 and
// 0.75 gives column 1. NaN fails every comparison and lands in column 4.
std::vector<CarClass> GameSettings::GetAllowedCarClasses(CarClass defaultCarClass,
                                                              float opponentLevel) {
    using C = CarClass;
    // Columns: level > 0.75, > 0.5, > 0.3, > 0.15, and the rest.
    const int column = opponentLevel > 0.75F   ? 0
                       : opponentLevel > 0.5F  ? 1
                       : opponentLevel > 0.3F  ? 2
                       : opponentLevel > 0.15F ? 3
                                               : 4;
    // Each row must hold five lists, one per column. A class B player at level 0.4 is in column 2
    // and gets B, then A.
    switch (defaultCarClass) {
        case C::A: {
            static const std::vector<C> a[] = {{C::A}, {C::A}, {C::B, C::A}, {C::B}, {C::C}};
            return a[column];
        }
        case C::B: {
            static const std::vector<C> b[] = {{C::A}, {C::A}, {C::B, C::A}, {C::C, C::B}, {C::C}};
            return b[column];
        }
        case C::C: {
            static const std::vector<C> c[] = {{C::A}, {C::B, C::A}, {C::B}, {C::C, C::B}, {C::C}};
            return c[column];
        }
    }
    // Reached only with a value outside the three classes, which is then its own sole allowed
    // class.
    return {defaultCarClass};
}

void GameSettings::GetLevel(const std::optional<GameLevel>& gameLevel, int levels, float startingLevel,
                            float minTireFriction, float maxTireFriction, float minForceCurveShape,
                            float maxForceCurveShape, float& level, float& tireFriction,
                            float& forceCurveShape) {
    SIRENLINE_ASSERT(levels >= 1, "a level scale has at least one step");
    // The max keeps the division defined even if the assertion lets a smaller value through. With
    // 10 levels a step is 0.1, so a startingLevel of 3 means 0.3.
    const float step = 1.0F / static_cast<float>(std::max(levels, 1));
    float raw = startingLevel * step;
    if (gameLevel && !gameLevel->level.empty()) {
        // "NaN" and "Infinity" parse as floats, but a level of them would reach the opponents' physics.
        const std::optional<float> stored = engine::ParseFloat(gameLevel->level, engine::CultureInfo::Current());
        if (stored && std::isfinite(*stored)) {
            // With 10 levels a record of "0.50" leads to 0.6 after a win and 0.4 after a loss. The
            // stored level replaces the starting one entirely.
            raw = *stored + (gameLevel->won ? step : -step);
        } else {
            engine::LogWarn("GameSettings: level text \"{}\" is not a number; starting at level {}",
                            gameLevel->level, startingLevel);
        }
    }
    // Clamping before the interpolation keeps both results within their bounds. A loss at "0.05"
    // with step 0.1 gives -0.05, so level 0 and both minimums; level 0.6 between frictions 1 and 2
    // gives 1.6.
    level = engine::Mathf::Clamp01(raw);
    tireFriction = minTireFriction + (maxTireFriction - minTireFriction) * level;
    forceCurveShape = minForceCurveShape + (maxForceCurveShape - minForceCurveShape) * level;
    Debugger::Log("level {0:0.00}, tireFriction {1:0.00}, forceCurveShape {2:0.00}", level, tireFriction,
                  forceCurveShape);
}

// Fills the fields only; the cars stay in file order until Initialize sorts and merges them.
bool GameSettings::LoadFromJson(std::string_view text, std::string* error) {
    return GameSettingsFile::Apply(text, *this, error);
}

engine::GameObject* GameSettings::CreateFromFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = GameSettingsFile::ReadText(file, &error);
    // Tested before the object is made, so an unreadable file leaves nothing to clean up.
    if (!text) {
        engine::LogError("GameSettings: {}", error);
        return nullptr;
    }
    engine::GameObject* root = engine::GameObject::Create("GameSettings");
    if (!root->AddComponent<GameSettings>()->LoadFromJson(*text, &error)) {
        engine::LogError("GameSettings: {} is not a valid catalogue:\n{}", file.string(), error);
        // The root already exists at this point and would otherwise stay behind without a
        // catalogue.
        engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

// Two decimals are all that survives between contests: a level of one third is stored as "0.33",
// and GetLevel adds its step to 0.33.
GameSettings::GameLevel GameSettings::CreateGameLevel(float level, bool won) {
    return GameLevel{engine::Format("{0:0.00}", level), won};
}

}  // namespace game
