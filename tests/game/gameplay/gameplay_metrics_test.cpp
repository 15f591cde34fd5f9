// Session metrics: distance and time sampling, the 100 m and 10 km credit marks, the
// alternating save, the counters per mode, and the display units.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/text/text_format.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "tests/game/gameplay/gameplay_session_fixture.hpp"

namespace game::testing {
namespace {

using Mode = AppConst::GameMode;

// Takes samples by hand on a session whose start sequence does not run, so a test decides which
// positions are sampled and how many frames lie between them.
class GameplayMetricsTest : public SessionWorld {
protected:
    // A disabled session (no start sequence) with a bare car it samples.
    Gameplay* MakeSampler(Mode mode = Mode::Challenge) {
        Gameplay* session = MakeSession(mode, false);
        // The start sequence would supply the player's car; without it the sampler needs one set
        // by hand before the first CollectMetrics.
        session->playerCar = MakeObject("Driven")->AddComponent<Car>();
        return session;
    }

    // One sample per x position (metres along +X from a point off the origin, which a first
    // sample taken at time 0 would not count as sampled), one frame apart.
    void Drive(Gameplay& session, const std::vector<float>& path) {
        for (float x : path) {
            // The frame runs between the move and the sample, so each sample sees the new position
            // together with one frame of elapsed time.
            session.playerCar->transform()->SetPosition({x - 500.0f, 0.0f, 0.0f});
            Step();
            session.CollectMetrics();
        }
    }
};

// `restored` is the distance stored before the session is created; `next100m` and `next10000m` are
// the marks expected after the whole path is driven.
struct MarkCase {
    const char* label;
    float restored;
    std::vector<float> path;
    int earned;
    float next100m;
    float next10000m;
    bool message;
};

TEST_F(GameplayMetricsTest, DistanceMarksPayOncePerKindAndNeverForRestoredDistance) {
    // The first position only sets the starting point. Fresh case: 0 + 50 + 49.9 + 0.6 = 100.5 m
    // passes 100 and pays 250 / 100 = 2. Fourth case: 9999.5 + 1 = 10000.5 m passes both kinds of
    // mark and pays 250 + 2. Last case: 350 m passes 100, 200 and 300 in one frame but pays 2
    // once, and the next mark is 400.
    const std::vector<MarkCase> cases{
        {"fresh: the marks wait for the first metre, 100 m pays silently", 0.0f, {5, 5, 55, 104.9f, 105.5f}, 2,
         200.0f, 10000.0f, false},
        {"restored 12 345 m", 12345.0f, {0, 1}, 0, 12400.0f, 20000.0f, false},
        {"restored exact multiple: the first metre pays", 300.0f, {0, 0, 0.25f}, 2, 400.0f, 10000.0f, false},
        {"10 km and 100 m in one frame", 9999.5f, {0, 0, 1}, kCreditsBy10Km + 2, 10100.0f, 20000.0f, true},
        {"several 100 m marks in one frame pay once", 0.0f, {0, 0, 10, 350}, 2, 400.0f, 10000.0f, false},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsObject::totalDistance(c.restored);
        PlayerPrefsObject::credits(1000);
        Gameplay* session = MakeSampler();
        // Set by hand to match the stored 1000, because a disabled session does not run its start
        // sequence.
        session->currentCredits = 1000;
        Drive(*session, c.path);
        EXPECT_EQ(session->creditsAccum, c.earned);
        EXPECT_EQ(PlayerPrefsObject::credits(), 1000 + c.earned);
        EXPECT_FLOAT_EQ(session->next100m, c.next100m);
        EXPECT_FLOAT_EQ(session->next10000m, c.next10000m);
        // Only the 10 km award announces itself; the 100 m award changes the balance without a
        // message.
        EXPECT_EQ(Active(session->creditsInfoText.Get()), c.message);
        if (c.message) {
            EXPECT_EQ(session->creditsInfoText->text, "10km, 250");
        }
        // The car is an object of its own, so destroying the session would leave it in the world
        // for the next case.
        engine::Object::Destroy(session->playerCar->gameObject());
        engine::Object::Destroy(session->gameObject());
        Step();
    }
}

TEST_F(GameplayMetricsTest, ADamagedStoredDistancePaysNothingAndIsReplacedByTheDrivenOne) {
    // Texts a damaged or edited save can hold under "totalDistance".
    for (const char* stored : {"NaN", "-150", "3.4028235E+38", "Infinity"}) {
        SCOPED_TRACE(stored);
        // Comes before the write, so the session reads the damaged text and not a value kept from
        // the case before.
        PlayerPrefsObject::Reset();
        ASSERT_TRUE(PlayerPrefsHelper::SetString("totalDistance", stored));
        Gameplay* session = MakeSampler();
        std::vector<float> path;
        // 61 positions make 60 steps of 1 m. The total stays under the first 100 m mark, so any
        // credit earned here could only come from the damaged value.
        for (int metre = 0; metre <= 60; ++metre) {
            path.push_back(static_cast<float>(metre));
        }
        Drive(*session, path);
        EXPECT_EQ(session->creditsAccum, 0);
        EXPECT_DOUBLE_EQ(session->totalDistance, 60.0);
        EXPECT_DOUBLE_EQ(session->next100m, 100.0);
        EXPECT_DOUBLE_EQ(session->next10000m, 10000.0);
        session->StoreProgress();
        // The default of -1 tells a missing or unreadable entry apart from a stored distance.
        EXPECT_DOUBLE_EQ(PlayerPrefsHelper::GetDouble("totalDistance", -1.0), 60.0);
        engine::Object::Destroy(session->playerCar->gameObject());
        engine::Object::Destroy(session->gameObject());
        Step();
    }
}

TEST_F(GameplayMetricsTest, LongTotalsKeepCountingEveryFrame) {
    // 20 000 km and 100 hours: a float total would drop half-metre steps and round frame times.
    constexpr double kDistance = 20000050.0;
    constexpr double kTime = 360000.0;
    PlayerPrefsObject::totalDistance(kDistance);
    PlayerPrefsObject::elapsedTime(kTime);
    // Makes the session read both totals back from the store, so precision lost in storing them
    // would show as well.
    PlayerPrefsObject::Reset();
    Gameplay* session = MakeSampler();
    std::vector<float> path;
    // 121 positions give 120 counted frames: 120 * 0.5 m = 60 m and 120 / 60 = 2 s.
    for (int frame = 0; frame <= 120; ++frame) {
        path.push_back(0.5f * static_cast<float>(frame));
    }
    Drive(*session, path);
    EXPECT_NEAR(session->totalDistance, kDistance + 60.0, 1e-6);
    EXPECT_NEAR(session->elapsedTime, kTime + 2.0, 1e-4);
    session->StoreProgress();
    PlayerPrefsObject::Reset();
    // Compared exactly: the stored distance must come back as the same double, not just a near
    // one.
    EXPECT_EQ(PlayerPrefsObject::totalDistance(), session->totalDistance);
}

TEST_F(GameplayMetricsTest, SamplesGroundDistanceDrivingTimeAndChaseTime) {
    Gameplay* session = MakeSampler(Mode::Thief);
    // Set by hand, since no start sequence or chase has brought the session into this state.
    session->thiefModeState = Gameplay::ThiefModeState::Chase;
    Car& car = *session->playerCar;
    // On the ground the first move is 3 m along X and 4 m along Z, which makes 5 m; the second
    // changes only the height and adds time but no distance.
    const std::array<engine::Vector3, 3> path{{{1, 0, 1}, {4, 7, 5}, {4, -2, 5}}};
    for (const engine::Vector3& at : path) {
        car.transform()->SetPosition(at);
        Step();
        session->CollectMetrics();
    }
    // Height changes do not count: 5 m on the ground plane over two sampled frames.
    EXPECT_FLOAT_EQ(session->totalDistance, 5.0f);
    EXPECT_NEAR(session->elapsedTime, 2.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(session->currentChaseElapsedTime, 2.0f / 60.0f, 1e-5f);
}

TEST_F(GameplayMetricsTest, CreditsPerHundredMetresAreTheTenKilometreAmountOverAHundredRoundedDown) {
    // Integer division drops the rest: 250 / 100 = 2, 99 / 100 = 0, 1000 / 100 = 10. An amount
    // below 100 therefore pays nothing per 100 m.
    for (const auto& [per10Km, per100m] : std::vector<std::pair<int, int>>{{250, 2}, {99, 0}, {1000, 10}}) {
        SCOPED_TRACE(per10Km);
        // Must come before MakeSession, because the session works out its 100 m amount while it is
        // created.
        RegisterSessionCatalogue(per10Km);
        Gameplay* session = MakeSession(Mode::Challenge, false);
        EXPECT_EQ(session->creditsBy100m, per100m);
        engine::Object::Destroy(session->gameObject());
        Step();
    }
}

TEST_F(GameplayMetricsTest, LoadsOnlyTheCountersOfItsMode) {
    PlayerPrefsObject::totalDistance(42.0f);
    PlayerPrefsObject::elapsedTime(7.0f);
    PlayerPrefsObject::police_mode_chase_count(5);
    PlayerPrefsObject::police_mode_won_count(2);
    PlayerPrefsObject::thief_mode_chase_count(9);
    PlayerPrefsObject::thief_mode_won_count(4);
    struct Loaded {
        Mode mode;
        std::array<int, 4> counters;  // police chases, police won, thief chases, thief won
    };
    for (const Loaded& c : {Loaded{Mode::Police, {5, 2, 0, 0}}, Loaded{Mode::Thief, {0, 0, 9, 4}},
                            Loaded{Mode::Challenge, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(AppConst::GameModeName(c.mode));
        const Gameplay* session = MakeSession(c.mode, false);
        // Distance and driving time are shared by the modes, so they load whichever mode is
        // chosen; only the chase counters depend on it.
        EXPECT_FLOAT_EQ(session->totalDistance, 42.0f);
        EXPECT_FLOAT_EQ(session->elapsedTime, 7.0f);
        EXPECT_EQ((std::array<int, 4>{session->police_mode_chase_count, session->police_mode_won_count,
                                      session->thief_mode_chase_count, session->thief_mode_won_count}),
                  c.counters);
    }
}

TEST_F(GameplayMetricsTest, PauseResumePauseSavesOnceAndProgressAfterASaveIsNeverSkipped) {
    const engine::Scene gameScene = engine::SceneManager::CreateScene(GameScene::SCENE_NAME);
    // The session's object has to be created in this scene, so that unloading the scene later
    // takes the session with it. The fixture's scene becomes active again right after.
    ASSERT_TRUE(engine::SceneManager::SetActiveScene(gameScene));
    // A police session does not load this counter and holds 0 for it; the stored 7 shows that its
    // save leaves the other mode's record alone.
    PlayerPrefsObject::thief_mode_chase_count(7);
    Gameplay* session = MakeSession(Mode::Police, false);
    ASSERT_EQ(session->gameObject()->scene(), gameScene);
    engine::SceneManager::SetActiveScene(scene());
    session->currentCredits = 1000;
    session->SetCredits(40, std::nullopt, engine::Color::white, false);
    session->totalDistance = 100.0f;
    session->police_mode_chase_count = 3;

    session->OnApplicationPause(true);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::totalDistance(), 100.0f);
    EXPECT_EQ(PlayerPrefsObject::police_mode_chase_count(), 3);
    EXPECT_EQ(PlayerPrefsObject::thief_mode_chase_count(), 7);
    EXPECT_EQ(PlayerPrefsObject::credits(), 1040);
    // Saving moves the earned 40 into the saved balance, 1000 + 40 = 1040, and empties the earned
    // part, so the 40 cannot be counted twice.
    EXPECT_EQ(session->currentCredits, 1040);
    EXPECT_EQ(session->creditsAccum, 0);

    // A second request right after a save, with only the clock moved on, is skipped.
    session->OnApplicationPause(false);
    Step();
    const float savedElapsed = PlayerPrefsObject::elapsedTime();
    // Changes the driving time alone; a change of distance would count as progress and be saved.
    session->elapsedTime = savedElapsed + 5.0f;
    session->OnApplicationPause(true);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::elapsedTime(), savedElapsed);

    // The next one saves again; then progress made after that save is stored on leaving even
    // though leaving is the second request in a row.
    session->OnApplicationPause(false);
    session->OnApplicationPause(true);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::elapsedTime(), savedElapsed + 5.0f);
    session->totalDistance = 200.0f;

    // Unloading destroys the session, and leaving this way must store the 200 m. The frame that
    // follows lets the unload finish before the checks.
    ASSERT_NE(engine::SceneManager::UnloadSceneAsync(gameScene), nullptr);
    Step();
    EXPECT_EQ(Gameplay::_instance(), nullptr);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::totalDistance(), 200.0f);
}

// `stored` is the unit record before the session is created, `toggle` acts on the finished
// session, and `expectedRecord` is what must be stored afterwards.
struct UnitCase {
    const char* label;
    int stored;
    void (*toggle)(Gameplay&);
    int expectedRecord;
    const char* speedLabel;
    const char* lengthLabel;
    const char* speedOf25ms;
    float speedOf100kmh;
    float lengthOf10km;
};

TEST_F(GameplayMetricsTest, UnitRecordAndTogglesSetLabelsAndFactors) {
    // 25 m/s is 90 km/h; the MPH factor of 0.621 makes that 55.89, shown as 56. In the second case
    // the record stays 2, so reading a unit does not rewrite it.
    const std::array<UnitCase, 5> cases{{
        {"km/h by default", 0, [](Gameplay&) {}, 0, "Km/h", "Km", "90", 100.0f, 10.0f},
        {"any stored value but 0 is MPH", 2, [](Gameplay&) {}, 2, "MPH", "Mi", "56", 62.1f, 6.21f},
        {"MPH toggle on", 0, [](Gameplay& g) { g.MPHUnitToggle(true); }, 1, "MPH", "Mi", "56", 62.1f, 6.21f},
        {"a toggle turned off changes nothing", 1, [](Gameplay& g) { g.KmhUnitToggle(false); }, 1, "MPH", "Mi",
         "56", 62.1f, 6.21f},
        {"km/h toggle on", 1, [](Gameplay& g) { g.KmhUnitToggle(true); }, 0, "Km/h", "Km", "90", 100.0f, 10.0f},
    }};
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Stored first, because the session takes its labels and factors from the record when it
        // is created.
        PlayerPrefsObject::unit(c.stored);
        Gameplay* session = MakeSession(Mode::Challenge, false);
        c.toggle(*session);
        EXPECT_EQ(PlayerPrefsObject::unit(), c.expectedRecord);
        EXPECT_EQ(session->unitSpeedLabel, c.speedLabel);
        EXPECT_EQ(session->unitLengthLabel, c.lengthLabel);
        EXPECT_EQ(engine::Format("{0:0}", 25.0f * MathHelper::ms2kmh * session->unitSpeedFactor), c.speedOf25ms);
        EXPECT_NEAR(100.0f * session->unitSpeedFactor, c.speedOf100kmh, 1e-4f);
        EXPECT_NEAR(10.0f * session->unitLengthFactor, c.lengthOf10km, 1e-5f);
        engine::Object::Destroy(session->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace game::testing
