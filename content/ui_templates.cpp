/*
 * Builds the loading panel from code instead of from an asset. RegisterUiTemplates hands
 * BuildLoadingPanel to the resource registry under the panel's name; the builder assembles
 * background, bar and caption with MakeRect and MakeBar, then gives the bar and caption to a
 * LoadingPanel component on the root.
 */
#include "content/ui_templates.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/loading_panel.hpp"
#include "game/ui/localization_helper.hpp"

namespace content {
namespace {

// Canvas order of the loading panel: above every screen of a scene.
constexpr int kLoadingPanelSortingOrder = 100;
// Bar size and place, canvas units of the 1280x720 reference.
constexpr float kBarWidth = 640.0f;
constexpr float kBarHeight = 16.0f;
// Measured from the panel's centre, upwards positive. The bar spans -88 to -72 and the caption -30
// to 30, which leaves a gap of 42 units.
constexpr float kBarY = -80.0f;
constexpr float kLabelHeight = 60.0f;
constexpr int kLabelFontSize = 32;
// Term of the caption.
constexpr const char* kLoadingTerm = "LOADING";

// A UI object under `parent`: its RectTransform, centred, `width` x `height` canvas units.
engine::RectTransform* MakeRect(engine::Transform* parent, const char* name, float width, float height) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {width, height};
    return rect;
}

// The track and the fill both come from here, so they share size and place and the fill covers the
// track exactly as it grows.
engine::Image* MakeBar(engine::Transform* parent, const char* name, engine::Color color) {
    engine::RectTransform* rect = MakeRect(parent, name, kBarWidth, kBarHeight);
    rect->anchoredPosition = {0.0f, kBarY};
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::GameObject* BuildLoadingPanel(const engine::InstantiateContext&) {
    engine::GameObject* root = engine::GameObject::Create("LoadingPanel");
    root->AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kLoadingPanelSortingOrder;
    // Drawn on its own order even once placed under a scene's canvas.
    canvas->overrideSorting = true;
    engine::Transform* parent = root->transform();

    // The zero size is only a placeholder, because Stretch then fits the rectangle to its parent.
    engine::RectTransform* backgroundRect = MakeRect(parent, "Background", 0.0f, 0.0f);
    backgroundRect->Stretch();
    backgroundRect->gameObject()->AddComponent<engine::Image>()->color = engine::Color(0.06f, 0.07f, 0.1f, 1.0f);
    MakeBar(parent, "ProgressBarBackground", engine::Color(0.2f, 0.22f, 0.27f, 1.0f));
    engine::Image* bar = MakeBar(parent, "ProgressBar", engine::Color(0.95f, 0.75f, 0.15f, 1.0f));
    // Progress is shown through fillAmount, 0 to 1, while the rectangle keeps its full width. It
    // starts at 0, so the first view shows an empty bar.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillAmount = 0.0f;

    auto* label = MakeRect(parent, "Label", kBarWidth, kLabelHeight)->gameObject()->AddComponent<engine::Text>();
    // The caption is translated when a panel is built, not when the template is registered.
    label->text = game::LocalizationHelper::GetTermTranslation(kLoadingTerm);
    label->fontSize = kLabelFontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::white;

    auto* panel = root->AddComponent<game::LoadingPanel>();
    panel->progressBarImage = bar;
    panel->labelText = label;
    // Hidden only after all parts are connected; whoever uses the panel has to activate it.
    root->SetActive(false);
    return root;
}

}  // namespace

void RegisterUiTemplates() { engine::Resources::Register(game::LoadingPanel::RESOURCE_NAME, BuildLoadingPanel); }

}  // namespace content
