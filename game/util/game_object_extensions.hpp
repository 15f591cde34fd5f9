#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// Queries on game objects used as one-liners by the screens.
class GameObjectExtensions {
public:
    /// True when the object and all its parents are active.
    static bool GetActive(const engine::GameObject& object);
};

}  // namespace game
