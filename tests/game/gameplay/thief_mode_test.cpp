/*
 * Checks a thief session from its first frame to the result of a chase: how the police pack is
 * built, what starts a chase, what ends it, and how credits, counters and police level change
 * afterwards. A typical test calls StartSession, starts a chase with Touch or by speeding in
 * sight, ends it with Escape or PushUntilCaught, then runs frames until the result arrives about 3
 * s later. The helpers reach the police and the player through the shared session and player
 * pointers, so StartSession has to come first. Game time moves with the frames a test runs, which
 * lets deadlines be checked to within a few frames.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/text.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/vehicle/car.hpp"
#include "tests/support/local_scores.hpp"
#include "tests/game/gameplay/thief_mode_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;
using PoliceState = VehiclePoliceAI::State;
using State = Gameplay::ThiefModeState;

// Adds the two ways a chase can end to the world of the fixture. Both helpers expect a running
// chase and stop as soon as the session is back in the Free state.
class ThiefModeTest : public ThiefModeWorld {
protected:
    // Short chase tuning for the tests that are not about the chase durations.
    static void QuickChase(Gameplay& s) {
        // Both durations go in through the configure callback of StartSession, before the Gameplay
        // object is activated. Together they allow an escape about 1 s after the chase starts.
        s.minChaseDuration = 0.5f;
        s.timeToEscape = 0.5f;
    }

    // Runs the chase to its escape with every police car out of sight; false when it took over 5 s.
    bool Escape() {
        // Moving car 0 away is enough as long as the other cars are still out on their far
        // circuits; a test that moved another car near the player would have to move it back
        // itself.
        SetSeen(false);
        // The 5 s bound suits the QuickChase tuning. With the default 10 s minimum plus 10 s
        // unseen this would return false.
        return RunUntil(5.0f, [this] { return session->thiefModeState == State::Free; });
    }

    // Stamina drained by police car 0 pushing the player until the car component reports the capture.
    void PushUntilCaught() {
        // One contact record serves all the pushes, because the player does not move between them.
        engine::Collision collision = ContactWith(*player);
        // No frame runs inside the loop, so the whole capture happens at one instant of game time
        // and an escape timer cannot run out meanwhile. The bound of 400 pushes keeps a capture
        // that never comes from hanging the test; callers check the state afterwards.
        for (int i = 0; i < 400 && session->thiefModeState == State::Chase; ++i) {
            Police(0)->OnCollisionStay(collision);
        }
    }
};

TEST_F(ThiefModeTest, PolicePackPatrolsTheCircuitsInTurnAtTheStartingLevel) {
    StartSession(kCivilC);
    // The catalogue offers two police models, so a pack of five has to use a model more than once.
    ASSERT_EQ(session->policeCars.size(), 5u);
    // The starting level behind the figures below: friction is 1 + 1.5 * 0.25 = 1.375, and the
    // panel text "5" is 0.25 in steps of 0.05.
    EXPECT_FLOAT_EQ(session->opponentLevel, 0.25f);
    EXPECT_EQ(session->levelText->text, "5") << "the level panel shows the police level before any chase";
    for (std::size_t i = 0; i < 5; ++i) {
        Car* car = Police(i);
        ASSERT_NE(car, nullptr);
        const std::string& name = car->gameObject()->name;
        // The model is drawn at random, so either name is accepted, but the suffix must follow the
        // list order: #00 for the first car up to #04 for the last.
        EXPECT_TRUE(name == "AI_PoliceB_#0" + std::to_string(i) ||
                    name == "AI_PoliceC_#0" + std::to_string(i))
            << name;
        EXPECT_EQ(car->mode, Car::Mode::Police);
        VehiclePoliceAI* ai = car->GetComponent<VehiclePoliceAI>();
        ASSERT_NE(ai, nullptr);
        // Cars take the circuits in turn, 0, 1, 0, 1, 0, so the first circuit gets three cars and
        // the second two.
        EXPECT_EQ(ai->patrolCircuit.Get(), circuits[i % 2].Get()) << i;
        EXPECT_EQ(ai->target.Get(), player->transform());
        EXPECT_EQ(ai->policeState, PoliceState::Patrol);
        EXPECT_FLOAT_EQ(ai->tireFriction, 1.375f);
        EXPECT_NEAR(ai->forceCurveShape, 0.6249975f, 1e-6f);
        // Exactly one contact handler per car while no chase runs; a chase takes it off and the
        // restore wait puts it back.
        EXPECT_EQ(car->onCollisionEnter.Count(), 1u);
    }
}

TEST_F(ThiefModeTest, ClassOfThePlayerChoosesThePoliceCars) {
    // At level 0.25 a class A player meets class B police only.
    StartSession(kCivilA);
    // The size check keeps the loop below from passing on an empty pack or throwing in Police(i).
    ASSERT_EQ(session->policeCars.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Police(i)->carClass(), Car::CarClass::B);
    }
}

TEST_F(ThiefModeTest, PatrolPointsAvoidThePlayersSpawnPoint) {
    // The pack is made again on one circuit whose control point 0 is the player's spawn point:
    // with a second point every car goes there; with none, the spawn point is used after the
    // last draw. One circuit serves all five cars.
    StartSession(kCivilC);
    // The control points of one circuit and the z at which the whole pack must then stand. The
    // points differ in z, so that coordinate alone tells which one was used.
    struct Case {
        std::vector<Vector3> points;
        float z;
    };
    // With two points, point 0 (z = 600) is taken by the player and the cars must stand at z =
    // 500. With a single point there is no other choice, and z = 600 is accepted rather than
    // leaving a car without a place.
    for (const Case& c : {Case{{{0, 0, 600}, {60, 0, 500}}, 500.0f}, Case{{{0, 0, 600}}, 600.0f}}) {
        SCOPED_TRACE(c.points.size());
        engine::Spline* circuit = MakeCircuit("Shared", c.points);
        session->patrolCircuits = {engine::Ref<engine::Spline>(circuit)};
        // The player's spawn is set to the very transform of control point 0, so the clash holds
        // whether it is compared by object or by position.
        session->playerCarSpawnTransform = circuit->ControlPointAt(0)->transform();
        // Builds the pack again without a new session. The size stays 5 in both rounds, so the
        // list is replaced and not extended.
        session->SetPoliceCars();
        ASSERT_EQ(session->policeCars.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(Police(i)->transform()->Position().z, c.z) << i;
            EXPECT_EQ(Police(i)->GetComponent<VehiclePoliceAI>()->patrolCircuit.Get(), circuit) << i;
        }
    }
}

TEST_F(ThiefModeTest, ReseedMakesThePackRepeatWithinTheSameSecond) {
    // Starting the session makes the first pack; the second is made below without a frame in
    // between.
    StartSession(kCivilC);
    const auto pack = [this] {
        std::vector<std::string> picks;
        for (const auto& ref : session->policeCars) {
            const Vector3 p = ref->transform()->Position();
            // The name records the drawn model and x the drawn patrol point: both circuits have
            // their points at x = 800, 820 and 840, so a different draw shows up in the text.
            picks.push_back(ref->gameObject()->name + "@" + std::to_string(p.x));
        }
        return picks;
    };
    const std::vector<std::string> first = pack();
    session->SetPoliceCars();
    EXPECT_EQ(pack(), first);
}

// A stretch of driving at one speed in m/s, with police car 0 in sight or not, for a number of
// frames at 60 per second.
struct SpeedPhase {
    float speed;
    bool seen;
    int frames;
};

// Phases driven one after another, and whether a chase must have started by the end of the last
// one.
struct SpeedingCase {
    const char* name;
    std::vector<SpeedPhase> phases;
    bool chase;
};

class SpeedingRuleTest : public ThiefModeTest, public ::testing::WithParamInterface<SpeedingCase> {};

TEST_P(SpeedingRuleTest, ChaseStartsOnlyAfterTheGraceTimeOverTheLimit) {
    const SpeedingCase& c = GetParam();
    StartSession(kCivilC);
    // Times of the first frame on which the grace timer was seen armed and of the first frame in
    // Chase; both stay empty if that never happens.
    std::optional<float> timerStart;
    std::optional<float> chaseStart;
    for (const SpeedPhase& phase : c.phases) {
        SetSeen(phase.seen);
        // Driving stops once the chase has started, so its start time is not overwritten and later
        // phases add nothing.
        for (int f = 0; f < phase.frames && !chaseStart; ++f) {
            Drive(phase.speed);
            // Read after the frame has run, so the recorded time is that of the frame that armed
            // the timer.
            if (!timerStart && session->timeToReachAllowedMaxSpeedTimeout.has_value()) {
                timerStart = engine::Time::time;
                EXPECT_TRUE(session->isInInfregement);
            }
            if (session->thiefModeState == State::Chase) {
                chaseStart = engine::Time::time;
            }
        }
    }
    ASSERT_EQ(chaseStart.has_value(), c.chase);
    if (c.chase) {
        ASSERT_TRUE(timerStart.has_value());
        // The grace time is 2 s. Since times are known only to the frame, the accepted range runs
        // from one frame below to two frames above, about 1.98 to 2.03 s.
        EXPECT_GT(*chaseStart - *timerStart, 2.0f - kFrame);
        EXPECT_LT(*chaseStart - *timerStart, 2.0f + 2.0f * kFrame);
    } else {
        // Without a chase the timer must also be gone: a timer left armed would mean the chase was
        // merely late.
        EXPECT_FALSE(session->timeToReachAllowedMaxSpeedTimeout.has_value());
        EXPECT_FALSE(session->isInInfregement);
    }
}

// The limit lies between 22.22 and 22.3 m/s, and 240 frames are 4 s, twice the grace time. One
// frame in sight is enough to arm the timer, which then runs on unseen; one frame back at the
// limit after 1 s cancels it, and the 3 s that follow show it does not come back.
INSTANTIATE_TEST_SUITE_P(
    Speeds, SpeedingRuleTest,
    ::testing::Values(SpeedingCase{"AtTheLimit", {{22.22f, true, 240}}, false},
                      SpeedingCase{"OverTheLimitUnseen", {{22.3f, false, 240}}, false},
                      SpeedingCase{"SeenOnceThenOutOfSight", {{22.3f, true, 1}, {22.3f, false, 239}}, true},
                      SpeedingCase{"SlowsToTheLimitWithinTheGrace",
                                   {{22.3f, true, 60}, {22.22f, true, 1}, {22.22f, false, 180}},
                                   false}),
    [](const ::testing::TestParamInfo<SpeedingCase>& info) { return std::string(info.param.name); });

TEST_F(ThiefModeTest, ChaseStartJoinsOnePoliceCarPerFrameThenArmsTheBarricades) {
    Barricade* barricade = nullptr;
    StartSession(kCivilC, [&barricade, this](Gameplay& s) {
        // The barricade is made inside the callback so that the session already knows it when it
        // is activated.
        barricade = MakeObject("Barricade")->AddComponent<Barricade>();
        s.barricades = {engine::Ref<Barricade>(barricade)};
    });
    // Starting the session has to leave the barricade switched off, or the later check that the
    // chase switches it on would prove nothing.
    ASSERT_FALSE(barricade->gameObject()->activeSelf());
    engine::GameObject* gauge = session->policestaminaimage->transform()->parent()->gameObject();
    // Switched off by hand, so that finding it on after the touch can only come from the chase
    // start.
    gauge->SetActive(false);
    // Car 2 is touched on purpose: the cars still join in list order, beginning with car 0.
    Touch(2);
    EXPECT_EQ(session->thiefModeState, State::Chase);
    EXPECT_TRUE(gauge->activeSelf()) << "the chase start shows the stamina gauge";
    EXPECT_TRUE(session->spawnimagebool);
    gauge->SetActive(false);
    // Each round checks before it runs a frame, so round 0 shows what the touch did at once: car 0
    // has joined. Round 2 must show cars 0 to 2 chasing, round 4 the whole pack, and round 5, one
    // frame after the last car, the barricade.
    for (int frame = 0; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        for (std::size_t i = 0; i < 5; ++i) {
            const bool joined = static_cast<int>(i) <= frame;
            EXPECT_EQ(Police(i)->GetComponent<VehiclePoliceAI>()->policeState == PoliceState::Chase, joined)
                << i;
            // The contact handlers are gone from all five cars at once, also from those that have
            // not joined yet.
            EXPECT_EQ(Police(i)->onCollisionEnter.Count(), 0u) << i;
        }
        EXPECT_EQ(barricade->gameObject()->activeSelf(), frame == 5);
        Drive(0.0f);
    }
    EXPECT_FALSE(gauge->activeSelf()) << "shown once per chase";
    // A second touch during the chase changes nothing.
    Touch(0);
    EXPECT_EQ(session->thiefModeState, State::Chase);
}

TEST_F(ThiefModeTest, NoEscapeBeforeTheMinimumChaseThenTenSecondsUnseen) {
    StartSession(kCivilC);
    SetSeen(false);
    Touch(0);
    // The first 10 s count as seen: the escape timer stays off.
    while (session->currentChaseElapsedTime < session->minChaseDuration - kFrame) {
        // Stops one frame short of the minimum duration, because the frame that reaches it may
        // already arm the timer.
        Drive(0.0f);
        ASSERT_FALSE(session->timeToEscapeTimeout.has_value()) << session->currentChaseElapsedTime;
        ASSERT_EQ(session->thiefModeState, State::Chase);
    }
    ASSERT_TRUE(RunUntil(1.0f, [this] { return session->timeToEscapeTimeout.has_value(); }));
    const float armedAt = engine::Time::time;
    ASSERT_TRUE(session->timeToEscapeTimeout.has_value());
    // RunUntil returns on the frame that armed the timer, so the deadline can be compared exactly
    // with the current time plus 10 s.
    EXPECT_FLOAT_EQ(*session->timeToEscapeTimeout, armedAt + 10.0f);
    // One sighting at 5 s resets the timer; the next unseen check arms it again.
    ASSERT_FALSE(RunUntil(5.0f, [this] { return session->thiefModeState == State::Free; }));
    // Checks start every other frame while unseen, so the sighting lasts two frames.
    SetSeen(true);
    Drive(0.0f, 2);
    EXPECT_FALSE(session->timeToEscapeTimeout.has_value());
    EXPECT_FALSE(session->isEscaping);
    SetSeen(false);
    ASSERT_TRUE(RunUntil(1.0f, [this] { return session->timeToEscapeTimeout.has_value(); }));
    const float rearmed = session->timeToEscapeTimeout.value_or(0.0f);
    // About 5 s passed before the sighting, so the new deadline is near armedAt + 15. The bound of
    // 14 rules out the old deadline at armedAt + 10.
    EXPECT_GT(rearmed, armedAt + 14.0f);
    ASSERT_TRUE(RunUntil(11.0f, [this] { return session->thiefModeState == State::Free; }));
    EXPECT_GT(engine::Time::time, rearmed);
    // The escape must come with the deadline and not a later check cycle: at most three frames
    // after it.
    EXPECT_LT(engine::Time::time, rearmed + 3.0f * kFrame);
    EXPECT_TRUE(session->isEscaping);
    EXPECT_TRUE(session->restoringAfterChase);
    EXPECT_TRUE(Active(session->escapingPanel.Get()));
    EXPECT_FALSE(session->policestaminaimage->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(ThiefModeTest, RaisedBarricadeAroundThePlayerCountsAsSeen) {
    Barricade* barricade = nullptr;
    StartSession(kCivilC, [&barricade, this](Gameplay& s) {
        QuickChase(s);
        engine::GameObject* object = MakeObject("Barricade");
        auto* box = object->AddComponent<engine::BoxCollider>();
        // The box reaches 10 m from its centre along x and z, so the player held at the origin is
        // well inside it. As a trigger it reports overlap without pushing the car.
        box->SetSize({20.0f, 4.0f, 20.0f});
        box->SetIsTrigger(true);
        barricade = object->AddComponent<Barricade>();
        barricade->coll = box;
        s.barricades = {engine::Ref<Barricade>(barricade)};
    });
    SetSeen(false);
    Touch(0);
    // Barricades are switched on after the last police car has joined, so raising one has to wait
    // for that.
    ASSERT_TRUE(RunUntil(1.0f, [&barricade] { return barricade->gameObject()->activeSelf(); }));
    Drive(0.0f);
    barricade->ActivateBarricade(true);
    // Two seconds are four times the shortened escape time, with no police near: the raised
    // barricade alone keeps the timer from arming.
    EXPECT_FALSE(RunUntil(2.0f, [this] { return session->timeToEscapeTimeout.has_value(); }));
    EXPECT_EQ(session->thiefModeState, State::Chase);
    // Lowering it removes the last sighting, and the escape follows within the usual time.
    barricade->ActivateBarricade(false);
    EXPECT_TRUE(RunUntil(2.0f, [this] { return session->thiefModeState == State::Free; }));
}

class RestoreWaitTest : public ThiefModeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestoreWaitTest, FollowsAnEscapeButNotACapture) {
    const bool escape = GetParam();
    StartSession(kCivilC, QuickChase);
    Touch(0);
    // Ten frames are more than the six needed for the pack to join and the barricades to be armed,
    // so the chase ends from its settled state.
    Drive(0.0f, 10);
    if (escape) {
        ASSERT_TRUE(Escape());
    } else {
        SetSeen(true);
        PushUntilCaught();
        ASSERT_EQ(session->thiefModeState, State::Free);
    }
    const float endedAt = engine::Time::time;
    EXPECT_EQ(session->restoringAfterChase, escape);
    // Touching police is ignored for 20 s after either result; speeding only after an escape.
    Drive(0.0f, 60);
    Touch(0);
    EXPECT_EQ(session->thiefModeState, State::Free);
    SetSeen(true);
    // Three seconds over the limit in sight outlast the 2 s grace time, so only the wait after an
    // escape can keep this from becoming a chase.
    Drive(22.3f, 180);
    EXPECT_EQ(session->thiefModeState == State::Chase, !escape);
    float lastEnd = endedAt;
    if (session->thiefModeState == State::Chase) {
        // In the capture case the speeding has started a second chase. It is ended directly, and
        // the 20 s are counted anew from here.
        session->catching();
        lastEnd = engine::Time::time;
    }
    // The handler comes back once, 20 s after the last chase ended.
    SetSeen(false);
    // The checks at 19.9 s and 20.1 s enclose the return of the handlers from both sides.
    ASSERT_TRUE(RunUntil(21.0f, [&] { return engine::Time::time > lastEnd + 19.9f; }));
    EXPECT_EQ(Police(0)->onCollisionEnter.Count(), 0u);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return engine::Time::time > lastEnd + 20.1f; }));
    for (std::size_t i = 0; i < 5; ++i) {
        // A count of 1 also covers the capture case, where two chases have ended: the first wait
        // must not put back a handler of its own.
        EXPECT_EQ(Police(i)->onCollisionEnter.Count(), 1u) << i;
    }
    Touch(1);
    EXPECT_EQ(session->thiefModeState, State::Chase);
}

INSTANTIATE_TEST_SUITE_P(Results, RestoreWaitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Escape" : "Capture");
                         });

TEST_F(ThiefModeTest, CaptureByContactEndsTheChaseWithFullStaminaAndTheCatchingPanel) {
    StartSession(kCivilC);
    Touch(0);
    // Six frames let all five cars join, so the return to Patrol checked below is a real change
    // for each of them.
    Drive(0.0f, 6);
    SetSeen(true);
    PushUntilCaught();
    EXPECT_EQ(session->thiefModeState, State::Free);
    // The pushes used the stamina up; the capture itself fills it again, so the next chase starts
    // from a full gauge.
    EXPECT_FLOAT_EQ(session->currenthealth, 100.0f);
    EXPECT_FLOAT_EQ(session->policestaminaimage->fillAmount, 1.0f);
    EXPECT_FALSE(session->restoringAfterChase);
    EXPECT_TRUE(Active(session->catchingPanel.Get()));
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Police(i)->GetComponent<VehiclePoliceAI>()->policeState, PoliceState::Patrol) << i;
        EXPECT_FALSE(Police(i)->IsPoliceSirenPlaying()) << i;
    }
}

TEST_F(ThiefModeTest, StaminaRunningOutAgainAfterTheCaptureCatchesNoMore) {
    StartSession(kCivilC, QuickChase);
    // Gives the player a balance to lose, so that a second charge would be visible.
    session->creditsAccum = 1000;
    Touch(0);
    Drive(0.0f, 10);
    SetSeen(true);
    PushUntilCaught();
    ASSERT_EQ(session->thiefModeState, State::Free);
    // The car reports the stamina spent again, while the result is still pending and after it.
    session->catching();
    // The result is due about 3 s after the capture: 1 s of fade and 2 s of waiting.
    ASSERT_TRUE(RunUntil(3.5f, [this] { return session->thief_mode_chase_count == 1; }));
    session->catching();
    // Four seconds are longer than a result takes, so a second one started by either extra call
    // would show up here.
    EXPECT_FALSE(RunUntil(4.0f, [this] { return session->thief_mode_chase_count != 1; }));
    EXPECT_FALSE(Active(session->catchingPanel.Get()));
    // One charge only: 1000 - 62 = 938, and the level has dropped by a single step from 0.25 to
    // 0.20.
    EXPECT_EQ(session->currentCredits + session->creditsAccum, 938);
    EXPECT_NEAR(session->opponentLevel, 0.20f, 1e-6f);
    EXPECT_EQ(session->thiefModeState, State::Free);
}

TEST_F(ThiefModeTest, CountersAtTheirTopStayThereAfterAChase) {
    const int top = std::numeric_limits<int>::max();
    // Stored before the session starts, because the session takes its counters from the
    // preferences. Adding one to this value would overflow a signed int.
    PlayerPrefsObject::thief_mode_chase_count(top);
    PlayerPrefsObject::thief_mode_won_count(top);
    StartSession(kCivilC, QuickChase);
    Touch(0);
    Drive(0.0f, 10);
    ASSERT_TRUE(Escape());
    // The counter cannot signal the result here since it must not change, so the credits text
    // appearing is awaited instead.
    ASSERT_TRUE(RunUntil(3.5f, [this] { return session->creditsInfoText->gameObject()->activeSelf(); }));
    EXPECT_EQ(session->thief_mode_chase_count, top);
    EXPECT_EQ(session->thief_mode_won_count, top);
    // Multiplying the won count by 100 as an int would overflow as well, so the 100% also covers
    // how the share is worked out.
    EXPECT_EQ(session->thiefCountsText->text, "2147483647/2147483647(100%)");
    EXPECT_EQ(PlayerPrefsHelper::GetInt("thief_mode_chase_count", -1), top);
}


// One chase and its outcome from a balance of 1000: credits is the balance afterwards, message the
// text for the amount, counts the won/played text.
struct ResultCase {
    const char* name;
    const char* car;
    bool escape;
    int credits;
    const char* message;
    float level;
    const char* levelText;
    const char* counts;
};

class ChaseResultTest : public ThiefModeTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ChaseResultTest, PaysCreditsAndMovesThePoliceLevel) {
    const ResultCase& c = GetParam();
    // Set up before the session and kept until the test ends, so scores posted during the chase
    // result are recorded.
    const LocalScores scores;
    StartSession(c.car, QuickChase);
    session->creditsAccum = 1000;
    Touch(0);
    Drive(0.0f, 10);
    if (c.escape) {
        ASSERT_TRUE(Escape());
    } else {
        SetSeen(true);
        PushUntilCaught();
    }
    // The panel fades in for 1 s; the result follows 2 s later.
    ASSERT_FALSE(RunUntil(2.9f, [this] { return session->thief_mode_chase_count != 0; }));
    // Together with the wait above, this places the result between about 2.9 and 3.2 s after the
    // end of the chase.
    ASSERT_TRUE(RunUntil(0.3f, [this] { return session->thief_mode_chase_count == 1; }));
    // The balance is the sum of both fields, so the check holds however it is split between them.
    EXPECT_EQ(session->currentCredits + session->creditsAccum, c.credits);
    EXPECT_EQ(PlayerPrefsObject::credits(), c.credits);
    EXPECT_EQ(session->creditsInfoText->text, c.message);
    EXPECT_EQ(session->thief_mode_won_count, c.escape ? 1 : 0);
    // The result reaches the store at once, with the balance it changed.
    EXPECT_EQ(PlayerPrefsHelper::GetInt("thief_mode_chase_count", -1), 1);
    // The default of -1 tells a key that was never written from a stored 0, which is the right
    // value after a capture.
    EXPECT_EQ(PlayerPrefsHelper::GetInt("thief_mode_won_count", -1), c.escape ? 1 : 0);
    // And the leaderboards: the thief counters and the balance.
    EXPECT_EQ(scores.Last(3), 1);
    EXPECT_EQ(scores.Last(4), c.escape ? 1 : 0);
    EXPECT_EQ(scores.Last(2), c.credits);
    EXPECT_EQ(scores.Last(5), -1) << "no police counters from a thief chase";
    EXPECT_EQ(session->thiefCountsText->text, c.counts);
    EXPECT_NEAR(session->opponentLevel, c.level, 1e-6f);
    // The new level reaches the cars already driving: 1.45 at level 0.30 and 1.30 at level 0.20.
    EXPECT_NEAR(Police(0)->GetComponent<VehiclePoliceAI>()->tireFriction, 1.0f + 1.5f * c.level, 1e-5f);
    EXPECT_EQ(session->levelText->text, c.levelText);
    EXPECT_EQ(Active(session->levelUp.Get()), c.escape);
    EXPECT_EQ(Active(session->levelDown.Get()), !c.escape);
    const auto stored = PlayerPrefsHelper::GetObject<GameSettings::GameLevel>(Gameplay::policeGameLevelKey);
    ASSERT_TRUE(stored.has_value());
    // The stored level is the one the chase was played at, not the new one; the won flag beside it
    // gives the direction of the change.
    EXPECT_EQ(stored->level, "0.25");
    EXPECT_EQ(stored->won, c.escape);
    if (!c.escape) {
        EXPECT_FALSE(Active(session->catchingPanel.Get()));
    }
}

// The escape pays 100 + 75 = 175, so 1000 becomes 1175; the capture costs 50 + 12 = 62, leaving
// 938. The level moves by 0.05 from 0.25, up or down.
INSTANTIATE_TEST_SUITE_P(Results, ChaseResultTest,
                         ::testing::Values(ResultCase{"EscapeInClassA", ThiefModeWorld::kCivilA, true, 1175,
                                                      "175 (+75)", 0.30f, "6", "1/1(100%)"},
                                           ResultCase{"CaptureInClassC", ThiefModeWorld::kCivilC, false, 938,
                                                      "62 (-12)", 0.20f, "4", "0/1(0%)"}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) {
                             return std::string(info.param.name);
                         });

// The catalogue gives out just as a chase ends (its template now holds no car): the result still
// counts and moves the police level, both stored, and the balance stays where it was, stored with
// them; nothing is paid or charged from an amount nobody knows.
class ChaseResultWithoutCatalogueTest : public ThiefModeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChaseResultWithoutCatalogueTest, KeepsCreditsAndLevelConsistent) {
    const bool escape = GetParam();
    StartSession(kCivilA, QuickChase);
    session->creditsAccum = 1000;
    Touch(0);
    Drive(0.0f, 10);
    if (escape) {
        ASSERT_TRUE(Escape());
    } else {
        SetSeen(true);
        PushUntilCaught();
    }
    // Done between the end of the chase and its result, about 3 s later. The instance is dropped
    // first, so that the next use of the settings loads the empty template registered below.
    GameSettings::DestroyInstance();
    engine::Resources::Register(GameSettings::RESOURCE_NAME, [](const engine::InstantiateContext&) {
        engine::GameObject* root = engine::GameObject::Create("GameSettings");
        root->AddComponent<GameSettings>();
        return root;
    });
    ASSERT_TRUE(RunUntil(3.5f, [this] { return session->thief_mode_chase_count == 1; }));
    // An empty optional, not a zero: the amount is unknown, and the balance below must stay at
    // exactly 1000.
    EXPECT_FALSE(GameSettings::creditsByEscaping().has_value());
    EXPECT_EQ(session->currentCredits + session->creditsAccum, 1000);
    EXPECT_EQ(PlayerPrefsObject::credits(), 1000);
    EXPECT_EQ(PlayerPrefsHelper::GetInt("thief_mode_chase_count", -1), 1);
    EXPECT_EQ(PlayerPrefsHelper::GetInt("thief_mode_won_count", -1), escape ? 1 : 0);
    const auto stored = PlayerPrefsHelper::GetObject<GameSettings::GameLevel>(Gameplay::policeGameLevelKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->level, "0.25");
    EXPECT_EQ(stored->won, escape);
    // The level still moves one step, because it depends on the outcome and not on the catalogue.
    EXPECT_NEAR(session->opponentLevel, escape ? 0.30f : 0.20f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Results, ChaseResultWithoutCatalogueTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Escape" : "Capture");
                         });

TEST_F(ThiefModeTest, OnlyTheClosestSirenSoundsFirstInListOnATie) {
    StartSession(kCivilC);
    // Cars 1 and 3 are both 30 m from the player, ahead and behind, and the others 300 m away. The
    // tie goes to car 1, which comes first in the list.
    Place(*Police(0), {0, 0, 300});
    Place(*Police(1), {0, 0, 30});
    Place(*Police(2), {300, 0, 0});
    Place(*Police(3), {0, 0, -30});
    Place(*Police(4), {-300, 0, 0});
    for (std::size_t i = 0; i < 5; ++i) {
        Police(i)->PlayPoliceSiren();
    }
    const auto sounding = [this] {
        std::vector<bool> playing;
        for (std::size_t i = 0; i < 5; ++i) {
            playing.push_back(Police(i)->IsPoliceSirenPlaying());
        }
        return playing;
    };
    // Called directly without running a frame, so the cars are still exactly where they were
    // placed.
    session->FindClosestSirenAndMuteOthers();
    EXPECT_EQ(sounding(), (std::vector<bool>{false, true, false, false, false}));
    // The same closest car switches nothing.
    Police(4)->PlayPoliceSiren();
    // Car 1 is still the closest, so the siren car 4 has just switched on again is left alone:
    // muting happens when the closest car changes.
    session->FindClosestSirenAndMuteOthers();
    EXPECT_EQ(sounding(), (std::vector<bool>{false, true, false, false, true}));
    // At 10 m car 4 becomes the closest; car 1 falls silent and car 4 is remembered for the next
    // comparison.
    Place(*Police(4), {0, 0, 10});
    session->FindClosestSirenAndMuteOthers();
    EXPECT_EQ(sounding(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(session->lastClosestPolice.Get(), Police(4));
}

}  // namespace
}  // namespace game::testing
