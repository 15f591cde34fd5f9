/*
 * Drives RaceController through whole races in a small test world and checks ranking, lap
 * counting, lap times, the finish and the start countdown. Cars are moved by entering gates, by
 * placing them along the track or by writing their distance, and Step then lets the controller
 * update. Init comes before StartRace, and event handlers are subscribed before the call that
 * fires them. Tests with a table of cases rebuild the world for each case, so no lap or ranking
 * carries over.
 */
#include "game/race/race_controller.hpp"

#include "engine/core/time.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_semaphore.hpp"
#include "game/race/race_track_split.hpp"
#include "tests/game/race/race_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;
using DriverState = RaceDriver::DriverState;
using RaceState = RaceController::RaceState;

class RaceControllerTest : public RaceWorld {
protected:
    // Enters the gate after `driver`'s last one: the next step of a lap driven in order.
    void NextGate(RaceDriver& driver) {
        // Finds the driver's last gate and enters the following one, wrapping from the last gate
        // to the start line. The driver must already have a current gate; without one no entry
        // matches and the test fails.
        const auto& splits = controller->splits;
        for (std::size_t i = 0; i < splits.size(); ++i) {
            if (splits[i] == driver.currentSplit.Get()) {
                splits[(i + 1) % splits.size()]->Enter(driver);
                return;
            }
        }
        FAIL() << "the driver's last gate is not one of the race";
    }
    // Drives `driver` through the gates in order up to and including the start line.
    void ToTheLine(RaceDriver& driver) {
        // Moves first and checks afterwards, so a car standing on the line drives a full lap. From
        // any gate, as many steps as there are gates are enough to reach the line.
        for (std::size_t i = 0; i < controller->splits.size(); ++i) {
            NextGate(driver);
            if (driver.currentSplit == controller->splits.front().Get()) {
                return;
            }
        }
    }
};

TEST_F(RaceControllerTest, BeforeTheStartTheRankingIsTheGridOrder) {
    MakeRace(4);
    // Added out of order, so a ranking that followed the order of adding would fail.
    for (int grid : {3, 1, 4, 2}) {
        AddDriver(grid);
    }
    controller->Init();
    Step(2);
    EXPECT_EQ(RankedGrid(), (std::vector<int>{1, 2, 3, 4}));
    // Each grid place starts 5 m further back, so grid 4 begins at -15 m. These distances alone
    // give the ranking before the start.
    const std::array<float, 4> expected{0.0f, -5.0f, -10.0f, -15.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        const RaceDriver& driver = *controller->raceDrivers()[i];
        EXPECT_EQ(driver.position, static_cast<int>(i + 1));
        EXPECT_FLOAT_EQ(driver.maxDistance, expected[i]);
    }
    EXPECT_EQ(controller->currentLap(), 0);
}

TEST_F(RaceControllerTest, EqualDistancesKeepLastFramesOrder) {
    struct Case {
        const char* name;
        std::array<float, 3> first;
        std::array<float, 3> second;
        std::vector<int> ranked;
    };
    // The first frame sets an order and the second creates the tie. With {5, 8, 0} car 2 leads; at
    // {8, 8, 0} it stays ahead because equal distances do not swap places. This needs a sort that
    // keeps equal entries in order.
    const std::vector<Case> cases{
        {"all level: the order of adding", {10, 10, 10}, {10, 10, 10}, {1, 2, 3}},
        {"second draws level with the leader", {5, 8, 0}, {8, 8, 0}, {2, 1, 3}},
        {"third draws level with the first", {9, 0, 3}, {9, 0, 9}, {1, 3, 2}},
        {"third passes by a millimetre", {9, 0, 3}, {9, 0, 9.001f}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so the world is rebuilt by hand.
        TearDown();
        SetUp();
        MakeRace(2);
        std::vector<RaceDriver*> drivers{AddDriver(1), AddDriver(2), AddDriver(3)};
        controller->Init();
        controller->StartRace();
        for (RaceDriver* driver : drivers) {
            // A disabled driver does not update itself, so the distances written below survive
            // until the controller ranks them.
            driver->SetEnabled(false);
        }
        for (const auto& frame : {c.first, c.second}) {
            for (std::size_t i = 0; i < 3; ++i) {
                drivers[i]->maxDistance = frame[i];
            }
            Step();
        }
        EXPECT_EQ(RankedGrid(), c.ranked);
    }
}

TEST_F(RaceControllerTest, AReversingCarKeepsItsBestDistance) {
    MakeRace(2);
    RaceDriver* a = AddDriver(1);
    RaceDriver* b = AddDriver(2);
    controller->Init();
    a->SetEnabled(false);
    b->SetEnabled(false);
    // Places a car at z on the track with the given speed along it. The sign of the speed tells
    // the driver whether it is going the right way.
    const auto move = [this](RaceDriver& driver, float z, float speed) {
        const Vector3 point{0.0f, 0.0f, z};
        driver.Advance(track->GetNearestPointTF(point), point, Vector3{0.0f, 0.0f, speed});
    };
    // Distance is counted from z = 10, so A starts at 0 m and B, at z = 5, starts 5 m behind.
    move(*a, 10.0f, 0.0f);
    move(*b, 5.0f, 0.0f);
    controller->StartRace();
    struct Frame {
        float aZ, aSpeed, bZ, bSpeed;
        float aDistance, aMax;
        int leader;
    };
    // Distance is z - 10, and the ranking uses the best value reached. In the second frame A has
    // fallen back to 5 m and B is at 15 m, yet A leads with its best of 20 m. B takes over in the
    // third frame with 22 m.
    const std::vector<Frame> frames{
        {30, 10, 20, 10, 20, 20, 1},   // both forward: 20 and 10 m
        {15, -5, 25, 10, 5, 20, 1},    // A reverses 15 m; B at 15 m is still behind A's best
        {15, 0, 32, 10, 5, 20, 2},     // B passes A's best point
        {25, 10, 32, 0, 15, 20, 2},    // A forward again: distance grows, best stays
        {31, 10, 32, 0, 21, 21, 2},    // A beyond its old best, still short of B's 22 m
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const Frame& f = frames[i];
        move(*a, f.aZ, f.aSpeed);
        move(*b, f.bZ, f.bSpeed);
        Step();
        EXPECT_NEAR(a->distance, f.aDistance, 1e-3f);
        EXPECT_NEAR(a->maxDistance, f.aMax, 1e-3f);
        // A standing car counts as going the right way, even just after reversing.
        EXPECT_EQ(a->rightWay, f.aSpeed > 0.0f || (f.aSpeed == 0.0f));
        EXPECT_EQ(controller->raceDrivers().front()->gridPosition, f.leader);
    }
}

TEST_F(RaceControllerTest, AThreeLapRaceEndsWithItsLeaderAndClosesEachCarOnItsOwnLastLap) {
    MakeRace(3);
    std::vector<RaceDriver*> drivers{AddDriver(1), AddDriver(2), AddDriver(3), AddDriver(4)};
    int raceEnds = 0;
    int lapStarts = 0;
    std::vector<int> finishers;
    controller->onRaceEnd.Subscribe([&raceEnds] { ++raceEnds; });
    controller->onRaceStartLap.Subscribe([&lapStarts] { ++lapStarts; });
    // Records cars by grid position in the order they finish, to compare with their final ranks.
    controller->onDriverRaceEnd.Subscribe([&finishers](RaceDriver* d) { finishers.push_back(d->gridPosition); });
    controller->Init();
    controller->StartRace();
    Step();
    // Line crossings by grid position: everyone starts lap 1, then 3, 1 and 2 lap faster than 4;
    // car 4 never begins lap 4.
    const std::vector<int> crossings{1, 2, 3, 4, 3, 1, 2, 4, 3, 1, 2, 4, 3, 1, 2};
    // Car 3 crosses the line at indexes 2, 4, 8 and 12, so it begins lap 4 at index 12 and ends
    // the race. Cars 1 and 2 follow at 13 and 14. Car 4 crosses just three times.
    float firstCross = 0.0f;
    float leaderDone = 0.0f;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        StepSeconds(1.0f);
        RaceDriver& driver = *drivers[static_cast<std::size_t>(crossings[i] - 1)];
        ToTheLine(driver);
        if (i == 0) {
            firstCross = engine::Time::time;
        }
        // leaderDone doubles as a flag: zero means nobody has begun lap 4, and it is set once, by
        // the leader.
        if (driver.lap == 4 && leaderDone == 0.0f) {
            leaderDone = engine::Time::time;
            EXPECT_EQ(raceEnds, 1) << "the race ends as its leader begins lap 4";
            EXPECT_EQ(controller->raceState(), RaceState::Finish);
        } else if (leaderDone == 0.0f) {
            EXPECT_EQ(raceEnds, 0);
        }
    }
    Step();
    EXPECT_EQ(raceEnds, 1);
    // Counts laps begun by the race as a whole, one for each time the leader opens a new lap, not
    // the 15 single crossings.
    EXPECT_EQ(lapStarts, 4);
    EXPECT_EQ(controller->currentLap(), 4);
    EXPECT_EQ(finishers, (std::vector<int>{3, 1, 2}));
    // The race clock runs from the first crossing of the line, not from StartRace, and stops when
    // the leader is done. That makes about 12 seconds here.
    EXPECT_FLOAT_EQ(controller->raceStartTime(), firstCross);
    EXPECT_FLOAT_EQ(controller->raceEndTime(), leaderDone);
    EXPECT_FLOAT_EQ(controller->elapsedTime(), leaderDone - firstCross);
    // Indexed by grid position: car 3 won, then 1, then 2. Zero marks car 4, which did not finish
    // and stays in the Racing state.
    const std::array<int, 4> finalRank{2, 3, 1, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drivers[i]->finalPosition, finalRank[i]);
        EXPECT_EQ(drivers[i]->driverState, finalRank[i] > 0 ? DriverState::Finish : DriverState::Racing);
    }
    EXPECT_EQ(drivers[3]->position, 4) << "an unfinished car ranks behind every finished one";
    EXPECT_EQ(drivers[3]->lap, 3);
}

TEST_F(RaceControllerTest, PracticeNeverEnds) {
    MakeRace(2);
    RaceDriver* driver = AddDriver(1);
    // The largest int stands for an endless race. Comparing with laps + 1 would overflow, so the
    // finish test must work without that sum.
    controller->laps = std::numeric_limits<int>::max();
    int raceEnds = 0;
    controller->onRaceEnd.Subscribe([&raceEnds] { ++raceEnds; });
    controller->Init();
    controller->StartRace();
    for (int lap = 0; lap < 12; ++lap) {
        StepSeconds(0.5f);
        ToTheLine(*driver);
    }
    Step();
    // The first crossing begins lap 1, so twelve crossings leave the car in lap 12.
    EXPECT_EQ(driver->lap, 12);
    EXPECT_EQ(raceEnds, 0);
    EXPECT_EQ(controller->raceState(), RaceState::Racing);
    EXPECT_EQ(driver->driverState, DriverState::Racing);
    EXPECT_EQ(driver->finalPosition, 0);
}

TEST_F(RaceControllerTest, LapTimesAreComparedWithThePlaceholderAndTheRecords) {
    constexpr float kNone = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        bool player;
        float historicLap;
        float lap1, lap2;
        float best, diffLast, historic, diffHistoric;
    };
    // A historic difference changes just when the record is beaten. The AI car laps in 4 and then
    // 6, so its record stays 4 and the difference keeps the value from the first lap. With a
    // record of 2, laps of 5 and 4 leave the difference at 0.
    const std::vector<Case> cases{
        {"AI: the first lap beats the placeholder", false, 0, 4, 6, 4, 2, 4, 4 - 5941},
        {"player without records", true, kNone, 5, 3, 3, -2, 3, -2},
        {"player slower than the record", true, 2, 5, 4, 4, -1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeRace(2);
        RaceDriver* driver = AddDriver(1, c.player);
        EXPECT_FLOAT_EQ(driver->bestLapTime, RaceDriver::kPlaceholderTime);
        EXPECT_FLOAT_EQ(driver->historicBestRaceTime, RaceDriver::kPlaceholderTime);
        // Only the player is given stored records; an AI car starts from the placeholder time.
        if (c.player) {
            driver->SetHistoricRecords(c.historicLap, kNone);
        }
        controller->Init();
        controller->StartRace();
        Step();
        ToTheLine(*driver);
        StepSeconds(c.lap1);
        ToTheLine(*driver);
        // The first lap is compared with the placeholder, so the difference is large and negative.
        // The tolerance allows for time advancing in whole frames.
        EXPECT_NEAR(driver->diffLastBestLapTime, c.lap1 - RaceDriver::kPlaceholderTime, 0.05f);
        EXPECT_LT(driver->diffLastBestLapTime, 0.0f);
        StepSeconds(c.lap2);
        ToTheLine(*driver);
        EXPECT_NEAR(driver->lastLapTime, c.lap2, 0.05f);
        EXPECT_NEAR(driver->bestLapTime, c.best, 0.05f);
        EXPECT_NEAR(driver->diffLastBestLapTime, c.diffLast, 0.05f);
        EXPECT_NEAR(driver->historicBestLapTime, c.historic, 0.05f);
        EXPECT_NEAR(driver->diffLastBestHistoricLapTime, c.diffHistoric, 0.05f);
    }
}

TEST_F(RaceControllerTest, GatesCountOnlyInOrderAndAlongTheTrack) {
    struct Case {
        const char* name;
        int gates;
        int direction;
        std::vector<int> entered;
        int lap;
    };
    // A gate counts when the driver's last counted gate is the one before it. For {0, 2, 0}, gate
    // 0 begins lap 1, gate 2 is ignored because 1 is missing, and the second 0 is ignored because
    // the last counted gate is still 0. A single gate is its own predecessor, so each entry is a
    // lap.
    const std::vector<Case> cases{
        {"a single gate counts every entry", 1, 1, {0, 0, 0}, 3},
        {"in order", 3, 1, {0, 1, 2, 0}, 2},
        {"a cut past gate 1 is no lap", 3, 1, {0, 2, 0}, 1},
        {"the cut is made good by going back through gate 1", 3, 1, {0, 2, 0, 1, 2, 0}, 2},
        {"the same gate twice counts once", 3, 1, {0, 0, 1, 1, 2, 2, 0}, 2},
        {"against the spline no gate is wired", 3, -1, {0, 1, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeRace(c.gates);
        // Set before Init, so the race is initialised with the direction under test.
        controller->direction = c.direction;
        RaceDriver* driver = AddDriver(1);
        controller->Init();
        controller->StartRace();
        for (int gate : c.entered) {
            Step();
            controller->splits[static_cast<std::size_t>(gate)]->Enter(*driver);
        }
        EXPECT_EQ(driver->lap, c.lap);
    }
}

TEST_F(RaceControllerTest, AnEightSecondCountdownStartsTheRaceWithItsLastStep) {
    MakeRace(2);
    RaceDriver* driver = AddDriver(1);
    auto* semaphore = MakeObject("Semaphore")->AddComponent<RaceSemaphore>();
    semaphore->raceController = controller;
    std::array<engine::GameObject*, 3> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r] = MakeObject("Light" + std::to_string(r), semaphore->transform());
    }
    semaphore->firstLightsRow.emplace_back(rows[0]);
    semaphore->secondLightsRow.emplace_back(rows[1]);
    semaphore->thirdLightsRow.emplace_back(rows[2]);
    Step();
    struct Seen {
        int remaining;
        float time;
        std::array<bool, 3> lit;
    };
    std::vector<Seen> seen;
    std::vector<float> starts;
    // The lights are read inside the callback, so the expected rows hold only if the semaphore has
    // already handled the same step.
    controller->onCountdown.Subscribe([&](int remaining, int total) {
        EXPECT_EQ(total, 8);
        seen.push_back({remaining, engine::Time::time,
                        {rows[0]->activeSelf(), rows[1]->activeSelf(), rows[2]->activeSelf()}});
    });
    controller->onRaceStart.Subscribe([&] { starts.push_back(engine::Time::time); });
    // Init raises onInit, so the countdown has to be hooked up before the call below.
    controller->onInit.Subscribe([this] { controller->StartCountdown(8); });
    controller->Init();
    const float begun = engine::Time::time;
    // Bounds the wait, so a countdown that hangs fails the test. Stopping here matters because the
    // first and last entries are read afterwards.
    ASSERT_TRUE(UpdateUntil(60 * 10, [&] { return !controller->countdownRunning() && !starts.empty(); }));
    ASSERT_EQ(seen.size(), 8u);
    // Rows lit after each step, remaining 7 down to 0.
    constexpr std::array<std::array<bool, 3>, 8> kLit{{{false, false, false}, {false, false, false},
                                                       {false, false, false}, {true, false, false},
                                                       {true, true, false}, {true, true, true},
                                                       {true, true, true}, {false, false, false}}};
    ASSERT_EQ(starts.size(), 1u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].remaining, 7 - static_cast<int>(i));
        // The first step, with 7 remaining, comes at once and the others follow a second apart.
        // Eight steps therefore span seven seconds.
        EXPECT_NEAR(seen[i].time - begun, static_cast<float>(i), 0.02f);
        // One row is lit at 4 remaining, two at 3 and all three at 2 and 1; at 0 they are dark
        // again.
        EXPECT_EQ(seen[i].lit, kLit[i]) << "remaining " << seen[i].remaining;
    }
    // The start shares its time with the step that reaches 0; no extra second passes between them.
    EXPECT_FLOAT_EQ(starts.front(), seen.back().time);
    EXPECT_EQ(controller->raceState(), RaceState::Racing);
    EXPECT_EQ(driver->driverState, DriverState::Racing);
    for (engine::GameObject* row : rows) {
        EXPECT_FALSE(row->activeSelf()) << "the lights go out at the start";
    }
}

}  // namespace
}  // namespace game::testing
