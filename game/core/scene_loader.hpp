#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/async_operation.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace game {

/// Loads the next main scene in the background while the loading panel covers the screen.
///
/// One loader at a time, on its own object in the current scene: the scene switch destroys it
/// and the next request makes a new one. A load is held at 0.9 until the bar has shown 1 for a
/// frame, then the engine swaps the scenes. At most one load per loader: requests made while
/// one runs are dropped.
class SceneLoader : public engine::Behaviour {
public:
    /// Name of the loader's object.
    static constexpr const char* objectName = "SceneLoader";

    /// The engine's background load in progress, or none.
    std::shared_ptr<engine::AsyncOperation> asyncOperation;

    /// Shows the loading panel at 0 and, one frame later, starts loading `sceneName` as the
    /// single scene unless a load is already in progress (then the request is dropped).
    static void LoadSceneAsync(std::string_view sceneName);
    /// The current loader, or nullptr when no request was made in this scene.
    [[nodiscard]] static SceneLoader* current() { return current_.Get(); }

    void Update() override;

private:
    static SceneLoader* GetOrCreate();
    engine::Routine Load(std::string sceneName);
    engine::Routine Finish();

    static inline engine::Ref<SceneLoader> current_;
    bool finishing_ = false;
};

}  // namespace game
