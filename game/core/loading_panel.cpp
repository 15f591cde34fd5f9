/*
 * Keeps one panel per scene behind static calls. Show, Hide and progressBarValue all go through
 * instance(), which builds and places the panel when the reference is empty. A scene switch
 * destroys the panel and empties that reference, so the next call builds a new one.
 */
#include "game/core/loading_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/util/game_object_helper.hpp"

namespace game {

void LoadingPanel::Show(float value) { instance()._Show(value); }

void LoadingPanel::Hide() { instance()._Hide(); }

float LoadingPanel::progressBarValue(std::optional<float> value) {
    LoadingPanel& panel = instance();
    engine::Image* bar = panel.progressBarImage.Get();
    if (bar == nullptr) {
        // Without a bar the progress reads as complete, and a passed value is dropped.
        return 1.0f;
    }
    if (value) {
        bar->fillAmount = engine::Mathf::Clamp01(*value);
    }
    return bar->fillAmount;
}

LoadingPanel& LoadingPanel::instance() {
    if (LoadingPanel* panel = instance_.Get()) {
        return *panel;
    }
    LoadingPanel* panel = nullptr;
    if (engine::GameObject* original = engine::Resources::Load(RESOURCE_NAME)) {
        if (engine::GameObject* copy = engine::Instantiate(original)) {
            panel = copy->GetComponent<LoadingPanel>();
        }
    }
    // Covers a missing template, a failed copy and a copy without the component alike, so the
    // returned reference is always valid.
    if (panel == nullptr) {
        engine::LogWarn("LoadingPanel: no template \"{}\" with a panel; using a bare panel", RESOURCE_NAME);
        panel = engine::GameObject::Create("LoadingPanel")->AddComponent<LoadingPanel>();
    }
    instance_ = panel;
    panel->Initialize();
    return *panel;
}

void LoadingPanel::OnEnable() { transform()->SetAsLastSibling(); }

void LoadingPanel::_Show(float value) {
    if (engine::Image* bar = progressBarImage.Get()) {
        // The fill is set before activation so the panel doesn't appear with the progress of an
        // earlier load.
        bar->fillAmount = value;
    }
    gameObject()->SetActive(true);
}

void LoadingPanel::_Hide() { gameObject()->SetActive(false); }

void LoadingPanel::Initialize() {
    engine::GameObject* canvasObject = engine::GameObject::FindWithTag(canvasTag);
    auto* canvas = canvasObject != nullptr ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    // Passing false keeps the template's local placement relative to the canvas instead of
    // preserving its world position.
    transform()->SetParent(canvas->transform(), false);
    GameObjectHelper::RemoveCloneInName(this);
}

}  // namespace game
