/*
 * Gives each test a freshly reset engine and lets it advance time frame by frame. SetUp clears the
 * global state, configures Application, then builds the Runtime and its scene. The stepping
 * helpers drive that Runtime, so they work only between SetUp and TearDown.
 */
#include "tests/support/test_world.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/destroy_queue.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"

using engine::GameObject;

void TestWorld::ResetEngine() {
    engine::SceneManager::Reset();
    engine::Resources::Reset();
    engine::DestroyQueue::Clear();
    engine::RoutineScheduler::Instance().Clear();
    engine::Lifecycle::Reset();
    engine::Time::Reset();
    engine::Application::Reset();
    engine::LayerMask::ResetLayers();
}

void TestWorld::SetUp() {
    // A failed assertion returns from SetUp at once, leaving runtime_ null; TearDown still runs
    // then, hence its null check.
    ASSERT_EQ(engine::Runtime::Current(), nullptr) << "a Runtime from another test is still alive";
    ResetEngine();
    engine::Application::SetHeadless(true);
    // Caches and saves written through the data folder stay under the build's test folder,
    // never in the developer's home.
    const char* root = std::getenv("SIRENLINE_TEST_TMP");
    const std::filesystem::path base = root != nullptr && *root != '\0' ? root : "/tmp";
    // The process id keeps test processes running in parallel apart: process 4711 with no root set
    // uses /tmp/sirenline-data-4711.
    engine::Application::SetPersistentDataPath((base / ("sirenline-data-" + std::to_string(::getpid()))).string());
    auto clock = std::make_unique<engine::VirtualClock>();
    // Taken before the move empties the unique_ptr; clock_ only observes and never deletes.
    clock_ = clock.get();
    runtime_ = std::make_unique<engine::Runtime>(std::move(clock));
    scene_ = engine::SceneManager::CreateScene("TestScene");
    engine::SceneManager::SetActiveScene(scene_);
}

void TestWorld::TearDown() {
    if (runtime_) {
        runtime_->Shutdown();
        runtime_.reset();
    }
    // Cleared along with the runtime that was given the clock, so no stale pointer remains.
    clock_ = nullptr;
    ResetEngine();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        runtime_->Frame();
    }
}

void TestWorld::StepSeconds(float seconds) {
    // Zero, negative or NaN seconds run no frame.
    if (seconds > 0.0f) {
        runtime_->RunFor(seconds);
    }
}

bool TestWorld::UpdateUntil(int maxSteps, const std::function<bool()>& predicate) {
    return runtime_->RunUntil(maxSteps, predicate);
}

GameObject* TestWorld::MakeObject(const std::string& name, engine::Transform* parent) {
    return GameObject::Create(name, parent);
}
