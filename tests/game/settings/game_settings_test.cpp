/*
 * Tests the life of the GameSettings singleton against the preference store. The first use copies
 * the registered template, sorts its cars, merges in the saved states and saves the record if
 * something was added; later calls share that one instance. A test therefore registers its
 * catalogue and prepares any saved record before the first query. Restart() drops the instance but
 * keeps the store file and the registered template, which shows what lasts between runs. Further
 * tests cover failure answers, scene changes, selected cars and random draws.
 */
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"

#include "engine/core/scene_manager.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/settings/game_settings_json.hpp"
#include "tests/game/settings/game_settings_fixture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using State = CarGameState;
using Class = CarClass;

// Reads the stored record instead of the live catalogue, so a test sees what was really saved.
// Order and spelling are kept, and a missing record gives an empty list.
std::vector<std::pair<std::string, State>> SavedStates() {
    std::vector<std::pair<std::string, State>> states;
    const auto saved = PlayerPrefsHelper::GetObject<GameSettings::PlayerPrefsGameSettings>(
        GameSettings::playerPrefsGameSettingsKey);
    if (saved) {
        for (const auto& entry : saved->carSettings) {
            states.emplace_back(entry.name, entry.state);
        }
    }
    return states;
}

// FirstA and FirstB share garage order 1 and must stay in the order they were registered, which
// takes a stable sort. index is the position after sorting, not the garage order.
TEST_F(GameSettingsTest, CatalogueIsSortedByGarageOrderKeepingTemplateOrderOnTies) {
    RegisterCatalogue(
        {MakeCar("Third", 3), MakeCar("FirstA", 1), MakeCar("Second", 2), MakeCar("FirstB", 1)});
    EXPECT_EQ(CatalogueNames(), (std::vector<std::string>{"FirstA", "FirstB", "Second", "Third"}));
    for (std::size_t i = 0; i < GameSettings::GetCarSettings().size(); ++i) {
        EXPECT_EQ(GameSettings::GetCarSettings()[i]->index, static_cast<int>(i));
    }
}

TEST_F(GameSettingsTest, FreshStoreSavesEveryDefaultStateAndASecondStartSavesNothing) {
    RegisterCatalogue({MakeCar("Police", 2, Class::C, State::Locked, 900, true),
                       MakeCar("Hatch", 1, Class::C, State::Unlocked)});
    // This first query creates the instance and with it the saved record. Police was registered
    // first, yet Hatch leads in the record because saving follows the sorted order.
    EXPECT_EQ(GameSettings::GetCarSetting("Hatch")->currentState, State::Unlocked);
    EXPECT_EQ(GameSettings::GetCarSetting("Police")->currentState, State::Locked);
    EXPECT_EQ(SavedStates(), (std::vector<std::pair<std::string, State>>{{"Hatch", State::Unlocked},
                                                                         {"Police", State::Locked}}));

    // Spaced-out JSON: any save would rewrite it in the compact form.
    const std::string spaced =
        R"({ "carSettings" : [ {"name":"Hatch", "state":0}, {"name":"Police", "state":1} ] })";
    // The text has to be in the store before the restart, since the next creation is what reads
    // it. It names both cars with their default states, so the merge has nothing to add.
    ASSERT_TRUE(PlayerPrefsHelper::SetObjectText(GameSettings::playerPrefsGameSettingsKey, spaced));
    Restart();
    // Forces the new instance into being; without this call no merge would run and the unchanged
    // text would prove nothing.
    EXPECT_EQ(GameSettings::GetCarSettings().size(), 2U);
    EXPECT_EQ(PlayerPrefsHelper::GetObjectText(GameSettings::playerPrefsGameSettingsKey), spaced);
}

// The saved record has a car that left the catalogue, two spellings of one name, and a state that
// differs from the catalogue default. The merge must cope with these and still add the car it has
// not seen.
TEST_F(GameSettingsTest, MergeKeepsSavedStatesMatchesNamesIgnoringCaseAndAddsNewCars) {
    GameSettings::PlayerPrefsGameSettings saved;
    saved.carSettings = {{"Retired", State::Unlocked},
                         {"SPORT", State::Unlocked},
                         {"sport", State::Locked},
                         {"Hatch", State::Locked}};
    // The merge happens when the instance is created, so the record must be stored before the
    // first GetCarSetting below.
    ASSERT_TRUE(PlayerPrefsHelper::SetObject(GameSettings::playerPrefsGameSettingsKey, saved));
    RegisterCatalogue({MakeCar("Hatch", 1, Class::C, State::Unlocked),
                       MakeCar("Sport", 2, Class::B, State::Locked),
                       MakeCar("NewInThisVersion", 3, Class::A, State::Locked)});

    EXPECT_EQ(GameSettings::GetCarSetting("Hatch")->currentState, State::Locked) << "the saved state wins";
    EXPECT_EQ(GameSettings::GetCarSetting("Sport")->currentState, State::Unlocked)
        << "first of two saved entries";
    EXPECT_EQ(GameSettings::GetCarSetting("NewInThisVersion")->currentState, State::Locked);
    // Existing entries keep their place, spelling and state, even Retired and the second sport
    // entry; only the new car is appended.
    EXPECT_EQ(SavedStates(),
              (std::vector<std::pair<std::string, State>>{{"Retired", State::Unlocked},
                                                          {"SPORT", State::Unlocked},
                                                          {"sport", State::Locked},
                                                          {"Hatch", State::Locked},
                                                          {"NewInThisVersion", State::Locked}}));
}

TEST_F(GameSettingsTest, UnlockCarLastsAcrossARestartAndLeavesThePlainMarker) {
    RegisterCatalogue({MakeCar("Hatch", 1, Class::C, State::Unlocked),
                       MakeCar("Sport", 2, Class::B, State::Locked, 40000)});
    // Holding the shared pointer shows that unlocking changes the entry in place. It also keeps
    // the old entry alive past the restart, so a new entry cannot reuse its address and the later
    // inequality check is reliable.
    const auto held = GameSettings::GetCarSetting("Sport");
    ASSERT_EQ(held->currentState, State::Locked);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Sport"));

    const auto unlocked = GameSettings::UnlockCar("Sport");
    ASSERT_TRUE(unlocked);
    EXPECT_EQ(unlocked.value(), held) << "entries are shared";
    EXPECT_EQ(held->currentState, State::Unlocked);
    // The marker is a separate preference whose key is the car's own name, stored next to the
    // settings record.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sport", 0), 1) << "a plain, unscrambled integer";

    Restart();
    EXPECT_NE(GameSettings::GetCarSetting("sport"), held) << "a new process has new entries";
    EXPECT_EQ(GameSettings::GetCarSetting("sport")->currentState, State::Unlocked);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sport", 0), 1);
}

// The catalogue holds a single police car that is not selectable, so queries for a civil or a
// selectable car have nothing to find.
TEST_F(GameSettingsTest, ConfigurationFaultsAnswerWithTheirReasonAndChangeNothing) {
    RegisterCatalogue({MakeCar("Police", 1, Class::C, State::Locked, 0, true, false)});
    // Creates the instance first, because creation itself saves the default states. Taking
    // savedBefore earlier would make that save look like a change made by the failing calls.
    ASSERT_EQ(GameSettings::GetCarSettings().size(), 1U);
    const std::string savedBefore = PlayerPrefsHelper::GetObjectText(GameSettings::playerPrefsGameSettingsKey);
    const auto unlocked = GameSettings::UnlockCar("Unknown");
    ASSERT_FALSE(unlocked);
    EXPECT_EQ(unlocked.error(), "no car named \"Unknown\" in the catalogue");
    const auto changed = GameSettings::SetCarGameState("Unknown", State::Unlocked);
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error(), "no car named \"Unknown\" in the catalogue");
    EXPECT_EQ(PlayerPrefsHelper::GetObjectText(GameSettings::playerPrefsGameSettingsKey), savedBefore);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Unknown")) << "no unlock marker";
    // The argument true limits a query to selectable cars, and the reason says so: "no civil car"
    // for false, "no selectable police car" for true.
    const struct {
        GameSettings::CarSettingResult result;
        const char* reason;
    } unmatched[] = {
        {GameSettings::GetFirstCivilCarSetting(false), "the catalogue holds no civil car"},
        {GameSettings::GetFirstPoliceCarSetting(true), "the catalogue holds no selectable police car"},
        {GameSettings::GetFirstCarSetting(true), "the catalogue holds no selectable car"},
    };
    for (const auto& c : unmatched) {
        ASSERT_FALSE(c.result) << c.reason;
        EXPECT_EQ(c.result.error(), c.reason);
    }
    EXPECT_EQ(GameSettings::GetFirstPoliceCarSetting(false).value()->name, "Police");
    // Random and by-name lookups report a miss with a null pointer, unlike the first-car queries,
    // which return a result carrying a reason.
    EXPECT_EQ(GameSettings::GetRandomCarSetting(true), nullptr);
    EXPECT_EQ(GameSettings::GetCarSetting("Unknown"), nullptr);
}

TEST_F(GameSettingsTest, AnEmptyOrMissingCatalogueStopsCreation) {
    // The first round registers a template without cars, the second registers none; both must end
    // in the same error.
    for (const bool registered : {true, false}) {
        GameSettings::DestroyInstance();
        // Clears the registration of the round before. Otherwise the second round would find the
        // empty template again and repeat the first case.
        engine::Resources::Reset();
        if (registered) {
            RegisterCatalogue({});
        }
        // Asked before instance(), so the accessor itself meets the failed creation and has to
        // answer with an empty optional.
        EXPECT_EQ(GameSettings::startingCredits(), std::nullopt);
        const auto settings = GameSettings::instance();
        ASSERT_FALSE(settings);
        EXPECT_EQ(settings.error(), "carSettings == null || carSettings.Length == 0");
        EXPECT_TRUE(GameSettings::GetCarSettings().empty()) << "every later use answers empty too";
        EXPECT_EQ(GameSettings::GetCarSetting("Hatch"), nullptr);
        EXPECT_EQ(GameSettings::creditsByEscaping(), std::nullopt);
        EXPECT_FALSE(GameSettings::GetFirstCarSetting(false));
        EXPECT_FALSE(GameSettings::UnlockCar("Hatch"));
        EXPECT_EQ(PlayerPrefsHelper::GetObjectText(GameSettings::playerPrefsGameSettingsKey), "");
    }
}

TEST_F(GameSettingsTest, InstanceIsACopyOfTheTemplateThatSurvivesSceneChanges) {
    // 3500 differs from the helper's default of 2500, so the credits check below can tell that the
    // number came from this catalogue.
    RegisterCatalogue({MakeCar("Hatch", 1, Class::C, State::Unlocked)}, 3500);
    GameSettings* settings = GameSettings::instance().value();
    EXPECT_EQ(GameSettings::instance().value(), settings);
    EXPECT_FALSE(settings->gameObject()->IsTemplate());
    EXPECT_EQ(settings->gameObject()->name, "GameSettings");
    EXPECT_EQ(settings->gameObject()->scene().name(), engine::SceneManager::DontDestroyOnLoadScene().name());
    EXPECT_EQ(PlayerPrefsObject::credits(), 3500) << "the credits default comes from the catalogue";

    engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Elsewhere");
    Step(2);
    // The scene must really have changed; otherwise finding the same instance afterwards would say
    // nothing about surviving a change.
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Elsewhere");
    EXPECT_EQ(GameSettings::instance().value(), settings);
}

TEST_F(GameSettingsTest, SelectedCarTemplatesNeedASelectedCar) {
    RegisterCatalogue({MakeCar("Hatch", 1, Class::C, State::Unlocked),
                       MakeCar("Patrol", 2, Class::C, State::Unlocked, 0, true)});
    for (const char* name : {"Hatch", "Patrol"}) {
        // Each factory captures name by value because it runs after the loop has ended. The
        // templates are registered under the exact path built from the car name, such as
        // Game/Cars/Hatch.
        engine::Resources::Register(GameSettings::GetCarResourcePath(name),
                                    [name](const engine::InstantiateContext&) {
                                        engine::GameObject* root = engine::GameObject::Create(name);
                                        root->AddComponent<Car>();
                                        return root;
                                    });
    }
    EXPECT_EQ(GameSettings::GetCarResourcePath("Hatch"), "Game/Cars/Hatch");
    // A civil and a police car are chosen, but no current car. The role-specific prefab calls
    // still return null until selectedCar is set, although HasCivilCar already answers true.
    PlayerPrefsObject::selectedCivilCar("Hatch");
    PlayerPrefsObject::selectedPoliceCar("Patrol");
    EXPECT_FALSE(GameSettings::HasCar());
    EXPECT_TRUE(GameSettings::HasCivilCar());
    EXPECT_EQ(CarPrefabs::GetSelectedCivilCarPrefab(), nullptr);
    EXPECT_EQ(CarPrefabs::GetSelectedPoliceCarPrefab(), nullptr);
    EXPECT_EQ(GameSettings::GetSelectedCarSetting(), nullptr);

    // The settings lookup ignores case and finds Patrol, but the resource path is built from the
    // stored spelling and no template is registered as patrol.
    PlayerPrefsObject::selectedCar("patrol");
    EXPECT_EQ(GameSettings::GetSelectedCarSetting()->name, "Patrol");
    EXPECT_EQ(CarPrefabs::GetSelectedCarPrefab(), nullptr) << "templates are named exactly";
    // With the exact spelling the three prefab queries work, and the civil and police ones return
    // their own choices, not the current car.
    PlayerPrefsObject::selectedCar("Patrol");
    EXPECT_EQ(CarPrefabs::GetSelectedCivilCarPrefab()->gameObject()->name, "Hatch");
    EXPECT_EQ(CarPrefabs::GetSelectedPoliceCarPrefab()->gameObject()->name, "Patrol");
    EXPECT_NE(CarPrefabs::GetSelectedCarPrefab(), nullptr);
    EXPECT_EQ(CarPrefabs::GetCarPrefab("NoSuchCar"), nullptr);
}

// The cars are locked, MakeCar's default, so a draw does not depend on ownership. Only the
// selectable flag keeps Hidden out, and only when the argument is true.
TEST_F(GameSettingsTest, RandomCarsComeFromTheSelectableEntries) {
    RegisterCatalogue({MakeCar("A", 1), MakeCar("Hidden", 2, Class::C, State::Locked, 0, false, false),
                       MakeCar("B", 3), MakeCar("C", 4)});
    std::set<std::string> drawn;
    std::set<std::string> drawnAny;
    // If the cars are equally likely, the chance of missing one of four in 300 draws is about 4 *
    // 0.75^300, or 1e-37, so the exact set comparison does not fail by bad luck.
    for (int i = 0; i < 300; ++i) {
        drawn.insert(GameSettings::GetRandomCarSetting(true)->name);
        drawnAny.insert(GameSettings::GetRandomCarSetting(false)->name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(drawnAny, (std::set<std::string>{"A", "B", "C", "Hidden"}));
}

}  // namespace
}  // namespace game::testing
