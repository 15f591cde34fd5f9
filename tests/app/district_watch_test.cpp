/*
 * Drives a DistrictWatch with real scene loads in a test world and checks which frames it books as
 * streaming. Frame steps the engine first and then hands over a made-up duration, so the watch
 * sees the scene state that step left. Loads, unloads and samples share one watch, so its counts
 * and maximum build up through the whole test.
 */
#include "app/district_watch.hpp"

#include "content/city/city_districts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using engine::SceneManager;

class DistrictWatchTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Each scene gets three build steps, so a load is spread over frames instead of ending in
        // the first.
        const engine::SceneStep step = [](engine::Scene&) { engine::GameObject::Create("Shed"); };
        SceneManager::RegisterScene(content::CityDistricts::kHarbour, engine::SceneBuilder{step, step, step});
        SceneManager::RegisterScene("Elsewhere", engine::SceneBuilder{step, step, step});
    }

    // Runs a frame and books it as taking `ms`.
    void Frame(double ms) {
        Step();
        watch.Sample(ms);
    }

    DistrictWatch watch;
};

TEST_F(DistrictWatchTest, BooksTheFramesOfALoadAndOfAnUnloadOnly) {
    Frame(50.0);
    SceneManager::LoadSceneAsync("Elsewhere", engine::LoadSceneMode::Additive);
    for (int i = 0; i < 6; ++i) {
        Frame(40.0);
    }
    EXPECT_EQ(watch.streamingFrames(), 0) << "another scene is no district";
    SceneManager::LoadSceneAsync(content::CityDistricts::kHarbour, engine::LoadSceneMode::Additive);
    Frame(7.0);
    Frame(12.0);
    EXPECT_TRUE(watch.streamingFrame());
    // These fill the rest of the load; at 9 ms they stay below the 12 ms peak, which must survive.
    for (int i = 0; i < 6; ++i) {
        Frame(9.0);
    }
    ASSERT_TRUE(SceneManager::GetSceneByName(content::CityDistricts::kHarbour).isLoaded());
    EXPECT_EQ(watch.loadsCompleted(), 1);
    Frame(30.0);
    EXPECT_FALSE(watch.streamingFrame());
    EXPECT_DOUBLE_EQ(watch.streamingFrameMsMax(), 12.0);
    const int loadFrames = watch.streamingFrames();
    EXPECT_GE(loadFrames, 4);

    SceneManager::UnloadSceneAsync(content::CityDistricts::kHarbour);
    Frame(14.0);
    EXPECT_TRUE(watch.streamingFrame());
    // Only the 14 ms frame belongs to the unload: the count grows by one and 60 ms never becomes
    // the maximum.
    Frame(60.0);
    EXPECT_EQ(watch.streamingFrames(), loadFrames + 1);
    EXPECT_DOUBLE_EQ(watch.streamingFrameMsMax(), 14.0);
    EXPECT_EQ(watch.loadsCompleted(), 1);

    // Each completed load counts, the same district again too.
    SceneManager::LoadSceneAsync(content::CityDistricts::kHarbour, engine::LoadSceneMode::Additive);
    for (int i = 0; i < 8; ++i) {
        Frame(5.0);
    }
    EXPECT_EQ(watch.loadsCompleted(), 2);
}

}  // namespace
}  // namespace app
