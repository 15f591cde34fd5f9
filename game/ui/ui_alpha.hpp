#pragma once

#include <vector>

#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Graphic;
}  // namespace engine

namespace game {

/// Alpha chores shared by the screen faders: which graphics make up a panel's content and
/// how a fade writes its alpha into them.
class UiAlpha {
public:
    /// Every image, then every text, then every raw image of `root` and its descendants
    /// (inactive ones included), each group in hierarchy order.
    static std::vector<engine::Ref<engine::Graphic>> CollectContent(const engine::GameObject& root);
    /// Sets the alpha of each live graphic's colour to `alpha` (0..1), keeping red, green, blue.
    static void SetColorAlpha(const std::vector<engine::Ref<engine::Graphic>>& graphics, float alpha);
    /// Sets each live graphic's cross-fade alpha multiplier to `alpha` (0..1) at once, leaving
    /// its own colour alone.
    static void SetFadeAlpha(const std::vector<engine::Ref<engine::Graphic>>& graphics, float alpha);
};

}  // namespace game
