// The pause panel's controls at the smallest and largest screens: on screen, none over another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_scene/game_scene_pause.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/vehicle/game_manager.hpp"
#include "tests/support/layout_check.hpp"
#include "tests/support/test_world.hpp"

namespace content {
namespace {

// Builds the panel on a bare canvas, without loading the game scene. Gameplay and GameManager are
// there because Build takes references to them.
class GameScenePauseLayoutTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Swapped in before anything is built, so that settings written during the test stay in
        // memory.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
        engine::UiFactory::CreateEventSystem();
        canvas = engine::UiFactory::CreateCanvas("GameCanvas");
        engine::GameObject* session = MakeObject("Gameplay");
        // Deactivated before Gameplay is added, so the component exists for Build while its object
        // never becomes active here.
        session->SetActive(false);
        gameplay = session->AddComponent<game::Gameplay>();
        manager = MakeObject("GameManager")->AddComponent<game::GameManager>();
        GameScenePause::Build(canvas->transform(), *gameplay, *manager);
        Step();
    }
    void TearDown() override {
        // The screen size is static and would otherwise carry over into the next test.
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        TestWorld::TearDown();
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    engine::Canvas* canvas = nullptr;
    game::Gameplay* gameplay = nullptr;
    game::GameManager* manager = nullptr;
};

TEST_F(GameScenePauseLayoutTest, ControlsStayOnScreenAndApartFrom640x480To2560x1440) {
    EXPECT_FALSE(manager->IsPaused()) << "hidden from the first frame";
    manager->Pause();
    // Gathered after Pause, while the panel is up; the same pointers are then measured at each
    // size.
    const std::vector<engine::Selectable*> controls = engine::EventSystem::current()->FocusCandidates();
    ASSERT_GE(controls.size(), 12u) << "4 sliders, 4 restores, 2 toggles, 2 panel switches, resume, exit";
    // The sizes cover three shapes: 4:3, 16:9 twice, and the wider 2560x1080, about 2.37:1.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{640, 480}, {1280, 720}, {2560, 1440}, {2560, 1080}}) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        // A frame must pass before the rectangles are read, so that the layout follows the new
        // size.
        Step();
        ExpectOnScreenAndApart(controls, w, h);
    }
    // Ends the pause, which would otherwise leave the static time scale at 0 for later tests.
    manager->Resume();
}

}  // namespace
}  // namespace content
