#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/expected.hpp"
#include "engine/core/ref.hpp"
#include "game/settings/car_enums.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// The game's design sheet: the car catalogue (every car the player can own or meet, with class,
/// price and role), the credit amounts of the economy and the reward schedules, merged at creation
/// with the player's saved car states. One instance per process, made on first use from the
/// template "Game/GameSettings" and kept across scene changes; everything else reaches it through
/// the static operations. Main thread only.
///
/// Nothing here throws. The catalogue file is checked once, when the template is built
/// (`CreateFromFile`); what can still fail answers with an empty result and a reason: a
/// catalogue without cars (creation stops, and every later use answers empty: no amounts, no
/// entries), a first-car query that matches nothing, a state change of a car that is not in the
/// catalogue.
class GameSettings : public engine::Behaviour {
public:
    /// How a locked car can be won besides paying for it.
    enum class ForcedUnlockMode {
        None = 0,
        ShareLink = 1,
    };

    /// One catalogue entry. Entries are shared: the garage, the session and the cars keep the same
    /// objects, so a state change is seen everywhere at once.
    struct CarGameSetting {
        /// State in this run, set by the merge with the saved states and by unlocking.
        CarGameState currentState = CarGameState::Unlocked;
        /// Position in the sorted catalogue, set by the merge.
        int index = 0;
        /// Identifier: the template "Game/Cars/<name>", the garage object and thumbnail, the
        /// selected-car records and the unlock marker. Catalogue look-ups ignore its letter case.
        std::string name;
        /// Sort key of the catalogue and of the garage carousel.
        int garageOrder = 0;
        /// Performance class.
        CarClass carClass = CarClass::C;
        /// State of a car that has no saved entry yet.
        CarGameState defaultState = CarGameState::Unlocked;
        /// Offered in the garage and eligible as first, random or next-to-win car.
        bool selectable = true;
        /// Price in credits to unlock it.
        int credits = 0;
        /// A police car rather than a civil one.
        bool isPoliceCar = false;
        /// ShareLink for a car that can be won by sharing a link.
        ForcedUnlockMode forcedUnlockMode = ForcedUnlockMode::None;
    };

    /// A saved car state.
    struct PlayerPrefsCarGameSetting {
        /// Catalogue name as it was spelled when saved.
        std::string name;
        /// The saved state.
        CarGameState state = CarGameState::Unlocked;
    };

    /// The saved car states, stored as a JSON record under "gameSettings".
    struct PlayerPrefsGameSettings {
        /// One entry per car ever in the catalogue; for repeated names the first one counts.
        std::vector<PlayerPrefsCarGameSetting> carSettings;
    };

    /// An opponent level record: `level` written "{0:0.00}" in the current culture, and whether the
    /// last contest at that level was won.
    struct GameLevel {
        /// Level 0..1 as text with two decimals ("0.25").
        std::string level;
        /// Whether the last contest at that level was won.
        bool won = false;
    };

    /// Path of the template in the resources.
    static constexpr const char* RESOURCE_NAME = "Game/GameSettings";
    /// Store key of the saved car states.
    static constexpr const char* playerPrefsGameSettingsKey = "gameSettings";
    /// Message of the error raised when the template holds no car.
    static constexpr const char* emptyCatalogueMessage = "carSettings == null || carSettings.Length == 0";

    /// Credits of a player who has none stored.
    int _startingCredits = 0;
    /// The catalogue; sorted by garageOrder (stable) when the component is created.
    std::vector<std::shared_ptr<CarGameSetting>> carSettings;
    /// Base credits for a successful escape.
    int _creditsByEscaping = 0;
    /// Base credits for catching the thief.
    int _creditsByCatching = 0;
    /// Base credits lost when a chase is lost.
    int _creditsByLose = 0;
    /// Credits each time the total distance passes a further 10 km.
    int _creditsByEach10Km = 0;
    /// Credits per gold collectable.
    int _creditsByCollectableItemGold = 0;
    /// Credits per silver collectable.
    int _creditsByCollectableItemSilver = 0;
    /// Credits of the garage's credits video button.
    int _creditsByRewardedVideo = 0;
    /// Daily share schedule: credits of the first claim.
    int _fbDailyShareStartReward = 5000;
    /// Daily share schedule: credits added per further claim.
    int _fbDailyShareIncrement = 2000;
    /// Daily share schedule: claims offered.
    int _fbDailyShareLimit = 10;
    /// Daily share schedule: cool-down between claims, hours.
    int _fbDailyShareHours = 24;
    /// Daily invite schedule: credits of the first claim.
    int _fbDailyInviteStartReward = 4000;
    /// Daily invite schedule: credits added per further claim.
    int _fbDailyInviteIncrement = 1500;
    /// Daily invite schedule: claims offered.
    int _fbDailyInviteLimit = 10;
    /// Daily invite schedule: cool-down between claims, hours.
    int _fbDailyInviteHours = 24;
    /// Daily video schedule: credits of the first claim.
    int _dailyRewardedVideoStartReward = 500;
    /// Daily video schedule: credits added per further claim.
    int _dailyRewardedVideoIncrement = 100;
    /// Daily video schedule: claims offered.
    int _dailyRewardedVideoLimit = 10;
    /// Daily video schedule: cool-down between claims, hours.
    int _dailyRewardedVideoHours = 24;
    /// The saved car states, read and merged at creation and kept in memory.
    PlayerPrefsGameSettings gameSettings;

    /// The one instance, made on first use; a failure with the reason creation stopped (an empty
    /// catalogue).
    static engine::Expected<GameSettings*> instance();
    /// Destroys the instance at once so the next use makes a new one (tests, restart).
    static void DestroyInstance();

    /// Credit amounts and reward schedules of the instance (read-only), as the fields above;
    /// empty (logged) when the catalogue is unusable.
    static std::optional<int> startingCredits();
    static std::optional<int> creditsByEscaping();
    static std::optional<int> creditsByCatching();
    static std::optional<int> creditsByLose();
    static std::optional<int> creditsByEach10Km();
    static std::optional<int> creditsByCollectableItemGold();
    static std::optional<int> creditsByCollectableItemSilver();
    static std::optional<int> creditsByRewardedVideo();
    static std::optional<int> fbDailyShareStartReward();
    static std::optional<int> fbDailyShareIncrement();
    static std::optional<int> fbDailyShareLimit();
    static std::optional<int> fbDailyShareHours();
    static std::optional<int> fbDailyInviteStartReward();
    static std::optional<int> fbDailyInviteIncrement();
    static std::optional<int> fbDailyInviteLimit();
    static std::optional<int> fbDailyInviteHours();
    static std::optional<int> dailyRewardedVideoStartReward();
    static std::optional<int> dailyRewardedVideoIncrement();
    static std::optional<int> dailyRewardedVideoLimit();
    static std::optional<int> dailyRewardedVideoHours();

    /// The sorted catalogue (the shared entries); empty (logged) when the catalogue is unusable.
    static const std::vector<std::shared_ptr<CarGameSetting>>& GetCarSettings();
    /// The first entry whose name equals carPrefabName ignoring ASCII case, or nullptr.
    static std::shared_ptr<CarGameSetting> GetCarSetting(std::string_view carPrefabName);
    /// The entry of the `selectedCar` record, or nullptr.
    static std::shared_ptr<CarGameSetting> GetSelectedCarSetting();
    /// "Game/Cars/<carName>".
    static std::string GetCarResourcePath(std::string_view carName);
    /// Whether `selectedCar`, `selectedCivilCar`, `selectedPoliceCar` is non-empty.
    static bool HasCar();
    static bool HasCivilCar();
    static bool HasPoliceCar();

    /// The result of a catalogue query for one entry.
    using CarSettingResult = engine::Expected<std::shared_ptr<CarGameSetting>>;

    /// First entry in catalogue order (selectable only when asked); a failure when none matches.
    static CarSettingResult GetFirstCarSetting(bool onlySelectables);
    /// First civil entry; a failure when none matches.
    static CarSettingResult GetFirstCivilCarSetting(bool onlySelectables);
    /// First police entry; a failure when none matches.
    static CarSettingResult GetFirstPoliceCarSetting(bool onlySelectables);
    /// A uniformly random entry (of the selectable ones when asked), drawn with RandomHelper;
    /// nullptr (logged) when there is none to draw from.
    static std::shared_ptr<CarGameSetting> GetRandomCarSetting(bool onlySelectables);
    /// After skipping `skip` matches, the next selectable Locked car costing more than playerCredits
    /// among any (both flags), civil or police cars, with the given forced unlock mode if one is
    /// given; nullptr when none is left or neither flag is set.
    static std::shared_ptr<CarGameSetting> GetNextLockCarSettings(
        bool civil, bool police, int playerCredits, int skip,
        std::optional<ForcedUnlockMode> forcedUnlockMode = std::nullopt);

    /// Sets and saves the car's state, and writes the plain integer 1 under carPrefabName (the
    /// garage's unlock marker); a failure, changing nothing, when the name is not in the catalogue.
    static engine::Expected<void> SetCarGameState(std::string_view carPrefabName, CarGameState state);
    /// SetCarGameState(carPrefabName, Unlocked) and the updated entry; a failure like it.
    static CarSettingResult UnlockCar(std::string_view carPrefabName);

    /// Classes an opponent may drive against a player of defaultCarClass at opponentLevel (0..1),
    /// in the order of the rule table.
    static std::vector<CarClass> GetAllowedCarClasses(CarClass defaultCarClass,
                                                           float opponentLevel);

    /// Opponent difficulty: level (0..1) = the record's level one step (1/levels) up when won or
    /// down when lost, or startingLevel steps without a record; tireFriction and forceCurveShape
    /// interpolate their bounds linearly with it. levels is at least 1.
    static void GetLevel(const std::optional<GameLevel>& gameLevel, int levels, float startingLevel,
                         float minTireFriction, float maxTireFriction, float minForceCurveShape,
                         float maxForceCurveShape, float& level, float& tireFriction, float& forceCurveShape);
    /// The record producers save: level written "{0:0.00}" in the current culture.
    static GameLevel CreateGameLevel(float level, bool won);

    /// Fills this component's configured fields from the JSON text of content/data/game_settings.json;
    /// false with the reasons in *error (fields unchanged) when it is malformed.
    bool LoadFromJson(std::string_view text, std::string* error = nullptr);
    /// A template root named "GameSettings" carrying a GameSettings loaded from `file`, for a
    /// `engine::Resources::Register(GameSettings::RESOURCE_NAME, ...)` factory; nullptr (logged)
    /// when the file is missing or malformed.
    static engine::GameObject* CreateFromFile(const std::filesystem::path& file);

    /// Keeps the object across scene changes, sorts the catalogue and merges the saved states.
    void Awake() override;

    /// Why creation stopped; empty once the catalogue was sorted and merged.
    [[nodiscard]] const std::string& creationError() const { return creationError_; }

private:
    static GameSettings* Create();
    static GameSettings* Usable(const char* use);
    template <int GameSettings::*amount>
    static std::optional<int> Amount(const char* use);
    void Initialize();
    void MergeWithSavedStates();
    PlayerPrefsCarGameSetting* FindSaved(std::string_view name);
    static CarSettingResult FirstMatching(bool onlySelectables, int policeFilter, const char* what);

    static inline engine::Ref<GameSettings> _instance;
    bool initialized_ = false;
    std::string creationError_;
};

}  // namespace game
