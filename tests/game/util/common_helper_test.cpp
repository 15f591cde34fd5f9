/*
 * Checks a set of static helpers: clock texts, URL escaping, store and mail links, and a
 * frame-rate meter. Clock texts are tested as a table of durations, each run through all four
 * outputs. The link tests change the application state and the store host, which are shared, so
 * their fixture puts both back. The meter keeps its running state in variables owned by the caller
 * and reads the engine clock, which its fixture resets before and after.
 */
#include "game/util/common_helper.hpp"

#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/text/culture_info.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace game {
namespace {

// The largest float stands for a time that was not set; it is shown as dashes, like negative and
// NaN input.
constexpr float kNoTime = std::numeric_limits<float>::max();

// One duration with its expected text in each of the four layouts.
struct ClockCase {
    float seconds;
    const char* minutes;
    const char* hoursWithMillis;
    const char* hours;
    const char* secondsText;
};

// Names the case by its input in test listings instead of a byte dump.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

// The layouts drop what they have no room for: 3725 seconds is 01:02:05 in hours, 02:05.000 in
// minutes and 5.000 in seconds.
TEST_P(ClockTextTest, FormatsTheRoundedDuration) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(CommonHelper::GetFormattedTimeInMinutes(c.seconds), c.minutes);
    EXPECT_EQ(CommonHelper::GetFormattedTimeInHours(c.seconds, true), c.hoursWithMillis);
    EXPECT_EQ(CommonHelper::GetFormattedTimeInHours(c.seconds, false), c.hours);
    EXPECT_EQ(CommonHelper::GetFormattedTimeInSeconds(c.seconds), c.secondsText);
}

// A plain case is 83.5 seconds, which splits into 1 minute and 23.5 seconds. 90061 is one day, one
// hour, one minute and one second, and the day disappears. The dashed hours text keeps its
// millisecond part even when milliseconds were not asked for.
INSTANTIATE_TEST_SUITE_P(
    CommonHelper, ClockTextTest,
    ::testing::Values(ClockCase{0.0f, "00:00.000", "00:00:00:000", "00:00:00", "0.000"},
                      ClockCase{83.5f, "01:23.500", "00:01:23:500", "00:01:23", "23.500"},
                      // Rounded to the millisecond before splitting: just short of a minute is a full minute.
                      ClockCase{59.9996f, "01:00.000", "00:01:00:000", "00:01:00", "0.000"},
                      ClockCase{3725.0f, "02:05.000", "01:02:05:000", "01:02:05", "5.000"},
                      ClockCase{3725.5f, "02:05.500", "01:02:05:500", "01:02:05", "5.500"},
                      // A half millisecond rounds away from zero.
                      ClockCase{0.0625f, "00:00.063", "00:00:00:063", "00:00:00", "0.063"},
                      // Days are dropped from the hours.
                      ClockCase{90061.0f, "01:01.000", "01:01:01:000", "01:01:01", "1.000"},
                      ClockCase{-0.001f, "--:--.---", "--:--:--.---", "--:--:--.---", "---.---"},
                      ClockCase{-120.0f, "--:--.---", "--:--:--.---", "--:--:--.---", "---.---"},
                      ClockCase{kNoTime, "--:--.---", "--:--:--.---", "--:--:--.---", "---.---"},
                      ClockCase{std::numeric_limits<float>::quiet_NaN(), "--:--.---", "--:--:--.---",
                                "--:--:--.---", "---.---"}));

TEST(CommonHelperTest, ClockTextsDoNotDependOnTheCulture) {
    // The current culture is shared state, so it is saved and put back. Spanish writes a decimal
    // comma, which would show up in these texts if the culture were used.
    const engine::CultureInfo previous = engine::CultureInfo::Current();
    engine::CultureInfo::SetCurrent(*engine::CultureInfo::Find("es-es"));
    EXPECT_EQ(CommonHelper::GetFormattedTimeInMinutes(83.5f), "01:23.500");
    EXPECT_EQ(CommonHelper::GetFormattedTimeInSeconds(83.5f), "23.500");
    engine::CultureInfo::SetCurrent(previous);
}

TEST(CommonHelperTest, EscapeUrlEncodesReservedBytesAndBlanksAsPercentTwenty) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escapes use lower-case hex digits and work byte by byte, so the two UTF-8 bytes C3 B1 become
    // "%c3%b1". That literal is split before "and" because a hex escape would otherwise take the
    // letter "a" as another digit.
    const Case cases[] = {
        {"hello world", "hello%20world"},
        {"a+b", "a%2bb"},
        {"Bug: car/road?x=1&y=2", "Bug%3a%20car%2froad%3fx%3d1%26y%3d2"},
        {"keep-_.~*()", "keep-_.~*()"},
        {"\xC3\xB1"
         "and\xC3\xBA",
         "%c3%b1and%c3%ba"},
        {"line\nbreak", "line%0abreak"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonHelper::EscapeURL(c.text), c.escaped) << c.text;
    }
}

class LinkTest : public ::testing::Test {
protected:
    // Headless mode is set after the reset, so that the reset cannot undo it; the tests then read
    // the requested address back from LastOpenedUrl.
    void SetUp() override {
        engine::Application::Reset();
        engine::Application::SetHeadless(true);
    }
    // The store host is not part of the application state, so it needs its own restore.
    void TearDown() override {
        CommonHelper::SetStoreHost("play.google.com");
        engine::Application::Reset();
    }
};

TEST_F(LinkTest, StoreLinksCarryTheApplicationIdentifier) {
    const std::string id(engine::Application::Identifier());
    EXPECT_EQ(CommonHelper::googlePlayStoreFormatedLink(),
              "https://play.google.com/store/apps/details?id={0}");
    EXPECT_EQ(CommonHelper::googlePlayStoreFormatedDeepLink(), "market://details?id={0}");
    EXPECT_EQ(CommonHelper::googlePlayStoreAppLink(), "https://play.google.com/store/apps/details?id=" + id);
    EXPECT_EQ(CommonHelper::googlePlayStoreAppDeepLink(), "market://details?id=" + id);

    EXPECT_TRUE(CommonHelper::SetStoreHost("store.example.org"));
    EXPECT_EQ(CommonHelper::googlePlayStoreAppLink(),
              "https://store.example.org/store/apps/details?id=" + id);
    // A host must be a bare name: a path, a query, a blank, a leading dot or an "@" is refused,
    // and the host accepted before stays in force.
    for (const char* bad : {"", "evil.com/path", "host?x", "a b", ".lead", "x@y"}) {
        EXPECT_FALSE(CommonHelper::SetStoreHost(bad)) << bad;
    }
    EXPECT_EQ(CommonHelper::storeHost(), "store.example.org");
}

TEST_F(LinkTest, SendEmailOpensAnEscapedMailtoLink) {
    // Subject and body are escaped but the address is not. Without escaping, the "&" in the
    // subject would end that field and start a new one.
    EXPECT_TRUE(CommonHelper::SendEmail("support@example.com", "Car & road", "Hi there+you"));
    EXPECT_EQ(engine::Application::LastOpenedUrl(),
              "mailto:support@example.com?subject=Car%20%26%20road&body=Hi%20there%2byou");
}

class FpsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }
};

TEST_F(FpsTest, MeasuresOncePerIntervalAndZeroesOtherwise) {
    int frames = 0;
    float nextUpdate = 0.5f;
    float lastTime = 0.0f;
    // The negative start values make it visible that calls without a measurement write 0 into both
    // results.
    float fps = -1.0f;
    float ms = -1.0f;
    int measurements = 0;
    for (int frame = 1; frame <= 16; ++frame) {
        // Steps of 1/16 second are exact in binary, so the interval of 0.5 is met precisely at
        // frames 8 and 16. Each time, 8 frames in 0.5 seconds give 16 frames per second, or 1000 /
        // 16 = 62.5 milliseconds per frame.
        engine::Time::unscaledTime = 0.0625f * static_cast<float>(frame);
        // Scaled time stays at 0, so the measurements can come from unscaled time alone, which the
        // first argument selects.
        engine::Time::time = 0.0f;
        if (CommonHelper::Fps(true, 0.5f, frames, nextUpdate, lastTime, fps, ms)) {
            ++measurements;
            EXPECT_FLOAT_EQ(fps, 16.0f);
            EXPECT_FLOAT_EQ(ms, 62.5f);
            EXPECT_EQ(frames, 0);
        } else {
            EXPECT_EQ(fps, 0.0f);
            EXPECT_EQ(ms, 0.0f);
        }
    }
    EXPECT_EQ(measurements, 2);

    // Scaled time frozen: never due again.
    frames = 0;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(CommonHelper::Fps(false, 0.5f, frames, nextUpdate, lastTime, fps, ms));
    }
    // Frames are still counted while no measurement falls due.
    EXPECT_EQ(frames, 5);
}

}  // namespace
}  // namespace game
