/*
 * Checks the frame loop of the runtime as a whole: the order of its stages, application messages,
 * shutdown, the run helpers and failing systems. Systems and behaviours write one line per call to
 * a common journal, so the order across both kinds can be compared as a single list. Step runs
 * frames, and tests clear the journal after a warm-up frame when its lines do not matter.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::Application;
using engine::GameObject;
using engine::Routine;

namespace {

using Lines = std::vector<std::string>;

class Recorder : public engine::RuntimeSystem {
public:
    explicit Recorder(Lines* journal) : journal_(journal) {}
    void PollInput() override { journal_->push_back("PollInput"); }
    // A step length other than the fixed one is logged as "?", so a wrong dt fails the comparison
    // of the whole list.
    void PhysicsStep(float dt) override { journal_->push_back(dt == engine::Time::fixedDeltaTime ? "Physics" : "?"); }
    void Render() override { journal_->push_back("Render"); }
    void EndFrame() override { journal_->push_back("EndFrame"); }

private:
    Lines* journal_;
};

class Thrower : public engine::RuntimeSystem {
public:
    // Render is the only stage that throws here, so one frame gives exactly one failure.
    void Render() override { throw std::runtime_error("no GPU"); }
};

// Endless by design, it logs after the wait, so a line marks the moment of resuming and not that
// of starting.
Routine Waiter(Lines* journal, bool fixed) {
    while (true) {
        if (fixed) {
            co_await engine::NextFixedStep{};
            journal->push_back("fixed routine");
        } else {
            co_await engine::NextFrame{};
            journal->push_back("frame routine");
        }
    }
}

class OrderProbe : public engine::Behaviour {
public:
    explicit OrderProbe(Lines* journal) : journal_(journal) {}
    // The first frame brings both routines to their first wait. Their lines therefore show up from
    // the next frame on.
    void Start() override {
        StartRoutine(Waiter(journal_, true));
        StartRoutine(Waiter(journal_, false));
    }
    void FixedUpdate() override { journal_->push_back("FixedUpdate"); }
    void Update() override { journal_->push_back("Update"); }
    void LateUpdate() override {
        journal_->push_back("LateUpdate");
        // Runs after the line is written, so whatever the action triggers comes later in the
        // journal.
        if (onLateUpdate) {
            onLateUpdate();
        }
    }
    void OnPreCull() override { journal_->push_back("OnPreCull"); }
    void OnApplicationPause(bool paused) override { journal_->push_back(paused ? "paused" : "resumed"); }
    void OnApplicationFocus(bool focused) override { journal_->push_back(focused ? "focused" : "unfocused"); }
    std::function<void()> onLateUpdate;

private:
    Lines* journal_;
};

class RuntimeTest : public TestWorld {
protected:
    Lines journal;
};

TEST_F(RuntimeTest, OneFrameRunsItsStagesInTheDocumentedOrder) {
    // One fixed step per frame: the frame step equals the fixed step.
    clock().SetFrameStep(engine::Time::fixedDeltaTime);
    Recorder recorder(&journal);
    runtime().AddSystem(&recorder);
    auto* probe = MakeObject("Probe")->AddComponent<OrderProbe>(&journal);
    GameObject* victim = MakeObject("Victim");
    // With a null journal this Probe writes no hook lines; just the onDestroy action reports,
    // which keeps the expected list short.
    victim->AddComponent<Probe>(nullptr, "victim")->onDestroy = [this] { journal.push_back("OnDestroy"); };
    engine::SceneManager::RegisterScene("Extra", [](engine::Scene&) {});
    engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) {
        journal.push_back("sceneLoaded");
    });
    // The warm-up frame gets Start and the routines' first waits out of the way, so the next frame
    // shows the steady order.
    Step();
    journal.clear();

    // Both requests are made in LateUpdate, yet their lines come after Render: destruction and
    // scene loading wait for the end of the frame, in that order.
    probe->onLateUpdate = [victim] {
        engine::Object::Destroy(victim);
        engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
    };
    Step();
    EXPECT_EQ(journal, (Lines{"PollInput", "FixedUpdate", "Physics", "fixed routine", "Update", "frame routine",
                              "LateUpdate", "OnPreCull", "Render", "OnDestroy", "sceneLoaded", "EndFrame"}));
}

TEST_F(RuntimeTest, PauseAndFocusReachEnabledBehaviours) {
    auto* enabled = MakeObject("On")->AddComponent<OrderProbe>(&journal);
    auto* disabled = MakeObject("Off")->AddComponent<OrderProbe>(&journal);
    disabled->SetEnabled(false);
    Application::SetPaused(true);
    // Repeating the current state sends nothing, so a single "paused" is expected. The disabled
    // probe shares the journal, and a message reaching it would show as an additional line.
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::SetFocused(false);
    EXPECT_EQ(journal, (Lines{"paused", "resumed", "unfocused"}));
    EXPECT_TRUE(enabled->isActiveAndEnabled());
}

TEST_F(RuntimeTest, ShutdownQuitsDestroysEverySceneAndStopsFrames) {
    int quitting = 0;
    Application::onQuitting.Subscribe([&quitting] { ++quitting; });
    GameObject* survivor = MakeObject("AppManager");
    // Objects made by OnDestroy during shutdown must not outlive it.
    survivor->AddComponent<Probe>(&journal, "survivor")->onDestroy = [] { GameObject::Create("Straggler"); };
    engine::SceneManager::DontDestroyOnLoad(survivor);
    MakeObject("Local")->AddComponent<Probe>(&journal, "local");
    engine::Resources::Register("T", [](const engine::InstantiateContext&) { return GameObject::Create("T"); });
    const engine::Ref<GameObject> templ(engine::Resources::Load("T"));
    Step();
    journal.clear();

    runtime().Shutdown();
    // The second call must do nothing: quitting stays 1 and no hook is logged again.
    runtime().Shutdown();
    EXPECT_EQ(quitting, 1);
    // Objects of ordinary scenes go before those kept by DontDestroyOnLoad, so a manager outlasts
    // the objects that may use it.
    EXPECT_EQ(journal, (Lines{"local.OnDisable", "local.OnDestroy", "survivor.OnDisable", "survivor.OnDestroy"}));
    EXPECT_FALSE(templ);
    // Counts the Straggler as well, which was created while the survivor was being destroyed.
    EXPECT_EQ(engine::Object::LiveCount(), 0U);
    EXPECT_TRUE(runtime().IsShutDown());
    const int frames = engine::Time::frameCount;
    Step();
    EXPECT_EQ(engine::Time::frameCount, frames);
}

TEST_F(RuntimeTest, RunHelpersAreBoundedAndStopOnQuit) {
    EXPECT_FALSE(runtime().RunUntil(5, [] { return false; }));
    EXPECT_EQ(runtime().FramesRun(), 5U);
    // Five frames have run, so the condition holds after three more, far below the limit of 100.
    EXPECT_TRUE(UpdateUntil(100, [] { return engine::Time::frameCount >= 8; }));
    EXPECT_EQ(engine::Time::frameCount, 8);

    const int frames = runtime().RunFor(1.0);
    // The range leaves room for one more frame in case the summed frame steps fall just short of
    // 1.0.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);

    Application::Quit();
    EXPECT_EQ(runtime().RunFor(1.0), 0);
    EXPECT_FALSE(runtime().RunUntil(10, [] { return false; }));
    // The quit request stays set until it is cleared; without this the last RunFor would return 0
    // instead of 1.
    Application::ClearQuit();

    clock().SetFrameStep(0.0);
    EXPECT_EQ(runtime().RunFor(1.0), 1) << "a clock standing still ends RunFor";
}

TEST_F(RuntimeTest, FailingSystemsAreLoggedAndOthersStillRun) {
    Thrower thrower;
    Recorder recorder(&journal);
    // Added first, so its exception comes before the recorder's turn in Render and would show if
    // it cut the stage short.
    runtime().AddSystem(&thrower);
    runtime().AddSystem(&recorder);
    runtime().AddSystem(&recorder);
    const int warningsBefore = engine::Log::WarningCount();
    Step();
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 1);
    // No "Physics" line is expected, because this one frame holds no fixed step.
    EXPECT_EQ(journal, (Lines{"PollInput", "Render", "EndFrame"})) << "added once";
    runtime().RemoveSystem(&recorder);
    journal.clear();
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(RuntimeTest, CurrentNamesTheLiveRuntime) {
    EXPECT_EQ(engine::Runtime::Current(), &runtime());
}

}  // namespace
