#pragma once

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

/// Component one-liners used by the screens.
class ComponentExtensions {
public:
    /// The rectangle transform of the UI object `transform` belongs to, or nullptr for an object
    /// that is not a UI element.
    static engine::RectTransform* rectTransform(const engine::Transform& transform);
};

}  // namespace game
