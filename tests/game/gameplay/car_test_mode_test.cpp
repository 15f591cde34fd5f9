/*
 * Checks the timed car test from its start to the exit. Once game time passes the deadline the end
 * screen fades in, its finish event arrives once, and the exit follows after a fixed delay. The
 * fixture supplies a real fading screen and a game manager that only counts exits. Tests start the
 * session with StartUp, pause it by setting the time scale to 0, and compare game time, which
 * stands still in a pause, with unscaled time, which runs on.
 */
#include "game/gameplay/car_test_mode_rules.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/vehicle/game_manager.hpp"
#include "tests/game/gameplay/gameplay_session_fixture.hpp"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Mode = AppConst::GameMode;

// Counts the exits instead of loading the garage.
class CountingExit final : public GameManager {
public:
    void Exit() override {
        ++exits;
        // Stored in game time, so the delay after the finish can be measured without the pause in
        // between.
        exitTime = engine::Time::time;
    }
    int exits = 0;
    float exitTime = 0.0f;
};

class CarTestModeTest : public SessionWorld {
protected:
    // The screen and the counting manager are attached in the callback given to MakeSession, so
    // they are in place before the test calls StartUp. The exit pointer is null until then.
    Gameplay* MakeCarTest() {
        return MakeSession(Mode::CarTest, true, [this](Gameplay& session) {
            engine::GameObject* screen = engine::UiFactory::CreateRect(hud, "CarTestEnd")->gameObject();
            screen->AddComponent<engine::Image>();
            auto* splash = screen->AddComponent<AlphaTransition>();
            splash->alphaTime = kFadeSeconds;
            session.carTestEndSplashScreen = splash;
            splash->onAlphaFinish.Subscribe([this] { ++finishes; });
            exit = MakeObject("GameManager")->AddComponent<CountingExit>();
            session.gameManager = exit;
        });
    }

    [[nodiscard]] bool EndShown(const Gameplay& session) const {
        return Active(session.carTestEndSplashScreen.Get());
    }

    static constexpr float kFadeSeconds = 0.5f;
    CountingExit* exit = nullptr;
    int finishes = 0;
};

// The whole test runs on game time: a pause of any length moves the end by that length and
// leaves the driving time at carTestDuration.
class CarTestPauseTest : public CarTestModeTest, public ::testing::WithParamInterface<float> {};

TEST_P(CarTestPauseTest, TheEndScreenShowsAtTheFirstFrameAfterTheTestTimeAndAPauseDelaysIt) {
    const float pauseSeconds = GetParam();
    Gameplay* session = MakeCarTest();
    ASSERT_TRUE(StartUp(*session));
    EXPECT_FLOAT_EQ(session->carTestDuration, 120.0f);
    // Working back from the deadline gives the game time at which the test began, whatever time
    // StartUp took.
    const float start = session->testTimeout - session->carTestDuration;
    // No pause yet: the real time since the test's start equals its game time.
    const float realStart = engine::Time::unscaledTime - (engine::Time::time - start);
    // After 30 s of driving and the pause, 90 s of driving remain, which fits in the limit of 130
    // * 60 frames below.
    StepSeconds(30.0f);
    engine::Time::timeScale = 0.0f;
    StepSeconds(pauseSeconds);
    engine::Time::timeScale = 1.0f;
    EXPECT_FLOAT_EQ(session->testTimeout, start + 120.0f) << "a pause does not move the game-time deadline";
    float lastHidden = engine::Time::time;
    ASSERT_TRUE(UpdateUntil(130 * 60, [&] {
        if (!EndShown(*session)) {
            // Keeps the time of the last frame without the screen. That frame must not lie past
            // the deadline and the next one must, so the two enclose it.
            lastHidden = engine::Time::time;
        }
        return EndShown(*session);
    }));
    EXPECT_LE(lastHidden, session->testTimeout) << "not shown while the test time lasts";
    EXPECT_GT(engine::Time::time, session->testTimeout);
    // One and a half frames at 60 per second leave room for one full frame and some rounding.
    EXPECT_LT(engine::Time::time - session->testTimeout, 1.5f / 60.0f) << "shown at the first frame after it";
    // Unscaled time includes the pause: about 120 s without one and about 180 s with the pause of
    // 60 s.
    EXPECT_NEAR(engine::Time::unscaledTime - realStart, 120.0f + pauseSeconds, 0.1f);
    EXPECT_TRUE(session->carTestRules().ended());
    EXPECT_EQ(exit->exits, 0);
}

INSTANTIATE_TEST_SUITE_P(Pauses, CarTestPauseTest, ::testing::Values(0.0f, 60.0f));

TEST_F(CarTestModeTest, TheFinishArrivesOnceAndTheExitFollowsTwoGameSecondsLater) {
    Gameplay* session = MakeCarTest();
    // Set before StartUp so that the deadline comes from the short duration. Three seconds and a
    // fade of half a second fit easily in the ten allowed below.
    session->carTestDuration = 3.0f;
    ASSERT_TRUE(StartUp(*session));
    ASSERT_TRUE(UpdateUntil(10 * 60, [&] { return finishes == 1; }));
    const float finishedAt = engine::Time::time;
    // A pause between the finish and the exit holds the exit back by its length.
    engine::Time::timeScale = 0.0f;
    // The pause is longer than the two-second exit delay, so a delay counted in real time would
    // already have led to an exit at the next check.
    StepSeconds(5.0f);
    engine::Time::timeScale = 1.0f;
    EXPECT_EQ(exit->exits, 0);
    ASSERT_TRUE(UpdateUntil(5 * 60, [&] { return exit->exits > 0; }));
    EXPECT_NEAR(exit->exitTime - finishedAt, CarTestModeRules::kExitDelaySeconds, 1.5f / 60.0f);
    EXPECT_TRUE(EndShown(*session)) << "the exit does not wait for the screen to go";
    // Ten more seconds give a repeated finish or a second exit time to show up.
    StepSeconds(10.0f);
    EXPECT_EQ(finishes, 1) << "the screen fades in once";
    EXPECT_EQ(exit->exits, 1) << "one exit per test";
}

}  // namespace
}  // namespace game::testing
