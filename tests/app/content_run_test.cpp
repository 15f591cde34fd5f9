/*
 * Runs the real game executable as a child process against content folders laid out in a temporary
 * directory. The helpers place the program and copy the shipped data, TestDrive builds the command
 * line, and the tests judge the run by its exit code, its output streams and the log in its data
 * folder. The successful runs cover content found near the program and content named by an
 * override; the refused ones cover absent or invalid content.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    // A file that cannot be opened gives an empty string, so a missing log shows up as a failed
    // search in the caller instead of an exception.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's executable placed at `to`: a hard link where the file system allows one (the
// executable is large), a copy otherwise.
void PlaceExecutable(const fs::path& to) {
    fs::create_directories(to.parent_path());
    // With an error code the link call does not throw when it is refused, for instance across file
    // systems. The copy below has no such argument and throws if it fails too.
    std::error_code ec;
    fs::create_hard_link(SIRENLINE_EXECUTABLE, to, ec);
    if (ec) {
        fs::copy_file(SIRENLINE_EXECUTABLE, to);
    }
}

void CopyContent(const fs::path& to) {
    // The recursive copy creates "data" itself but not missing parents, so the target folder has
    // to exist first.
    fs::create_directories(to);
    fs::copy(fs::path(SIRENLINE_SOURCE_DIR) / "content" / "data", to / "data", fs::copy_options::recursive);
}

// A short test-ground drive, which needs the car catalogue and nothing baked.
std::vector<std::string> TestDrive(const fs::path& program, const fs::path& dataDir) {
    // The data folder is passed in by the caller, which lets a test find the log of its own run
    // and keep two runs apart.
    return {program.string(), "--headless", "--car", "Hatchback", "--seconds", "0.5", "--report", "json",
            "--data-dir", dataDir.string()};
}

// With no override in the environment, whatever the test runner had.
const std::vector<std::string> kNoOverride{"SIRENLINE_CONTENT_DIR="};

TEST(ContentRunTest, ACopiedProgramFindsTheContentBesideIt) {
    TempDir dir;
    PlaceExecutable(dir / "bin" / "sirenline");
    CopyContent(dir / "bin" / "content");
    const ChildResult run = RunChild(dir.path(), TestDrive(dir / "bin" / "sirenline", dir / "data"), kNoOverride);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(report["mode"], "test_ground") << run.out;
    EXPECT_EQ(report["cars"], 1) << run.out;
    // Exit code 0 would not show which content was used, since the source checkout can be a
    // candidate as well. The log line names the folder taken.
    EXPECT_NE(ReadAll(dir / "data" / "sirenline.log").find("content " + (dir / "bin" / "content").string()),
              std::string::npos);
}

TEST(ContentRunTest, AMovedCheckoutRunsFromItsNewPlace) {
    // The program's place inside the checkout is kept in the copy: build/game would become
    // moved/build/game, with the content at moved/content.
    const fs::path inTree = fs::relative(SIRENLINE_EXECUTABLE, SIRENLINE_SOURCE_DIR);
    // A relative path that begins with ".." leaves the checkout, so there is no inner layout to
    // reproduce and the test is skipped.
    if (inTree.empty() || *inTree.begin() == "..") {
        GTEST_SKIP() << "the build folder is outside the checkout";
    }
    TempDir dir;
    PlaceExecutable(dir / "moved" / inTree);
    CopyContent(dir / "moved" / "content");
    const ChildResult run = RunChild(dir.path(), TestDrive(dir / "moved" / inTree, dir / "data"), kNoOverride);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadAll(dir / "data" / "sirenline.log").find("content " + (dir / "moved" / "content").string()),
              std::string::npos);
}

TEST(ContentRunTest, TheOverridesPointAMovedProgramAtItsContent) {
    TempDir dir;
    PlaceExecutable(dir / "moved" / "sirenline");
    // Nothing lies beside the moved program, so the "elsewhere" folder is reached through an
    // override alone.
    CopyContent(dir / "elsewhere");
    const fs::path program = dir / "moved" / "sirenline";

    const ChildResult byEnv = RunChild(dir.path(), TestDrive(program, dir / "env-data"),
                                       {"SIRENLINE_CONTENT_DIR=" + (dir / "elsewhere").string()});
    ASSERT_EQ(byEnv.exitCode, 0) << byEnv.err;
    EXPECT_NE(ReadAll(dir / "env-data" / "sirenline.log").find("content " + (dir / "elsewhere").string()),
              std::string::npos);

    std::vector<std::string> byFlag = TestDrive(program, dir / "flag-data");
    byFlag.insert(byFlag.end(), {"--content-dir", (dir / "elsewhere").string()});
    // The environment names a folder that does not exist while the flag names a good one. A clean
    // exit therefore shows that the flag takes precedence.
    const ChildResult flagged =
        RunChild(dir.path(), byFlag, {"SIRENLINE_CONTENT_DIR=" + (dir / "nowhere").string()});
    ASSERT_EQ(flagged.exitCode, 0) << flagged.err;
    EXPECT_NE(ReadAll(dir / "flag-data" / "sirenline.log").find("content " + (dir / "elsewhere").string()),
              std::string::npos);
}

TEST(ContentRunTest, MissingOrUnreadableContentStopsTheStartWithAReason) {
    TempDir dir;
    CopyContent(dir / "no-cars");
    fs::remove(dir / "no-cars" / "data" / "cars.json");
    // Present and readable, but a car without mass would make the physics explode.
    CopyContent(dir / "massless");
    const fs::path massless = dir / "massless" / "data" / "cars.json";
    std::string cars = ReadAll(massless);
    const std::string hatchMass = "\"mass\": 1150";
    // Guards the replacement below, which would throw if the text were not found. The search
    // depends on the exact spelling and value in the shipped catalogue, so a new mass for that car
    // needs a new text here.
    ASSERT_NE(cars.find(hatchMass), std::string::npos);
    cars.replace(cars.find(hatchMass), hatchMass.size(), "\"mass\": 0");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // child process reads it.
    std::ofstream(massless, std::ios::binary | std::ios::trunc) << cars;
    // A police pack of a hundred cars is outside the chase tuning's range.
    CopyContent(dir / "crowded");
    std::ofstream(dir / "crowded" / "data" / "mode_tuning.json", std::ios::binary | std::ios::trunc)
        << R"({"thief": {"policeCarsNum": 100}})";
    struct Case {
        std::vector<std::string> extraArgs;
        std::vector<std::string> env;
        std::string message;
    };
    // Four rows name the folder by flag with the environment value emptied; the last gives no flag
    // and uses the environment instead.
    const Case cases[] = {
        {{"--content-dir", (dir / "missing").string()}, kNoOverride,
         "content folder given by --content-dir cannot be used: '" + (dir / "missing").string() +
             "': no such folder"},
        {{"--content-dir", (dir / "no-cars").string()}, kNoOverride, "data/cars.json is missing"},
        {{"--content-dir", (dir / "massless").string()}, kNoOverride, "car 'Hatchback': mass"},
        {{"--content-dir", (dir / "crowded").string()}, kNoOverride, "thief.policeCarsNum: expected a whole number"},
        {{}, {"SIRENLINE_CONTENT_DIR=" + (dir / "missing").string()}, "SIRENLINE_CONTENT_DIR cannot be used"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = TestDrive(SIRENLINE_EXECUTABLE, dir / "data");
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const ChildResult run = RunChild(dir.path(), args, c.env);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        // Standard output carries the JSON report on a good run, so a refused start must leave it
        // empty and explain itself on the error stream.
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Refused before the data folder was made or any save touched.
        EXPECT_FALSE(fs::exists(dir / "data")) << c.message;
    }
}

TEST(ContentRunTest, ThePrefsInspectorRefusesWithoutContent) {
    TempDir dir;
    // The prefs command starts no drive, yet it is held to the same rule: a bad content folder in
    // the environment ends it with exit code 1.
    const ChildResult run =
        RunChild(dir.path(), {SIRENLINE_EXECUTABLE, "prefs", "dump", "--data-dir", (dir / "data").string()},
                 {"SIRENLINE_CONTENT_DIR=" + (dir / "missing").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("SIRENLINE_CONTENT_DIR cannot be used"), std::string::npos) << run.err;
}

}  // namespace
