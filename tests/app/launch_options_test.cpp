/*
 * Feeds word lists to ParseLaunchOptions and checks the two ways a parse can end: with an exit
 * code, which means the run stops there, or without one, which means the options are ready to use.
 * Refusals are checked for status 2, for the exact first line on stderr and for the usage after
 * it. Accepted lines are checked option by option, at the edges of their ranges and for the
 * defaults. Tests that need the printed text go through ParseCapturing, the others call the parser
 * directly.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/launch_options.hpp"
#include "tests/support/temp_dir.hpp"

namespace app {
namespace {

// What a parse printed on stdout and stderr, with its result.
struct Printed {
    ParseResult result;
    std::string out;
    std::string err;
};

// Points std::cout and std::cerr at local buffers for the length of one parse. The streams are
// global to the process, so the old buffers go back before the local ones are destroyed; otherwise
// later output would write into dead objects.
Printed ParseCapturing(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    // The parse has to run while both streams are redirected; the two strings stay empty here and
    // are filled once the streams are restored.
    Printed printed{ParseLaunchOptions(args), {}, {}};
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    printed.out = out.str();
    printed.err = err.str();
    return printed;
}

// Quotes each word so that a failure message shows empty ones too: {"--seed", ""} becomes '--seed'
// ''.
std::string Joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        line += (line.empty() ? "" : " ") + ("'" + arg + "'");
    }
    return line;
}

// A command line and the status it must end with: 0 for help and version, 2 for a line that is
// refused.
struct ExitCase {
    std::vector<std::string> args;
    int exitCode;
};

TEST(LaunchOptionsTest, EndsTheRunWithTheRightStatus) {
    // Several rows are refused for a combination and not for a bad word: --autopilot and
    // --district-tour need a mode, a tour cannot be combined with --autopilot, --race needs the
    // challenge mode, and --simulate-pause needs a headless run. Rows such as race 13 or 501
    // pedestrians lie one step past a limit that other tests accept. The row with a bad --seconds
    // followed by --help expects 0, because help outranks the error.
    const ExitCase cases[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--no-such-flag"}, 2},
        {{"--mode", "racing"}, 2},
        {{"--seconds", "-1"}, 2},
        {{"--seconds", "abc"}, 2},
        {{"--report", "xml"}, 2},
        {{"stray"}, 2},
        {{"--resolution", "800"}, 2},
        {{"--resolution", "10x10"}, 2},
        {{"--resolution", "800x600x2"}, 2},
        {{"--autopilot"}, 2},
        {{"--autopilot", "--car", "Hatchback"}, 2},
        {{"--district-tour"}, 2},
        {{"--mode", "challenge", "--district-tour", "--autopilot"}, 2},
        {{"--car"}, 2},
        {{"--seed", "x"}, 2},
        {{"--bench", "--seconds", "0"}, 2},
        {{"--mode", "thief", "--mode"}, 2},
        {{"--seconds", "nan"}, 2},
        {{"--seed", ""}, 2},
        {{"--data-dir", ""}, 2},
        {{"--simulate-pause", "1"}, 2},
        {{"--seconds", "abc", "--help"}, 0},
        {{"--race", "3"}, 2},
        {{"--mode", "challenge", "--race", "13"}, 2},
        {{"--mode", "challenge", "--race", "-1"}, 2},
        {{"--mode", "challenge", "--race", "x"}, 2},
        {{"--mode", "thief", "--race", "2"}, 2},
        {{"--ad-preview", "popup"}, 2},
        {{"--ad-preview"}, 2},
        {{"--pedestrians", "501"}, 2},
        {{"--pedestrians", "-1"}, 2},
        {{"--pedestrians", "many"}, 2},
    };
    for (const ExitCase& c : cases) {
        const ParseResult r = ParseLaunchOptions(c.args);
        // The assertion stops the test before an empty optional is dereferenced. The message uses
        // the first word, so each row needs at least one.
        ASSERT_TRUE(r.exitCode.has_value()) << c.args.front();
        EXPECT_EQ(*r.exitCode, c.exitCode) << c.args.front();
    }
}

TEST(LaunchOptionsTest, AWrongWordGivesOneClearReasonAndTheUsage) {
    // Some reasons depend on what is on disk, so the rows use a real folder, a real file inside it
    // and a subfolder that is never made.
    TempDir dir;
    const std::string file = dir.Write("file", "x").string();
    struct ReasonCase {
        std::vector<std::string> args;
        std::string reason;  // the whole first line of stderr
    };
    // The number rows cover words that a floating-point reader may well accept, such as nan and
    // inf, and words with a tail, such as 2s. 2147483648 is one above the largest 32-bit int, and
    // 16385 is one above the largest side. The --level rows show an order: without --race the
    // missing race is the reason given, and only with a race is the value itself judged. Changing
    // any wording in the parser means changing it here, since the text is compared exactly.
    const ReasonCase cases[] = {
        {{"--seconds", "-5"}, "sirenline: --seconds: expected a number of seconds above 0, got '-5'"},
        {{"--seconds", "abc"}, "sirenline: --seconds: expected a number of seconds above 0, got 'abc'"},
        {{"--seconds", "NaN"}, "sirenline: --seconds: expected a number of seconds above 0, got 'NaN'"},
        {{"--seconds", "inf"}, "sirenline: --seconds: expected a number of seconds above 0, got 'inf'"},
        {{"--seconds", "0"}, "sirenline: --seconds: expected a number of seconds above 0, got '0'"},
        {{"--seconds", "2s"}, "sirenline: --seconds: expected a number of seconds above 0, got '2s'"},
        {{"--headless", "--simulate-pause", "-1"},
         "sirenline: --simulate-pause: expected a number of seconds from 0, got '-1'"},
        {{"--headless", "--simulate-pause", "nan"},
         "sirenline: --simulate-pause: expected a number of seconds from 0, got 'nan'"},
        {{"--seed", ""}, "sirenline: --seed: expected a whole number from -2147483648 to 2147483647, got ''"},
        {{"--seed", "2147483648"},
         "sirenline: --seed: expected a whole number from -2147483648 to 2147483647, got '2147483648'"},
        {{"--seed", "4.5"}, "sirenline: --seed: expected a whole number from -2147483648 to 2147483647, got '4.5'"},
        {{"--data-dir", ""}, "sirenline: --data-dir: needs a folder, got an empty word"},
        {{"--content-dir", ""}, "sirenline: --content-dir: needs a folder, got an empty word"},
        {{"--car", ""}, "sirenline: --car: needs a car name, got an empty word"},
        {{"--mode", "challenge", "--level", "0.5"}, "sirenline: --level sets the opponents of one race: add --race N"},
        {{"--mode", "challenge", "--race", "1", "--level", "1.5"},
         "sirenline: --level: expected an opponent level from 0 to 1, got '1.5'"},
        {{"--mode", "challenge", "--race", "1", "--level", "nan"},
         "sirenline: --level: expected an opponent level from 0 to 1, got 'nan'"},
        {{"--screenshot", ""}, "sirenline: --screenshot: needs a file name, got an empty word"},
        {{"--resolution", "10x10"},
         "sirenline: --resolution: expected WIDTHxHEIGHT, each from 64 to 16384 pixels, got '10x10'"},
        {{"--resolution", "16385x720"},
         "sirenline: --resolution: expected WIDTHxHEIGHT, each from 64 to 16384 pixels, got '16385x720'"},
        {{"--simulate-pause", "3"}, "sirenline: --simulate-pause works only in headless runs (add --headless)"},
        {{"--headless", "--screenshot", (dir / "s.png").string()},
         "sirenline: --screenshot needs a window: headless runs draw nothing"},
        {{"--screenshot", (dir / "no-folder" / "s.png").string()},
         "sirenline: --screenshot: there is no folder '" + (dir / "no-folder").string() + "' to write '" +
             (dir / "no-folder" / "s.png").string() + "' in"},
        {{"--screenshot", dir.path().string()},
         "sirenline: --screenshot: '" + dir.path().string() + "' is a folder; give a file name such as '" +
             (dir / "shot.png").string() + "'"},
        {{"--data-dir", file}, "sirenline: --data-dir: '" + file + "' is not a folder"},
        {{"--no-such-flag"}, "sirenline: The following argument was not expected: --no-such-flag"},
    };
    for (const ReasonCase& c : cases) {
        const Printed p = ParseCapturing(c.args);
        ASSERT_TRUE(p.result.exitCode.has_value()) << Joined(c.args);
        EXPECT_EQ(*p.result.exitCode, 2) << Joined(c.args);
        // Cuts stderr at the first line break and compares the whole line, so extra text before or
        // after the reason fails. Without a line break, find returns npos and substr keeps
        // everything.
        EXPECT_EQ(p.err.substr(0, p.err.find('\n')), c.reason) << Joined(c.args);
        // The usage text may stand anywhere in stderr, but nothing may reach stdout on a refusal.
        EXPECT_NE(p.err.find(std::string(LaunchUsage())), std::string::npos) << Joined(c.args);
        EXPECT_TRUE(p.out.empty()) << Joined(c.args);
    }
}

TEST(LaunchOptionsTest, HelpWinsWhereverItIs) {
    // Help is put after a bad value, before a bad mode, after an option that lacks its --headless
    // and after a stray word. Each line would end with 2 without it, except the two that hold
    // nothing but the help flag.
    const std::vector<std::string> lines[] = {
        {"--help"},
        {"-h"},
        {"--seconds", "abc", "--help"},
        {"--help", "--mode", "racing"},
        {"--simulate-pause", "3", "-h"},
        {"stray", "--help"},
    };
    for (const std::vector<std::string>& args : lines) {
        const Printed p = ParseCapturing(args);
        ASSERT_TRUE(p.result.exitCode.has_value()) << Joined(args);
        EXPECT_EQ(*p.result.exitCode, 0) << Joined(args);
        // Help must hide the other errors completely: stderr stays empty although some of these
        // lines are wrong.
        EXPECT_TRUE(p.err.empty()) << p.err;
        // The help states the limits and the other commands.
        EXPECT_NE(p.out.find("--content-dir"), std::string::npos);
        EXPECT_NE(p.out.find("each side from 64 to 16384"), std::string::npos) << p.out;
        EXPECT_NE(p.out.find("sirenline prefs dump [--data-dir DIR]"), std::string::npos) << p.out;
        EXPECT_NE(p.out.find("sirenline prefs reset [--data-dir DIR] [--yes]"), std::string::npos) << p.out;
        EXPECT_NE(p.out.find("SIRENLINE_CONTENT_DIR"), std::string::npos) << p.out;
    }
}

// Takes values that lie exactly on a limit, or just inside an open one, and expects them to be
// accepted unchanged. Seconds must be above 0, so 0.001 stands for the low end, while the sides 64
// and 16384 are themselves allowed.
TEST(LaunchOptionsTest, AcceptsTheEdgesOfEveryRange) {
    TempDir dir;
    // The two paths follow different rules. The screenshot's folder must exist, and dir does; the
    // data folder may still be missing, since new/folder is not there and is accepted all the
    // same. Only a path that exists as something other than a folder is refused, as the reason
    // table shows.
    const ParseResult r = ParseLaunchOptions({"--seconds", "0.001", "--seed", "-2147483648", "--resolution",
                                              "64x16384", "--screenshot", (dir / "s.png").string(),
                                              "--data-dir", (dir / "new" / "folder").string()});
    ASSERT_FALSE(r.exitCode.has_value());
    // The fallback differs from the expected value, so an option that was not stored fails here
    // and does not pass by chance.
    EXPECT_DOUBLE_EQ(r.options.seconds.value_or(0), 0.001);
    // 2147483648 does not fit a 32-bit int, so the literal has a wider type and is then negated;
    // the comparison is by value.
    EXPECT_EQ(r.options.seed.value_or(0), -2147483648);
    EXPECT_EQ(r.options.width, 64);
    EXPECT_EQ(r.options.height, 16384);
    EXPECT_EQ(r.options.screenshot, (dir / "s.png").string());
    EXPECT_EQ(r.options.dataDir, (dir / "new" / "folder").string());
    // --simulate-pause is allowed without --headless here because --bench switches headless on. A
    // pause at 0 is valid, unlike --seconds 0.
    const ParseResult pause = ParseLaunchOptions({"--bench", "--simulate-pause", "0", "--content-dir", "content"});
    ASSERT_FALSE(pause.exitCode.has_value());
    // The fallback is -1 because 0 is the value expected; with 0 as fallback a missing option
    // would look the same.
    EXPECT_DOUBLE_EQ(pause.options.simulatePause.value_or(-1), 0.0);
    EXPECT_EQ(pause.options.contentDir, "content");
}

TEST(LaunchOptionsTest, ReadsEveryOption) {
    // The options are combined so that each one's needs are met: --headless for the pause, --mode
    // for --autopilot. Dropping either of these would turn the whole line into a refusal.
    const ParseResult r = ParseLaunchOptions({"--headless", "--seconds", "2.5", "--seed", "42", "--data-dir", "/tmp/d",
                                              "--mode", "thief", "--car", "Falcon", "--autopilot", "--report", "json",
                                              "--simulate-pause", "1"});
    ASSERT_FALSE(r.exitCode.has_value());
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds.value_or(0), 2.5);
    EXPECT_EQ(o.seed.value_or(0), 42);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.mode, "thief");
    EXPECT_EQ(o.car, "Falcon");
    EXPECT_TRUE(o.autopilot);
    EXPECT_EQ(o.report, "json");
    EXPECT_DOUBLE_EQ(o.simulatePause.value_or(-1), 1.0);
}

TEST(LaunchOptionsTest, ReadsTheDistrictTour) {
    // The tour is given with its mode and without --autopilot, the combination the exit table
    // refuses.
    const ParseResult r = ParseLaunchOptions({"--mode", "challenge", "--district-tour"});
    ASSERT_FALSE(r.exitCode.has_value());
    EXPECT_TRUE(r.options.districtTour);
    EXPECT_FALSE(ParseLaunchOptions({"--mode", "challenge"}).options.districtTour);
}

TEST(LaunchOptionsTest, ReadsThePedestriansFromNoneToFiveHundred) {
    // An empty command line is valid and leaves the default of 100.
    EXPECT_EQ(ParseLaunchOptions({}).options.pedestrians, 100);
    // Both ends are included: 0 and 500 pass, while the exit table refuses -1 and 501.
    for (const int count : {0, 500}) {
        const ParseResult r = ParseLaunchOptions({"--pedestrians", std::to_string(count)});
        ASSERT_FALSE(r.exitCode.has_value());
        EXPECT_EQ(r.options.pedestrians, count);
    }
}

TEST(LaunchOptionsTest, ReadsTheRaceOfAChallengeRun) {
    // 12 is the highest race accepted, as 13 is refused in the exit table.
    const ParseResult r = ParseLaunchOptions({"--mode", "challenge", "--race", "12", "--autopilot"});
    ASSERT_FALSE(r.exitCode.has_value());
    EXPECT_EQ(r.options.race.value_or(-1), 12);
    EXPECT_FALSE(ParseLaunchOptions({"--mode", "challenge"}).options.race.has_value());
    // Level 0 is a real choice and differs from giving no level, so raceLevel is an optional: here
    // it holds 0, while the run without --level leaves it empty.
    const ParseResult levelled = ParseLaunchOptions({"--mode", "challenge", "--race", "4", "--level", "0"});
    ASSERT_FALSE(levelled.exitCode.has_value());
    EXPECT_EQ(levelled.options.raceLevel.value_or(-1.0f), 0.0f);
    EXPECT_FALSE(r.options.raceLevel.has_value()) << "the adaptive level";
}

TEST(LaunchOptionsTest, ReadsTheWindowSettings) {
    const ParseResult r = ParseLaunchOptions({"--resolution", "1920x1080", "--fullscreen", "--no-vsync"});
    ASSERT_FALSE(r.exitCode.has_value());
    EXPECT_EQ(r.options.width, 1920);
    EXPECT_EQ(r.options.height, 1080);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_FALSE(r.options.vsync);
    // The defaults are checked next to the changed values; vsync is on unless --no-vsync turns it
    // off.
    const ParseResult defaults = ParseLaunchOptions({});
    EXPECT_EQ(defaults.options.width, 1280);
    EXPECT_TRUE(defaults.options.vsync);
}

TEST(LaunchOptionsTest, BenchImpliesHeadless) {
    const ParseResult r = ParseLaunchOptions({"--bench"});
    ASSERT_FALSE(r.exitCode.has_value());
    EXPECT_TRUE(r.options.bench);
    // headless is set although the flag was not given, so code that reads the options need not
    // test bench as well.
    EXPECT_TRUE(r.options.headless);
}

TEST(LaunchOptionsTest, DevelopmentToolsOnlyWhenAskedFor) {
    EXPECT_TRUE(ParseLaunchOptions({"--mode", "thief", "--dev"}).options.dev);
    EXPECT_FALSE(ParseLaunchOptions({"--mode", "thief"}).options.dev);
    // The word after --dev is not taken as its value but left over as a stray word. Comparing the
    // optional with 2 also fails if it is empty.
    EXPECT_EQ(ParseLaunchOptions({"--dev", "yes"}).exitCode, 2) << "a flag takes no value";
}

TEST(LaunchOptionsTest, AdPreviewTakesOneOfItsKinds) {
    // These five words are the ones accepted here; popup and a missing word are refused in the
    // exit table. Without the flag the option stays an empty string.
    for (const char* kind : {"banner", "interstitial", "video", "shop", "store"}) {
        const ParseResult r = ParseLaunchOptions({"--mode", "thief", "--ad-preview", kind});
        EXPECT_FALSE(r.exitCode.has_value()) << kind;
        EXPECT_EQ(r.options.adPreview, kind);
    }
    EXPECT_EQ(ParseLaunchOptions({"--mode", "thief"}).options.adPreview, "");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Checks that --garage works alone or with a mode and a car, and is refused with the cartest mode,
// with --autopilot and with --race.
TEST(LaunchOptionsTest, TheGarageOpensAloneOrForAModeButNotForACarTest) {
    EXPECT_TRUE(ParseLaunchOptions({"--garage"}).options.garage);
    const ParseResult thief = ParseLaunchOptions({"--garage", "--mode", "thief", "--car", "Hatchback"});
    ASSERT_FALSE(thief.exitCode.has_value());
    EXPECT_TRUE(thief.options.garage);
    EXPECT_EQ(thief.options.mode, "thief");
    EXPECT_FALSE(ParseLaunchOptions({"--mode", "thief"}).options.garage);
    const Printed cartest = ParseCapturing({"--garage", "--mode", "cartest"});
    // A fallback of 0 makes a line that was wrongly accepted fail, since 2 is expected.
    EXPECT_EQ(cartest.result.exitCode.value_or(0), 2);
    EXPECT_EQ(cartest.err.substr(0, cartest.err.find('\n')),
              "sirenline: --garage opens the garage, where a test drive is chosen; drop --mode cartest");
    // Other tests accept --autopilot with thief and --race with challenge, so it is the garage
    // that makes these two lines wrong. The vector type is spelled out because a loop over a
    // braced list needs elements of one known type.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--garage", "--mode", "thief", "--autopilot"},
          std::vector<std::string>{"--garage", "--mode", "challenge", "--race", "1"}}) {
        EXPECT_EQ(ParseCapturing(args).result.exitCode.value_or(0), 2) << Joined(args);
    }
}

}  // namespace
}  // namespace app
