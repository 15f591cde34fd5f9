/*
 * Drives a background load in steps spread over frames. A request shows the panel and starts Load,
 * which obtains the engine operation and holds its activation. Update then copies progress to the
 * bar until the hold point and starts Finish once, which fills the bar and releases the scene.
 */
#include "game/core/scene_loader.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/core/loading_panel.hpp"

namespace game {
namespace {

// Progress the engine reports for a load held back before activation.
constexpr float kHeldProgress = 0.9f;

}  // namespace

void SceneLoader::LoadSceneAsync(std::string_view sceneName) {
    LoadingPanel::Show(0.0f);
    SceneLoader* loader = GetOrCreate();
    // The name is copied into a string because the routine resumes after the caller's view may
    // have expired.
    loader->StartRoutine(loader->Load(std::string(sceneName)));
}

SceneLoader* SceneLoader::GetOrCreate() {
    if (SceneLoader* loader = current_.Get()) {
        return loader;
    }
    auto* loader = engine::GameObject::Create(objectName)->AddComponent<SceneLoader>();
    current_ = loader;
    return loader;
}

engine::Routine SceneLoader::Load(std::string sceneName) {
    co_await engine::NextFrame{};
    // Checked after the wait, so of two requests made in one frame the first to resume takes the
    // slot and the second is dropped.
    if (asyncOperation != nullptr) {
        engine::LogInfo("SceneLoader: \"{}\" requested while a load is in progress; ignored", sceneName);
        co_return;
    }
    asyncOperation = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    if (asyncOperation == nullptr) {
        engine::LogError("SceneLoader: cannot load scene \"{}\"", sceneName);
        co_return;
    }
    asyncOperation->allowSceneActivation = false;
}

void SceneLoader::Update() {
    if (asyncOperation == nullptr || finishing_) {
        return;
    }
    LoadingPanel::progressBarValue(asyncOperation->progress());
    if (asyncOperation->progress() >= kHeldProgress) {
        // Progress stays at the hold point until activation, so without this flag each frame would
        // start another Finish.
        finishing_ = true;
        StartRoutine(Finish());
    }
}

engine::Routine SceneLoader::Finish() {
    co_await engine::NextFrame{};
    LoadingPanel::progressBarValue(1.0f);
    // This second wait lets the full bar be drawn before the scene is swapped.
    co_await engine::NextFrame{};
    asyncOperation->allowSceneActivation = true;
}

}  // namespace game
