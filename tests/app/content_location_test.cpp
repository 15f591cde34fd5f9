/*
 * Checks how the game's content folder is picked and which navigation folders go with it. The
 * tests build small folder trees in a temporary directory, pass a hand-made search (override,
 * environment value, content candidates, navigation candidates) to ContentLocation::Find, and
 * compare the folder, error text and navigation list that come back. One test instead examines the
 * search that ForThisProcess builds for the running test program.
 */
#include "app/content_location.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

// A folder below `dir` holding the two files a content folder needs.
fs::path MakeContent(const TempDir& dir, const std::string& name) {
    fs::create_directories(dir / name / "data");
    // An empty array is enough: the folder check accepts this file although it lists no car.
    dir.Write(name + "/data/cars.json", "[]");
    dir.Write(name + "/data/game_settings.json", "{}");
    return dir / name;
}

TEST(ContentFolderCheckTest, NamesWhatIsWrong) {
    TempDir dir;
    const fs::path good = MakeContent(dir, "good");
    fs::create_directories(dir / "no-cars" / "data");
    dir.Write("no-cars/data/game_settings.json", "{}");
    const fs::path empty = MakeContent(dir, "empty-cars");
    // Replaces the array with zero bytes, which the check reports as unreadable, not as missing.
    dir.Write("empty-cars/data/cars.json", "");
    const fs::path folderCars = MakeContent(dir, "folder-cars");
    // The file must go first so that a folder can take its name. Such a folder is expected to
    // count as a missing file.
    fs::remove(folderCars / "data" / "cars.json");
    fs::create_directories(folderCars / "data" / "cars.json");
    const fs::path file = dir.Write("plain-file", "x");
    struct Case {
        fs::path folder;
        std::string problem;
    };
    const Case cases[] = {
        {good, ""},
        {dir / "missing", "no such folder"},
        {file, "not a folder"},
        {dir / "no-cars", "data/cars.json is missing"},
        {empty, "data/cars.json cannot be read"},
        {folderCars, "data/cars.json is missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckContentFolder(c.folder), c.problem) << c.folder;
    }
}

TEST(ContentLocationTest, AGivenFolderIsUsedOrRefusedNeverPassedOver) {
    TempDir dir;
    const fs::path given = MakeContent(dir, "given");
    const fs::path fromEnv = MakeContent(dir, "env");
    const fs::path beside = MakeContent(dir, "beside");
    struct Case {
        std::string override;
        std::string environment;
        fs::path folder;        // expected; empty = refused
        std::string errorPart;  // expected in the error
    };
    // The override beats the environment, and the environment beats the candidates. In the last
    // two rows the chosen source names a missing folder, and the search has to stop there although
    // "beside" would be usable.
    const Case cases[] = {
        {given.string(), fromEnv.string(), given, ""},
        {"", fromEnv.string(), fromEnv, ""},
        {"", "", beside, ""},
        {(dir / "nowhere").string(), fromEnv.string(), {}, "--content-dir cannot be used: '"},
        {"", (dir / "nowhere").string(), {}, "SIRENLINE_CONTENT_DIR cannot be used: '"},
    };
    for (const Case& c : cases) {
        const ContentLocation found = ContentLocation::Find({c.override, c.environment, {beside}, {}});
        EXPECT_EQ(found.folder, c.folder) << c.override << " / " << c.environment;
        if (c.errorPart.empty()) {
            EXPECT_EQ(found.error, "");
        } else {
            EXPECT_NE(found.error.find(c.errorPart), std::string::npos) << found.error;
            // The error has to carry the reason from the folder check as well as the source of the
            // bad path.
            EXPECT_NE(found.error.find("no such folder"), std::string::npos) << found.error;
        }
    }
}

TEST(ContentLocationTest, ARelativeOverrideIsTakenFromTheWorkingFolder) {
    TempDir dir;
    const fs::path content = MakeContent(dir, "content");
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back right after the search
    // and before the expectations run.
    fs::current_path(dir.path());
    const ContentLocation found = ContentLocation::Find({"content", "", {}, {}});
    fs::current_path(before);
    // The expected path is made canonical because a temporary folder reached through a symbolic
    // link could otherwise be spelled differently.
    EXPECT_EQ(found.folder, fs::weakly_canonical(content));
    EXPECT_TRUE(found.folder.is_absolute());
}

TEST(ContentLocationTest, TheFirstUsableCandidateWinsAndNoneListsEveryOneTried) {
    TempDir dir;
    const fs::path broken = MakeContent(dir, "broken");
    // This folder exists and still has its cars.json, so it shows that a candidate is skipped for
    // being incomplete, not just for being absent.
    fs::remove(broken / "data" / "game_settings.json");
    const fs::path installed = MakeContent(dir, "share");
    const fs::path build = MakeContent(dir, "checkout");
    // Both "share" and "checkout" are usable, so their order decides: the third of the four
    // candidates is the answer.
    const ContentLocation first = ContentLocation::Find({"", "", {dir / "missing", broken, installed, build}, {}});
    EXPECT_EQ(first.folder, installed);

    // The same folder reached twice (the build tree by a relative and an absolute path) is tried once.
    const ContentLocation none =
        ContentLocation::Find({"", "", {dir / "missing", broken, dir / "missing" / ".." / "missing"}, {}});
    EXPECT_TRUE(none.folder.empty());
    EXPECT_NE(none.error.find("no game content found"), std::string::npos) << none.error;
    EXPECT_NE(none.error.find((dir / "missing").string() + "': no such folder"), std::string::npos) << none.error;
    EXPECT_NE(none.error.find("data/game_settings.json is missing"), std::string::npos) << none.error;
    EXPECT_NE(none.error.find("--content-dir DIR or SIRENLINE_CONTENT_DIR"), std::string::npos) << none.error;
    // First and last occurrence being equal means the reason appears exactly once. The third
    // candidate, "missing/../missing", names the same folder as the first and must not be listed
    // again.
    EXPECT_EQ(none.error.find("no such folder"), none.error.rfind("no such folder")) << none.error;
}

TEST(ContentLocationTest, ThisProcessLooksBesideItselfFirstAndAtItsCheckoutLast) {
    const ContentLocation::Search search = ContentLocation::ForThisProcess("");
    // An assertion, because front() and back() below need a list that is not empty.
    ASSERT_GE(search.candidates.size(), 4u);
    // On Linux this link leads to the running program, so the expected folder does not depend on
    // the working directory.
    const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(search.candidates.front(), self / "content");
    EXPECT_EQ(search.candidates.back(), fs::path(SIRENLINE_SOURCE_DIR) / "content");
    // This test runs from the build tree, so the checkout is found.
    EXPECT_EQ(ContentLocation::Find(search).error, "");
    EXPECT_EQ(search.navigationCandidates, std::vector<fs::path>{self / "navigation"});
}

TEST(ContentLocationTest, ShippedNavigationIsTheContentFoldersThenTheCandidatesThatExist) {
    TempDir dir;
    const fs::path content = MakeContent(dir, "content");
    const fs::path build = dir / "build" / "navigation";
    fs::create_directories(build);
    dir.Write("navigation-file", "x");
    // The three navigation candidates are an absent path, a plain file and a real folder; just the
    // last may come back.
    const ContentLocation::Search search{"", "", {content}, {dir / "missing", dir / "navigation-file", build}};
    EXPECT_EQ(ContentLocation::Find(search).navigation, std::vector<fs::path>{build})
        << "the content folder has no navigation/ of its own";

    // Find looks at the disk on each call, so the same search now also yields the content folder's
    // own navigation, placed ahead of the candidate.
    fs::create_directories(content / "navigation");
    const std::vector<fs::path> both{content / "navigation", build};
    EXPECT_EQ(ContentLocation::Find(search).navigation, both);
    const ContentLocation::Search twice{"", "", {content}, {content / "data" / ".." / "navigation", build}};
    EXPECT_EQ(ContentLocation::Find(twice).navigation, both) << "one folder reached twice is listed once";
    const ContentLocation::Search given{content.string(), "", {}, {build}};
    EXPECT_EQ(ContentLocation::Find(given).navigation, both) << "a given content folder brings its own";

    // The navigation candidate exists here, yet the list stays empty because no content folder was
    // found.
    const ContentLocation::Search noContent{"", "", {dir / "missing"}, {build}};
    EXPECT_TRUE(ContentLocation::Find(noContent).navigation.empty());
}

}  // namespace
}  // namespace app
