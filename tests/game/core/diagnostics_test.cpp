/*
 * Exercises the on-screen console, the frame rate counter and its label, the version text, the
 * scene preparation tools, and the quit and restart actions. Tests set input or globals by hand,
 * step the world on a virtual clock and read the resulting text, flags or warning counts. Console
 * lines queue until the next frame and input edges must be ended after each one, so tests that
 * depend on either use Frame instead of a bare Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/actions.hpp"
#include "game/core/debug_ui_console.hpp"
#include "game/core/development_tools.hpp"
#include "game/core/fps_text.hpp"
#include "game/core/framerate_counter.hpp"
#include "game/core/quit_on_escape_or_back.hpp"
#include "game/core/version_text.hpp"
#include "game/util/debugger.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;

// Input edges last one frame: the frame loop's input system clears them, which this world
// has not, so each frame here ends its input by hand.
class DiagnosticsTest : public TestWorld {
protected:
    // Input and the console singleton are static and outlive a test, so they are cleared before
    // and after each one. Otherwise a held key or an earlier console could leak into the next
    // test.
    void SetUp() override {
        TestWorld::SetUp();
        engine::Input::Reset();
        DebugUIConsole::ResetSingleton();
    }
    void TearDown() override {
        TestWorld::TearDown();
        engine::Input::Reset();
        DebugUIConsole::ResetSingleton();
    }

    // Components must see the input edges first, so the step comes before the edges are cleared.
    void Frame() {
        Step();
        engine::Input::EndFrame();
    }

    static DebugUIConsole* MakeConsole(bool opened = true) {
        GameObject* object = MakeObject("Console");
        // The text goes on before the console, which finds it on its own object: console->text is
        // used by the tests but never assigned here.
        object->AddComponent<engine::Text>();
        auto* console = object->AddComponent<DebugUIConsole>();
        console->opened = opened;
        return console;
    }
};

TEST_F(DiagnosticsTest, ConsoleLineShowsForExactlyTheNextFrame) {
    DebugUIConsole* console = MakeConsole();
    Frame();
    DebugUIConsole::Log("first {0}", 1);
    // A format with one decimal rounds halves away from zero: 2.25 is exact in binary and still
    // gives 2.3, not 2.2.
    DebugUIConsole::Log("second {0:0.0}", 2.25);
    // Logging only queues the line; the label changes when the console next updates.
    EXPECT_EQ(console->text->text, "");
    Frame();
    EXPECT_EQ(console->text->text, "first 1\nsecond 2.3\n");
    Frame();
    EXPECT_EQ(console->text->text, "") << "lines last one frame";
}

TEST_F(DiagnosticsTest, ConsoleLinesFormatOnlyWithArgumentsAndComeFromTheDebugger) {
    DebugUIConsole* console = MakeConsole();
    // With no arguments the text is not treated as a format, so the braces come through unchanged.
    // With arguments, 12.6 under {0:0} rounds to 13.
    DebugUIConsole::Log("literal {0}");
    Debugger::LogUI(42);
    Debugger::LogUI("{0}");
    Debugger::LogUI("speed {0:0} of {1}", 12.6f, "car");
    Frame();
    EXPECT_EQ(console->text->text, "literal {0}\n42\n{0}\nspeed 13 of car\n");
}

TEST_F(DiagnosticsTest, WithoutAConsoleLinesGoNowhereAndTheMissOnlyReachesTheEngineLog) {
    // Counted as a difference because the log's counter may already hold warnings. Two calls
    // without a console add two.
    const int warnings = engine::Log::WarningCount();
    DebugUIConsole::Log("lost {0}", 1);
    Debugger::LogUI("lost too");
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 2) << "the singleton look-up reports each miss";
    Frame();
}

TEST_F(DiagnosticsTest, DebuggerLogErrorWritesNothingEvenWithAConsole) {
    DebugUIConsole* console = MakeConsole();
    const int warnings = engine::Log::WarningCount();
    ::testing::internal::CaptureStderr();
    Debugger::LogError("failed {0}", 1);
    Debugger::LogWarning("careful");
    Debugger::Break("stop {0}", 2);
    Frame();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine::Log::WarningCount(), warnings);
    EXPECT_EQ(console->text->text, "");
}

TEST_F(DiagnosticsTest, BackquoteAndBothSticksOpenAndCloseTheConsole) {
    // Starts closed, so the first frame has to hide the text and the backdrop without any input.
    DebugUIConsole* console = MakeConsole(false);
    auto* backdrop = MakeObject("Backdrop")->AddComponent<engine::Image>();
    console->background = backdrop;
    Frame();
    EXPECT_FALSE(console->text->IsEnabled());
    EXPECT_FALSE(backdrop->IsEnabled());

    engine::Input::SetKey(engine::KeyCode::BackQuote, true);
    Frame();
    EXPECT_TRUE(console->opened);
    EXPECT_TRUE(console->text->IsEnabled());
    EXPECT_TRUE(backdrop->IsEnabled());
    // Released so that the backquote key plays no part in the gamepad checks that follow.
    engine::Input::SetKey(engine::KeyCode::BackQuote, false);

    engine::Input::SetGamepadConnected(true);
    engine::Input::SetGamepadButton(engine::GamepadButton::LeftStick, true);
    Frame();
    EXPECT_TRUE(console->opened) << "one stick alone does nothing";
    // The left stick is still held from the frame before, so the pair is complete only now and the
    // open console closes.
    engine::Input::SetGamepadButton(engine::GamepadButton::RightStick, true);
    Frame();
    EXPECT_FALSE(console->opened);
    // Both buttons remain down but their edges have been cleared, so a toggle that looked at held
    // buttons alone would reopen the console here.
    Frame();
    EXPECT_FALSE(console->opened) << "holding both does not toggle again";
    EXPECT_FALSE(console->text->IsEnabled());
}

// A counter stepped by the 60 Hz virtual clock, recording the frame of every measurement.
class FramerateTest : public DiagnosticsTest {
protected:
    void Attach(FramerateCounter* target) {
        // Set before subscribing because the callback reads the rate through it. The counter must
        // therefore store a new rate before it raises the event.
        counter = target;
        counter->onFramerateCalculated.Subscribe([this] {
            rates.push_back(counter->currentFrameRate);
            frames.push_back(engine::Time::frameCount);
        });
    }

    FramerateCounter* counter = nullptr;
    std::vector<float> rates;
    std::vector<int> frames;
};

TEST_F(FramerateTest, SteadySixtyFramesPerSecondIsReportedOncePerSecond) {
    Attach(MakeObject("Counter")->AddComponent<FramerateCounter>());
    // With measurements at frames 2, 62, 122 and so on up to 542, 601 frames give ten. The next
    // would fall at 602, so an interval shortened by rounding can bring in an eleventh.
    Step(601);
    ASSERT_GE(rates.size(), 10U);
    ASSERT_LE(rates.size(), 11U);
    for (float rate : rates) {
        EXPECT_NEAR(rate, 60.0f, 0.01f);
    }
    EXPECT_EQ(frames.front(), 2) << "the first frame has no length; the next one is measured alone";
    // One frame of tolerance covers sums of 1/60 second that land just below or above a full
    // second.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i] - frames[i - 1], 60, 1) << "measurement " << i;
    }
    EXPECT_NEAR(FramerateCounter::currentFPS(), 60.0f, 0.01f);
}

TEST_F(FramerateTest, TimeScaleZeroReadsZeroAndRatesFollowTheClock) {
    Attach(MakeObject("Counter")->AddComponent<FramerateCounter>());
    engine::Time::timeScale = 0.0f;
    // Measurements fall near frames 2 and 62, so 70 frames give two. The interval keeps running at
    // time scale zero; only the reported rate becomes zero.
    Step(70);
    ASSERT_EQ(rates.size(), 2U);
    EXPECT_EQ(rates[0], 0.0f);
    EXPECT_EQ(rates[1], 0.0f);
    engine::Time::timeScale = 1.0f;
    counter->updateRate = 4.0f;
    clock().SetFrameStep(0.05);
    // The running one-second interval needs about 18 of these 40 frames to end. The remaining 22
    // or so, at about five frames per quarter second, bring the total past five.
    Step(40);
    ASSERT_GE(rates.size(), 5U) << "four measurements a second once the running interval ended";
    EXPECT_NEAR(rates.back(), 20.0f, 0.01f);
}

TEST_F(FramerateTest, FpsTextStartsWithDashesAndKeepsItsFirstColour) {
    GameObject* object = MakeObject("Fps");
    auto* label = object->AddComponent<engine::Text>();
    auto* fps = object->AddComponent<FPSText>();
    Step();
    EXPECT_EQ(label->text, "FPS: -- (-- ms)");
    EXPECT_EQ(label->color.g, 1.0f);
    EXPECT_EQ(label->color.r, 0.0f);
    Step();
    // One frame at 60 Hz lasts 16.67 ms, shown rounded as 17.
    EXPECT_EQ(label->text, "FPS: 60 (17 ms)");
    clock().SetFrameStep(0.1);
    // 2.5 seconds at 0.1 second a frame is enough for a whole one-second interval at the new
    // speed, giving 10 frames per second and 100 ms.
    Step(25);
    EXPECT_EQ(label->text, "FPS: 10 (100 ms)");
    EXPECT_EQ(label->color.g, 1.0f) << "below the threshold the colour still stays";
    fps->SetEnabled(false);
    // Frames of half a second would read as 2 per second, so a label that still listened would
    // change within these two seconds.
    clock().SetFrameStep(0.5);
    Step(4);
    EXPECT_EQ(label->text, "FPS: 10 (100 ms)") << "a disabled display stops listening";
}

TEST_F(DiagnosticsTest, VersionTextShowsTheApplicationVersion) {
    GameObject* object = MakeObject("Version");
    auto* label = object->AddComponent<engine::Text>();
    object->AddComponent<VersionText>();
    EXPECT_EQ(label->text, "v" + std::string(engine::Application::Version()));
}

TEST_F(DiagnosticsTest, DevelopmentToolsPrepareTheSceneAndLeave) {
    GameObject* hidden = MakeObject("Hidden");
    hidden->SetActive(false);
    GameObject* active = MakeObject("Active");
    GameObject* doomed = MakeObject("Doomed");
    GameObject* tools = MakeObject("Tools");
    // The object stays inactive until its lists are filled, because activating it is what makes
    // the component do its work.
    tools->SetActive(false);
    auto* component = tools->AddComponent<DevelopmentTools>();
    // Null entries must be skipped, and an object that is already active must stay so.
    component->objectsToActivate = {hidden, nullptr, active};
    component->objectsToRemove = {nullptr, doomed};
    // These references turn null when their target is destroyed, so they can be tested after the
    // Step, when the raw pointers must no longer be used.
    const engine::Ref<GameObject> doomedRef = doomed;
    const engine::Ref<DevelopmentTools> toolsRef = component;
    tools->SetActive(true);
    // Activation has already happened inside SetActive, while the removals are checked only after
    // a frame.
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_TRUE(active->activeSelf());
    Step();
    EXPECT_FALSE(doomedRef) << "removed";
    EXPECT_FALSE(toolsRef) << "the component removes itself";
    EXPECT_NE(tools->transform(), nullptr) << "its object stays";
}

TEST_F(DiagnosticsTest, ForceLodReachesEveryGroup) {
    auto* first = MakeObject("A")->AddComponent<engine::LODGroup>();
    auto* second = MakeObject("B")->AddComponent<engine::LODGroup>();
    GameObject* tools = MakeObject("Tools");
    // Kept inactive so that only the direct ForceLOD call acts on the scene. The level reaches the
    // groups unchanged, -1 included.
    tools->SetActive(false);
    auto* component = tools->AddComponent<DevelopmentTools>();
    component->ForceLOD(3);
    EXPECT_EQ(first->forcedLevel(), 3);
    EXPECT_EQ(second->forcedLevel(), 3);
    component->ForceLOD(-1);
    EXPECT_EQ(first->forcedLevel(), -1);
}

TEST_F(DiagnosticsTest, EscapeQuits) {
    MakeObject("Quit")->AddComponent<QuitOnEscapeOrBack>();
    // Another key goes first to show that not just any key quits. It stays down while Escape is
    // pressed.
    engine::Input::SetKey(engine::KeyCode::Return, true);
    Frame();
    EXPECT_FALSE(engine::Application::QuitRequested());
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(DiagnosticsTest, RestartSceneReloadsTheScenesBuildIndex) {
    int builds = 0;
    // Registered first so that the restartable scene is not the first one. A restart that loaded
    // the first scene would fail the name check below.
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("Restartable", [&builds](engine::Scene&) {
        // Each build adds a fresh Actions object, so the count tells how often the scene was
        // really loaded.
        ++builds;
        GameObject::Create("Actions")->AddComponent<Actions>();
    });
    engine::SceneManager::LoadScene("Restartable");
    Step();
    ASSERT_EQ(builds, 1);
    GameObject::FindObjectOfType<Actions>()->RestartScene();
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Restartable");

    // A scene made directly has no registered builder to run again, so the restart must warn once
    // and leave the build count at 2.
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Loose"));
    const int warnings = engine::Log::WarningCount();
    MakeObject("Loose")->AddComponent<Actions>()->RestartScene();
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1) << "outside a registered scene: reported, nothing loaded";
}

}  // namespace
}  // namespace game
