/*
 * Plays a visit through menu, garage, session and back by feeding clicks, keys or gamepad buttons
 * to the live user interface, then checks the scene that results and the saved choices. Controls
 * are looked up at the moment of use and later scene changes are waited for by condition, because
 * a load replaces the objects that earlier pointers referred to. The click helpers and the probes
 * for an open garage or a started session sit in one fixture; a derived one adds an input system
 * and walks the same route by button presses. Scenes take their input from static state, so
 * preferences and garage parameters are written before the load that uses them.
 */
#include "content/garage/garage_scene_builder.hpp"
#include "content/startup_launcher.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/core/app_const.hpp"
#include "game/core/garage_scene.hpp"
#include "game/core/menu_scene.hpp"
#include "game/garage/garage.hpp"
#include "game/menu/menu.hpp"
#include "game/online/ad_settings.hpp"
#include "game/vehicle/game_manager.hpp"
#include "tests/content/game_session_fixture.hpp"
#include "tests/support/layout_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace content::testing {
namespace {

using Mode = game::AppConst::GameMode;

// A player's visit: the garage opened for thief mode, every step a click on a control found by
// its name, through the event system at the control's place on the screen.
class GarageWalkTest : public GameSessionTest {
protected:
    // Budget in frames for one scene change. It is larger than the fixture's 600 for a session
    // start, as one of the waits also covers the end screen of a test drive.
    static constexpr int kLoadFrames = 900;

    // Clicks the centre of the control at `path` below GarageCanvas and runs one frame, so the
    // caller's checks see the effect. The result tells whether the event system reported a click.
    // A false result alone does not fail the test, which lets a caller expect a hidden button to
    // ignore the click; a path that cannot be found does fail it.
    bool Click(const std::string& path) {
        engine::GameObject* canvas = engine::GameObject::Find("GarageCanvas");
        engine::Transform* control = canvas != nullptr ? canvas->transform()->Find(path) : nullptr;
        engine::EventSystem* events = engine::EventSystem::current();
        if (control == nullptr || events == nullptr) {
            // ADD_FAILURE rather than an ASSERT macro, since those return without a value and
            // cannot be used in a function that returns bool.
            ADD_FAILURE() << "no control " << path << " or no event system";
            return false;
        }
        // The centre is the corner plus half the size: x 100 with width 50 gives 125. Whether the
        // control is active is not looked at here, so a hidden one still has its place clicked.
        const engine::Rect screen = control->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        const bool clicked = events->SimulateClick({screen.x + screen.width / 2.0f, screen.y + screen.height / 2.0f});
        Step();
        return clicked;
    }

    // Carousel items carry the car's name, so "CitySedan" resolves to
    // Carousel/Viewport/Content/CitySedan.
    static bool ItemClick(GarageWalkTest& test, const std::string& car) {
        return test.Click("Carousel/Viewport/Content/" + car);
    }

    // The garage, if it exists and is active in the hierarchy, else null. An instance on an
    // inactive object counts as no garage.
    [[nodiscard]] static game::Garage* LiveGarage() {
        game::Garage* garage = game::Garage::instance();
        return garage != nullptr && garage->gameObject()->activeInHierarchy() ? garage : nullptr;
    }

    // Name of the car on show; empty both without a live garage and with one that has selected no
    // car yet. The waits rely on this: a name that is not empty means the garage is open and ready
    // to be checked.
    [[nodiscard]] static std::string Shown() {
        const game::Garage* garage = LiveGarage();
        return garage != nullptr && garage->selectedCarSetting ? garage->selectedCarSetting->name : std::string();
    }

    // Waits until a session of `mode` runs. The mode is compared so that a session of another mode
    // does not end the wait early, and the null check covers the frames in which no session
    // exists. `playerCar` is part of the condition because callers dereference it right
    // afterwards.
    bool SessionStarted(Mode mode) {
        return UpdateUntil(kLoadFrames, [mode] {
            const game::Gameplay* s = game::Gameplay::_instance();
            return s != nullptr && s->gameMode == mode && s->gameSceneStarted && s->playerCar;
        });
    }
};

TEST_F(GarageWalkTest, BrowseBuyTestDriveComeBackAndPlay) {
    // Stored before the garage opens. The sedan's unlock is expected to take 12000 of it, which
    // leaves the 8000 checked below.
    game::PlayerPrefsObject::credits(20000);
    // The parameters travel through this static, so they are set before the load. For thief mode
    // they ask for civil cars and allow play.
    game::AppConst::garageScene() = StartupLauncher::GarageFor(Mode::Thief);
    engine::SceneManager::LoadScene(GarageSceneBuilder::kName);
    Step(2);
    ASSERT_NE(LiveGarage(), nullptr);
    EXPECT_EQ(Shown(), "Hatchback") << "a thief garage without a choice shows the first civil car";

    ASSERT_TRUE(ItemClick(*this, "CitySedan"));
    EXPECT_EQ(Shown(), "CitySedan");
    ASSERT_TRUE(Click("UnlockButton"));
    EXPECT_EQ(game::PlayerPrefsObject::credits(), 8000);
    EXPECT_TRUE(game::Garage::IsUnlocked(*game::GameSettings::GetCarSetting("CitySedan")));
    // The control must still be found by its path, or Click would record a failure of its own;
    // what is expected here is that the click goes unanswered.
    EXPECT_FALSE(Click("UnlockButton")) << "the button is gone once the car is bought";

    // No unlock is clicked for this car: the test drive has to start without a purchase.
    ASSERT_TRUE(ItemClick(*this, "Roadster"));
    ASSERT_TRUE(Click("TestCarButton"));
    ASSERT_TRUE(SessionStarted(Mode::CarTest));
    game::Gameplay* test = game::Gameplay::_instance();
    EXPECT_EQ(test->playerCar->gameObject()->name, "PlayerCar_Roadster");
    // The rest of the test time passes at once; the end screen and its two seconds still run.
    test->testTimeout = engine::Time::time + 0.5f;
    // The test drive has no live garage, so a car name appears again once the garage is back.
    // `test` belongs to the session that ends here and is not used after this wait.
    ASSERT_TRUE(UpdateUntil(kLoadFrames, [] { return !Shown().empty(); }));
    // The launcher hands out false for this flag, so true shows that the way back from the test
    // drive has set it.
    EXPECT_TRUE(game::AppConst::garageScene().fromTestCar);
    EXPECT_EQ(Shown(), "Roadster") << "back from the test with the tested car shown";
    EXPECT_TRUE(game::AppConst::garageScene().play) << "still the garage that plays thief mode";

    // The tested Roadster is still on show, so the bought sedan is picked again before play.
    ASSERT_TRUE(ItemClick(*this, "CitySedan"));
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(SessionStarted(Mode::Thief));
    EXPECT_EQ(game::Gameplay::_instance()->playerCar->gameObject()->name, "PlayerCar_CitySedan");
    // Play stores the choice twice: as the current car and as the choice for civil cars, the kind
    // that thief mode uses.
    EXPECT_EQ(game::PlayerPrefsObject::selectedCar(), "CitySedan");
    EXPECT_EQ(game::PlayerPrefsObject::selectedCivilCar(), "CitySedan");
}

// Where a player starts: the menu's thief button opens the garage, whose controls then answer.
TEST_F(GarageWalkTest, TheMenusThiefButtonOpensAGarageThatTakesClicks) {
    // The interstitial that may come first has tests of its own.
    game::AdSettings::adsEnabled(false);
    engine::SceneManager::LoadScene(game::MenuScene::SCENE_NAME);
    Step(2);
    engine::GameObject* canvas = engine::GameObject::Find("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* thief = canvas->transform()->Find("ThiefButton");
    ASSERT_NE(thief, nullptr);
    // Clicked by hand because Click searches GarageCanvas, and the garage is not open yet.
    const engine::Rect screen = thief->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(
        {screen.x + screen.width / 2.0f, screen.y + screen.height / 2.0f}));
    ASSERT_TRUE(UpdateUntil(kLoadFrames, [] { return !Shown().empty(); }));
    EXPECT_EQ(Shown(), "Hatchback");
    ASSERT_NE(engine::EventSystem::current(), nullptr) << "the garage's event system takes the clicks";
    // This test stores no credits, so the unlock has to succeed with the balance that a fresh save
    // store gives.
    ASSERT_TRUE(Click("UnlockButton"));
    EXPECT_TRUE(game::Garage::IsUnlocked(*game::GameSettings::GetCarSetting("Hatchback")));
}

// The whole loop a player clicks through: menu, thief mode, the garage, play, pause, exit, and
// the menu again, with the saves checked on the way.
TEST_F(GarageWalkTest, MenuThiefGaragePlayPauseExitAndBackToTheMenuByClicks) {
    game::AdSettings::adsEnabled(false);
    game::PlayerPrefsObject::credits(20000);
    engine::SceneManager::LoadScene(game::MenuScene::SCENE_NAME);
    Step(2);
    // Like Click, but for a canvas given by name, since this walk crosses several. It is also
    // stricter: an inactive control is a failure here, not just a click without an answer.
    const auto clickOn = [this](const char* canvasName, const std::string& path) {
        engine::GameObject* canvas = engine::GameObject::Find(canvasName);
        engine::Transform* control = canvas != nullptr ? canvas->transform()->Find(path) : nullptr;
        if (control == nullptr || !control->gameObject()->activeInHierarchy()) {
            ADD_FAILURE() << "no control " << path << " on " << canvasName;
            return false;
        }
        const engine::Rect r = control->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        const bool clicked = engine::EventSystem::current()->SimulateClick({r.x + r.width / 2.0f, r.y + r.height / 2.0f});
        Step();
        return clicked;
    };
    ASSERT_TRUE(clickOn("MenuCanvas", "ThiefButton"));
    ASSERT_TRUE(UpdateUntil(kLoadFrames, [] { return !Shown().empty(); }));
    ASSERT_TRUE(ItemClick(*this, "CitySedan"));
    ASSERT_TRUE(Click("UnlockButton"));
    EXPECT_EQ(game::PlayerPrefsObject::credits(), 8000);
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(SessionStarted(Mode::Thief));
    EXPECT_EQ(game::PlayerPrefsObject::selectedCivilCar(), "CitySedan");
    Step(30);

    // The HUD's canvas is found by type and its name passed on, so the test does not depend on
    // what the canvas is called. It does depend on the first canvas found being the one with the
    // PauseButton.
    engine::GameObject* hud = engine::GameObject::FindObjectOfType<engine::Canvas>()->gameObject();
    ASSERT_TRUE(clickOn(hud->name.c_str(), "PauseButton"));
    game::Gameplay* session = game::Gameplay::_instance();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->gameManager->IsPaused());
    // Game time stands still while frames go on, so the exit click and the load of the menu have
    // to work at a time scale of 0.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    engine::GameObject* exit = engine::GameObject::Find("ExitButton");
    ASSERT_NE(exit, nullptr);
    const engine::Rect r = exit->GetComponent<engine::RectTransform>()->ScreenRect();
    // No frame is stepped here; the wait that follows runs the frames that carry out the exit.
    // `session` is not touched after this click.
    ASSERT_TRUE(engine::EventSystem::current()->SimulateClick({r.x + r.width / 2.0f, r.y + r.height / 2.0f}));
    ASSERT_TRUE(UpdateUntil(kLoadFrames, [] {
        const engine::GameObject* menu = engine::GameObject::Find("MenuCanvas");
        return menu != nullptr && menu->activeInHierarchy();
    }));
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the menu runs again";
    EXPECT_EQ(game::PlayerPrefsObject::selectedCar(), "CitySedan");
    EXPECT_TRUE(game::Garage::IsUnlocked(*game::GameSettings::GetCarSetting("CitySedan")));
    // A lower bound instead of equality, because the drive may have added to the 8000 left after
    // the purchase.
    EXPECT_GE(game::PlayerPrefsObject::credits(), 8000) << "the session stored its balance, never below the start";
}

// The garage's buttons (the carousel's thumbnails scroll inside their strip) stay on screen and
// apart from the smallest screen to the widest.
TEST_F(GarageWalkTest, ControlsStayOnScreenAndApartFrom640x480To2560x1440) {
    game::AppConst::garageScene() = StartupLauncher::GarageFor(Mode::Thief);
    engine::SceneManager::LoadScene(GarageSceneBuilder::kName);
    Step(2);
    ASSERT_NE(LiveGarage(), nullptr);
    engine::Transform* carousel = engine::GameObject::Find("GarageCanvas")->transform()->Find("Carousel");
    // Collected once and reused for each size, which works because no scene is loaded between the
    // sizes. Inactive controls are left out, as they take no place on the screen.
    std::vector<engine::Selectable*> controls;
    for (engine::Selectable* control : engine::GameObject::FindObjectsOfType<engine::Selectable>()) {
        if (control->gameObject()->activeInHierarchy() && !control->transform()->IsChildOf(carousel)) {
            controls.push_back(control);
        }
    }
    ASSERT_GE(controls.size(), 4u) << "unlock, test drive, back and play at least";
    // The sizes cover 4:3 (640x480), 16:9 (1280x720 and 2560x1440) and an extra wide 2560x1080,
    // about 2.37 to 1.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{640, 480}, {1280, 720}, {2560, 1440}, {2560, 1080}}) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        // One frame lets the layout follow the new size before the rectangles are measured.
        Step();
        ExpectOnScreenAndApart(controls, w, h);
    }
    // The screen size is static and outlives the test, so it goes back to 1280x720 for those that
    // run later in the same process.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
}
// The same visit with the keyboard alone, then with the gamepad alone: every screen opens with a
// control focused, arrows or the d-pad move, Enter or A activate, Escape or Start pause.
struct Pad {
    const char* name;
    // The same action on both devices: the test parameter decides whether the key or the button is
    // sent.
    engine::KeyCode key;
    engine::GamepadButton button;
};

// Runs each walk once per device: the parameter is false for the keyboard and true for the
// gamepad.
class ControllerWalkTest : public GarageWalkTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr Pad kEnter{"enter", engine::KeyCode::Return, engine::GamepadButton::A};
    static constexpr Pad kRight{"right", engine::KeyCode::RightArrow, engine::GamepadButton::DpadRight};
    static constexpr Pad kLeft{"left", engine::KeyCode::LeftArrow, engine::GamepadButton::DpadLeft};
    static constexpr Pad kPause{"pause", engine::KeyCode::Escape, engine::GamepadButton::Start};
    // On the keyboard this is the same Escape as kPause, so the open screen decides what it does;
    // the gamepad has a button for each.
    static constexpr Pad kBack{"back", engine::KeyCode::Escape, engine::GamepadButton::B};

    void SetUp() override {
        GarageWalkTest::SetUp();
        // The reset comes before the connection is set, or it could wipe it. The base set-up runs
        // first, as the system is added to the world it prepares.
        engine::Input::Reset();
        engine::Input::SetGamepadConnected(GetParam());
        runtime().AddSystem(&input_);
    }
    void TearDown() override {
        // Taken out before the base class tears the world down, in reverse of SetUp, since the
        // runtime was given a plain pointer to this member.
        runtime().RemoveSystem(&input_);
        engine::Input::Reset();
        GarageWalkTest::TearDown();
    }
    // Presses and releases the key, or with the gamepad parameter the gamepad button.
    void Press(const Pad& pad) {
        const bool gamepad = GetParam();
        gamepad ? engine::Input::SetGamepadButton(pad.button, true) : engine::Input::SetKey(pad.key, true);
        // One frame with the button down and one with it up. Without the second, a repeated Enter
        // would look like one long hold instead of a new press.
        Step();
        gamepad ? engine::Input::SetGamepadButton(pad.button, false) : engine::Input::SetKey(pad.key, false);
        Step();
    }
    [[nodiscard]] static std::string Focused() {
        const engine::EventSystem* events = engine::EventSystem::current();
        const engine::GameObject* focused = events != nullptr ? events->currentSelectedGameObject() : nullptr;
        return focused != nullptr ? focused->name : "";
    }
    bool MenuOpen() {
        return UpdateUntil(kLoadFrames, [] {
            const game::Menu* menu = engine::GameObject::FindObjectOfType<game::Menu>();
            return menu != nullptr && menu->isActiveAndEnabled();
        });
    }

    engine::InputSystem input_;
};

TEST_P(ControllerWalkTest, MenuThiefGaragePlayPauseExitAndBackToTheMenu) {
    game::AdSettings::adsEnabled(false);
    // Stored ahead of the session, which is expected to turn this value into DrawMode::Never, as
    // checked below.
    game::PlayerPrefsObject::touchControls(2);
    engine::SceneManager::LoadScene(game::MenuScene::SCENE_NAME);
    ASSERT_TRUE(MenuOpen());
    EXPECT_EQ(Focused(), "ThiefButton");
    Press(kEnter);
    ASSERT_TRUE(UpdateUntil(kLoadFrames, [] { return !Shown().empty(); }));
    ASSERT_EQ(Shown(), "Hatchback");
    EXPECT_EQ(Focused(), "UnlockButton") << "a locked car: the focus waits on the unlock";
    // Hiding the unlock button must hand the focus on, or the later presses would have no control
    // to act on.
    Press(kEnter);
    EXPECT_TRUE(game::Garage::IsUnlocked(*game::GameSettings::GetCarSetting("Hatchback")));
    EXPECT_EQ(Focused(), "PlayButton") << "the unlock went away: the focus moves to play";
    // In the garage, left and right change the car and leave the focus on play; on the pause panel
    // further down the same press moves the focus.
    Press(kRight);
    EXPECT_EQ(Shown(), "CitySedan") << "right steps the carousel";
    Press(kLeft);
    EXPECT_EQ(Shown(), "Hatchback");
    EXPECT_EQ(Focused(), "PlayButton");
    Press(kEnter);
    ASSERT_TRUE(SessionStarted(Mode::Thief));
    EXPECT_EQ(game::PlayerPrefsObject::selectedCivilCar(), "Hatchback");
    EXPECT_EQ(engine::TouchControls::drawMode(), engine::TouchControls::DrawMode::Never)
        << "the game draws its buttons as the option says";
    game::GameManager* manager = game::Gameplay::_instance()->gameManager.Get();
    ASSERT_NE(manager, nullptr);
    Press(kPause);
    ASSERT_TRUE(manager->IsPaused());
    EXPECT_EQ(Focused(), "ResumeButton");
    Press(kRight);
    EXPECT_EQ(Focused(), "ExitButton");
    Press(kEnter);
    ASSERT_TRUE(MenuOpen());
    EXPECT_EQ(Focused(), "ThiefButton");
    // Escape or B on the menu must neither close it nor ask the application to quit; the two
    // checks below cover one each.
    Press(kBack);
    EXPECT_NE(engine::GameObject::FindObjectOfType<game::Menu>(), nullptr) << "back on the menu stays there";
    EXPECT_FALSE(engine::Application::QuitRequested());
}

// The last argument names the runs, so a report shows Keyboard or Gamepad where it would otherwise
// show an index.
INSTANTIATE_TEST_SUITE_P(KeyboardOrGamepad, ControllerWalkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gamepad" : "Keyboard"; });

// The launcher opens the garage as the menu would for each mode.
TEST(GarageLaunchTest, EachModeOpensTheGarageOfItsCars) {
    using GarageMode = game::GarageScene::GarageMode;
    struct Case {
        Mode mode;
        GarageMode garageMode;
        bool play;
    };
    // Police and thief get the garage of their own cars, the other modes the normal one.
    // Mode::None opens a garage for looking around, without play.
    const Case cases[] = {
        {Mode::Police, GarageMode::Police, true},      {Mode::Thief, GarageMode::Civil, true},
        {Mode::Challenge, GarageMode::Normal, true},   {Mode::Multiplayer, GarageMode::Normal, true},
        {Mode::None, GarageMode::Normal, false},
    };
    // The mode's number is added to the messages because a failure inside a loop does not tell
    // which case it was.
    for (const Case& c : cases) {
        const game::GarageScene params = StartupLauncher::GarageFor(c.mode);
        EXPECT_EQ(params.garageMode, c.garageMode) << static_cast<int>(c.mode);
        EXPECT_EQ(params.play, c.play) << static_cast<int>(c.mode);
        EXPECT_EQ(params.gameMode, c.mode);
        EXPECT_FALSE(params.fromTestCar);
    }
}

}  // namespace
}  // namespace content::testing
