/*
 * Drives the engine frame by frame and takes it down again. Frame runs its stages in a fixed
 * order, guarded so that an exception in one does not stop those after it: Stage wraps engine
 * work, EachSystem wraps the hook of each plugged-in system. RunFor and RunUntil loop over Frame
 * with their own stop conditions. Shutdown sets a flag that turns later frames into no-ops, then
 * clears the shared engine state.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/application.hpp"
#include "engine/core/assert.hpp"
#include "engine/core/destroy_queue.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {

std::unique_ptr<Clock> DefaultClock() {
    if (Application::IsHeadless()) {
        return std::make_unique<VirtualClock>();
    }
    return std::make_unique<WallClock>();
}

// Last line of defence around a stage of the frame: engine faults are logged, never thrown on.
template <class F>
void Stage(const char* name, F&& run) noexcept {
    // The function is noexcept, so an exception that got past both handlers would terminate the
    // process.
    try {
        run();
    } catch (const std::exception& e) {
        LogError("frame stage {} threw: {}", name, e.what());
    } catch (...) {
        LogError("frame stage {} threw an unknown exception", name);
    }
}

}  // namespace

Runtime::Runtime(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    SIRENLINE_ASSERT(clock_ != nullptr, "a Runtime needs a clock");
    SIRENLINE_ASSERT(current_ == nullptr, "only one Runtime may exist at a time");
    if (current_ != nullptr) {
        LogError("a second Runtime was created while one exists; the newer one becomes current");
    }
    current_ = this;
    pauseToken_ = Application::onApplicationPause.Subscribe([](bool paused) { Lifecycle::ForwardPause(paused); });
    focusToken_ = Application::onApplicationFocus.Subscribe([](bool focused) { Lifecycle::ForwardFocus(focused); });
}

Runtime::Runtime() : Runtime(DefaultClock()) {}

Runtime::~Runtime() {
    Shutdown();
    // A newer Runtime may have taken over `current_`; the end of an older one must not clear it.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void Runtime::AddSystem(RuntimeSystem* system) {
    if (system != nullptr && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

void Runtime::RemoveSystem(RuntimeSystem* system) { std::erase(systems_, system); }

template <class F>
void Runtime::EachSystem(const char* hook, F&& call) {
    // A hook may add or remove systems, so the loop walks a copy. With A, B and C registered and A
    // removing B, B is skipped and C still runs; a system added by a hook waits for the next
    // EachSystem call. The lookup compares pointers only, so a removed system is not touched.
    const std::vector<RuntimeSystem*> systems = systems_;
    for (RuntimeSystem* system : systems) {
        if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
            continue;
        }
        try {
            call(*system);
        } catch (const std::exception& e) {
            LogError("RuntimeSystem {} threw: {}", hook, e.what());
        } catch (...) {
            LogError("RuntimeSystem {} threw an unknown exception", hook);
        }
    }
}

void Runtime::Frame() {
    if (shutDown_) {
        return;
    }
    RoutineScheduler& routines = RoutineScheduler::Instance();
    Time::BeginFrame(clock_->Now());
    EachSystem("PollInput", [](RuntimeSystem& s) { s.PollInput(); });
    Stage("Start", [] { Lifecycle::RunStarts(); });
    while (Time::NextFixedStep()) {
        Stage("FixedUpdate", [] { Lifecycle::Dispatch(PhaseList::Phase::FixedUpdate); });
        // Read after FixedUpdate, so a step length changed there already applies to this physics
        // step.
        const float dt = Time::fixedDeltaTime;
        EachSystem("PhysicsStep", [dt](RuntimeSystem& s) { s.PhysicsStep(dt); });
        Stage("fixed-step routines", [&routines] { routines.ResumeFixedStep(); });
    }
    Stage("Start", [] { Lifecycle::RunStarts(); });
    Stage("Update", [] { Lifecycle::Dispatch(PhaseList::Phase::Update); });
    Stage("frame routines", [&routines] { routines.ResumeFrame(); });
    Stage("LateUpdate", [] { Lifecycle::Dispatch(PhaseList::Phase::LateUpdate); });
    Stage("OnPreCull", [] { Lifecycle::Dispatch(PhaseList::Phase::PreCull); });
    EachSystem("Render", [](RuntimeSystem& s) { s.Render(); });
    Stage("destroy queue", [] { DestroyQueue::Flush(); });
    Stage("scene changes", [] { SceneManager::EndOfFrame(); });
    EachSystem("EndFrame", [](RuntimeSystem& s) { s.EndFrame(); });
    clock_->FrameEnded();
    ++framesRun_;
}

// With the clock at 2.0 and advancing 0.25 per frame, RunFor(1.0) ends at 3.0 after 4 frames. Zero
// or negative seconds run none.
int Runtime::RunFor(double seconds) {
    const double end = clock_->Now() + seconds;
    int frames = 0;
    while (!shutDown_ && !Application::QuitRequested() && clock_->Now() < end) {
        const double before = clock_->Now();
        Frame();
        ++frames;
        // Without this check, a clock that stands still would never reach `end` and the loop might
        // not finish.
        if (clock_->Now() <= before) {
            LogWarn("RunFor: the clock did not advance during a frame; stopping after {} frames", frames);
            break;
        }
    }
    return frames;
}

// The predicate is tested before the quit check, so it wins when both hold. With maxFrames 3 it is
// tested up to 4 times; with 0 or less, once.
bool Runtime::RunUntil(int maxFrames, const std::function<bool()>& predicate) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (predicate()) {
            return true;
        }
        if (shutDown_ || Application::QuitRequested()) {
            return false;
        }
        Frame();
    }
    return predicate();
}

void Runtime::Shutdown() {
    if (shutDown_) {
        return;
    }
    // Set before any handler runs, so a Shutdown called from onQuitting returns at once. The
    // handlers come first, ahead of the unloading of scenes and templates.
    shutDown_ = true;
    Stage("onQuitting", [] { Application::onQuitting.Invoke(); });
    Stage("unload scenes", [] { SceneManager::UnloadAll(); });
    Stage("unload templates", [] { Resources::UnloadTemplates(); });
    DestroyQueue::Clear();
    RoutineScheduler::Instance().Clear();
    Lifecycle::Reset();
    Application::onApplicationPause.Unsubscribe(pauseToken_);
    Application::onApplicationFocus.Unsubscribe(focusToken_);
    systems_.clear();
}

}  // namespace engine
