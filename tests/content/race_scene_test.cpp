/*
 * Loads one race scene on top of the running one and compares it with a plan worked out
 * separately. The races are registered first, since loading goes by scene name, and the controller
 * is looked up after two frames. Both sides start from the same default city parameters and index
 * 4, so the comparison relies on the city and the plan coming out the same each time.
 */
#include "content/race/race_scene.hpp"

#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_layout.hpp"
#include "content/race/race_track_planner.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/physics/collider.hpp"
#include "engine/spline/spline.hpp"
#include "game/core/app_const.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_semaphore.hpp"
#include "game/race/race_track_split.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

namespace content {
namespace {

class RaceSceneTest : public TestWorld {};

TEST_F(RaceSceneTest, ARaceSceneLoadsOnTopWithItsTrackGatesGridAndLight) {
    RegisterRaces(CityGeneratorParameters{});
    for (int index = 0; index < RaceTrackPlanner::kTracks; ++index) {
        EXPECT_TRUE(engine::SceneManager::IsRegistered(game::AppConst::RaceSceneName(index))) << index;
    }
    const auto plan = RaceTrackPlanner::PlanChecked(CityLayout::Generate(CityGeneratorParameters{}), 4);
    ASSERT_TRUE(plan.has_value());
    engine::SceneManager::LoadScene(RaceScene::Name(4), engine::SceneManager::LoadSceneMode::Additive);
    Step(2);
    game::RaceController* race = RaceScene::Find();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(scene().isLoaded()) << "the scene below stays";
    ASSERT_TRUE(race->track && race->alternativeTrack);
    EXPECT_TRUE(race->track->closed);
    // The track may differ from the planned length by 5 percent: for a plan of 1000 m, anything
    // from 950 to 1050 m passes.
    EXPECT_NEAR(race->track->Length(), plan->length, plan->length * 0.05f);
    EXPECT_EQ(race->gridPositions.size(), static_cast<std::size_t>(RaceTrackPlanner::kGridSlots));
    ASSERT_EQ(race->splits.size(), plan->gates.size());
    for (const engine::Ref<game::RaceTrackSplit>& split : race->splits) {
        // The reference and its collider are both checked before use, as the next line goes
        // through them.
        ASSERT_TRUE(split && split->coll);
        EXPECT_TRUE(split->coll->isTrigger());
    }
    const auto* light = engine::GameObject::FindObjectOfType<game::RaceSemaphore>();
    ASSERT_NE(light, nullptr);
    // The light must point at the controller found above, not just at some controller.
    EXPECT_EQ(light->raceController.Get(), race);
    EXPECT_EQ(light->firstLightsRow.size(), 3u);
}

}  // namespace
}  // namespace content
