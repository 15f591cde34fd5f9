/*
 * Parses the shipped leaderboard table and checks its lookups, then damages copies of it one edit
 * at a time to check that each is refused with a telling message. Because the broken cases start
 * from the shipped text, they depend on its exact ids, mode names and layout.
 */
#include "game/online/leaderboard_ids.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace game {
namespace {

std::string Shipped() {
    std::ifstream in(std::filesystem::path(SIRENLINE_SOURCE_DIR) / "content/data/leaderboards.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes only the first occurrence. If `from` is absent the test is marked as failed but the text
// comes back unedited, so a reworded data file shows up here and not just as a puzzling parse
// result.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(LeaderboardIdsTest, TheShippedTableNamesEveryBoard) {
    const auto table = LeaderboardIds::Parse(Shipped());
    ASSERT_TRUE(table) << table.error();
    for (int mode = 0; mode < LeaderboardIds::kBoards; ++mode) {
        EXPECT_EQ(table->Id(mode).size(), LeaderboardIds::kIdLength) << mode;
        EXPECT_EQ(table->FindById(table->Id(mode)), table->Find(mode));
    }
    EXPECT_FALSE(table->Find(0)->lowerFirst);
    EXPECT_TRUE(table->Find(7)->lowerFirst) << "lap times: lower first";
    // Challenge laps sit seven places into the table: challenge 0 is mode 7 and challenge 12 is
    // mode 19. Challenge 13 would be mode 20, which has no board, so it yields an empty id, as
    // does a negative number.
    EXPECT_EQ(table->ChallengeBestLapId(0), table->Id(7));
    EXPECT_EQ(table->ChallengeBestLapId(12), table->Id(19));
    EXPECT_EQ(table->ChallengeBestLapId(13), "");
    EXPECT_EQ(table->ChallengeBestLapId(-1), "");
    EXPECT_EQ(table->Id(20), "");
    EXPECT_EQ(table->Id(99), "");
    EXPECT_EQ(table->FindById(""), nullptr);
}

TEST(LeaderboardIdsTest, EveryBrokenFileIsRefusedWithItsReason) {
    const std::string good = Shipped();
    const std::string firstId = "CgkIsirenlineEAIQA";
    // Each `reason` is only a part of the expected message. The "bad character" id still has 18
    // characters, so the apostrophe alone gets it refused, and the "entry not object" edit puts a
    // 5 at index 0.
    const struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "{ nope", "not a JSON object"},
        {"no list", "{}", "no \"leaderboards\" array"},
        {"short id", Replaced(good, firstId, "CgkIshort"), "leaderboards[0]: id 'CgkIshort' is not 18 characters"},
        {"bad character", Replaced(good, firstId, "CgkIsirenline'AIQA"), "is not 18 characters"},
        {"duplicate id", Replaced(good, "CgkIsirenlineEAIQB", firstId), "leaderboards[1]: id 'CgkIsirenlineEAIQA' appears twice"},
        {"unknown mode", Replaced(good, "\"Game_PlayedTime\"", "\"Game_Typo\""), "unknown mode 'Game_Typo'"},
        {"missing mode", Replaced(good, "\"Game_PlayedTime\"", "\"Game_TravelledDistance\""),
         "mode 'Game_PlayedTime' has no board"},
        {"bad order", Replaced(good, "\"higher\"", "\"up\""), "order must be"},
        {"empty title", Replaced(good, "\"Distance driven\"", "\"\""), "title must be 1..48 bytes"},
        {"entry not object", Replaced(good, "[\n", "[ 5,\n"), "leaderboards[0]: not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = LeaderboardIds::Parse(c.text);
        ASSERT_FALSE(table);
        EXPECT_NE(table.error().find(c.reason), std::string::npos) << table.error();
    }
    const auto missing = LeaderboardIds::LoadFile("/nonexistent/leaderboards.json");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("/nonexistent/leaderboards.json"), std::string::npos);
}

}  // namespace
}  // namespace game
