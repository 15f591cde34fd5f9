/*
 * Tests the rules that decide which car a player can win next, which car classes a level allows,
 * and how the level moves from contest to contest. The car search needs a registered catalogue and
 * the store, while the class and level rules are plain static calls. A level lives on as a
 * GameLevel record: CreateGameLevel writes it as text with the contest's result, and the next
 * GetLevel reads that text and applies the step.
 */
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/settings/game_settings.hpp"
#include "game/settings/game_settings_json.hpp"
#include "tests/game/settings/game_settings_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using State = CarGameState;
using Class = CarClass;
using Unlock = GameSettings::ForcedUnlockMode;

// With a balance of 1000, each of the first four cars can fail a different condition of the
// search: role, selectable, still locked, and a price above the balance. Affordable costs exactly
// 1000 and is therefore passed over.
TEST_F(GameSettingsTest, NextLockedCarSkipsWhatThePlayerCannotWinNext) {
    RegisterCatalogue({
        MakeCar("PoliceLocked", 1, Class::B, State::Locked, 5000, true),
        MakeCar("Hidden", 2, Class::B, State::Locked, 5000, false, false),
        MakeCar("Owned", 3, Class::C, State::Unlocked, 5000),
        MakeCar("Affordable", 4, Class::C, State::Locked, 1000),
        MakeCar("FirstCivil", 5, Class::B, State::Locked, 1500),
        MakeCar("SecondCivil", 6, Class::A, State::Locked, 3000, false, true, Unlock::ShareLink),
    });
    struct Case {
        bool civil;
        bool police;
        int skip;
        std::optional<Unlock> mode;
        const char* expected;
    };
    // skip counts only cars that pass the other conditions. With both roles allowed, the
    // candidates are PoliceLocked, FirstCivil and SecondCivil, so skip 2 gives SecondCivil. An
    // empty mode accepts any unlock mode, whereas Unlock::None is a real filter: it leaves
    // FirstCivil alone, so skip 1 finds nothing.
    const std::vector<Case> cases = {
        {true, false, 0, std::nullopt, "FirstCivil"},   {true, false, 1, std::nullopt, "SecondCivil"},
        {true, false, 2, std::nullopt, nullptr},        {true, false, 0, Unlock::ShareLink, "SecondCivil"},
        {true, false, 0, Unlock::None, "FirstCivil"},   {true, false, 1, Unlock::None, nullptr},
        {false, true, 0, std::nullopt, "PoliceLocked"}, {false, true, 1, std::nullopt, nullptr},
        {true, true, 0, std::nullopt, "PoliceLocked"},  {true, true, 2, std::nullopt, "SecondCivil"},
        {false, false, 0, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const auto found = GameSettings::GetNextLockCarSettings(c.civil, c.police, 1000, c.skip, c.mode);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr) << c.civil << c.police << " skip " << c.skip;
        } else {
            ASSERT_NE(found, nullptr) << c.expected;
            EXPECT_EQ(found->name, c.expected) << c.civil << c.police << " skip " << c.skip;
        }
    }
    // Unlocking takes FirstCivil out of the candidates, which moves SecondCivil to the front
    // without any skip.
    ASSERT_TRUE(GameSettings::UnlockCar("FirstCivil"));
    EXPECT_EQ(GameSettings::GetNextLockCarSettings(true, false, 1000, 0)->name, "SecondCivil");
    EXPECT_EQ(GameSettings::GetNextLockCarSettings(true, false, 3000, 0), nullptr)
        << "credits must exceed the balance";
}

TEST(GameSettingsRulesTest, AllowedCarClassesFollowTheLevelTable) {
    struct Case {
        Class player;
        float level;
        std::vector<Class> expected;
    };
    // A level on a boundary belongs to the lower band: a class C player gets B and A at 0.51 but
    // only B at 0.5. The order of the classes counts in the comparison, with the weaker class
    // first. A level below zero acts like the lowest band, and a class value outside the enum gets
    // itself back.
    const std::vector<Case> cases = {
        {Class::A, 0.9F, {Class::A}},
        {Class::A, 0.75F, {Class::A}},
        {Class::A, 0.5F, {Class::B, Class::A}},
        {Class::A, 0.3F, {Class::B}},
        {Class::A, 0.2F, {Class::B}},
        {Class::A, 0.15F, {Class::C}},
        {Class::B, 0.76F, {Class::A}},
        {Class::B, 0.51F, {Class::A}},
        {Class::B, 0.31F, {Class::B, Class::A}},
        {Class::B, 0.16F, {Class::C, Class::B}},
        {Class::B, 0.0F, {Class::C}},
        {Class::C, 1.0F, {Class::A}},
        {Class::C, 0.51F, {Class::B, Class::A}},
        {Class::C, 0.5F, {Class::B}},
        {Class::C, 0.3F, {Class::C, Class::B}},
        {Class::C, 0.15F, {Class::C}},
        {Class::C, -1.0F, {Class::C}},
        {static_cast<Class>(7), 0.9F, {static_cast<Class>(7)}},
        {static_cast<Class>(7), 0.1F, {static_cast<Class>(7)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSettings::GetAllowedCarClasses(c.player, c.level), c.expected)
            << "class " << static_cast<int>(c.player) << " level " << c.level;
    }
}

TEST(GameSettingsRulesTest, LevelMovesOneStepPerContestWithinZeroAndOne) {
    struct Case {
        std::optional<GameSettings::GameLevel> record;
        int levels;
        float startingLevel;
        float expected;
    };
    // Without a usable record the level is startingLevel / levels, so 3 / 10 gives 0.3, and 3 / 1
    // is held at 1. With one, the stored level moves by 1 / levels: 0.30 becomes 0.4 after a win
    // and 0.2 after a loss, while 0.05 after a loss stops at 0.
    const std::vector<Case> cases = {
        {std::nullopt, 10, 3, 0.3F},
        {GameSettings::GameLevel{"", true}, 10, 3, 0.3F},
        {GameSettings::GameLevel{"0.30", true}, 10, 3, 0.4F},
        {GameSettings::GameLevel{"0.30", false}, 10, 3, 0.2F},
        {GameSettings::GameLevel{"1.00", true}, 10, 3, 1.0F},
        {GameSettings::GameLevel{"0.05", false}, 10, 3, 0.0F},
        {GameSettings::GameLevel{"0.25", true}, 20, 5, 0.3F},
        {std::nullopt, 20, 5, 0.25F},
        {std::nullopt, 1, 3, 1.0F},
        {GameSettings::GameLevel{"not a number", true}, 10, 3, 0.3F},
        // Float texts that are no level: an edited save must not hand the physics NaN.
        {GameSettings::GameLevel{"NaN", true}, 10, 3, 0.3F},
        {GameSettings::GameLevel{"Infinity", false}, 10, 3, 0.3F},
        {GameSettings::GameLevel{"-Infinity", true}, 10, 3, 0.3F},
    };
    for (const Case& c : cases) {
        // -1 lies outside the range of all three results, so an output that GetLevel failed to
        // write would be noticed.
        float level = -1;
        float tireFriction = -1;
        float forceCurveShape = -1;
        GameSettings::GetLevel(c.record, c.levels, c.startingLevel, 1, 2, 0.5F, 1, level, tireFriction,
                               forceCurveShape);
        const std::string label = c.record ? c.record->level : "(none)";
        EXPECT_NEAR(level, c.expected, 1e-6) << label;
        // Friction and curve shape are blended between their two end values by the level: at 0.4
        // friction is 1.4 between 1 and 2, and the shape is 0.7 between 0.5 and 1.
        EXPECT_NEAR(tireFriction, 1 + c.expected, 1e-6) << label;
        EXPECT_NEAR(forceCurveShape, 0.5F + 0.5F * c.expected, 1e-6) << label;
    }
    float level = 0;
    float tireFriction = 0;
    float forceCurveShape = 0;
    GameSettings::GetLevel(std::nullopt, 4, 1, 1, 2, 0.5F, 0.99999F, level, tireFriction, forceCurveShape);
    EXPECT_FLOAT_EQ(level, 0.25F);
    EXPECT_FLOAT_EQ(tireFriction, 1.25F);
}

TEST(GameSettingsRulesTest, StoredLevelsRoundToTwoDecimalsBetweenContests) {
    // A producer stores each result; the next contest starts from the rounded text.
    float level = 0;
    float tireFriction = 0;
    float forceCurveShape = 0;
    std::optional<GameSettings::GameLevel> record;
    const std::vector<std::pair<bool, const char*>> results = {
        {true, "0.18"}, {true, "0.21"}, {false, "0.18"}, {true, "0.21"}, {true, "0.24"},
    };
    // The record is still empty, so this gives the starting level, 5 / 33 or about 0.1515, stored
    // as "0.15".
    GameSettings::GetLevel(record, 33, 5, 1, 2.5F, 0.5F, 0.99999F, level, tireFriction, forceCurveShape);
    EXPECT_EQ(GameSettings::CreateGameLevel(level, true).level, "0.15");
    for (const auto& [won, expectedText] : results) {
        // The result goes into the record first and GetLevel then applies it. The first win reads
        // 0.15 rather than 0.1515 and adds 1 / 33, about 0.0303; the sum of 0.1803 is stored as
        // "0.18".
        record = GameSettings::CreateGameLevel(level, won);
        GameSettings::GetLevel(record, 33, 5, 1, 2.5F, 0.5F, 0.99999F, level, tireFriction, forceCurveShape);
        EXPECT_EQ(GameSettings::CreateGameLevel(level, won).level, expectedText);
    }
}

TEST_F(GameSettingsTest, LevelRecordTextRoundTripsThroughTheStore) {
    struct Case {
        float level;
        const char* text;
    };
    // Halves round up in decimal terms. 0.125 is exact in binary, and 0.285F is really about
    // 0.28499999, so a usual two-decimal printf would give 0.12 and 0.28 instead.
    for (const Case& c : std::vector<Case>{
             {0.3F, "0.30"}, {0.125F, "0.13"}, {1.0F, "1.00"}, {0.0F, "0.00"}, {0.285F, "0.29"}}) {
        const GameSettings::GameLevel record = GameSettings::CreateGameLevel(c.level, true);
        EXPECT_EQ(record.level, c.text);
        ASSERT_TRUE(PlayerPrefsHelper::SetObject("policeGameLevel", record));
        const auto read = PlayerPrefsHelper::GetObject<GameSettings::GameLevel>("policeGameLevel");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->level, c.text);
        EXPECT_TRUE(read->won);
    }
    // These texts are the save format, so key order, the quoted level and the numeric state (1 for
    // Locked) have to stay as they are for existing saves to match.
    EXPECT_EQ(JSONSerialize(GameSettings::CreateGameLevel(0.3F, false)), R"({"level":"0.30","won":false})");
    GameSettings::PlayerPrefsGameSettings saved;
    saved.carSettings = {{"Hatch", State::Locked}};
    EXPECT_EQ(JSONSerialize(saved), R"({"carSettings":[{"name":"Hatch","state":1}]})");
}

}  // namespace
}  // namespace game::testing
