/*
 * Exercises a score store through its public calls: reports go in with Add and come back ranked
 * through Best, newest first through History, or as a number through Count. The first tests keep
 * everything in memory. The later ones open a file in a temporary folder and look at the opening
 * result, which carries the store, the path of a file moved aside and a detail text for failures.
 * Stores on disk go out of scope before their file is opened again or copied.
 */
#include "engine/prefs/score_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

using Order = ScoreStore::Order;

TEST(ScoreStoreTest, BestFollowsTheBoardsOrderAndHistoryIsNewestFirst) {
    auto store = ScoreStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Add("lap", 83500, 10));
    ASSERT_TRUE(store->Add("lap", 81000, 20));
    ASSERT_TRUE(store->Add("lap", 81000, 30));
    ASSERT_TRUE(store->Add("lap", 90000, 40));
    // Score 1 would lead a lower-first ranking, so a query that ignored the board would show it at
    // once and the lap count would be 5 instead of 4.
    ASSERT_TRUE(store->Add("other", 1, 50));

    const auto fastest = store->Best("lap", Order::LowerFirst, 0, 2);
    ASSERT_EQ(fastest.size(), 2u);
    EXPECT_EQ(fastest[0].score, 81000);
    EXPECT_EQ(fastest[0].reportedAt, 20) << "equal scores: the earlier report ranks first";
    EXPECT_EQ(fastest[1].reportedAt, 30);
    EXPECT_EQ(store->Best("lap", Order::HigherFirst, 0, 1).at(0).score, 90000);
    // Ticks 10, 20 and 30 fall before 35, so one report is left although the limit allows five.
    EXPECT_EQ(store->Best("lap", Order::LowerFirst, 35, 5).size(), 1u) << "only reports since tick 35";

    const auto history = store->History("lap", 10);
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].reportedAt, 40);
    EXPECT_EQ(history[3].reportedAt, 10);
    EXPECT_EQ(store->Count("lap", 0), 4);
    EXPECT_EQ(store->Count("nothing", 0), 0);
    EXPECT_TRUE(store->History("nothing", 10).empty());
}

TEST(ScoreStoreTest, BoardIdsAreDataNotSql) {
    auto store = ScoreStore::OpenInMemory();
    // Pasted into an INSERT, the quote and bracket would close the values and the DROP would run
    // as a statement of its own.
    const std::string hostile = "x'); DROP TABLE reports; --";
    ASSERT_TRUE(store->Add(hostile, 7, 1));
    EXPECT_EQ(store->History(hostile, 5).at(0).board, hostile);
    EXPECT_TRUE(store->Add("after", 1, 2)) << "the table is still there";
}

TEST(ScoreStoreTest, ReportsSurviveReopening) {
    TempDir dir;
    const std::filesystem::path file = dir / "saves" / ScoreStore::kFileName;
    {
        // The store dies with this block, so the score read further down has to come from the
        // file.
        ScoreStore::Opening opening = ScoreStore::Open(file);
        ASSERT_NE(opening.store, nullptr) << opening.detail;
        ASSERT_TRUE(opening.store->Add("distance", 1234, 5));
    }
    ScoreStore::Opening again = ScoreStore::Open(file);
    ASSERT_NE(again.store, nullptr) << again.detail;
    EXPECT_TRUE(again.movedAside.empty());
    EXPECT_EQ(again.store->History("distance", 5).at(0).score, 1234);
}

// Whatever the file holds, the store opens: a damaged file is moved aside and a fresh one starts.
TEST(ScoreStoreTest, ADamagedFileReadsAsMissingAndIsReplaced) {
    // The truncated header passes its length because a string built from a plain literal would
    // stop at the first zero byte.
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "this is not a database at all, just some words in a file"},
        {"truncated header", std::string("SQLite format 3\0\x10\x00", 19)},
        {"zeros", std::string(4096, '\0') + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write(ScoreStore::kFileName, c.bytes);
        ScoreStore::Opening opening = ScoreStore::Open(dir / ScoreStore::kFileName);
        ASSERT_NE(opening.store, nullptr) << opening.detail;
        EXPECT_TRUE(opening.store->History("any", 5).empty());
        EXPECT_TRUE(opening.store->Add("any", 3, 1));
        EXPECT_FALSE(opening.movedAside.empty()) << "the damaged file is kept aside: " << opening.detail;
    }
}

// The saves' own file beside it is a sound database but no score store: it is not used as one.
TEST(ScoreStoreTest, ADatabaseOfAnotherSchemaIsDamaged) {
    TempDir dir;
    {
        // Closing this store before the copy means that no connection holds the file open while it
        // is copied.
        auto prefs = PrefsStore::Open(dir / PrefsStore::kFileName);
        ASSERT_NE(prefs, nullptr);
        ASSERT_TRUE(prefs->SetInt("credits", 5));
    }
    std::filesystem::copy_file(dir / PrefsStore::kFileName, dir / ScoreStore::kFileName);
    ScoreStore::Opening opening = ScoreStore::Open(dir / ScoreStore::kFileName);
    ASSERT_NE(opening.store, nullptr) << opening.detail;
    EXPECT_FALSE(opening.movedAside.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / PrefsStore::kFileName)) << "the saves are untouched";
}

}  // namespace
}  // namespace engine
