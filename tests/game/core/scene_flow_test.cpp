/*
 * Checks how the game moves from scene to scene and what the loading panel shows on the way. Stub
 * scenes registered under the real names let a request run through the scene loader, the panel and
 * the engine's scene manager, while the tests step frames until the active scene changes. Request
 * parameters travel in static members, which outlive a scene, so the fixture puts those of the
 * game and menu scenes back before each test. The last test registers no scenes at all and covers
 * a start-up loader that has no menu to go to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/garage_scene.hpp"
#include "game/garage/garage.hpp"
#include "game/core/loader.hpp"
#include "game/core/loading_panel.hpp"
#include "game/core/menu_scene.hpp"
#include "game/core/scene_loader.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Each registered scene holds one object named after the scene, so a test can tell which
// builder ran.
class SceneFlowTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        for (const char* name : {"SceneA", "SceneB", MenuScene::SCENE_NAME, GameScene::SCENE_NAME,
                                 GarageScene::SCENE_NAME}) {
            // The name is captured by value because the builder runs later, when the loop variable
            // is gone.
            SceneManager::RegisterScene(name, [name](engine::Scene&) { GameObject::Create(name); });
        }
        // These statics survive from one test to the next, so without the reset a value left by an
        // earlier test could satisfy a check here.
        GameScene::gameMode = AppConst::GameMode::None;
        GameScene::testCarSetting.reset();
        MenuScene::showInterstitialAtLoaded = false;
    }

    // A panel template like the game's: a panel with a filled bar child.
    static void RegisterPanelTemplate() {
        engine::Resources::Register(LoadingPanel::RESOURCE_NAME, [](const engine::InstantiateContext&) {
            GameObject* root = GameObject::Create("LoadingPanel");
            auto* bar = GameObject::Create("Bar", root->transform())->AddComponent<engine::Image>();
            bar->type = engine::Image::Type::Filled;
            root->AddComponent<LoadingPanel>()->progressBarImage = bar;
            // The root is inactive when the builder returns, so PanelShown() turns true only after
            // something activates the panel.
            root->SetActive(false);
            return root;
        });
    }

    static std::string ActiveName() { return SceneManager::GetActiveScene().name(); }
    // A hidden panel still exists, so existence alone is not enough; the object must also be
    // active together with its parents.
    static bool PanelShown() {
        LoadingPanel* panel = LoadingPanel::existing();
        return panel != nullptr && panel->gameObject()->activeInHierarchy();
    }
};

TEST_F(SceneFlowTest, PanelBarTakesShowUnclampedAndTheSetterClamped) {
    RegisterPanelTemplate();
    GameObject* canvas = MakeObject("MainCanvas");
    canvas->tag = LoadingPanel::canvasTag;
    canvas->AddComponent<engine::Canvas>();
    // A second child gives the order check below something to compare with: alone under the
    // canvas, the panel would be first and last at once.
    MakeObject("Screen", canvas->transform());

    // Show stores the amount as given, so 1.5 stays 1.5, while the setter limits it to the range 0
    // to 1: 1.5 becomes 1 and -2 becomes 0.
    LoadingPanel::Show(1.5f);
    LoadingPanel* panel = LoadingPanel::existing();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(panel->progressBarImage->fillAmount, 1.5f);
    EXPECT_FLOAT_EQ(LoadingPanel::progressBarValue(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(LoadingPanel::progressBarValue(-2.0f), 0.0f);
    EXPECT_EQ(panel->transform()->parent(), canvas->transform());
    EXPECT_EQ(panel->gameObject()->name, "LoadingPanel") << "copy marker removed";

    LoadingPanel::Hide();
    EXPECT_FALSE(PanelShown());
    // The panel is moved behind its sibling, so ending up last again can only be the work of the
    // second Show.
    panel->transform()->SetAsFirstSibling();
    LoadingPanel::Show(0.0f);
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), canvas->transform()->childCount() - 1) << "shown on top";
    EXPECT_EQ(LoadingPanel::existing(), panel) << "one panel per scene";
}

TEST_F(SceneFlowTest, MissingTemplateGivesABarePanelOutsideAnyCanvas) {
    LoadingPanel::Show(0.3f);
    LoadingPanel* panel = LoadingPanel::existing();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(panel->transform()->parent(), nullptr);
    // With no bar image the value reads 1, whatever was passed before: neither the 0.3 given to
    // Show nor the 0.2 given to the setter is kept.
    EXPECT_FLOAT_EQ(LoadingPanel::progressBarValue(), 1.0f);
    EXPECT_FLOAT_EQ(LoadingPanel::progressBarValue(0.2f), 1.0f) << "nothing to store without a bar";
}

TEST_F(SceneFlowTest, BackgroundLoadShowsTheFullBarBeforeTheSwitchAndDropsASecondRequest) {
    RegisterPanelTemplate();
    SceneLoader::LoadSceneAsync("SceneA");
    // Made while the first load is still under way, so it has to be dropped, not queued. The
    // SceneB checks further down depend on this.
    SceneLoader::LoadSceneAsync("SceneB");
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(LoadingPanel::progressBarValue(), 0.0f);

    float lastBar = -1.0f;
    int frames = 0;
    ASSERT_TRUE(UpdateUntil(60, [&] {
        ++frames;
        // The scene is checked before the bar is read, so lastBar keeps the value from the last
        // frame still spent in the old scene.
        if (ActiveName() == "SceneA") {
            return true;
        }
        EXPECT_EQ(ActiveName(), "TestScene");
        lastBar = LoadingPanel::progressBarValue();
        return false;
    }));
    EXPECT_FLOAT_EQ(lastBar, 1.0f) << "the bar shows 1 in the frames before the switch";
    EXPECT_GE(frames, 4) << "one frame before the load, then the finishing frames";
    EXPECT_NE(GameObject::Find("SceneA"), nullptr);
    EXPECT_FALSE(SceneManager::GetSceneByName("SceneB").IsValid());
    EXPECT_EQ(SceneLoader::current(), nullptr) << "the loader went with its scene";

    // Thirty more frames give a queued request time to show itself; if SceneB had only been
    // postponed, it would become active here.
    Step(30);
    EXPECT_EQ(ActiveName(), "SceneA") << "the dropped request never loads";
    SceneLoader::LoadSceneAsync("SceneB");
    EXPECT_TRUE(UpdateUntil(60, [] { return ActiveName() == "SceneB"; })) << "the next scene makes a new loader";
}

TEST_F(SceneFlowTest, GameSceneRequestStoresItsParametersAndAlwaysShowsThePanel) {
    auto car = std::make_shared<GameSettings::CarGameSetting>();
    car->name = "Coupe";
    GameScene::LoadSceneAsync(AppConst::GameMode::CarTest, car, false);
    EXPECT_TRUE(PanelShown()) << "the scene loader shows the panel anyway";
    EXPECT_EQ(GameScene::gameMode, AppConst::GameMode::CarTest);
    EXPECT_EQ(GameScene::testCarSetting, car);
    EXPECT_TRUE(UpdateUntil(60, [] { return ActiveName() == GameScene::SCENE_NAME; }));
    EXPECT_EQ(GameScene::gameMode, AppConst::GameMode::CarTest) << "never reset by the load";
}

TEST_F(SceneFlowTest, MenuLoadsAtOnceWithThePanelOnlyWhenAsked) {
    // The first argument ends up in showInterstitialAtLoaded and the second decides about the
    // panel. The asynchronous call at the end also passes false for the panel and still gets one,
    // because that load goes through the scene loader.
    MenuScene::LoadScene(true, false);
    EXPECT_EQ(LoadingPanel::existing(), nullptr);
    EXPECT_TRUE(MenuScene::showInterstitialAtLoaded);
    Step();
    EXPECT_EQ(ActiveName(), MenuScene::SCENE_NAME);

    MenuScene::LoadScene(false, true);
    EXPECT_TRUE(PanelShown());
    Step();
    EXPECT_EQ(ActiveName(), MenuScene::SCENE_NAME);
    EXPECT_FALSE(MenuScene::showInterstitialAtLoaded);

    // The menu has to be left first; otherwise the final wait would be met by the menu that is
    // already active, before anything had loaded.
    SceneManager::LoadScene("SceneA");
    Step();
    MenuScene::LoadSceneAsync(true, false);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(UpdateUntil(60, [] { return ActiveName() == MenuScene::SCENE_NAME; }));
}

TEST_F(SceneFlowTest, GarageParametersStartIdleAndOpenTheGarage) {
    // This is a reference to the shared parameters themselves, not a copy, so the idle values have
    // to be checked before the request is assigned below.
    const GarageScene& idle = AppConst::garageScene();
    EXPECT_EQ(idle.sceneName, "GarageScene");
    EXPECT_FALSE(idle.play || idle.fromTestCar || idle.toGift);
    EXPECT_EQ(idle.gameMode, AppConst::GameMode::None);
    EXPECT_EQ(idle.garageMode, Garage::GarageMode::Normal);
    EXPECT_EQ(idle.selectedCarSetting, nullptr);

    GarageScene request;
    request.play = true;
    request.gameMode = AppConst::GameMode::Thief;
    request.garageMode = Garage::GarageMode::Civil;
    // The whole request is copied into the shared parameters before the load starts, and Civil
    // must still be there after the switch for the garage to open in that mode.
    AppConst::garageScene() = request;
    AppConst::garageScene().LoadSceneAsync(false);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(UpdateUntil(60, [] { return ActiveName() == GarageScene::SCENE_NAME; }));
    EXPECT_EQ(AppConst::garageScene().garageMode, Garage::GarageMode::Civil);
    // The fixture does not reset the garage parameters, so they are put back by hand; the idle
    // checks at the top rely on the defaults.
    AppConst::garageScene() = GarageScene();
}

TEST_F(SceneFlowTest, StartUpLoaderGoesToTheMenuOnItsFirstFrame) {
    const auto* loader = MakeObject("Loader")->AddComponent<Loader>();
    // The loader has to be looked at before the step, because the scene switch takes its object
    // along.
    EXPECT_EQ(loader->asyncOperation, nullptr);
    Step();
    EXPECT_EQ(ActiveName(), MenuScene::SCENE_NAME) << "switched at the end of the loader's first frame";
    EXPECT_EQ(LoadingPanel::existing(), nullptr) << "the start-up scene's panel went with it";
}

using LoaderWithoutMenuTest = TestWorld;

// The plain test world registers no scenes, so the loader finds no menu to request. It gets three
// frames, although one is enough for the switch in the test above, and must neither ask for the
// menu nor leave a panel behind.
TEST_F(LoaderWithoutMenuTest, StaysInItsSceneWhenTheBuildHasNoMenu) {
    auto* loader = MakeObject("Loader")->AddComponent<Loader>();
    Step(3);
    EXPECT_FALSE(loader->menuRequested());
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), scene());
    EXPECT_EQ(LoadingPanel::existing(), nullptr);
}

}  // namespace
}  // namespace game
