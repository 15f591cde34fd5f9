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

GameSettings* GameSettings::instance() {
    return &Checked();
}

GameSettings& GameSettings::Checked() {
    GameSettings* settings = _instance.Get();
    if (settings == nullptr) {
        settings = Create();
        _instance = settings;
    }
    settings->Initialize();
    if (!settings->creationError_.empty()) {
        throw Error(settings->creationError_);
    }
    return *settings;
}

GameSettings* GameSettings::Create() {
    if (const engine::GameObject* templ = engine::Resources::Load(RESOURCE_NAME)) {
        engine::GameObject* copy = engine::Instantiate(templ);
        GameSettings* settings = copy != nullptr ? copy->GetComponent<GameSettings>() : nullptr;
        if (settings != nullptr) {
            GameObjectHelper::RemoveCloneInName(settings);
            return settings;
        }
        engine::LogError("GameSettings: the template {} has no GameSettings component", RESOURCE_NAME);
        if (copy != nullptr) {
            engine::Object::DestroyImmediate(copy);
        }
    }
    engine::GameObject* object = engine::GameObject::Create("GameSettings");
    return object->AddComponent<GameSettings>();
}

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
    initialized_ = true;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (carSettings.empty()) {
        creationError_ = emptyCatalogueMessage;
        engine::LogError("GameSettings: creation stopped: {}", creationError_);
        return;
    }
    std::stable_sort(carSettings.begin(), carSettings.end(),
                     [](const auto& a, const auto& b) { return a->garageOrder < b->garageOrder; });
    MergeWithSavedStates();
    PlayerPrefsObject::startingCreditsProvider = [] { return GameSettings::startingCredits(); };
}

void GameSettings::MergeWithSavedStates() {
    gameSettings = PlayerPrefsHelper::GetObject(playerPrefsGameSettingsKey, PlayerPrefsGameSettings{});
    bool changed = false;
    for (std::size_t i = 0; i < carSettings.size(); ++i) {
        CarGameSetting& entry = *carSettings[i];
        PlayerPrefsCarGameSetting* saved = FindSaved(entry.name);
        if (saved == nullptr) {
            gameSettings.carSettings.push_back({entry.name, entry.defaultState});
            saved = &gameSettings.carSettings.back();
            changed = true;
        }
        entry.currentState = saved->state;
        entry.index = static_cast<int>(i);
    }
    if (changed) {
        PlayerPrefsHelper::SetObject(playerPrefsGameSettingsKey, gameSettings);
    }
}

GameSettings::PlayerPrefsCarGameSetting* GameSettings::FindSaved(std::string_view name) {
    for (PlayerPrefsCarGameSetting& saved : gameSettings.carSettings) {
        if (EqualsIgnoreCase(saved.name, name)) {
            return &saved;
        }
    }
    return nullptr;
}

int GameSettings::startingCredits() {
    return Checked()._startingCredits;
}
int GameSettings::creditsByEscaping() {
    return Checked()._creditsByEscaping;
}
int GameSettings::creditsByCatching() {
    return Checked()._creditsByCatching;
}
int GameSettings::creditsByLose() {
    return Checked()._creditsByLose;
}
int GameSettings::creditsByEach10Km() {
    return Checked()._creditsByEach10Km;
}
int GameSettings::creditsByCollectableItemGold() {
    return Checked()._creditsByCollectableItemGold;
}
int GameSettings::creditsByCollectableItemSilver() {
    return Checked()._creditsByCollectableItemSilver;
}
int GameSettings::creditsByRewardedVideo() {
    return Checked()._creditsByRewardedVideo;
}
int GameSettings::fbDailyShareStartReward() {
    return Checked()._fbDailyShareStartReward;
}
int GameSettings::fbDailyShareIncrement() {
    return Checked()._fbDailyShareIncrement;
}
int GameSettings::fbDailyShareLimit() {
    return Checked()._fbDailyShareLimit;
}
int GameSettings::fbDailyShareHours() {
    return Checked()._fbDailyShareHours;
}
int GameSettings::fbDailyInviteStartReward() {
    return Checked()._fbDailyInviteStartReward;
}
int GameSettings::fbDailyInviteIncrement() {
    return Checked()._fbDailyInviteIncrement;
}
int GameSettings::fbDailyInviteLimit() {
    return Checked()._fbDailyInviteLimit;
}
int GameSettings::fbDailyInviteHours() {
    return Checked()._fbDailyInviteHours;
}
int GameSettings::dailyRewardedVideoStartReward() {
    return Checked()._dailyRewardedVideoStartReward;
}
int GameSettings::dailyRewardedVideoIncrement() {
    return Checked()._dailyRewardedVideoIncrement;
}
int GameSettings::dailyRewardedVideoLimit() {
    return Checked()._dailyRewardedVideoLimit;
}
int GameSettings::dailyRewardedVideoHours() {
    return Checked()._dailyRewardedVideoHours;
}

const std::vector<std::shared_ptr<GameSettings::CarGameSetting>>& GameSettings::GetCarSettings() {
    return Checked().carSettings;
}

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

bool GameSettings::HasCar() {
    return !PlayerPrefsObject::selectedCar().empty();
}
bool GameSettings::HasCivilCar() {
    return !PlayerPrefsObject::selectedCivilCar().empty();
}
bool GameSettings::HasPoliceCar() {
    return !PlayerPrefsObject::selectedPoliceCar().empty();
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::FirstMatching(bool onlySelectables,
                                                                          int policeFilter,
                                                                          const char* what) {
    for (const auto& entry : GetCarSettings()) {
        const bool roleMatches = policeFilter == anyCar || entry->isPoliceCar == (policeFilter == policeOnly);
        if (roleMatches && (!onlySelectables || entry->selectable)) {
            return entry;
        }
    }
    throw Error(std::string("the catalogue holds no ") + (onlySelectables ? "selectable " : "") + what);
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetFirstCarSetting(bool onlySelectables) {
    return FirstMatching(onlySelectables, anyCar, "car");
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetFirstCivilCarSetting(bool onlySelectables) {
    return FirstMatching(onlySelectables, civilOnly, "civil car");
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetFirstPoliceCarSetting(bool onlySelectables) {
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
    return pool[static_cast<std::size_t>(std::clamp(drawn, 0, static_cast<int>(pool.size()) - 1))];
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::GetNextLockCarSettings(
    bool civil, bool police, int playerCredits, int skip, std::optional<ForcedUnlockMode> forcedUnlockMode) {
    if (!civil && !police) {
        return nullptr;
    }
    for (const auto& entry : GetCarSettings()) {
        const bool roleMatches = (civil && police) || entry->isPoliceCar == police;
        const bool passes = roleMatches && entry->selectable &&
                            entry->currentState == CarGameState::Locked && entry->credits > playerCredits &&
                            (!forcedUnlockMode || entry->forcedUnlockMode == *forcedUnlockMode);
        if (passes && skip-- <= 0) {
            return entry;
        }
    }
    return nullptr;
}

void GameSettings::SetCarGameState(std::string_view carPrefabName, CarGameState state) {
    GameSettings& settings = Checked();
    const std::shared_ptr<CarGameSetting> entry = GetCarSetting(carPrefabName);
    if (entry == nullptr) {
        throw Error(std::string("no car named \"") + std::string(carPrefabName) + "\" in the catalogue");
    }
    PlayerPrefsCarGameSetting* saved = settings.FindSaved(entry->name);
    if (saved == nullptr) {
        settings.gameSettings.carSettings.push_back({entry->name, state});
        saved = &settings.gameSettings.carSettings.back();
    }
    saved->state = state;
    PlayerPrefsHelper::SetObject(playerPrefsGameSettingsKey, settings.gameSettings);
    engine::LogDebug("sETCARSTATE");
    engine::PlayerPrefs::SetInt(carPrefabName, 1);
    entry->currentState = state;
}

std::shared_ptr<GameSettings::CarGameSetting> GameSettings::UnlockCar(std::string_view carPrefabName) {
    engine::LogDebug("carname{}", carPrefabName);
    SetCarGameState(carPrefabName, CarGameState::Unlocked);
    return GetCarSetting(carPrefabName);
}

std::vector<CarClass> GameSettings::GetAllowedCarClasses(CarClass defaultCarClass,
                                                              float opponentLevel) {
    using C = CarClass;
    // Columns: level > 0.75, > 0.5, > 0.3, > 0.15, and the rest.
    const int column = opponentLevel > 0.75F   ? 0
                       : opponentLevel > 0.5F  ? 1
                       : opponentLevel > 0.3F  ? 2
                       : opponentLevel > 0.15F ? 3
                                               : 4;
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
    return {defaultCarClass};
}

void GameSettings::GetLevel(const std::optional<GameLevel>& gameLevel, int levels, float startingLevel,
                            float minTireFriction, float maxTireFriction, float minForceCurveShape,
                            float maxForceCurveShape, float& level, float& tireFriction,
                            float& forceCurveShape) {
    SIRENLINE_ASSERT(levels >= 1, "a level scale has at least one step");
    const float step = 1.0F / static_cast<float>(std::max(levels, 1));
    float raw = startingLevel * step;
    if (gameLevel && !gameLevel->level.empty()) {
        // "NaN" and "Infinity" parse as floats, but a level of them would reach the opponents' physics.
        const std::optional<float> stored = engine::ParseFloat(gameLevel->level, engine::CultureInfo::Current());
        if (stored && std::isfinite(*stored)) {
            raw = *stored + (gameLevel->won ? step : -step);
        } else {
            engine::LogWarn("GameSettings: level text \"{}\" is not a number; starting at level {}",
                            gameLevel->level, startingLevel);
        }
    }
    level = engine::Mathf::Clamp01(raw);
    tireFriction = minTireFriction + (maxTireFriction - minTireFriction) * level;
    forceCurveShape = minForceCurveShape + (maxForceCurveShape - minForceCurveShape) * level;
    Debugger::Log("level {0:0.00}, tireFriction {1:0.00}, forceCurveShape {2:0.00}", level, tireFriction,
                  forceCurveShape);
}

bool GameSettings::LoadFromJson(std::string_view text, std::string* error) {
    return GameSettingsFile::Apply(text, *this, error);
}

engine::GameObject* GameSettings::CreateFromFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = GameSettingsFile::ReadText(file, &error);
    if (!text) {
        engine::LogError("GameSettings: {}", error);
        return nullptr;
    }
    engine::GameObject* root = engine::GameObject::Create("GameSettings");
    if (!root->AddComponent<GameSettings>()->LoadFromJson(*text, &error)) {
        engine::LogError("GameSettings: {} is not a valid catalogue:\n{}", file.string(), error);
        engine::Object::DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

GameSettings::GameLevel GameSettings::CreateGameLevel(float level, bool won) {
    return GameLevel{engine::Format("{0:0.00}", level), won};
}

}  // namespace game
