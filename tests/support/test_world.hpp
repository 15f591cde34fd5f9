#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Fixture for tests that need the engine: resets every engine-wide state (objects, scenes,
/// templates, Time, routines, Application, layer names), marks the application headless,
/// starts a Runtime on a VirtualClock (1/60 s per frame) and makes the empty active scene
/// "TestScene". TearDown shuts the runtime down and resets again.
///
/// Time after n frames: the first frame has delta 0, so Time::time reads (n - 1) / 60 s.
class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `frames` frames.
    void Step(int frames = 1);
    /// Runs frames until the virtual clock advanced `seconds` (at least one frame for s > 0).
    void StepSeconds(float seconds);
    /// Runs up to `maxSteps` frames until `predicate` holds; true when it did.
    bool UpdateUntil(int maxSteps, const std::function<bool()>& predicate);

    /// A new active root object in the active scene (or under `parent`).
    static engine::GameObject* MakeObject(const std::string& name = "GameObject", engine::Transform* parent = nullptr);

    /// The runtime of this test.
    [[nodiscard]] engine::Runtime& runtime() { return *runtime_; }
    /// The virtual clock the runtime follows.
    [[nodiscard]] engine::VirtualClock& clock() { return *clock_; }
    /// The scene made by SetUp.
    [[nodiscard]] engine::Scene scene() const { return scene_; }

    /// Resets every engine-wide state (no runtime may be alive).
    static void ResetEngine();

private:
    std::unique_ptr<engine::Runtime> runtime_;
    engine::VirtualClock* clock_ = nullptr;
    engine::Scene scene_;
};
