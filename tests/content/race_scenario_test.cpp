/*
 * Runs complete three-lap races with six cars on three planned tracks and checks the results for
 * consistency. Race plans a track, builds its scene, puts the cars on the grid and hooks into the
 * controller's events before starting it. It then samples every driver frame by frame until all
 * have finished or the time is up, and returns what it saw as an Outcome. The test compares the
 * order of the finish events with the places the drivers were given, and sets limits for leaving
 * the road and for overtaking.
 */
#include "content/race/race_scene.hpp"
#include "content/race/race_track_planner.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_entry.hpp"
#include "tests/content/ai_city_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace content::testing {
namespace {

using DriverState = game::RaceDriver::DriverState;

// A class C field, front of the grid first: the lighter hatchbacks start behind the sedans.
constexpr std::array<const char*, 6> kField{"CitySedan", "CitySedan", "Hatchback",
                                            "CitySedan", "Hatchback", "Hatchback"};
// Longest race allowed, frames at 60 per second.
constexpr int kMaxFrames = 60 * 900;

class RaceScenarioTest : public AICityTest {
protected:
    struct Outcome {
        std::vector<int> finishOrder;  // grid positions in the order they completed lap 3
        // Indexed the other way round from finishOrder: the entry at grid position minus one holds
        // the final place. If the car from grid 3 wins, finishOrder[0] is 3 and finalPositions[2]
        // is 1.
        std::vector<int> finalPositions;
        float worstOffRoad = 0.0f;
        int overtakes = 0;
        bool finished = false;
    };

    Outcome Race(int index) {
        Outcome outcome;
        const std::optional<RaceTrackPlan> plan = RaceTrackPlanner::PlanChecked(city.layout, index);
        // The early returns hand back an Outcome with an empty finishOrder, which the size check
        // in the test then stops at.
        if (!plan) {
            ADD_FAILURE() << "race " << index << " failed its checks";
            return outcome;
        }
        game::RaceController* race = RaceScene::Build(*plan);
        Step();
        std::vector<game::RaceDriver*> drivers;
        for (std::size_t k = 0; k < kField.size(); ++k) {
            game::Car* car = SpawnCar(kField[k], game::Car::Mode::Race, plan->grid[k].position, 0.0f);
            if (car == nullptr) {
                return outcome;
            }
            // Grid positions count from 1 while the slots count from 0, so drivers[k] has grid
            // position k + 1. The lookup by grid position in the test relies on this order.
            drivers.push_back(game::RaceEntry::Enter(*race, *car, static_cast<int>(k + 1),
                                                     "Driver " + std::to_string(k + 1), false));
        }
        race->laps = 3;
        // The callback keeps a reference to the local outcome, so the controller must not report a
        // finish after this method has returned; it is destroyed before that.
        race->onDriverRaceEnd.Subscribe(
            [&outcome](game::RaceDriver* driver) { outcome.finishOrder.push_back(driver->gridPosition); });
        // Subscribed before Init is called, so that an event raised during Init is not missed.
        race->onInit.Subscribe([race] { race->StartCountdown(8); });
        race->Init();
        std::map<const game::RaceDriver*, int> lastPosition;
        int frame = 0;
        outcome.finished = UpdateUntil(kMaxFrames, [&] {
            ++frame;
            // At 60 frames per second the hulls are measured four times a second. Cars that have
            // finished are left out, as they no longer race.
            if (frame % 15 == 0) {
                for (const game::RaceDriver* driver : drivers) {
                    const auto* car = driver->GetComponent<game::Car>();
                    if (driver->driverState != DriverState::Finish) {
                        outcome.worstOffRoad = std::max(outcome.worstOffRoad, HullOffRoad(*car));
                    }
                }
            }
            for (const game::RaceDriver* driver : drivers) {
                const auto seen = lastPosition.find(driver);
                // A smaller number is a better place, so going from 4 to 3 counts once, and the
                // car that drops from 3 to 4 adds nothing. In the first frame there is no earlier
                // place to compare with. Changes before lap 1 are ignored, which keeps the sorting
                // out after the start from counting.
                if (driver->driverState == DriverState::Racing && driver->lap >= 1 && seen != lastPosition.end() &&
                    driver->position < seen->second) {
                    ++outcome.overtakes;
                }
                // Stored even when nothing was counted, so a place gained before lap 1 is not
                // credited later.
                lastPosition[driver] = driver->position;
            }
            return std::all_of(drivers.begin(), drivers.end(),
                               [](const game::RaceDriver* d) { return d->driverState == DriverState::Finish; });
        });
        for (const game::RaceDriver* driver : drivers) {
            outcome.finalPositions.push_back(driver->finalPosition);
        }
        // The finished cars cruise on: clear them and the race away before the next one.
        for (game::RaceDriver* driver : drivers) {
            engine::Destroy(driver->gameObject());
        }
        engine::Destroy(race->gameObject());
        Step();
        return outcome;
    }
};

TEST_F(RaceScenarioTest, SixCarsRaceThreeLapsOnThreeTracks) {
    // One track of each character: a technical loop, a fast lap and a figure-eight.
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        // Engine time runs on from one race to the next, so the message needs the difference.
        const float begun = engine::Time::time;
        const Outcome outcome = Race(index);
        EXPECT_TRUE(outcome.finished) << "after " << engine::Time::time - begun << " s only "
                                      << outcome.finishOrder.size() << " cars finished";
        ASSERT_EQ(outcome.finishOrder.size(), kField.size());
        for (std::size_t rank = 0; rank < outcome.finishOrder.size(); ++rank) {
            const int grid = outcome.finishOrder[rank];
            // If the car from grid 4 comes second, rank is 1, finishOrder[1] is 4, and
            // finalPositions[3] must be 2.
            EXPECT_EQ(outcome.finalPositions[static_cast<std::size_t>(grid - 1)], static_cast<int>(rank + 1))
                << "the car from grid " << grid << " crossed the line " << rank + 1 << "th";
        }
        EXPECT_LE(outcome.worstOffRoad, 2.0f);
        EXPECT_GE(outcome.overtakes, 1);
    }
}

}  // namespace
}  // namespace content::testing
