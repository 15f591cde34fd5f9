/*
 * Drives the game executable headless to check that a recorded session replays to the same report,
 * that a playback which diverges fails, and that unusable replay files are refused. In the round
 * trip and divergence tests a live run saves its replay under its own data folder, the test finds
 * and decodes that file, and a second run plays it against another folder seeded only with the
 * navigation cache. The last test stays in process and uses the recording and loading calls with
 * an in-memory store. Exit statuses separate the outcomes: 0 for a matching playback, 1 for a
 * diverged one, 2 for a refusal.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/replay/replay_file.hpp"
#include "game/replay/replay_library.hpp"
#include "app/launch_options.hpp"
#include "app/replay_run.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/replay/replay_watch.hpp"
#include "tests/app/sirenline_process.hpp"

namespace {

using app::test::ProcessResult;
using app::test::ReadFile;
using app::test::RunSirenline;

// Keys that measure the machine rather than the simulation.
const std::vector<std::string> kWallClockKeys{"wall_seconds", "car_seconds_per_wall_second", "peak_rss_mb",
                                              "frame_ms_p50", "frame_ms_p99",  "frame_ms_max",
                                              "streaming_frame_ms_max"};

// Drops the machine-dependent keys so that two reports can be compared whole. A new report key
// that varies with the machine's speed has to join kWallClockKeys, or equal simulations would
// compare as different.
nlohmann::json Simulated(const std::string& out) {
    nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
    for (const std::string& key : kWallClockKeys) {
        report.erase(key);
    }
    return report;
}

// The one replay a run saved in `dataDir`.
std::filesystem::path OnlyReplay(const std::filesystem::path& dataDir) {
    const std::vector<game::ReplayLibrary::Entry> entries = game::ReplayLibrary(dataDir).List();
    // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros need a void function. With no
    // entries the caller gets an empty path; with several, the first one listed.
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? std::filesystem::path() : dataDir / "replays" / entries.front().name;
}

// Hands one run's navigation cache to another data folder without its saves or replays. When there
// is no cache, only the target folder is created. The target must not hold the same files yet,
// because copy without an overwrite option throws on an existing file.
void CopyNavigation(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    if (std::filesystem::exists(from / "navcache")) {
        std::filesystem::copy(from / "navcache", to / "navcache", std::filesystem::copy_options::recursive);
    }
}

struct RecordCase {
    const char* mode;
    int seed;
    bool varyingSteps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordCase. A failing case then prints as "thief seed 4242 varying steps" instead of raw bytes.
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.mode << " seed " << c.seed << (c.varyingSteps ? " varying steps" : "");
}

class ReplayRoundTripTest : public ::testing::TestWithParam<RecordCase> {};

// A recorded session played back gives the report of the recorded one, chases, credits and the
// player's final pose included, whether its frames were even or varied like a window's.
TEST_P(ReplayRoundTripTest, PlaysBackToTheSameReport) {
    const RecordCase c = GetParam();
    TempDir dir;
    std::vector<std::string> args{"--headless", "--mode",   c.mode, "--autopilot", "--seconds", "25", "--seed",
                                  std::to_string(c.seed), "--report", "json", "--data-dir", (dir / "live").string()};
    if (c.varyingSteps) {
        args.push_back("--varying-steps");
    }
    const ProcessResult live = RunSirenline(dir, args);
    // Fatal, because everything below reads files or output that this run leaves.
    ASSERT_EQ(live.exitCode, 0) << live.err;
    const std::filesystem::path replay = OnlyReplay(dir / "live");
    ASSERT_FALSE(replay.empty());
    const std::string bytes = ReadFile(replay);
    const engine::Expected<game::ReplayFile> file = game::ReplayFile::Decode(bytes);
    ASSERT_TRUE(file.has_value()) << file.error();
    // The playback command below gives neither mode nor seed, so both have to come from the file.
    EXPECT_EQ(file->mode, c.mode);
    EXPECT_EQ(file->seed, c.seed);
    // A few kilobytes a minute.
    EXPECT_LT(static_cast<double>(bytes.size()) / file->Seconds() * 60.0, 16000.0);

    // The folder starts without a replays folder, so the empty library checked after the playback
    // shows that playing added none.
    CopyNavigation(dir / "live", dir / "played");
    const ProcessResult played = RunSirenline(
        dir, {"--headless", "--replay", replay.string(), "--report", "json", "--data-dir", (dir / "played").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json expected = Simulated(live.out);
    ASSERT_TRUE(expected.is_object()) << live.out;
    // A null pose on both sides would compare equal below, so the live report has to hold a real
    // one.
    EXPECT_FALSE(expected["player_pose"].is_null());
    EXPECT_EQ(Simulated(played.out), expected);
    // Playing records nothing and leaves the player's saves alone.
    EXPECT_TRUE(game::ReplayLibrary(dir / "played").List().empty());
    // Starting the view later (frames before it undrawn) plays the same run.
    const ProcessResult later =
        RunSirenline(dir, {"--headless", "--replay", replay.string(), "--replay-from", "12", "--report", "json",
                           "--data-dir", (dir / "played").string()});
    ASSERT_EQ(later.exitCode, 0) << later.err;
    // Second 12 lies inside the 25 s recording, yet the report has to cover the whole run and not
    // just the part from there on.
    EXPECT_EQ(Simulated(later.out), expected);
}

// Each mode runs once with even frames and once with varying ones.
INSTANTIATE_TEST_SUITE_P(ChaseModes, ReplayRoundTripTest,
                         ::testing::Values(RecordCase{"thief", 11, false}, RecordCase{"thief", 4242, true},
                                           RecordCase{"police", 7, false}, RecordCase{"police", 90210, true}),
                         [](const auto& info) {
                             // Gives names such as thief_4242_varying. GoogleTest wants unique
                             // names of letters, digits and underscores, so a negative seed would
                             // not do here.
                             return std::string(info.param.mode) + "_" + std::to_string(info.param.seed) +
                                    (info.param.varyingSteps ? "_varying" : "");
                         });

// A recording whose run goes another way when played (here its reseeds are gone) is not passed
// off as the recorded run: the playback says where it stopped matching and fails.
TEST(ReplayDivergenceTest, APlaybackThatStopsMatchingSaysSoAndFails) {
    TempDir dir;
    const ProcessResult live =
        RunSirenline(dir, {"--headless", "--mode", "thief", "--autopilot", "--seconds", "3", "--seed", "5",
                           "--data-dir", (dir / "live").string()});
    ASSERT_EQ(live.exitCode, 0) << live.err;
    engine::Expected<game::ReplayFile> file = game::ReplayFile::Decode(ReadFile(OnlyReplay(dir / "live")));
    ASSERT_TRUE(file.has_value()) << file.error();
    // With no events to remove, the edited file would equal the recording and the playback would
    // have no cause to diverge.
    ASSERT_FALSE(file->events.empty()) << "a session reseeds as its mode starts";
    file->events.clear();
    // Encoding again gives a well-formed file with the build text unchanged, so it loads and the
    // mismatch shows only while it plays: status 1, not the 2 of a refused file.
    const std::filesystem::path edited = dir.Write("edited.slreplay", file->Encode());
    CopyNavigation(dir / "live", dir / "played");
    const ProcessResult played =
        RunSirenline(dir, {"--headless", "--replay", edited.string(), "--data-dir", (dir / "played").string()});
    EXPECT_EQ(played.exitCode, 1);
    EXPECT_NE(played.err.find("stopped matching its recording"), std::string::npos) << played.err;
}

// A file that cannot play the same is refused with a reason and status 2, and nothing runs.
TEST(ReplayRefusalTest, AnotherBuildATruncatedFileAndRandomBytesAreRefused) {
    TempDir dir;
    game::ReplayFile foreign;
    // The mode and a single frame are filled in as well, which leaves the build text as the
    // expected reason for the refusal.
    foreign.build = "sirenline 0.0.1 (another compiler) content 0000000000000000";
    foreign.mode = "thief";
    foreign.frames = {{1, 0, 0, 0, 0, 0}};
    // The standard fixes the output of mt19937 for a given seed, so the noise is the same on every
    // run.
    std::mt19937 random(5);
    std::string noise(3000, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    const std::string whole = foreign.Encode();
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    // The cut file is the foreign one less its last 3 bytes, so truncation has to be reported even
    // though the build does not match either.
    const std::vector<Case> cases{{"foreign.slreplay", whole, "another build"},
                                  {"cut.slreplay", whole.substr(0, whole.size() - 3), "truncated"},
                                  {"noise.slreplay", noise, "not a sirenline replay"},
                                  {"empty.slreplay", "", "not a sirenline replay"}};
    for (const Case& c : cases) {
        const std::filesystem::path file = dir.Write(c.name, c.bytes);
        const ProcessResult result =
            RunSirenline(dir, {"--headless", "--replay", file.string(), "--data-dir", (dir / "data").string()});
        EXPECT_EQ(result.exitCode, 2) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find("cannot play the replay"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.name << ": " << result.err;
        // The cases share one data folder, so a store created by an early case would fail this
        // check for the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "prefs.sqlite")) << c.name;
    }
    const ProcessResult missing =
        RunSirenline(dir, {"--headless", "--replay", (dir / "none.slreplay").string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(missing.exitCode, 2) << missing.err;
}

TEST(ReplayRefusalTest, AReplayTakesNoLaunchSettingsOfItsOwn) {
    TempDir dir;
    // The test never writes x.slreplay, yet the expected message is about the mode: the clash of
    // options has to be reported ahead of the absent file.
    const ProcessResult result = RunSirenline(dir, {"--headless", "--replay", "x.slreplay", "--mode", "thief"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--replay plays the recorded mode"), std::string::npos) << result.err;
    const ProcessResult alone = RunSirenline(dir, {"--headless", "--replay-from", "3"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.err.find("--replay-from works only with --replay"), std::string::npos) << alone.err;
}

// A recording starts from the player's saves, and a playback runs on a copy of them; a session
// the player asked to keep is saved as kept.
TEST(ReplayRunTest, RecordsTheSavesItBeganFromAndKeepsWhatThePlayerKept) {
    TempDir dir;
    app::LaunchOptions options;
    options.mode = "thief";
    options.seed = 3;
    std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::OpenInMemory();
    // One entry of each value type. 0.5 is exact in binary, so the copy can be compared without a
    // tolerance.
    store->SetInt("credits", 7);
    store->SetFloat("ratio", 0.5f);
    store->SetString("record", "{\"level\":\"0.30\"}");
    std::unique_ptr<app::ReplayRun> run = app::ReplayRun::Record(options, "this build", *store);
    // The request is not made on `run`, and it has to come before Finish, whose returned name
    // already carries the kept- prefix.
    game::ReplayWatch::RequestKeep();
    // Finish takes the data folder and returns a bare file name; the file itself lies in the
    // replays folder below it.
    const std::string name = run->Finish(dir.path());
    ASSERT_TRUE(name.starts_with("kept-")) << name;
    const engine::Expected<game::ReplayFile> file =
        app::ReplayRun::Load(dir / "replays" / name, "this build");
    ASSERT_TRUE(file.has_value()) << file.error();
    EXPECT_EQ(file->seed, 3);
    const std::unique_ptr<engine::PrefsStore> copy = app::ReplayRun::PlaybackStore(*file);
    EXPECT_EQ(copy->GetInt("credits"), 7);
    EXPECT_EQ(copy->GetFloat("ratio"), 0.5f);
    EXPECT_EQ(copy->GetString("record"), "{\"level\":\"0.30\"}");
    // The same file loaded above under the build text it was recorded with, so only that text
    // decides here.
    EXPECT_FALSE(app::ReplayRun::Load(dir / "replays" / name, "another build").has_value());
}

}  // namespace
