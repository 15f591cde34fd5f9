#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collision.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/hud.hpp"
#include "tests/game/gameplay/thief_mode_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {
namespace {

using State = Gameplay::ThiefModeState;

// How the first chase of the session ends, after how long, and how the second one starts.
struct SecondChaseCase {
    const char* name;
    bool firstEscaped;
    float firstSeconds;
    bool secondBySpeeding;
};

class SecondChaseTest : public ThiefModeWorld, public ::testing::WithParamInterface<SecondChaseCase> {
protected:
    // The instrument that shows the running chase's time, as the game scene builds it.
    engine::Text* MakeChaseTimeText() {
        engine::Text* text = engine::UiFactory::CreateText(hud, "ChaseTime");
        text->gameObject()->SetActive(false);
        auto* instrument = text->gameObject()->AddComponent<HUD>();
        instrument->gameplay = session;
        instrument->type = HUD::Type::CurrentChaseElapsedTime;
        text->gameObject()->SetActive(true);
        return text;
    }

    // Police car 0 pushes the player until the stamina runs out (bounded).
    void PushUntilCaught() {
        engine::Collision collision = ContactWith(*player);
        for (int i = 0; i < 400 && session->thiefModeState == State::Chase; ++i) {
            Police(0)->OnCollisionStay(collision);
        }
    }

    // Speeding in sight of police car 0, or touching it, until the chase starts (at most 3 s).
    bool StartSecondChase(bool bySpeeding) {
        SetSeen(bySpeeding);
        if (!bySpeeding) {
            Touch(0);
        }
        for (int frame = 0; frame < 180 && session->thiefModeState != State::Chase; ++frame) {
            Drive(bySpeeding ? 22.3f : 0.0f);
        }
        return session->thiefModeState == State::Chase;
    }
};

// Every chase of a session has its own clock: the second one starts at zero on the HUD, cannot
// be escaped in its first 10 s and is escaped 10 s out of sight after that, however long the
// first chase lasted and however it ended.
TEST_P(SecondChaseTest, StartsItsOwnClockAndMinimumDuration) {
    const SecondChaseCase& c = GetParam();
    StartSession(kCivilC);
    engine::Text* chaseTime = MakeChaseTimeText();
    SetSeen(true);
    Touch(0);
    ASSERT_EQ(session->thiefModeState, State::Chase);
    ASSERT_TRUE(RunUntil(c.firstSeconds + 1.0f, [&] { return session->currentChaseElapsedTime >= c.firstSeconds; }));
    if (c.firstEscaped) {
        SetSeen(false);
        ASSERT_TRUE(RunUntil(11.0f, [this] { return session->thiefModeState == State::Free; }));
    } else {
        PushUntilCaught();
        ASSERT_EQ(session->thiefModeState, State::Free);
    }
    const float firstLasted = session->currentChaseElapsedTime;
    ASSERT_GE(firstLasted, c.firstSeconds);
    // Past the 20 s in which neither police contact nor (after an escape) speeding counts.
    const float endedAt = engine::Time::time;
    ASSERT_TRUE(RunUntil(25.0f, [&] { return engine::Time::time > endedAt + session->restorePoliceTime + 1.0f; }));
    const std::string shownBetween = chaseTime->text;

    ASSERT_TRUE(StartSecondChase(c.secondBySpeeding));
    SetSeen(false);
    Drive(0.0f);
    EXPECT_LT(session->currentChaseElapsedTime, 0.1f) << "after a first chase of " << firstLasted << " s";
    EXPECT_EQ(chaseTime->text.rfind("00:00.", 0), 0u) << chaseTime->text << ", before: " << shownBetween;
    EXPECT_NE(chaseTime->text, shownBetween);
    // Out of sight from its first frame, the second chase stays unescapable for 10 s.
    while (session->currentChaseElapsedTime < session->minChaseDuration - kFrame) {
        ASSERT_EQ(session->thiefModeState, State::Chase) << session->currentChaseElapsedTime;
        ASSERT_FALSE(session->timeToEscapeTimeout.has_value()) << session->currentChaseElapsedTime;
        Drive(0.0f);
    }
    EXPECT_EQ(chaseTime->text.rfind("00:09.", 0), 0u) << chaseTime->text;
    ASSERT_TRUE(RunUntil(11.0f, [this] { return session->thiefModeState == State::Free; }));
    const float escapedAfter = session->currentChaseElapsedTime;
    EXPECT_GT(escapedAfter, session->minChaseDuration + session->timeToEscape);
    EXPECT_LT(escapedAfter, session->minChaseDuration + session->timeToEscape + 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SecondChaseTest,
    ::testing::Values(SecondChaseCase{"LongEscapeThenSpeeding", true, 25.0f, true},
                      SecondChaseCase{"LongEscapeThenTouch", true, 25.0f, false},
                      SecondChaseCase{"LongCaptureThenSpeeding", false, 15.0f, true},
                      SecondChaseCase{"ShortCaptureThenTouch", false, 3.0f, false}),
    [](const ::testing::TestParamInfo<SecondChaseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
