/*
 * Checks the menu scene end to end without a window: what shows at start, what the buttons store,
 * how options and records persist, layout at many sizes, the replays screen, and keyboard or
 * gamepad focus. The base fixture puts in-memory preferences and local game services in place,
 * then loads the scene and finds its menu. Tests act on objects found by name below the canvas and
 * read the results from components or from process-wide state such as the garage request. Because
 * that state is static, it is put back after each test. A derived fixture adds an input system so
 * key presses travel through engine steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/content_registry.hpp"
#include "content/menu_scene_builder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/math/rect.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/core/app_const.hpp"
#include "game/core/garage_scene.hpp"
#include "game/menu/leaderboard_screen.hpp"
#include "game/menu/leaderboards_modal_panel.hpp"
#include "game/menu/menu.hpp"
#include "game/menu/replays_screen.hpp"
#include "game/replay/replay_library.hpp"
#include "game/replay/replay_watch.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/rate_us_modal.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::Rect;
using game::AppConst;
using game::PlayerPrefsObject;

// The sizes mix aspect ratios: 4:3 for the first two, about 16:9 for most, and 2560 x 1080 at
// about 2.37:1. A layout that only scales with the width or only with the height is likely to show
// up on one of them.
const struct Resolution {
    int width;
    int height;
} kResolutions[] = {{640, 480}, {800, 600}, {1280, 720}, {1366, 768}, {1920, 1080}, {2560, 1080}, {2560, 1440}};

// A recording of `mode` lasting `seconds` (whole seconds) saved in the library of `data`; its name.
std::string SaveReplay(const TempDir& data, const std::string& mode, int seconds) {
    game::ReplayFile file;
    file.build = "b";
    file.mode = mode;
    // One tick per second and a single frame at tick `seconds` make the length equal the argument:
    // 95 gives a replay listed as 1:35.
    file.tickSeconds = 1.0;
    file.frames = {{seconds, 0, 0, 0, 0, 0}};
    const engine::Expected<std::string> saved = game::ReplayLibrary(data.path()).Save(file);
    // A failed save marks the test as failed but lets it go on with an empty name.
    EXPECT_TRUE(saved.has_value()) << saved.error();
    return saved.value_or("");
}

std::string Describe(const Rect& r) { return fmt::format("({:.0f}, {:.0f}) {:.0f} x {:.0f}", r.x, r.y, r.width, r.height); }

// The part of `rect` (of `t`) that the masks above it let through; empty when none.
std::optional<Rect> Clipped(const engine::Transform* t, Rect r) {
    // The walk starts at the control itself, so a mask on its own object counts too. Each mask
    // narrows the rectangle further: x from 0 to 100 under a mask from 60 to 200 leaves 60 to 100.
    for (; t != nullptr; t = t->parent()) {
        if (t->gameObject()->GetComponent<engine::RectMask2D>() != nullptr) {
            const Rect mask = t->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
            // With no common area the larger minimum passes the smaller maximum, so the size drops
            // to zero or below. Further masks only raise the minimum and lower the maximum, so it
            // can't grow back.
            r = Rect::MinMaxRect(std::max(r.xMin(), mask.xMin()), std::max(r.yMin(), mask.yMin()),
                                 std::min(r.xMax(), mask.xMax()), std::min(r.yMax(), mask.yMax()));
        }
    }
    // Slivers of half a pixel or less count as hidden, so rounding at a mask's edge doesn't bring
    // a scrolled-out control into the checks.
    if (r.width <= 0.5f || r.height <= 0.5f) {
        return std::nullopt;
    }
    return r;
}

// The menu scene as the game opens it, headless, with the shipped content.
class MenuSceneTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The store has to be in place before the scene loads, since the option controls take
        // their values from it. Keeping it in memory leaves the player's own preferences alone.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        content::RegisterContent(ContentOptions{});
        game::GamesServicesManager::Use(std::make_shared<game::LocalGamesServices>(std::filesystem::path()));
        game::GamesServicesManager::Init();
        // The garage request is static and would otherwise carry over from an earlier test.
        AppConst::garageScene() = game::GarageScene();
        engine::SceneManager::LoadScene(MenuSceneBuilder::kName);
        // The menu is looked up only after two steps, once the requested scene has been opened and
        // has started.
        Step(2);
        menu = GameObject::FindObjectOfType<game::Menu>();
        // A fatal failure here keeps the test body from running, so tests use `menu` without
        // checking it.
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // The layout test changes the screen size, which is shared by the whole process, so the
        // default goes back for the tests that follow.
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        AppConst::garageScene() = game::GarageScene();
        game::GamesServicesManager::Use(nullptr);
        TestWorld::TearDown();
        engine::TouchControls::Reset();
        PlayerPrefsObject::Reset();
        // The preference store goes last, after the scene and the cached records that may still
        // use it.
        engine::PlayerPrefs::Use(nullptr);
    }

    // The object `name` on the menu canvas, active or not.
    static GameObject* Named(const std::string& name) {
        GameObject* canvas = GameObject::Find("MenuCanvas");
        if (canvas != nullptr && canvas->name == name) {
            return canvas;
        }
        GameObject* found = canvas != nullptr ? Search(canvas->transform(), name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Depth first, in child order, and the first match wins. A name used in several panels, such
    // as CloseButton, therefore gives the one found earliest in the hierarchy; reach a particular
    // one from its own panel.
    static GameObject* Search(engine::Transform* parent, const std::string& name) {
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::Transform* child = parent->GetChild(i);
            if (child->gameObject()->name == name) {
                return child->gameObject();
            }
            if (GameObject* deeper = Search(child, name)) {
                return deeper;
            }
        }
        return nullptr;
    }

    // Calls the button component directly, with no pointer position or hit test involved. The
    // named object must carry a Button.
    static void Press(const std::string& name) {
        if (GameObject* object = Named(name)) {
            object->GetComponent<engine::Button>()->Press();
        }
    }

    // Every interactive control shown under `root` stays on screen, clear of every other; every
    // label shown there holds its text.
    static void ExpectLaidOut(const GameObject& root, const std::function<bool(const GameObject&)>& skip,
                              const std::string& at, std::size_t atLeast = 3) {
        const Rect screen(0.0f, 0.0f, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height));
        struct Control {
            std::string name;
            Rect rect;
        };
        std::vector<Control> controls;
        for (const engine::Selectable* s : root.GetComponentsInChildren<engine::Selectable>()) {
            if (!s->isActiveAndEnabled() || skip(*s->gameObject())) {
                continue;
            }
            // Only the part that masks let through is judged, so list rows scrolled out of view
            // neither leave the screen nor overlap the controls below the list.
            if (const auto r = Clipped(s->transform(), s->GetComponent<engine::RectTransform>()->ScreenRect())) {
                controls.push_back({s->gameObject()->name, *r});
            }
        }
        // Without a minimum count, a panel that failed to open would have no controls and pass
        // every check below.
        EXPECT_GE(controls.size(), atLeast) << root.name << " " << at;
        for (std::size_t a = 0; a < controls.size(); ++a) {
            const Rect& r = controls[a].rect;
            // Half a pixel of tolerance absorbs rounding from the canvas scale: a left edge at
            // -0.4 passes, one at -0.6 fails.
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= screen.width + 0.5f &&
                        r.yMax() <= screen.height + 0.5f)
                << controls[a].name << " " << Describe(r) << " leaves the screen " << at;
            // Starting after `a` compares each pair once and never a control with itself; four
            // controls make six comparisons.
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                EXPECT_FALSE(r.Overlaps(controls[b].rect))
                    << controls[a].name << " " << Describe(r) << " overlaps " << controls[b].name << " "
                    << Describe(controls[b].rect) << " " << at;
            }
        }
        for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
            if (!text->isActiveAndEnabled() || text->text.empty() || skip(*text->gameObject())) {
                continue;
            }
            // Labels are measured against their own full rectangle, not the clipped one, so a
            // label half behind a mask is still judged by its whole text. With a width of 100, a
            // preferred width of 101 passes and 102 fails.
            const Rect r = text->rectTransform()->rect();
            EXPECT_LE(text->preferredWidth(), r.width + 1.0f) << "'" << text->text << "' is cut " << at;
            EXPECT_LE(text->preferredHeight(), r.height + 1.0f) << "'" << text->text << "' is cut " << at;
        }
    }

    // Belongs to the scene loaded in SetUp. Tests that load the scene again go through Named
    // afterwards instead of this pointer.
    game::Menu* menu = nullptr;
};

TEST_F(MenuSceneTest, TheMenuIsTheStartAndItsPanelsAreClosed) {
    EXPECT_FALSE(menu->optionsPanel.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(menu->leaderboardsModalPanel.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Named("LeaderboardScreenPanel")->activeSelf());
    EXPECT_FALSE(Named("UpdateVersionButton")->activeSelf());
    EXPECT_FALSE(engine::TouchControls::IsDrawn()) << "no driving controls on the menu";
    PlayerPrefsObject::credits(5000);
    menu->AddCredits(250);
    // 5000 stored plus 250 added gives 5250, and the label groups the thousands.
    EXPECT_EQ(menu->creditsText.Get()->text, "5,250");
}

// Clicking the buttons by name: each mode reaches the garage parameters of its mode.
TEST_F(MenuSceneTest, EveryModeButtonStoresItsGarageRequest) {
    using GarageMode = game::GarageScene::GarageMode;
    using GameMode = AppConst::GameMode;
    // One row per button, with the mode values it must leave in the garage request.
    const struct Case {
        const char* button;
        GarageMode garageMode;
        GameMode gameMode;
    } cases[] = {
        {"ThiefButton", GarageMode::Civil, GameMode::Thief},
        {"PoliceButton", GarageMode::Police, GameMode::Police},
        {"ChallengeButton", GarageMode::Normal, GameMode::Challenge},
        {"CarTestButton", GarageMode::Normal, GameMode::CarTest},
        {"MultiplayerButton", GarageMode::Normal, GameMode::Multiplayer},
        {"GarageButton", GarageMode::Normal, GameMode::None},
    };
    PlayerPrefsObject::selectedCar("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Starting from a fresh request keeps a button that stores nothing from passing on the
        // values of the case before it.
        AppConst::garageScene() = game::GarageScene();
        Press(c.button);
        EXPECT_EQ(AppConst::garageScene().garageMode, c.garageMode);
        EXPECT_EQ(AppConst::garageScene().gameMode, c.gameMode);
        // Only the garage button has no game mode, so it alone must leave `play` false; the others
        // go on to a game.
        EXPECT_EQ(AppConst::garageScene().play, c.gameMode != GameMode::None);
    }
}

TEST_F(MenuSceneTest, TheOptionsControlsShowTheRecords) {
    // The records are written before the scene is loaded again, because this test checks what the
    // controls take from them on opening. Values differ from what a fresh menu would show, except
    // shadows, which is left untouched and must come up on.
    PlayerPrefsObject::enableFog(false);
    PlayerPrefsObject::enableFX(false);
    PlayerPrefsObject::unit(1);
    PlayerPrefsObject::steeringMode(1);
    engine::SceneManager::LoadScene(MenuSceneBuilder::kName);
    Step(2);
    EXPECT_FALSE(Named("FogToggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_TRUE(Named("ShadowsToggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_FALSE(Named("FxToggle")->GetComponent<engine::Toggle>()->isOn());
    // Unit 1 is miles per hour. Both toggles are checked, since exactly one of the pair may be on.
    EXPECT_TRUE(Named("MphToggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_FALSE(Named("KmhToggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(Named("SteeringDropdown")->GetComponent<engine::Dropdown>()->value(), 1);
}

TEST_F(MenuSceneTest, TheOptionsControlsStoreTheirRecords) {
    Press("OptionsButton");
    ASSERT_TRUE(menu->optionsPanel.Get()->gameObject()->activeSelf());
    Named("FogToggle")->GetComponent<engine::Toggle>()->SetIsOn(false);
    Named("MphToggle")->GetComponent<engine::Toggle>()->SetIsOn(true);
    Named("VolumeSlider")->GetComponent<engine::Slider>()->SetValue(0.25f);
    Press("QualityButton");
    // Dropping the cached records makes the reads below come from the preference store. Without
    // this, a control that changed only the cache would pass.
    PlayerPrefsObject::Reset();
    EXPECT_FALSE(PlayerPrefsObject::enableFog());
    EXPECT_EQ(PlayerPrefsObject::unit(), 1);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::volume(), 0.25f);
    EXPECT_FALSE(PlayerPrefsObject::enableMipmaps()) << "quality went from HIGH to LOW";
    EXPECT_EQ(Named("QualityButton")->GetComponentInChildren<engine::Text>()->text, "LOW");
    // Several panels have a CloseButton, so this one is found by its path from the options panel
    // and not by name from the canvas.
    Named("OptionsPanel")->transform()->Find("Plate/CloseButton")->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(menu->optionsPanel.Get()->gameObject()->activeSelf());
}

TEST_F(MenuSceneTest, ALeaderboardButtonOpensTheRecordsScreen) {
    // The score is reported before the screen opens, so there is a best value and a history entry
    // to show. Distances are reported in metres: 42000 reads as 42.0 km.
    game::GamesServicesManager::ReportScore(42000, game::LeaderboardIds::Current().Id(0), nullptr);
    Press("LeaderboardsButton");
    Press("Leaderboard_Game_TravelledDistance");
    ASSERT_TRUE(Named("LeaderboardScreenPanel")->activeSelf());
    auto* screen = GameObject::FindObjectOfType<game::LeaderboardScreen>();
    EXPECT_EQ(screen->rows[0].best.Get()->text, "42.0 km");
    EXPECT_EQ(screen->history[0].value.Get()->text, "42.0 km");
    // A board without reports must replace the history of the one shown before, not leave its 42.0
    // km standing.
    Press("Board_3");
    EXPECT_EQ(screen->selected, 3);
    EXPECT_EQ(screen->history[0].date.Get()->text, "No reports yet");
}

// The main screen, each panel and the records screen hold from the smallest window to 1440p.
TEST_F(MenuSceneTest, NoControlOverlapsAndNoLabelIsCutOnAnyScreen) {
    // These pointers are taken once and used in every round, which works because the loops below
    // never load the scene again.
    GameObject* canvas = Named("MenuCanvas");
    GameObject* options = Named("OptionsPanel");
    GameObject* boards = Named("LeaderboardsPanel");
    GameObject* records = Named("LeaderboardScreen");
    GameObject* rate = Named("RateUsModal");
    GameObject* replays = Named("ReplaysScreen");
    TempDir data;
    // The replays screen reads its library from this path, so it must be the folder SaveReplay
    // writes to.
    engine::Application::SetPersistentDataPath(data.path().string());
    // Enough recordings to fill the list with both modes and lengths from zero to 13 x 61 = 793
    // seconds, so labels of different widths are measured.
    for (int i = 0; i < 14; ++i) {
        SaveReplay(data, i % 2 == 0 ? "thief" : "police", 61 * i);
    }
    // Keeping one puts the kept mark into a row, so that label is measured as well.
    ASSERT_TRUE(game::ReplayLibrary(data.path()).Keep(game::ReplayLibrary(data.path()).List().front().name));
    // Builds the skip rule for one panel: walking up from the object, meeting `root` means it
    // belongs to the panel and is checked. The inner lambda refers to the panel object itself,
    // which must outlive the check.
    const auto outside = [](const GameObject& root) {
        return [&root](const GameObject& object) {
            for (const engine::Transform* t = object.transform(); t != nullptr; t = t->parent()) {
                if (t == root.transform()) {
                    return false;
                }
            }
            return true;
        };
    };
    // The opposite rule for the main screen: anything below one of the five panels is left out, so
    // only the canvas's remaining controls are compared.
    const auto mainOnly = [&](const GameObject& object) {
        for (const engine::Transform* t = object.transform(); t != nullptr; t = t->parent()) {
            if (t == options->transform() || t == boards->transform() || t == records->transform() ||
                t == rate->transform() || t == replays->transform()) {
                return true;
            }
        }
        // The tooltips are labels over the backdrop, not controls; the help button shows them.
        return object.name.find("Tooltip") != std::string::npos;
    };
    // Every language is tried at every size, because the length of the words changes with one and
    // the room for them with the other. Each round opens and closes its panels in turn, so the
    // next one starts from the bare main screen.
    for (const engine::TermTable::Language& language : engine::LocalizationManager::Languages()) {
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage(language.code));
    for (const Resolution& r : kResolutions) {
        engine::Screen::width = r.width;
        engine::Screen::height = r.height;
        // The step lets the canvas take up the new size and language before any rectangle is read.
        Step(1);
        const std::string at = fmt::format("at {}x{} in {}", r.width, r.height, language.code);
        ExpectLaidOut(*canvas, mainOnly, "main " + at);
        Press("OptionsButton");
        ExpectLaidOut(*options, outside(*options), "options " + at);
        menu->optionsPanel.Get()->Close();
        Press("LeaderboardsButton");
        ExpectLaidOut(*boards, outside(*boards), "leaderboards " + at);
        Press("Leaderboard_All");
        ExpectLaidOut(*records, outside(*records), "records " + at);
        // The records screen was opened from the leaderboards panel, so both have to be closed
        // before the next window shows.
        GameObject::FindObjectOfType<game::LeaderboardScreen>()->Close();
        menu->leaderboardsModalPanel.Get()->Close();
        menu->rateUsModal.Get()->Show();
        // Its close button shows once the window has been open for a while.
        StepSeconds(menu->rateUsModal.Get()->closeButtonDelayedTime + 0.1f);
        // This window has fewer controls than the others, so two are enough.
        ExpectLaidOut(*rate, outside(*rate), "rate us " + at, 2);
        menu->rateUsModal.Get()->Close();
        Press("ReplaysButton");
        ExpectLaidOut(*replays, outside(*replays), "replays " + at);
        GameObject::FindObjectOfType<game::ReplaysScreen>()->Close();
    }
    }
    // Guards the loop above: with no languages loaded it would run zero times and check nothing.
    EXPECT_GE(engine::LocalizationManager::Languages().size(), 3u);
}

// The replays screen lists the library newest first; Keep and "Don't keep" rename the file.
TEST_F(MenuSceneTest, TheReplaysScreenListsTheLibraryAndKeepsReplays) {
    TempDir data;
    engine::Application::SetPersistentDataPath(data.path().string());
    // The order of saving matters: the police replay is the newer one and must take row 0. 95
    // seconds read as 1:35, 5 seconds as 0:05.
    SaveReplay(data, "thief", 95);
    SaveReplay(data, "police", 5);
    Press("ReplaysButton");
    Step(1);
    auto* screen = GameObject::FindObjectOfType<game::ReplaysScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->panel.Get()->activeInHierarchy());
    EXPECT_FALSE(screen->emptyText.Get()->gameObject()->activeInHierarchy());
    const struct {
        std::size_t row;
        const char* mode;
        const char* length;
    } rows[] = {{0, "Police mode", "0:05"}, {1, "Thief mode", "1:35"}};
    for (const auto& row : rows) {
        const game::ReplaysScreen::Row& line = screen->rows[row.row];
        EXPECT_TRUE(line.button.Get()->gameObject()->activeInHierarchy()) << row.row;
        EXPECT_EQ(line.mode.Get()->text, row.mode) << row.row;
        EXPECT_EQ(line.length.Get()->text, row.length) << row.row;
        EXPECT_NE(line.date.Get()->text, "-") << row.row;
        EXPECT_EQ(line.kept.Get()->text, "") << row.row;
    }
    // Two recordings fill two rows; the third must be hidden, not left blank.
    EXPECT_FALSE(screen->rows[2].button.Get()->gameObject()->activeInHierarchy());

    // Choosing the older one and keeping it marks it and renames its file; "don't keep" undoes both.
    screen->rows[1].button.Get()->Press();
    const std::string chosen = screen->chosen();
    EXPECT_TRUE(chosen.starts_with("session-"));
    const struct {
        const char* prefix;
        const char* mark;
    } steps[] = {{"kept-", "Kept"}, {"session-", ""}};
    // The same button is pressed twice: the first press keeps the file, the second releases it.
    // Each time the screen's chosen name must follow the rename and still lead to a file in the
    // library, and the replay must stay in row 1 whatever its prefix.
    for (const auto& step : steps) {
        Press("KeepButton");
        EXPECT_TRUE(screen->chosen().starts_with(step.prefix)) << screen->chosen();
        EXPECT_EQ(screen->rows[1].kept.Get()->text, step.mark);
        EXPECT_TRUE(game::ReplayLibrary(data.path()).Path(screen->chosen()).has_value());
    }
    Press("WatchButton");
    EXPECT_EQ(game::ReplayWatch::TakeFile(), screen->chosen());
}

TEST_F(MenuSceneTest, AnEmptyLibrarySaysThereAreNoReplaysYet) {
    TempDir data;
    engine::Application::SetPersistentDataPath(data.path().string());
    Press("ReplaysButton");
    Step(1);
    auto* screen = GameObject::FindObjectOfType<game::ReplaysScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->emptyText.Get()->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen->emptyText.Get()->text, "No replays yet");
    EXPECT_FALSE(screen->rows.front().button.Get()->gameObject()->activeInHierarchy());
    // With nothing to choose, the button is disabled, and the press below must not hand over any
    // file to watch.
    EXPECT_FALSE(screen->watchButton.Get()->interactable);
    Press("WatchButton");
    EXPECT_EQ(game::ReplayWatch::TakeFile(), "");
}

// The menu with the keyboard and the gamepad alone.
class MenuKeysTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        engine::Input::Reset();
        // The runtime is given a pointer to a member of this fixture, so TearDown removes it
        // before the base class takes the world down.
        runtime().AddSystem(&input_);
    }
    void TearDown() override {
        runtime().RemoveSystem(&input_);
        engine::Input::Reset();
        MenuSceneTest::TearDown();
    }
    // Holds the key for one step and releases it for another, so two calls in a row count as two
    // separate presses. These overloads hide the base fixture's Press by name, so tests here open
    // panels with keys.
    void Press(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        Step();
        engine::Input::SetKey(key, false);
        Step();
    }
    void Press(engine::GamepadButton button) {
        engine::Input::SetGamepadButton(button, true);
        Step();
        engine::Input::SetGamepadButton(button, false);
        Step();
    }
    // Gives an empty name when nothing has the focus, so a lost focus shows up as a failed
    // comparison and not as a null access.
    [[nodiscard]] static std::string Focused() {
        const GameObject* focused = engine::EventSystem::current()->currentSelectedGameObject();
        return focused != nullptr ? focused->name : "";
    }

    engine::InputSystem input_;
};

TEST_F(MenuKeysTest, TheMenuOpensOnItsFirstModeAndEscapeThereDoesNothing) {
    EXPECT_EQ(Focused(), "ThiefButton");
    Press(engine::KeyCode::Escape);
    Press(engine::GamepadButton::B);
    EXPECT_FALSE(engine::Application::QuitRequested()) << "no quitting without asking";
    EXPECT_FALSE(AppConst::garageScene().play);
    EXPECT_EQ(Focused(), "ThiefButton");
    // After the ignored keys, one arrow press must still move the focus to the next mode.
    Press(engine::KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "PoliceButton");
}

// Each panel opened with Enter keeps the focus inside; Escape or B closes it and the focus goes
// back to the control that opened it (the rate-us window opens by itself over the first mode).
TEST_F(MenuKeysTest, EscapeOrBClosesEachPanelAndTheFocusGoesBack) {
    const char* firstBoard = "Leaderboard_Game_TravelledDistance";
    // `enters` is how often Enter is pressed from `opener`. With 2, the first press opens the
    // leaderboards panel with the focus on its first board and the second opens that board's
    // records, so closing returns to the board. That case ends with the focus still in the
    // leaderboards panel, so it stands last.
    const struct Case {
        const char* opener;
        int enters;
        const char* panel;
        const char* first;
        bool gamepad;
        const char* back;
    } cases[] = {
        {"OptionsButton", 1, "OptionsPanel", "VolumeSlider", false, "OptionsButton"},
        {"LeaderboardsButton", 1, "LeaderboardsPanel", firstBoard, true, "LeaderboardsButton"},
        {"ReplaysButton", 1, "ReplaysScreenPanel", "WatchButton", false, "ReplaysButton"},
        {nullptr, 0, "RateUsModal", "CloseButton", false, "ThiefButton"},
        {"LeaderboardsButton", 2, "LeaderboardScreenPanel", "CloseButton", true, firstBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        engine::EventSystem::current()->SetSelectedGameObject(Named(c.opener != nullptr ? c.opener : "ThiefButton"));
        if (c.opener == nullptr) {
            // Without the delay the close button is there at once and can take the first focus.
            menu->rateUsModal.Get()->delayShowCloseButton = false;
            menu->rateUsModal.Get()->Show();
        }
        for (int i = 0; i < c.enters; ++i) {
            Press(engine::KeyCode::Return);
        }
        ASSERT_TRUE(Named(c.panel)->activeInHierarchy());
        EXPECT_EQ(Focused(), c.first);
        // Two arrows try to lead the focus out of the panel towards the menu behind it; wherever
        // they end, it must be a child of the panel.
        Press(engine::KeyCode::UpArrow);
        Press(engine::KeyCode::LeftArrow);
        EXPECT_TRUE(engine::EventSystem::current()->currentSelectedGameObject()->transform()->IsChildOf(
            Named(c.panel)->transform()))
            << Focused() << " is outside the open panel";
        c.gamepad ? Press(engine::GamepadButton::B) : Press(engine::KeyCode::Escape);
        EXPECT_FALSE(Named(c.panel)->activeInHierarchy());
        EXPECT_EQ(Focused(), c.back);
    }
}

// The on-screen buttons option: shown from the record, stored from the list; the game scene
// draws its buttons by it when it opens.
TEST_F(MenuSceneTest, TheTouchControlsOptionShowsAndStoresItsRecord) {
    PlayerPrefsObject::touchControls(2);
    engine::SceneManager::LoadScene(MenuSceneBuilder::kName);
    Step(2);
    auto* list = Named("TouchControlsDropdown")->GetComponent<engine::Dropdown>();
    EXPECT_EQ(list->value(), 2);
    EXPECT_EQ(list->options.size(), 3u);
    // The value goes from 2 to 1 through the list, and Reset then drops the cached record, so the
    // 1 read back must have come from the store.
    list->SetValue(1);
    PlayerPrefsObject::Reset();
    EXPECT_EQ(PlayerPrefsObject::touchControls(), 1);
    EXPECT_FALSE(engine::TouchControls::IsDrawn()) << "the menu itself draws no driving buttons";
}

}  // namespace
}  // namespace content
