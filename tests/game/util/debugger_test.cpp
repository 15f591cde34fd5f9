/*
 * Confirms that with debugging switched off the debug logger writes nothing to either output
 * stream and leaves the engine's warning count alone.
 */
#include "game/util/debugger.hpp"

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(DebuggerTest, LoggingLeavesNoTrace) {
    // The rest of the test holds just for this setting, so a build with debugging enabled stops
    // here at compile time.
    static_assert(!Debugger::isDebugging);
    const int warningsBefore = engine::Log::WarningCount();
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    Debugger::Log("level {0:0.00}, tireFriction {1:0.00}", 1.5f, 0.25);
    Debugger::LogWarning("plain message");
    Debugger::LogError("GetDateTime parse error :: {0}", std::string("not a date"));
    Debugger::LogError("{0} {1} {2}", 1, true, "x");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine::Log::WarningCount(), warningsBefore);
}

}  // namespace
}  // namespace game
