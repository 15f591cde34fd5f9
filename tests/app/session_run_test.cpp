#include <sys/resource.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <array>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using RunResult = ChildResult;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game executable with `args` (no shell), its output captured in files of `dir`; with
// `fileSizeLimit`, the game cannot write files beyond that many bytes, as on a full disk.
RunResult RunGame(const TempDir& dir, const std::vector<std::string>& args,
                  std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    std::vector<std::string> words{SIRENLINE_EXECUTABLE};
    words.insert(words.end(), args.begin(), args.end());
    return RunChild(dir.path(), words, {}, fileSizeLimit);
}

// The saved entries of a data folder, as the prefs inspector prints them.
nlohmann::json DumpSaves(const TempDir& scratch, const std::filesystem::path& dataDir) {
    const RunResult dump = RunGame(scratch, {"prefs", "dump", "--data-dir", dataDir.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return nlohmann::json::parse(dump.out, nullptr, false);
}

// The value saved under the plain name `key` (scrambled records hold text), or null.
nlohmann::json SavedValue(const nlohmann::json& dump, const std::string& key) {
    if (!dump.is_object() || !dump.contains(key) || !dump[key].contains("value")) {
        return nullptr;
    }
    return dump[key]["value"];
}

double SavedNumber(const nlohmann::json& dump, const std::string& key) {
    const nlohmann::json value = SavedValue(dump, key);
    if (value.is_number()) {
        return value.get<double>();
    }
    return value.is_string() ? std::stod(value.get<std::string>()) : -1.0;
}

const std::vector<std::string> kReportKeys{
    "mode",          "seed",          "sim_seconds",   "wall_seconds",   "frames",
    "distance_m",    "top_speed_ms",  "credits_start", "credits_end",    "chases",
    "escapes",       "captures",      "thieves_caught", "thieves_escaped", "chase_running",
    "chases_begun",  "chases_ended",  "chase_begin_s", "chase_results", "longest_stand_still_s", "long_stand_still_share",
    "opponent_level", "cars",         "car_seconds_per_wall_second",    "peak_rss_mb", "frame_ms_p50",
    "frame_ms_p99",  "frame_ms_max",  "streaming_frame_ms_max", "districts_loaded",
    "pedestrians", "player_pose"};

// Keys whose values depend on the machine's speed rather than on the simulation.
const std::vector<std::string> kTimingKeys{"wall_seconds", "car_seconds_per_wall_second", "peak_rss_mb",
                                           "frame_ms_p50", "frame_ms_p99", "frame_ms_max",
                                           "streaming_frame_ms_max"};

// One bench run of thief mode under the autopilot, shared by the tests of the suite: its
// data folder and its output.
class SessionRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        first = std::make_unique<TempDir>();
        firstRun = RunGame(*first, ThiefArgs(*first / "data", true));
    }
    static void TearDownTestSuite() { first.reset(); }

    static std::vector<std::string> ThiefArgs(const std::filesystem::path& dataDir, bool bench) {
        return {bench ? "--bench" : "--headless", "--mode", "thief", "--autopilot", "--seconds", "6", "--seed",
                "4242", "--report", "json", "--data-dir", dataDir.string()};
    }

    // `dir`/data holding only the navigation cache the suite's first run left (none when it read
    // the meshes shipped with the build), so later runs skip any bake.
    static std::filesystem::path DataDirWithNavigation(const TempDir& dir) {
        std::filesystem::create_directories(dir / "data");
        if (std::filesystem::exists(*first / "data" / "navcache")) {
            std::filesystem::copy(*first / "data" / "navcache", dir / "data" / "navcache",
                                  std::filesystem::copy_options::recursive);
        }
        return dir / "data";
    }

    static nlohmann::json WithoutTiming(nlohmann::json report) {
        for (const std::string& key : kTimingKeys) {
            report.erase(key);
        }
        return report;
    }

    static inline std::unique_ptr<TempDir> first;
    static inline RunResult firstRun;
};

TEST_F(SessionRunTest, StdoutHoldsExactlyOneReportWithEveryKey) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    // One line, one object: the parser refuses anything after it but whitespace.
    ASSERT_FALSE(firstRun.out.empty());
    EXPECT_EQ(firstRun.out.find('\n'), firstRun.out.size() - 1) << firstRun.out;
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(firstRun.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << firstRun.out;
    std::vector<std::string> keys;
    for (const auto& item : report.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, kReportKeys);

    EXPECT_EQ(report["mode"], "thief");
    EXPECT_EQ(report["seed"], 4242);
    // 6 s at 60 frames per second; the clock's rounding may take one frame more.
    EXPECT_NEAR(report["frames"].get<double>(), 360.0, 1.0);
    EXPECT_NEAR(report["sim_seconds"].get<double>(), report["frames"].get<double>() / 60.0, 1e-6);
    // The player's car and the police pack, and the autopilot drove it.
    EXPECT_GE(report["cars"].get<int>(), 6);
    EXPECT_GT(report["distance_m"].get<double>(), 10.0);
    EXPECT_GT(report["top_speed_ms"].get<double>(), 5.0);
    EXPECT_GT(report["opponent_level"].get<double>(), 0.0);
    EXPECT_GT(report["car_seconds_per_wall_second"].get<double>(), 0.0);
    EXPECT_GT(report["peak_rss_mb"].get<double>(), 0.0);
    EXPECT_GE(report["frame_ms_p50"].get<double>(), 0.0);
    EXPECT_GE(report["frame_ms_p99"].get<double>(), report["frame_ms_p50"].get<double>());
    EXPECT_GE(report["frame_ms_max"].get<double>(), report["frame_ms_p99"].get<double>() - 0.05);
    // The autopilot keeps to the city: no district streamed.
    EXPECT_EQ(report["districts_loaded"].get<int>(), 0);
    EXPECT_EQ(report["streaming_frame_ms_max"].get<double>(), 0.0);
    // The city's people walk the pavements, out of every car's way.
    EXPECT_GE(report["pedestrians"].get<int>(), 90);
    EXPECT_NE(firstRun.err.find("car-seconds per wall second"), std::string::npos) << firstRun.err;
}

TEST_F(SessionRunTest, ARaceOnAutopilotIsReportedWithTheRacesFigures) {
    TempDir dir;
    const std::filesystem::path dataDir = DataDirWithNavigation(dir);
    // Race 0 is a loop of about 1 km: three laps take the field about four minutes.
    const RunResult run = RunGame(dir, {"--bench", "--mode", "challenge", "--race", "0", "--autopilot", "--seconds",
                                        "330", "--seed", "4242", "--report", "json", "--data-dir",
                                        dataDir.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["mode"], "challenge");
    EXPECT_EQ(report["cars"], 1) << "the race was left after the finish: its opponents are gone";
    ASSERT_TRUE(report.contains("race")) << run.out;
    const nlohmann::json& race = report["race"];
    EXPECT_EQ(race["index"], 0);
    EXPECT_EQ(race["laps"], 3);
    EXPECT_GE(race["rank"].get<int>(), 1);
    EXPECT_LE(race["rank"].get<int>(), 6);
    const double raceTime = race["race_time_s"].get<double>();
    const double bestLap = race["best_lap_s"].get<double>();
    EXPECT_GT(bestLap, 20.0) << "a kilometre takes longer";
    EXPECT_LE(bestLap * 3.0, raceTime + 1e-3);
    // Race 0 costs 100 at level 0.25 for a class C car: 125, so first place earns 250; the
    // earnings of the drive before cover any penalty.
    const std::array<int, 6> earned{250, 137, 87, -25, -38, -50};
    const int rank = race["rank"].get<int>();
    if (rank >= 1 && rank <= 6) {
        EXPECT_EQ(race["credits_delta"], earned[static_cast<std::size_t>(rank - 1)]);
    }
    EXPECT_GE(race["overtakes"].get<int>(), 0);
    EXPECT_FALSE(firstRun.out.find("\"race\"") != std::string::npos) << "a thief run reports no race";

    // The finished race stored its times and the level it was run at, with the podium flag.
    const RunResult dump = RunGame(dir, {"prefs", "dump", "--data-dir", dataDir.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const nlohmann::json records = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_TRUE(records.is_object()) << dump.out;
    const auto stored = [&records](const char* key) {
        for (const auto& [name, entry] : records.items()) {
            if (name == key && entry.is_object() && entry.contains("value")) {
                return entry["value"].get<std::string>();
            }
        }
        return std::string();
    };
    EXPECT_NEAR(std::stod(stored("challengeRace_0_bestRaceTime")), raceTime, 1e-2);
    EXPECT_NEAR(std::stod(stored("challengeRace_0_bestLapTime")), bestLap, 1e-2);
    const nlohmann::json level = nlohmann::json::parse(stored("challengeRaceGameLevel"), nullptr, false);
    ASSERT_TRUE(level.is_object()) << stored("challengeRaceGameLevel");
    EXPECT_EQ(level["level"], "0.25");
    EXPECT_EQ(level["won"], rank < 4);
}

TEST_F(SessionRunTest, TheSameSeedGivesTheSameReport) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    // The second run reads the navigation the first one baked, and runs without --bench.
    TempDir second;
    const RunResult again = RunGame(second, ThiefArgs(DataDirWithNavigation(second), false));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(WithoutTiming(nlohmann::json::parse(again.out, nullptr, false)),
              WithoutTiming(nlohmann::json::parse(firstRun.out, nullptr, false)));
}

TEST_F(SessionRunTest, LeavingTheSessionSavesItsMetrics) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    const nlohmann::json report = nlohmann::json::parse(firstRun.out, nullptr, false);
    TempDir scratch;
    const nlohmann::json saves = DumpSaves(scratch, *first / "data");
    EXPECT_NEAR(SavedNumber(saves, "totalDistance"), report["distance_m"].get<double>(), 0.01) << saves;
}

TEST_F(SessionRunTest, ASimulatedPauseSavesAndLeavingAfterItStoresTheRest) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    TempDir dir;
    const RunResult run = RunGame(dir, {"--headless", "--mode", "thief", "--autopilot", "--seconds", "6",
                                        "--simulate-pause", "3", "--seed", "4242", "--report", "json", "--data-dir",
                                        DataDirWithNavigation(dir).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double driven = nlohmann::json::parse(run.out, nullptr, false)["distance_m"].get<double>();
    // Leaving right after the pause's save is the second request of a pair, but the car drove on
    // after the pause, so it is not skipped: the whole distance reaches the store.
    ASSERT_GT(driven, 1.0);
    const double saved = SavedNumber(DumpSaves(dir, dir / "data"), "totalDistance");
    EXPECT_NEAR(saved, driven, 0.01);
}

TEST_F(SessionRunTest, AHeadlessRunWhoseSavesFailEndsWithAFailureStatus) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    TempDir dir;
    const std::filesystem::path dataDir = DataDirWithNavigation(dir);
    // Room for the store to open and take its first writes, then the disk is full: the run
    // goes on, but its last save fails.
    constexpr rlim_t kRoom = 48 * 1024;
    const RunResult run = RunGame(dir, ThiefArgs(dataDir, false), kRoom);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("the session's progress could not be saved"), std::string::npos) << run.err;
    EXPECT_TRUE(nlohmann::json::parse(run.out, nullptr, false).is_object()) << run.out;
    // What did reach the store is intact and readable.
    EXPECT_TRUE(DumpSaves(dir, dataDir).is_object());
}

TEST_F(SessionRunTest, APoliceRunDrivesTheNamedCarAndKeepsTheSavedChoice) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    TempDir dir;
    // Unseeded: the seed drawn for the run is the one in use, so the report's seed replays it.
    const RunResult run = RunGame(dir, {"--headless", "--mode", "police", "--car", "interceptorgt", "--autopilot",
                                        "--seconds", "3", "--report", "json", "--data-dir",
                                        DataDirWithNavigation(dir).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(report["mode"], "police");
    // The player's car and the thief, and the autopilot set off after it.
    EXPECT_GE(report["cars"].get<int>(), 2);
    EXPECT_GT(report["distance_m"].get<double>(), 5.0);
    EXPECT_EQ(report["chases"], 0);
    const std::string log = ReadAll(dir / "data" / "sirenline.log");
    EXPECT_NE(log.find("PlayerCar_InterceptorGT"), std::string::npos);
    EXPECT_NE(log.find("random seed " + std::to_string(report["seed"].get<int>())), std::string::npos);
    const nlohmann::json saves = DumpSaves(dir, dir / "data");
    EXPECT_NE(SavedValue(saves, "selectedPoliceCar"), "InterceptorGT");
    EXPECT_NE(SavedValue(saves, "selectedCar"), "InterceptorGT");
}

// The game second of the first line of `log` that starts with `prefix` ("... at 21.60 s"), or -1.
double FirstTimeAfter(const std::string& log, const std::string& prefix) {
    const std::size_t at = log.find(prefix);
    return at == std::string::npos ? -1.0 : std::stod(log.substr(at + prefix.size()));
}

TEST_F(SessionRunTest, AChaseStillRunningAtTheEndIsReportedApartFromTheFinishedOnes) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    struct ModeCase {
        const char* mode;
        const char* beginLine;
        const char* finishedKey;
    };
    const ModeCase cases[] = {
        {"thief", "Gameplay: chase begins at ", "chases"},
        {"police", "Gameplay: thief chase begins at ", "thieves_caught"},
    };
    for (const ModeCase& c : cases) {
        // A long run finds when the seed's first chase begins; a run from the same saves that ends
        // one second later ends inside that chase.
        std::vector<std::string> args{"--bench", "--mode", c.mode, "--autopilot", "--seed", "7", "--report", "json"};
        TempDir longDir;
        std::vector<std::string> longArgs = args;
        longArgs.insert(longArgs.end(), {"--seconds", "120", "--data-dir", DataDirWithNavigation(longDir).string()});
        ASSERT_EQ(RunGame(longDir, longArgs).exitCode, 0) << c.mode;
        const double begins = FirstTimeAfter(ReadAll(longDir / "data" / "sirenline.log"), c.beginLine);
        ASSERT_GT(begins, 0.0) << c.mode << ": no chase in 120 s of seed 7";

        TempDir shortDir;
        std::vector<std::string> shortArgs = args;
        shortArgs.insert(shortArgs.end(), {"--seconds", std::to_string(begins + 1.0), "--data-dir",
                                           DataDirWithNavigation(shortDir).string()});
        const RunResult run = RunGame(shortDir, shortArgs);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_EQ(report["mode"], c.mode);
        EXPECT_EQ(report["chase_running"], true) << run.out;
        EXPECT_EQ(report[c.finishedKey], 0) << run.out;
        EXPECT_EQ(report["thieves_escaped"], 0) << run.out;
    }
    // Over a run without a chase nothing is running at the end.
    EXPECT_EQ(nlohmann::json::parse(firstRun.out, nullptr, false)["chase_running"], false);
}

// Thirty minutes of a chase mode under the autopilot (about 10 s of wall time in --bench).
class LongSessionSoakTest : public SessionRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongSessionSoakTest, NoCarStaysStuckAndEveryChaseEndsOnceWithOneResult) {
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;
    const std::string mode = GetParam();
    TempDir dir;
    const RunResult run = RunGame(dir, {"--bench", "--mode", mode, "--autopilot", "--seconds", "1800", "--seed", "1",
                                        "--report", "json", "--data-dir", DataDirWithNavigation(dir).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_LT(report["longest_stand_still_s"].get<double>(), 30.0)
        << "a car stood still outside a result screen:\n"
        << ReadAll(dir / "data" / "sirenline.log");
    const int begun = report["chases_begun"].get<int>();
    const int ended = report["chases_ended"].get<int>();
    const int results = static_cast<int>(report["chase_results"].size());
    EXPECT_GE(begun, 10) << "thirty minutes with hardly a chase";
    EXPECT_EQ(report["chase_begin_s"].size(), static_cast<std::size_t>(begun));
    // Every chase ends once (the last may still run) and books one result (the last may still
    // wait behind its result screen).
    EXPECT_LE(ended, begun);
    EXPECT_LE(begun - ended, 1);
    EXPECT_LE(results, ended);
    EXPECT_LE(ended - results, 1);
    const int lost = mode == "thief" ? report["captures"].get<int>() : report["thieves_escaped"].get<int>();
    const int won = mode == "thief" ? report["escapes"].get<int>() : report["thieves_caught"].get<int>();
    EXPECT_EQ(won + lost, results);
    EXPECT_LE(lost, begun);
    double previous = 0.0;
    for (const nlohmann::json& result : report["chase_results"]) {
        EXPECT_GE(result["at_s"].get<double>(), previous);
        previous = result["at_s"].get<double>();
    }
}

INSTANTIATE_TEST_SUITE_P(ChaseModes, LongSessionSoakTest, ::testing::Values("thief", "police"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(SessionRefusalTest, ABadCarIsRefusedBeforeAnythingIsOpened) {
    struct BadCar {
        const char* mode;
        const char* car;
        const char* message;
    };
    const BadCar cases[] = {
        {"thief", "Falcon", "unknown car 'Falcon'; the cars are: Hatchback, PatrolCompact"},
        {"police", "Hatchback", "police mode drives police cars: PatrolCompact"},
    };
    for (const BadCar& c : cases) {
        TempDir dir;
        const RunResult run =
            RunGame(dir, {"--headless", "--mode", c.mode, "--car", c.car, "--data-dir", (dir / "data").string()});
        EXPECT_EQ(run.exitCode, 2) << c.car;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << c.car;
    }
}

}  // namespace
