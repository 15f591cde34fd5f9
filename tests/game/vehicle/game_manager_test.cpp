/*
 * Exercises the in-game pause panel against a fake session and fake advertising that record what
 * is asked of them. MakeManager puts the session in a game mode, builds the panel while its
 * manager is inactive, then activates it and steps one frame. Tests go on to call Pause, Resume,
 * Exit or a settings handler and read the outcome from the preferences, the controls, the recorded
 * calls, the time scale and the active scene. The data handed to the next scene lives in statics
 * that outlast the test world, so TearDown has to reset them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/app_const.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/garage_scene.hpp"
#include "game/core/menu_scene.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/game_manager.hpp"
#include "game/vehicle/pause_advertising.hpp"
#include "game/vehicle/pause_session.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using Mode = AppConst::GameMode;

// A session that records what the panel asks of it.
class FakeSession : public engine::Behaviour, public PauseSession {
public:
    // MakeManager overwrites this before the manager exists, so a test chooses the mode there and
    // not here.
    Mode mode = Mode::Thief;
    // Counts how often the aid levels were handed to the player's car. Moving a slider or
    // restoring a default must leave it unchanged; Resume and Exit each raise it by one.
    int aidsApplied = 0;
    // Arguments in call order, so true followed by false reads as one pause and one resume.
    std::vector<bool> pauses;
    engine::Ref<engine::RectTransform> map;
    engine::Ref<engine::RectTransform> gauge;
    // Not null, so the exit tests can tell this very record from the null expected after modes
    // other than a car test.
    std::shared_ptr<GameSettings::CarGameSetting> car = std::make_shared<GameSettings::CarGameSetting>();

    [[nodiscard]] Mode PausedGameMode() const override { return mode; }
    void SetPlayerCarAids() override { ++aidsApplied; }
    void OnPaused(bool paused) override { pauses.push_back(paused); }
    [[nodiscard]] engine::Ref<engine::RectTransform> MapPanel() const override { return map; }
    [[nodiscard]] engine::Ref<engine::RectTransform> GaugePanel() const override { return gauge; }
    [[nodiscard]] std::shared_ptr<GameSettings::CarGameSetting> PlayerCarSetting() const override { return car; }
};

class RecordingAds : public PauseAdvertising {
public:
    // One list for all three calls, so that their order can be checked as well as their number.
    std::vector<std::string> calls;
    void CreateBannerAd() override { calls.emplace_back("create"); }
    void ShowBannerAd() override { calls.emplace_back("banner"); }
    void ShowInterstitialAdIfReady() override { calls.emplace_back("interstitial"); }
};

class GameManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // An in-memory store starts empty and leaves no file behind.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        AppSettingsHelper::Reset();
        engine::UiFactory::CreateEventSystem();
        canvas = engine::UiFactory::CreateCanvas("GameCanvas")->transform();
        // Has to exist before MakeManager, which writes the mode into it and hands it to the
        // manager.
        session = MakeObject("Gameplay")->AddComponent<FakeSession>();
        session->map = engine::UiFactory::CreateRect(canvas, "MapPanel");
        session->gauge = engine::UiFactory::CreateRect(canvas, "GaugePanel");
    }
    void TearDown() override {
        // The world goes first, so that none of its objects is left to change the statics reset
        // below.
        TestWorld::TearDown();
        AppSettingsHelper::Reset();
        // The exit tests set this flag and the garage hand-over. Left alone, a true from the
        // multiplayer case would break the next case, which expects false.
        MenuScene::showInterstitialAtLoaded = false;
        AppConst::garageScene() = GarageScene{};
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    // A panel with its four sliders and texts, created inactive so that `configure` runs first.
    GameManager* MakeManager(Mode mode, const std::function<void(GameManager&)>& configure = {}) {
        // In place before the manager is created, so the manager sees the chosen mode whenever it
        // reads it.
        session->mode = mode;
        engine::GameObject* object = MakeObject("GameManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<GameManager>();
        manager->gameplay = session;
        engine::RectTransform* panel = engine::UiFactory::CreateRect(canvas, "PausePanel", 600.0f, 400.0f);
        manager->pausePanel = panel->gameObject();
        // Creates one slider at a given height in the panel. The heights 90, 30, -30 and -90 lie
        // 60 apart, so the sliders do not cover each other.
        const auto slider = [panel](const char* name, float y) {
            engine::Slider* s = engine::UiFactory::CreateSlider(panel->transform(), name);
            s->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, y};
            return s;
        };
        manager->tractionControlSlider = slider("Traction", 90.0f);
        manager->brakeAssistSlider = slider("Brake", 30.0f);
        manager->steeringLimitSlider = slider("Limit", -30.0f);
        manager->steeringAssistSlider = slider("Assist", -90.0f);
        manager->tractionControlValueText = engine::UiFactory::CreateText(panel->transform(), "TractionValue");
        manager->brakeAssistValueText = engine::UiFactory::CreateText(panel->transform(), "BrakeValue");
        manager->steeringLimitValueText = engine::UiFactory::CreateText(panel->transform(), "LimitValue");
        manager->steeringAssistValueText = engine::UiFactory::CreateText(panel->transform(), "AssistValue");
        // The control that should hold the focus when the panel opens; the focus test relies on it
        // being the traction slider.
        manager->firstSelected = manager->tractionControlSlider.Get();
        // An empty std::function tests as false and would throw if it were called.
        if (configure) {
            configure(*manager);
        }
        // Creation-time work starts here, with every reference and each change made by configure
        // in place. The step then runs the first frame, which the hidden panel and the banner
        // depend on.
        object->SetActive(true);
        Step();
        return manager;
    }

    static void RegisterScenes() {
        // The scenes get empty builders, which is enough for a load to succeed. Exit depends on
        // the target being registered, so a test that wants it to fail simply does not call this.
        for (const char* name : {MenuScene::SCENE_NAME, GarageScene::SCENE_NAME}) {
            engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
        }
    }

    bool ActiveSceneBecomes(const std::string& name) {
        // The load takes effect on a later update, so this keeps updating and returns false if the
        // name has not appeared within the limit of 120. The name is captured by reference, which
        // is fine because the condition is not used after the call.
        return UpdateUntil(120, [&name] { return engine::SceneManager::GetActiveScene().name() == name; });
    }

    // Both objects belong to the test world and must not be used after TearDown.
    engine::Transform* canvas = nullptr;
    FakeSession* session = nullptr;
};

struct AidTextCase {
    float value;
    const char* text;
};

TEST_F(GameManagerTest, AidValueTextIsTheTruncatedPercentage) {
    // Truncation shows where rounding would differ: 0.999 is 99.9 percent and must read 99, and
    // 0.005 is half a percent and must read 0. The value 0.86 guards against a float error that
    // would turn 86 into 85.
    for (const AidTextCase& c : std::vector<AidTextCase>{{0.86f, "86"}, {0.005f, "0"}, {1.0f, "100"},
                                                         {0.0f, "0"}, {0.999f, "99"}, {0.5f, "50"}}) {
        EXPECT_EQ(GameManager::AidValueText(c.value), c.text) << c.value;
    }
}

TEST_F(GameManagerTest, StartHidesThePanelAndShowsTheStoredLevels) {
    // Written before the manager exists, so that its start-up has a stored level to pick up.
    PlayerPrefsObject::brakeAssist(0.25f);
    GameManager* manager = MakeManager(Mode::Thief);
    EXPECT_FALSE(manager->pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(manager->brakeAssistSlider->value(), 0.25f);
    EXPECT_EQ(manager->brakeAssistValueText->text, "25");
    // No traction level was stored, so this is the default of 1.0, which is not the 0.86 that the
    // restore button writes.
    EXPECT_EQ(manager->tractionControlValueText->text, "100");
}

struct RestoreCase {
    // Only a label for failure messages.
    const char* aid;
    // Member pointers let one loop cover all four aids; each row has to name the handler, slider,
    // text and record of the same aid.
    void (GameManager::*restore)();
    engine::Ref<engine::Slider> GameManager::*slider;
    engine::Ref<engine::Text> GameManager::*text;
    // The same function reads and writes: given a level it stores it, given an empty optional it
    // only returns the stored one.
    float (*record)(std::optional<float>);
    float level;
    const char* shown;
};

TEST_F(GameManagerTest, RestoreButtonsWriteTheirLevelMoveTheSliderAndShowIt) {
    GameManager* manager = MakeManager(Mode::Thief);
    // The four levels all differ, so a handler that writes to another aid's record, slider or text
    // fails its own row.
    const std::vector<RestoreCase> cases{
        {"traction", &GameManager::RestoreDefaultTractionControl, &GameManager::tractionControlSlider,
         &GameManager::tractionControlValueText, &PlayerPrefsObject::tractionControl, 0.86f, "86"},
        {"brake", &GameManager::RestoreDefaultBrakeAssist, &GameManager::brakeAssistSlider,
         &GameManager::brakeAssistValueText, &PlayerPrefsObject::brakeAssist, 0.9f, "90"},
        {"limit", &GameManager::RestoreDefaultSteeringLimit, &GameManager::steeringLimitSlider,
         &GameManager::steeringLimitValueText, &PlayerPrefsObject::steeringLimit, 0.6f, "60"},
        {"assist", &GameManager::RestoreDefaultSteeringAssist, &GameManager::steeringAssistSlider,
         &GameManager::steeringAssistValueText, &PlayerPrefsObject::steeringAssist, 0.5f, "50"},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.aid);
        (manager->*c.restore)();
        // The empty optional makes this a pure read, so the check cannot alter the record.
        EXPECT_FLOAT_EQ(c.record(std::nullopt), c.level);
        EXPECT_FLOAT_EQ((manager->*c.slider)->value(), c.level);
        EXPECT_EQ((manager->*c.text)->text, c.shown);
    }
    EXPECT_EQ(session->aidsApplied, 0) << "the car waits for resume or exit";
}

TEST_F(GameManagerTest, SliderHandlersStoreAndShowTheLevel) {
    GameManager* manager = MakeManager(Mode::Thief);
    // Connected by hand, because MakeManager creates the sliders without subscribing any handler.
    manager->steeringLimitSlider->onValueChanged.Subscribe(manager, &GameManager::SteeringLimit);
    manager->steeringLimitSlider->SetValue(0.42f);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::steeringLimit(), 0.42f);
    // The nearest float to 0.42 lies slightly below it. Times 100 in float arithmetic it rounds to
    // 42, but in double precision it would stay just under and truncate to 41, so changing the
    // type of that calculation can break this text.
    EXPECT_EQ(manager->steeringLimitValueText->text, "42");
    manager->Pause();
    manager->Resume();
    // One in total: the slider change stored the level without touching the car, and Resume
    // applied it.
    EXPECT_EQ(session->aidsApplied, 1);
}

TEST_F(GameManagerTest, SwitchMapPanelTwiceRestoresRecordAndPanel) {
    GameManager* manager = MakeManager(Mode::Thief);
    // The map starts out shown. Record and panel are checked together after each switch, because a
    // panel toggled without its record would come back in the wrong state in the next game.
    manager->SwitchMapPanel();
    EXPECT_FALSE(PlayerPrefsObject::enableMap());
    EXPECT_FALSE(session->map->gameObject()->activeSelf());
    manager->SwitchMapPanel();
    EXPECT_TRUE(PlayerPrefsObject::enableMap());
    EXPECT_TRUE(session->map->gameObject()->activeSelf());
    manager->SwitchGaugePanel();
    EXPECT_FALSE(PlayerPrefsObject::enableGauge());
    EXPECT_FALSE(session->gauge->gameObject()->activeSelf());
}

struct ExitCase {
    Mode mode;
    const char* scene;
    // Whether the menu is asked to show an interstitial once it has loaded.
    bool interstitial;
};

class GameManagerExitTest : public GameManagerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(GameManagerExitTest, ExitLoadsTheMenuOrAfterATestDriveTheGarage) {
    const ExitCase& c = GetParam();
    // Without the registered scenes Exit would leave the panel open and the checks below would
    // fail.
    RegisterScenes();
    GameManager* manager = MakeManager(c.mode);
    manager->Pause();
    manager->Exit();
    // Exit applies the aid levels itself, without a Resume before it.
    EXPECT_EQ(session->aidsApplied, 1);
    EXPECT_FALSE(manager->pausePanel->activeSelf());
    EXPECT_EQ(MenuScene::showInterstitialAtLoaded, c.interstitial);
    const GarageScene& garage = AppConst::garageScene();
    EXPECT_EQ(garage.fromTestCar, c.mode == Mode::CarTest);
    // Compares pointers: after a car test the garage gets the session's own record and not a copy,
    // and after the other modes it gets none.
    EXPECT_EQ(garage.selectedCarSetting, c.mode == Mode::CarTest ? session->car : nullptr);
    // Back while the next scene loads does not bring the panel back over it.
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Step();
    EXPECT_FALSE(manager->IsPaused());
    // Releases the key, so it is not still held down while the next scene is awaited.
    engine::Input::Reset();
    EXPECT_TRUE(ActiveSceneBecomes(c.scene));
}

// Only multiplayer requests an interstitial and only a car test leads to the garage; a new mode
// that differs from the rest needs its own row.
INSTANTIATE_TEST_SUITE_P(EveryMode, GameManagerExitTest,
                         ::testing::Values(ExitCase{Mode::Thief, MenuScene::SCENE_NAME, false},
                                           ExitCase{Mode::Police, MenuScene::SCENE_NAME, false},
                                           ExitCase{Mode::Challenge, MenuScene::SCENE_NAME, false},
                                           ExitCase{Mode::Multiplayer, MenuScene::SCENE_NAME, true},
                                           ExitCase{Mode::CarTest, GarageScene::SCENE_NAME, false}));

TEST_F(GameManagerTest, ExitWithoutTheTargetSceneKeepsThePanel) {
    // RegisterScenes is deliberately not called, so the garage cannot be loaded.
    GameManager* manager = MakeManager(Mode::CarTest);
    manager->Pause();
    manager->Exit();
    EXPECT_TRUE(manager->pausePanel->activeSelf());
    // The game is still paused, and the garage hand-over has not been filled in for a scene that
    // will not open.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_FALSE(AppConst::garageScene().fromTestCar);
    // Ten more frames show that no late load changes the scene.
    Step(10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TestScene");
    // The panel stays usable after the failed exit: the player can still resume, and time runs
    // again.
    manager->Resume();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(GameManagerTest, MultiplayerPauseResumesItselfAfterFifteenRealSeconds) {
    GameManager* manager = MakeManager(Mode::Multiplayer);
    manager->Pause();
    EXPECT_EQ(session->pauses, std::vector<bool>{true});
    // The two steps end at 14.9 and 15.1 seconds, on either side of the 15 second limit.
    StepSeconds(14.9f);
    EXPECT_TRUE(manager->IsPaused());
    StepSeconds(0.2f);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(session->pauses, (std::vector<bool>{true, false}));
    // The handle is cleared once the routine has done its work, so it does not point at a finished
    // wait.
    EXPECT_FALSE(manager->pauseRoutine.has_value());
}

TEST_F(GameManagerTest, AResumeByThePlayerCancelsTheAutoResume) {
    GameManager* manager = MakeManager(Mode::Multiplayer);
    manager->Pause();
    StepSeconds(10.0f);
    manager->Resume();
    // Resume has to drop the pending wait at once; otherwise it would end the next pause too
    // early.
    EXPECT_FALSE(manager->pauseRoutine.has_value());
    StepSeconds(2.0f);
    manager->Pause();
    // The first pause's 15 s end 3 s from here; only the second pause's end resumes.
    StepSeconds(5.0f);
    EXPECT_TRUE(manager->IsPaused());
    // The second pause began at 12 seconds and ends at 27. The clock now reaches 12 + 5 + 10.2 =
    // 27.2, just past that.
    StepSeconds(10.2f);
    EXPECT_FALSE(manager->IsPaused());
}

TEST_F(GameManagerTest, SinglePlayerPauseLastsUntilThePlayerResumes) {
    GameManager* manager = MakeManager(Mode::Police);
    manager->Pause();
    // Twice the multiplayer limit, so an automatic resume would have shown itself.
    StepSeconds(30.0f);
    EXPECT_TRUE(manager->IsPaused());
    // The session is not told about a pause in this mode, and no timed resume is started.
    EXPECT_TRUE(session->pauses.empty());
    EXPECT_FALSE(manager->pauseRoutine.has_value());
}

TEST_F(GameManagerTest, AdvertisementsBannerAtCreationAndFirstFrameInterstitialOnPause) {
    auto ads = std::make_shared<RecordingAds>();
    // The advertising object is attached in the configure step, before activation; attached later,
    // it would miss the "create" call. The lambda runs inside MakeManager, so capturing the local
    // by reference is fine.
    GameManager* manager = MakeManager(Mode::Thief, [&ads](GameManager& m) { m.advertising = ads; });
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"create", "banner"}));
    manager->Pause();
    // Only the last entry is checked, so calls made earlier do not matter here.
    EXPECT_EQ(ads->calls.back(), "interstitial");
}

TEST_F(GameManagerTest, GraphicsRecordsReachTheRendererAtCreation) {
    // All four records are switched off before the manager exists, because it passes them to the
    // renderer while it is being created.
    PlayerPrefsObject::enableFog(false);
    PlayerPrefsObject::enableShadows(false);
    PlayerPrefsObject::enableMipmaps(false);
    PlayerPrefsObject::enableFX(false);
    auto material = engine::Material::Create(engine::Color::white);
    auto mips = engine::Texture::Create(4, 4, true);
    auto plain = engine::Texture::Create(4, 4, false);
    // Starts on the mipmapped texture, so the switch to the plain one is visible as a different
    // pointer.
    material->texture = mips;
    GameManager* manager = MakeManager(Mode::Thief, [&](GameManager& m) {
        m.atlasMaterial = material;
        m.mipmapsAtlasTexture = mips;
        m.noMipmapsAtlasTexture = plain;
    });
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_FALSE(engine::RenderSettings::shadows);
    EXPECT_FALSE(engine::RenderSettings::mipmaps);
    EXPECT_FALSE(engine::RenderSettings::effects);
    EXPECT_EQ(material->texture, plain);
    // These calls change the renderer's settings directly and leave the stored records as they
    // were.
    manager->SetFog(true);
    manager->SetShadows(true);
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_TRUE(engine::RenderSettings::shadows);
    // Switching shadows on selects hard shadows in the settings helper.
    EXPECT_EQ(AppSettingsHelper::shadows(), AppSettingsHelper::LightShadows::Hard);
    EXPECT_FALSE(PlayerPrefsObject::enableFog()) << "the panel's switches are not stored";
}

TEST_F(GameManagerTest, WithEitherAtlasTextureMissingTheMaterialKeepsItsTexture) {
    PlayerPrefsObject::enableMipmaps(false);
    auto material = engine::Material::Create(engine::Color::white);
    auto mips = engine::Texture::Create(4, 4, true);
    material->texture = mips;
    // The texture without mipmaps is left unset. Swapping regardless would leave the material with
    // no texture at all, so both textures have to be present before it changes.
    MakeManager(Mode::Thief, [&](GameManager& m) {
        m.atlasMaterial = material;
        m.mipmapsAtlasTexture = mips;
    });
    EXPECT_EQ(material->texture, mips);
}

TEST_F(GameManagerTest, WhilePausedTheFocusStaysInsideThePanel) {
    GameManager* manager = MakeManager(Mode::Thief);
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->sendNavigationEvents) << "keys drive the car";
    manager->Pause();
    EXPECT_TRUE(events->sendNavigationEvents);
    // Navigation is limited to the panel's object tree, so keys cannot move the focus to controls
    // elsewhere on the canvas.
    EXPECT_EQ(events->navigationRoot.Get(), manager->pausePanel.Get());
    EXPECT_EQ(events->currentSelectedGameObject(), manager->tractionControlSlider->gameObject());
    manager->Resume();
    EXPECT_FALSE(events->sendNavigationEvents);
    // Resume also clears the selection, so that no control of the hidden panel keeps the focus.
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(GameManagerTest, LeavingACarTestReopensTheGarageAsItWasWithTheTestedCar) {
    // The values are chosen so that a hand-over rebuilt from defaults can be told from one that
    // was carried over. The gift flag is the exception: it is set here and has to be dropped.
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

    // A static call that needs no manager or panel; it works from the garage and game scene
    // statics set above.
    GameManager::ExitCarTest();

    // A copy is taken before the statics are put back, so the checks below still see what the exit
    // produced.
    const GarageScene next = AppConst::garageScene();
    AppConst::garageScene() = GarageScene{};
    // TearDown does not reset these game scene statics, so this test does it itself, before any
    // check.
    GameScene::gameMode = AppConst::GameMode::None;
    GameScene::testCarSetting.reset();
    EXPECT_TRUE(next.fromTestCar);
    EXPECT_EQ(next.selectedCarSetting, tested);
    EXPECT_EQ(next.sceneName, GarageScene::SCENE_NAME);
    EXPECT_EQ(next.garageMode, GarageScene::GarageMode::Civil) << "the garage comes back in its own mode";
    EXPECT_TRUE(next.play);
    EXPECT_EQ(next.gameMode, AppConst::GameMode::Thief);
    EXPECT_FALSE(next.toGift) << "the gift car is not shown over the tested one";
}

}  // namespace
}  // namespace game
