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

TEST(LaunchOptionsTest, BenchImpliesHeadless) {
    const ParseResult r = ParseLaunchOptions({"--bench"});
    ASSERT_FALSE(r.exitCode.has_value());
    EXPECT_TRUE(r.options.bench);
    EXPECT_TRUE(r.options.headless);
}

}  // namespace
}  // namespace app
