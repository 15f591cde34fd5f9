#pragma once

#include "engine/core/event.hpp"

namespace engine {

/// Progress of a background scene load or unload, advanced once per frame by the frame loop.
///
/// A load reports `progress` rising from 0 to 0.9 as its build steps run (one step per frame)
/// and holds at 0.9 while `allowSceneActivation` is false; once allowed, the scene activates at
/// the end of a later frame, progress becomes 1, `isDone` true and `completed` fires. An unload
/// completes at the end of the frame it was asked in.
class AsyncOperation {
public:
    /// Set to false to hold a load at 0.9 (the scene's objects stay built but asleep).
    bool allowSceneActivation = true;
    /// Raised once, when the operation finishes (after sceneLoaded / sceneUnloaded).
    Event<AsyncOperation&> completed;

    /// 0..1; loads stop at 0.9 until activated.
    [[nodiscard]] float progress() const noexcept { return progress_; }
    /// True once the scene is activated (or unloaded).
    [[nodiscard]] bool isDone() const noexcept { return done_; }

    /// Records progress (SceneManager only).
    void SetProgress(float value) noexcept { progress_ = value; }
    /// Marks the operation finished and raises `completed` (SceneManager only).
    void Finish();

private:
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
