#include "game/vehicle/game_manager.hpp"

#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/garage_scene.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace game::testing {
namespace {

class GameManagerTest : public TestWorld {
protected:
    void TearDown() override {
        AppConst::garageScene() = GarageScene{};
        GameScene::gameMode = AppConst::GameMode::None;
        GameScene::testCarSetting.reset();
        TestWorld::TearDown();
    }
};

TEST_F(GameManagerTest, LeavingACarTestReopensTheGarageAsItWasWithTheTestedCar) {
    GarageScene opened;
    opened.garageMode = GarageScene::GarageMode::Civil;
    opened.play = true;
    opened.gameMode = AppConst::GameMode::Thief;
    opened.toGift = true;
    AppConst::garageScene() = opened;
    auto tested = std::make_shared<GameSettings::CarGameSetting>();
    tested->name = "Coupe";
    GameScene::gameMode = AppConst::GameMode::CarTest;
    GameScene::testCarSetting = tested;

    MakeObject("GameManager")->AddComponent<GameManager>()->Exit();

    const GarageScene& next = AppConst::garageScene();
    EXPECT_TRUE(next.fromTestCar);
    EXPECT_EQ(next.selectedCarSetting, tested);
    EXPECT_EQ(next.sceneName, GarageScene::SCENE_NAME);
    EXPECT_EQ(next.garageMode, GarageScene::GarageMode::Civil) << "the garage comes back in its own mode";
    EXPECT_TRUE(next.play);
    EXPECT_EQ(next.gameMode, AppConst::GameMode::Thief);
    EXPECT_FALSE(next.toGift) << "the gift car is not shown over the tested one";
}

}  // namespace
}  // namespace game::testing
