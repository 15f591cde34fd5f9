/*
 * Gathers a panel's graphics into a list of refs and writes one alpha to all of them, either into
 * the colour or into the cross-fade multiplier. A list can be kept between calls, because both
 * setters resolve each ref anew and skip those that no longer yield a graphic.
 */
#include "game/ui/ui_alpha.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"

namespace game {
namespace {

template <class T>
void Append(const engine::GameObject& root, std::vector<engine::Ref<engine::Graphic>>& out) {
    for (T* graphic : root.GetComponentsInChildren<T>(true)) {
        out.emplace_back(graphic);
    }
}

}  // namespace

std::vector<engine::Ref<engine::Graphic>> UiAlpha::CollectContent(const engine::GameObject& root) {
    std::vector<engine::Ref<engine::Graphic>> graphics;
    // The order of these three calls fixes the order of the groups in the result.
    Append<engine::Image>(root, graphics);
    Append<engine::Text>(root, graphics);
    Append<engine::RawImage>(root, graphics);
    return graphics;
}

void UiAlpha::SetColorAlpha(const std::vector<engine::Ref<engine::Graphic>>& graphics, float alpha) {
    for (const auto& ref : graphics) {
        if (engine::Graphic* graphic = ref.Get()) {
            graphic->color.a = alpha;
        }
    }
}

void UiAlpha::SetFadeAlpha(const std::vector<engine::Ref<engine::Graphic>>& graphics, float alpha) {
    for (const auto& ref : graphics) {
        if (engine::Graphic* graphic = ref.Get()) {
            // The zero duration makes the new alpha apply at once instead of over time.
            graphic->CrossFadeAlpha(alpha, 0.0f, false);
        }
    }
}

}  // namespace game
