#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Value handle to a scene known to the SceneManager (loading, loaded or already unloaded).
///
/// Copies are cheap and compare by handle. A default-constructed Scene is invalid. The handle
/// stays readable after the scene was unloaded (name and build index remain; it is no longer
/// loaded and has no root objects), so `sceneUnloaded` listeners can still tell which one went.
class Scene {
public:
    /// An invalid scene.
    constexpr Scene() = default;
    /// The scene of `handle` (as returned by handle()); 0 is invalid.
    constexpr explicit Scene(int handle) : handle_(handle) {}

    /// Positive number naming the scene for the whole run; 0 for an invalid scene.
    [[nodiscard]] int handle() const noexcept { return handle_; }
    /// True when the handle names a scene the SceneManager created (even if unloaded since).
    [[nodiscard]] bool IsValid() const;
    /// The scene's name; empty for an invalid scene.
    [[nodiscard]] const std::string& name() const;
    /// Position of the scene's builder in registration order (0-based); -1 for scenes made
    /// with CreateScene, the survive-scene-changes scene and invalid ones.
    [[nodiscard]] int buildIndex() const;
    /// True once the scene was activated and until it is unloaded.
    [[nodiscard]] bool isLoaded() const;
    /// Root game objects in sibling order (also while loading); empty for unloaded or invalid scenes.
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
    /// Number of root game objects.
    [[nodiscard]] int rootCount() const;

    /// Same scene.
    constexpr bool operator==(const Scene& other) const = default;

private:
    int handle_ = 0;
};

}  // namespace engine
