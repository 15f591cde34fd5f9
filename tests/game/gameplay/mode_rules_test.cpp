/*
 * Tests the rules that a session runs for its mode, and the arithmetic behind rewards and opponent
 * levels. The session hands out a rules object for its current gameMode, and that object reads and
 * writes the session's own fields: counters, stamina and chase state. Tests therefore change the
 * session, act through the rules or the static contact event of Car, and check the session or the
 * stored records. The reward and level tests need no session and work on plain values.
 */
#include "game/gameplay/mode_rules.hpp"

#include "game/gameplay/car_test_mode_rules.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/mode_tuning.hpp"
#include "game/gameplay/police_mode_rules.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/gameplay/thief_mode_rules.hpp"
#include "game/vehicle/car.hpp"
#include "tests/game/gameplay/gameplay_session_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace game::testing {
namespace {

using Mode = AppConst::GameMode;
using State = Gameplay::ThiefModeState;

class ModeRulesTest : public SessionWorld {};

TEST_F(ModeRulesTest, TheSessionRunsTheRulesOfItsModeAsItIsNow) {
    Gameplay* session = MakeSession(Mode::None, false);
    struct Case {
        Mode mode;
        bool thief;
        bool police;
        bool carTest;
    };
    const Case cases[] = {
        {Mode::Thief, true, false, false},   {Mode::Police, false, true, false},
        {Mode::Challenge, false, false, false}, {Mode::CarTest, false, false, true},
        {Mode::Multiplayer, false, false, false}, {Mode::None, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The mode is changed on one live session, so Rules has to look at gameMode on each call
        // and cannot settle on an object when the session is made.
        session->gameMode = c.mode;
        ModeRules* rules = session->Rules();
        EXPECT_EQ(dynamic_cast<ThiefModeRules*>(rules) != nullptr, c.thief);
        EXPECT_EQ(dynamic_cast<PoliceModeRules*>(rules) != nullptr, c.police);
        EXPECT_EQ(dynamic_cast<CarTestModeRules*>(rules) != nullptr, c.carTest);
        EXPECT_EQ(rules == nullptr, !c.thief && !c.police && !c.carTest) << "modes without a rule of their own get none";
    }
    session->gameMode = Mode::Thief;
    ModeRules* thief = session->Rules();
    session->gameMode = Mode::Police;
    session->gameMode = Mode::Thief;
    // The pointer is compared, so switching to Police and back must return the same ThiefModeRules
    // object and not a new one.
    EXPECT_EQ(session->Rules(), thief) << "a mode's rules keep their state across a change of mode";
}

TEST_F(ModeRulesTest, EachModeSavesOnlyItsOwnCountersThroughTheInterface) {
    Gameplay* session = MakeSession(Mode::None, false);
    session->thief_mode_chase_count = 4;
    session->thief_mode_won_count = 3;
    session->police_mode_chase_count = 7;
    session->police_mode_won_count = 2;
    session->gameMode = Mode::Thief;
    ModeRules& thief = *session->Rules();
    EXPECT_TRUE(thief.HasUnsavedCounters());
    ASSERT_TRUE(thief.Save());
    EXPECT_FALSE(thief.HasUnsavedCounters());
    EXPECT_EQ(PlayerPrefsObject::thief_mode_chase_count(), 4);
    EXPECT_EQ(PlayerPrefsObject::thief_mode_won_count(), 3);
    EXPECT_EQ(PlayerPrefsObject::police_mode_chase_count(), 0) << "the thief rules write no police counter";

    session->gameMode = Mode::Police;
    ModeRules& police = *session->Rules();
    ASSERT_TRUE(police.Save());
    EXPECT_EQ(PlayerPrefsObject::police_mode_chase_count(), 7);
    EXPECT_EQ(PlayerPrefsObject::police_mode_won_count(), 2);

    session->police_mode_chase_count = 0;
    police.Load();
    EXPECT_EQ(session->police_mode_chase_count, 7) << "Load reads the mode's counters back";
}

// The car only raises the contact; what it costs is the thief rules' decision.
TEST_F(ModeRulesTest, AContactEventCostsStaminaOnlyDuringAThiefChase) {
    Gameplay* session = MakeSession(Mode::Thief);
    struct Case {
        Mode mode;
        State state;
        float health;
    };
    const float during = 100.0f - session->damage1;
    const Case cases[] = {
        {Mode::Thief, State::Chase, during},
        {Mode::Thief, State::Free, 100.0f},
        {Mode::Police, State::Chase, 100.0f},
        {Mode::Challenge, State::Chase, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.state));
        session->gameMode = c.mode;
        session->thiefModeState = c.state;
        // Refilled for every row, since the cost of the first row would otherwise carry over to
        // the next.
        session->currenthealth = 100.0f;
        // The event is static on Car and the started session listens to it, so a contact can be
        // raised without any car or collision.
        Car::onPlayerCarContactStay.Invoke(nullptr, nullptr);
        EXPECT_FLOAT_EQ(session->currenthealth, c.health);
        EXPECT_EQ(session->thiefModeState, c.state);
    }
}

TEST_F(ModeRulesTest, TheContactThatEmptiesTheStaminaCatchesOnceAndRefillsIt) {
    Gameplay* session = MakeSession(Mode::Thief);
    session->thiefModeState = State::Chase;
    // Half of what one contact costs, so a single contact takes the stamina past zero, not merely
    // to it.
    session->currenthealth = session->damage1 * 0.5f;
    Car::onPlayerCarContactStay.Invoke(nullptr, nullptr);
    EXPECT_EQ(session->thiefModeState, State::Free) << "caught";
    EXPECT_FLOAT_EQ(session->currenthealth, 100.0f);
    EXPECT_FALSE(session->restoringAfterChase) << "a capture starts no restore wait";
    Car::onPlayerCarContactStay.Invoke(nullptr, nullptr);
    EXPECT_FLOAT_EQ(session->currenthealth, 100.0f) << "no chase, no cost";
}

TEST_F(ModeRulesTest, OneChaseRewardForEveryModeAndResult) {
    // The bonus is base times level, rounded, and the total is base plus bonus: 150 at level 0.333
    // gives 49.95, so 50 and 200. A base of 0 pays nothing even at level 0.9.
    struct Case {
        int base;
        float level;
        int total;
        int bonus;
    };
    // Without a car the class factor is class C's, 1.
    const Case cases[] = {
        {100, 0.0f, 100, 0}, {100, 0.25f, 125, 25}, {150, 0.333f, 200, 50},
        {0, 0.9f, 0, 0},     {40, 1.0f, 80, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const SessionCredits::ChaseReward reward = SessionCredits::ChaseRewardFor(c.base, c.level, nullptr);
        EXPECT_EQ(reward.total, c.total);
        EXPECT_EQ(reward.bonus, c.bonus);
    }
    EXPECT_EQ(SessionCredits::ClassFactor(nullptr), 1);
}

TEST_F(ModeRulesTest, ALevelCurveStepsFromItsRecord) {
    const LevelCurve curve{.levels = 20, .startingLevel = 5.0f};
    // Without a record the curve begins at startingLevel divided by levels, 5 / 20 = 0.25. That
    // level then scales both other values, giving a friction of 1.375 and a shape of about 0.625.
    const LevelCurve::Point start = curve.At(std::nullopt);
    EXPECT_FLOAT_EQ(start.level, 0.25f);
    EXPECT_FLOAT_EQ(start.tireFriction, 1.0f + 1.5f * 0.25f);
    EXPECT_FLOAT_EQ(start.forceCurveShape, 0.5f + (0.99999f - 0.5f) * 0.25f);
    // One step is 1 / 20 = 0.05. A won record at 0.25 moves up to 0.30 and a lost one down to
    // 0.20; from 1.00 a win would give 1.05, which is held at 1.
    EXPECT_FLOAT_EQ(curve.At(GameSettings::GameLevel{"0.25", true}).level, 0.3f);
    EXPECT_FLOAT_EQ(curve.At(GameSettings::GameLevel{"0.25", false}).level, 0.2f);
    EXPECT_FLOAT_EQ(curve.At(GameSettings::GameLevel{"1.00", true}).level, 1.0f) << "held at the top";
    EXPECT_EQ(curve.Steps(0.3f), 6);
    EXPECT_FLOAT_EQ(ModeTuning{}.thiefLevel.At(std::nullopt).level, 3.0f / 20.0f);
}

TEST_F(ModeRulesTest, AppliedTuningReachesTheSessionsTimersAndTheRules) {
    Gameplay* session = MakeSession(Mode::Police, false);
    // The values differ from one another, so one copied into the wrong field would show.
    // ramDamagePerSpeed is checked in the tuning that the session keeps, not in a field of its
    // own.
    ModeTuning tuning;
    tuning.policeCarsNum = 2;
    tuning.timeToEscape = 4.0f;
    tuning.restorePoliceTime = 7.0f;
    tuning.thiefTimeToEscape = 1.5f;
    tuning.ramDamagePerSpeed = 0.5f;
    session->ApplyModeTuning(tuning);
    EXPECT_EQ(session->policeCarsNum, 2);
    EXPECT_FLOAT_EQ(session->timeToEscape, 4.0f);
    EXPECT_FLOAT_EQ(session->restorePoliceTime, 7.0f);
    EXPECT_FLOAT_EQ(session->thiefTimeToEscape, 1.5f);
    EXPECT_FLOAT_EQ(session->modeTuning.ramDamagePerSpeed, 0.5f);
}

}  // namespace
}  // namespace game::testing
