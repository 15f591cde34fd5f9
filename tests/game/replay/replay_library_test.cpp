/*
 * Runs the replay library against a temporary folder: saving, keeping, listing, looking up and
 * reading. Save and Keep return the name under which the replay is then found, and the other calls
 * take such names and refuse anything else. Replays are told apart by their seed.
 */
#include "game/replay/replay_library.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.hpp"

namespace {

using game::ReplayLibrary;

// The smallest useful replay: one frame, with the seed serving as its identity.
game::ReplayFile Tiny(int seed) {
    game::ReplayFile file;
    file.build = "b";
    file.mode = "thief";
    file.seed = seed;
    file.frames = {{1, 0, 0, 0, 0, 0}};
    return file;
}

// The first replay is kept before 25 more are saved, so it would be the first to go when old
// sessions are dropped. The list ends up with the retained number of sessions plus the kept one.
TEST(ReplayLibrary, KeepsTheNewestSessionsAndEveryKeptOne) {
    TempDir data;
    const ReplayLibrary library(data.path());
    const engine::Expected<std::string> first = library.Save(Tiny(0));
    ASSERT_TRUE(first.has_value()) << first.error();
    const engine::Expected<std::string> kept = library.Keep(*first);
    ASSERT_TRUE(kept.has_value()) << kept.error();
    std::string newest;
    for (int i = 1; i <= 25; ++i) {
        const engine::Expected<std::string> saved = library.Save(Tiny(i));
        ASSERT_TRUE(saved.has_value()) << saved.error();
        newest = *saved;
    }
    const std::vector<ReplayLibrary::Entry> entries = library.List();
    ASSERT_EQ(entries.size(), ReplayLibrary::kRetained + 1);
    // The list starts with the newest. The saves follow each other without a pause, so the order
    // has to hold for replays made almost at the same moment.
    EXPECT_EQ(entries.front().name, newest);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.kept; }), 1);
    const engine::Expected<std::filesystem::path> path = library.Path(*kept);
    ASSERT_TRUE(path.has_value());
    std::ifstream in(*path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Seed 0 belongs to the very first replay, which shows that the kept file still holds its
    // content and not that of a later session.
    EXPECT_EQ(game::ReplayFile::Decode(bytes)->seed, 0);
    // No temporary file may remain beside the newest replay once Save has returned.
    EXPECT_FALSE(std::filesystem::exists(library.folder() / (newest + ".tmp")));
}

TEST(ReplayLibrary, TakesOnlyItsOwnNames) {
    TempDir data;
    const ReplayLibrary library(data.path());
    const engine::Expected<std::string> saved = library.Save(Tiny(1));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(ReplayLibrary::IsLibraryName(*saved));
    // Each name breaks the pattern differently: a path upwards, a valid start with a path behind
    // it, nothing after the prefix, a letter among the digits, an absolute path and an empty name.
    // All three entry points must refuse each of them.
    for (const char* name : {"../prefs.sqlite", "session-20270101-000000-0.slreplay/../../x", "kept-.slreplay",
                             "session-2027010a-000000-0.slreplay", "/etc/passwd", ""}) {
        EXPECT_FALSE(ReplayLibrary::IsLibraryName(name)) << name;
        EXPECT_FALSE(library.Keep(name).has_value()) << name;
        EXPECT_FALSE(library.Path(name).has_value()) << name;
    }
    // A foreign file inside the replay folder is skipped by the listing, leaving only the saved
    // replay.
    data.Write("replays/notes.txt", "not a replay");
    EXPECT_EQ(library.List().size(), 1u);
}

TEST(ReplayLibrary, ReadsASavedReplayAndRefusesADamagedOne) {
    TempDir data;
    const ReplayLibrary library(data.path());
    const engine::Expected<std::string> saved = library.Save(Tiny(9));
    ASSERT_TRUE(saved.has_value());
    const engine::Expected<game::ReplayFile> read = library.Read(*saved);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(read->seed, 9);
    EXPECT_EQ(read->mode, "thief");
    // Overwrites the saved file in place, so the name stays valid and only the content can cause
    // the refusal.
    data.Write("replays/" + *saved, "SLRP\x01 damaged");
    EXPECT_FALSE(library.Read(*saved).has_value());
    EXPECT_FALSE(library.Read("../prefs.sqlite").has_value());
}

// A folder that does not exist counts as an empty library, not as an error.
TEST(ReplayLibrary, ListsNothingWithoutAFolder) {
    TempDir data;
    EXPECT_TRUE(ReplayLibrary(data / "missing").List().empty());
}

}  // namespace
