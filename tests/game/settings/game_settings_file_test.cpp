/*
 * Tests how catalogue JSON becomes a GameSettings component and what happens when the text or the
 * file is unusable. LoadFromJson is driven directly on a bare component, CreateFromFile serves as
 * the resource factory behind instance(), and GameSettingsFile::Check judges a text before any
 * component exists. The catalogue in the source tree goes through both of the last two routes.
 * Most tests use the GameSettingsTest fixture for its temporary folder and preference store; the
 * check test runs without it.
 */
#include "game/settings/game_settings_file.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "game/settings/game_settings.hpp"
#include "tests/game/settings/game_settings_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using Class = CarClass;
using State = CarGameState;

std::filesystem::path GameDataFile() {
    return std::filesystem::path(SIRENLINE_SOURCE_DIR) / "content" / "data" / "game_settings.json";
}

// One component takes the refused texts in turn, so a value leaking in from one of them would also
// spoil the checks that follow. Faults inside valid JSON are named by their path, with list
// positions counted from zero.
TEST_F(GameSettingsTest, MalformedFilesAreRefusedWithTheirPathsAndChangeNothing) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // Faults are gathered, not reported one at a time: the car with carClass "D" has five bad
    // values and one unknown key, and its single message must hold all six fragments. Whole-number
    // fields refuse -1, 1.5 and 99999999999, which exceeds a 32-bit int, with the same wording. A
    // name containing a slash is refused like a missing one.
    const std::vector<Case> cases = {
        {"{\"startingCredits\": 5000,", {"not JSON"}},
        {R"({"startingCredits": -3e999})", {"not JSON", "number overflow"}},
        {"[1, 2]", {"(root): expected an object"}},
        {R"({"startingCredit": 5000})", {"startingCredit: unknown key"}},
        {R"({"startingCredits": -1, "creditsByLose": 1.5})",
         {"startingCredits: expected a whole number", "creditsByLose: expected a whole number"}},
        {R"({"fbDailyShare": {"startReward": 5000, "hour": 24}})", {"fbDailyShare.hour: unknown key"}},
        {R"({"carSettings": {"name": "A"}})", {"carSettings: expected an array"}},
        {R"({"carSettings": [{"garageOrder": 1}, {"name": "Po/lice"}]})",
         {"carSettings[0].name: expected a non-empty car name",
          "carSettings[1].name: expected a non-empty car name"}},
        {R"({"carSettings": [{"name": "Sport"}, {"name": "SPORT"}]})",
         {"carSettings[1].name: \"SPORT\" is already the name of carSettings[0]"}},
        {R"({"carSettings": [{"name": "A", "carClass": "D", "defaultState": 1, "selectable": "yes",
              "forcedUnlockMode": "Share", "credits": 99999999999, "price": 3}]})",
         {"carSettings[0].carClass: expected one of", "carSettings[0].defaultState: expected one of",
          "carSettings[0].selectable: expected true or false",
          "carSettings[0].forcedUnlockMode: expected one of",
          "carSettings[0].credits: expected a whole number", "carSettings[0].price: unknown key"}},
    };
    engine::GameObject* object = MakeObject("Target");
    auto* target = object->AddComponent<GameSettings>();
    // 42 occurs in none of the texts, so finding it afterwards shows that a refused load left the
    // field alone.
    target->_startingCredits = 42;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(target->LoadFromJson(c.text, &error)) << c.text;
        for (const std::string& part : c.expected) {
            EXPECT_NE(error.find(part), std::string::npos) << c.text << "\n-> " << error;
        }
        EXPECT_EQ(target->_startingCredits, 42);
        // The list with Sport and SPORT has a valid first entry, so a loader that stored cars
        // while still reading would leave one here.
        EXPECT_TRUE(target->carSettings.empty());
        EXPECT_EQ(target->_fbDailyShareStartReward, 5000);
    }
}

// Loads one amount and one car that has only a name; what the text leaves out must keep the value
// a new component or entry starts with.
TEST_F(GameSettingsTest, MissingKeysKeepTheConstructionDefaults) {
    engine::GameObject* object = MakeObject("Target");
    auto* target = object->AddComponent<GameSettings>();
    ASSERT_TRUE(target->LoadFromJson(R"({"creditsByCatching": 900, "carSettings": [{"name": "Plain"}]})"));
    EXPECT_EQ(target->_creditsByCatching, 900);
    EXPECT_EQ(target->_dailyRewardedVideoStartReward, 500);
    ASSERT_EQ(target->carSettings.size(), 1U);
    const GameSettings::CarGameSetting& car = *target->carSettings.front();
    EXPECT_EQ(car.carClass, Class::C);
    EXPECT_TRUE(car.selectable);
    EXPECT_FALSE(car.isPoliceCar);
    EXPECT_EQ(car.defaultState, State::Unlocked);
    EXPECT_EQ(car.forcedUnlockMode, GameSettings::ForcedUnlockMode::None);
}

TEST_F(GameSettingsTest, GameCatalogueFileServesAsTheTemplate) {
    const std::filesystem::path file = GameDataFile();
    // The factory runs later, when instance() needs the template, so it holds its own copy of the
    // path. Registration has to come before that call.
    engine::Resources::Register(GameSettings::RESOURCE_NAME, [file](const engine::InstantiateContext&) {
        return GameSettings::CreateFromFile(file);
    });
    const engine::Expected<GameSettings*> settings = GameSettings::instance();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings.value()->gameObject()->name, "GameSettings");

    const auto& cars = GameSettings::GetCarSettings();
    ASSERT_GE(cars.size(), 12U);
    // Pairs of class and police flag: three classes times two roles give the six distinct pairs
    // expected below, however many cars share one.
    std::set<std::pair<int, bool>> classRoles;
    std::map<int, std::pair<int, int>> lockedPriceRange;
    bool shareLink = false;
    bool hidden = false;
    for (const auto& car : cars) {
        classRoles.emplace(static_cast<int>(car->carClass), car->isPoliceCar);
        shareLink = shareLink || car->forcedUnlockMode == GameSettings::ForcedUnlockMode::ShareLink;
        hidden = hidden || !car->selectable;
        if (car->defaultState == State::Locked) {
            // emplace leaves an existing entry alone and returns it, so the first locked car of a
            // class sets both ends and later ones widen them. Prices 3000, 2000 and 4000 give
            // (3000, 3000), then (2000, 3000), then (2000, 4000).
            auto [range, added] = lockedPriceRange.emplace(static_cast<int>(car->carClass),
                                                           std::pair{car->credits, car->credits});
            range->second.first = std::min(range->second.first, car->credits);
            range->second.second = std::max(range->second.second, car->credits);
        } else {
            EXPECT_EQ(car->credits, 0) << car->name << " is owned from the start";
        }
    }
    EXPECT_EQ(classRoles.size(), 6U) << "civil and police cars in every class";
    EXPECT_TRUE(shareLink);
    EXPECT_TRUE(hidden);
    // operator[] would insert a zero pair for an absent class, so three entries are required
    // first. The keys are 0 for class A, 1 for B and 2 for C.
    ASSERT_EQ(lockedPriceRange.size(), 3U);
    EXPECT_LT(lockedPriceRange[2].second, lockedPriceRange[1].first) << "class B costs more than class C";
    EXPECT_LT(lockedPriceRange[1].second, lockedPriceRange[0].first) << "class A costs more than class B";
    // The store is new, so these cars can only be unlocked through their own default state.
    EXPECT_EQ(GameSettings::GetFirstCivilCarSetting(true).value()->currentState, State::Unlocked);
    EXPECT_EQ(GameSettings::GetFirstPoliceCarSetting(true).value()->currentState, State::Unlocked);
    EXPECT_GT(GameSettings::startingCredits().value_or(0), 0);
    EXPECT_GE(GameSettings::creditsByEach10Km().value_or(0), 100) << "the per-100 m amount is a hundredth of it";

    // An empty accessor becomes -1, which matches no expected number. Each group of four is start
    // reward, increment, limit and hours.
    const std::vector<int> schedules = {
        GameSettings::fbDailyShareStartReward().value_or(-1),
        GameSettings::fbDailyShareIncrement().value_or(-1),
        GameSettings::fbDailyShareLimit().value_or(-1),
        GameSettings::fbDailyShareHours().value_or(-1),
        GameSettings::fbDailyInviteStartReward().value_or(-1),
        GameSettings::fbDailyInviteIncrement().value_or(-1),
        GameSettings::fbDailyInviteLimit().value_or(-1),
        GameSettings::fbDailyInviteHours().value_or(-1),
        GameSettings::dailyRewardedVideoStartReward().value_or(-1),
        GameSettings::dailyRewardedVideoIncrement().value_or(-1),
        GameSettings::dailyRewardedVideoLimit().value_or(-1),
        GameSettings::dailyRewardedVideoHours().value_or(-1),
    };
    EXPECT_EQ(schedules, (std::vector<int>{5000, 2000, 10, 24, 4000, 1500, 10, 24, 500, 100, 10, 24}));
}

// The two calls fail differently: CreateFromFile returns null, while ReadText returns an empty
// optional and writes the reason to the error text.
TEST_F(GameSettingsTest, AnUnreadableCatalogueFileGivesNoTemplate) {
    EXPECT_EQ(GameSettings::CreateFromFile(folder / "absent.json"), nullptr);
    std::string error;
    EXPECT_FALSE(GameSettingsFile::ReadText(folder / "absent.json", &error).has_value());
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// The start-up check: what Apply accepts, and a catalogue the first-car queries can answer.
TEST(GameSettingsFileCheckTest, ACatalogueWithoutASelectableCivilAndPoliceCarIsRefused) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // C and c would satisfy the demand for one civil and one police car, but names are compared
    // without case, so Check refuses duplicates as loading does. Leaving out carSettings counts
    // the same as an empty list.
    const Case cases[] = {
        {R"({"carSettings": []})", "carSettings: the catalogue holds no car"},
        {R"({"startingCredits": 5000})", "carSettings: the catalogue holds no car"},
        {R"({"carSettings": [{"name": "P", "isPoliceCar": true}]})", "no selectable civil car"},
        {R"({"carSettings": [{"name": "C"}, {"name": "P", "isPoliceCar": true, "selectable": false}]})",
         "no selectable police car"},
        {R"({"carSettings": [{"name": "C"}, {"name": "c", "isPoliceCar": true}]})", "already the name"},
        {R"({"carSettings": [)", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(GameSettingsFile::Check(c.text, &error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    // Both cars are selectable by default. LoadFromJson asks for less: the defaults test loads a
    // lone civil car.
    EXPECT_TRUE(GameSettingsFile::Check(R"({"carSettings": [{"name": "C"}, {"name": "P", "isPoliceCar": true}]})"));
    const auto shipped = GameSettingsFile::ReadText(GameDataFile());
    ASSERT_TRUE(shipped.has_value());
    EXPECT_TRUE(GameSettingsFile::Check(*shipped));
}

}  // namespace
}  // namespace game::testing
