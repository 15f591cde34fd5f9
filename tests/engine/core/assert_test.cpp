/*
 * Checks that SIRENLINE_ASSERT evaluates a holding condition once, and that a failing one prints
 * its report and ends the process with SIGABRT. Failures run inside gtest death tests, that is in
 * a child process, so the abort and the changes made to the global log stay out of the test
 * process. With SIRENLINE_ASSERTS off, a single skipped test takes the place of the others.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/assert.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

namespace {

#if SIRENLINE_ASSERTS

// A regular expression matched against the child's stderr; the line number is left open so that
// edits above the assertion don't break it.
constexpr const char* kReport =
    "assertion failed at .*assert_test\\.cpp:[0-9]+: speed >= 0 \\(speed is never negative\\)";

TEST(AssertTest, AHoldingConditionIsEvaluatedOnceAndLetsTheProgramGoOn) {
    int evaluations = 0;
    SIRENLINE_ASSERT(++evaluations == 1, "evaluated exactly once");
    EXPECT_EQ(evaluations, 1);
}

TEST(AssertTest, AFailedConditionReportsWhereWhatAndWhyAndAbortsEvenWithTheLogOff) {
    const int speed = -1;
    EXPECT_EXIT(SIRENLINE_ASSERT(speed >= 0, "speed is never negative"), ::testing::KilledBySignal(SIGABRT),
                kReport);
    EXPECT_EXIT(
        {
            engine::Log::SetLevel(engine::LogLevel::Off);
            SIRENLINE_ASSERT(speed >= 0, "speed is never negative");
        },
        ::testing::KilledBySignal(SIGABRT), kReport);
}

TEST(AssertTest, TheReportReachesTheLogFileBeforeTheAbort) {
    const TempDir dir;
    const std::string logFile = (dir / "logs" / "sirenline.log").string();
    const int speed = -1;
    EXPECT_DEATH(
        {
            engine::Log::OpenFile(logFile);
            SIRENLINE_ASSERT(speed >= 0, "speed is never negative");
        },
        kReport);
    // The child wrote this file and died, so finding the text here shows that it had left the
    // process before the abort.
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("speed >= 0 (speed is never negative)"), std::string::npos) << text.str();
}

class RefAssertTest : public TestWorld {};

TEST_F(RefAssertTest, UsingAHandleOfADestroyedObjectAborts) {
    engine::GameObject* object = MakeObject("Doomed");
    const engine::Ref<engine::GameObject> ref(object);
    EXPECT_EQ(ref->name, "Doomed");
    engine::Object::DestroyImmediate(object);
    // Both ways of reaching the object are checked, the arrow and the star.
    EXPECT_DEATH((void)ref->name, "Ref used after its object was destroyed");
    EXPECT_DEATH((void)*ref, "Ref used after its object was destroyed");
}

#else

TEST(AssertTest, ChecksAreCompiledOut) { GTEST_SKIP() << "built with SIRENLINE_ASSERTS=OFF"; }

#endif

}  // namespace
