#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launch_options.hpp"

namespace app {
namespace {

struct ExitCase {
    std::vector<std::string> args;
    int exitCode;
};

TEST(LaunchOptionsTest, EndsTheRunWithTheRightStatus) {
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
        {{"--car"}, 2},
        {{"--seed", "x"}, 2},
        {{"--bench", "--seconds", "0"}, 2},
        {{"--mode", "thief", "--mode"}, 2},
    };
    for (const ExitCase& c : cases) {
        const ParseResult r = ParseLaunchOptions(c.args);
        ASSERT_TRUE(r.exitCode.has_value()) << c.args.front();
        EXPECT_EQ(*r.exitCode, c.exitCode) << c.args.front();
    }
}

TEST(LaunchOptionsTest, ReadsEveryOption) {
    const ParseResult r = ParseLaunchOptions({"--headless", "--seconds", "2.5", "--seed", "42", "--data-dir", "/tmp/d",
                                              "--mode", "thief", "--car", "Falcon", "--autopilot", "--report", "json",
                                              "--screenshot", "/tmp/s.png", "--simulate-pause", "1"});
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
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    EXPECT_DOUBLE_EQ(o.simulatePause.value_or(-1), 1.0);
}

TEST(LaunchOptionsTest, ReadsTheWindowSettings) {
    const ParseResult r = ParseLaunchOptions({"--resolution", "1920x1080", "--fullscreen", "--no-vsync"});
    ASSERT_FALSE(r.exitCode.has_value());
    EXPECT_EQ(r.options.width, 1920);
    EXPECT_EQ(r.options.height, 1080);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_FALSE(r.options.vsync);
    const ParseResult defaults = ParseLaunchOptions({});
    EXPECT_EQ(defaults.options.width, 1280);
    EXPECT_TRUE(defaults.options.vsync);
}

TEST(LaunchOptionsTest, BenchImpliesHeadless) {
    const ParseResult r = ParseLaunchOptions({"--bench"});
    ASSERT_FALSE(r.exitCode.has_value());
    EXPECT_TRUE(r.options.bench);
    EXPECT_TRUE(r.options.headless);
}

TEST(LaunchOptionsTest, DevelopmentToolsOnlyWhenAskedFor) {
    EXPECT_TRUE(ParseLaunchOptions({"--mode", "thief", "--dev"}).options.dev);
    EXPECT_FALSE(ParseLaunchOptions({"--mode", "thief"}).options.dev);
    EXPECT_EQ(ParseLaunchOptions({"--dev", "yes"}).exitCode, 2) << "a flag takes no value";
}

}  // namespace
}  // namespace app
