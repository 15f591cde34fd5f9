#pragma once

#include <memory>

#include "engine/core/async_operation.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace game {

/// The start-up scene's hand-over to the menu: on its first frame it writes "LevelLoad" (debug) to the
/// log, loads the menu scene as the single scene and shows the loading panel at 0 until the
/// switch at the end of that frame. A build without a menu scene logs that and stays.
class Loader : public engine::Behaviour {
public:
    /// Never set: the menu is loaded at once, not in the background.
    std::shared_ptr<engine::AsyncOperation> asyncOperation;

    /// True once the load of the menu scene was asked for.
    [[nodiscard]] bool menuRequested() const noexcept { return menuRequested_; }

    void Start() override;

private:
    engine::Routine LoadMenu();

    bool menuRequested_ = false;
};

}  // namespace game
