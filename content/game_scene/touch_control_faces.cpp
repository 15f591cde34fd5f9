#include "content/game_scene/touch_control_faces.hpp"

#include <algorithm>
#include <memory>

#include "content/game_scene/game_scene_ui.hpp"
#include "content/game_scene/ui_shapes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace content {
namespace {

using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;

// What one button shows; a null caption term shows the icon alone.
struct Design {
    const char* button;
    std::shared_ptr<engine::Sprite> (*icon)();
    const char* caption;
    // The key's name as printed on it, or the term of a key with a word for a name.
    const char* key;
    bool keyIsTerm;
    // A letter drawn inside the icon (the handbrake's P), or null.
    const char* mark;
};

const Design kDesigns[] = {
    {"Left", &UiShapes::Left, nullptr, "A", false, nullptr},
    {"Right", &UiShapes::Right, nullptr, "D", false, nullptr},
    {"Throttle", &UiShapes::Arrow, "THROTTLE", "W", false, nullptr},
    {"Brake", &UiShapes::Down, "BRAKE", "S", false, nullptr},
    {"Handbrake", &UiShapes::Ring, "HANDBRAKE", "KEY_SPACE", true, "P"},
    {"Reset", &UiShapes::Reset, "RESET", "R", false, nullptr},
    {"RearView", &UiShapes::RearView, "REAR_VIEW", "B", false, nullptr},
};

constexpr engine::Color kIcon{1.0f, 1.0f, 1.0f, 0.9f};
constexpr engine::Color kShade{0.05f, 0.07f, 0.11f, 0.55f};

// A rectangle spanning the fractions (x0, y0)..(x1, y1) of its parent, whatever the parent's size.
engine::RectTransform* Span(engine::Transform* parent, const char* name, float x0, float y0, float x1, float y1) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->anchorMin = {x0, y0};
    rect->anchorMax = {x1, y1};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    return rect;
}

// A label that shrinks to fit its rectangle, between `smallest` and `largest` canvas units.
engine::Text* FittedLabel(engine::RectTransform* rect, const std::string& text, int smallest, int largest,
                          engine::Color color, TextAnchor alignment) {
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = largest;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = smallest;
    label->resizeTextMaxSize = largest;
    label->color = color;
    label->alignment = alignment;
    label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    label->raycastTarget = false;
    return label;
}

// The icon stays square whatever the button's shape: LateUpdate sizes it from the face's
// shorter side, so here it only gets its sprite and its centre.
engine::RectTransform* BuildFace(engine::Transform* layer, const Design& design) {
    auto* root = engine::GameObject::Create(std::string(design.button) + "Face", layer)
                     ->AddComponent<engine::RectTransform>();
    root->Anchor({0.0f, 0.0f}, {0.0f, 0.0f});
    // A light shade under the white marks keeps them readable against a bright sky; the plate
    // below still brightens while the button is held.
    auto* shade = root->gameObject()->AddComponent<engine::Image>();
    shade->color = kShade;
    shade->raycastTarget = false;
    const float iconY = design.caption != nullptr ? 0.6f : 0.5f;
    engine::RectTransform* iconRect = Span(root->transform(), "Icon", 0.5f, iconY, 0.5f, iconY);
    auto* icon = iconRect->gameObject()->AddComponent<engine::Image>();
    icon->sprite = design.icon();
    icon->color = kIcon;
    icon->raycastTarget = false;
    if (design.mark != nullptr) {
        FittedLabel(Span(iconRect->transform(), "Mark", 0.2f, 0.15f, 0.8f, 0.85f), design.mark, 6, 40, kIcon,
                    TextAnchor::MiddleCenter);
    }
    if (design.caption != nullptr) {
        FittedLabel(Span(root->transform(), "Caption", 0.06f, 0.05f, 0.94f, 0.3f), GameSceneUi::Term(design.caption),
                    8, 20, Palette::text, TextAnchor::MiddleCenter);
    }
    const std::string key = design.keyIsTerm ? GameSceneUi::Term(design.key) : std::string(design.key);
    FittedLabel(Span(root->transform(), "Key", 0.06f, 0.78f, 0.6f, 0.97f), key, 8, 14, Palette::label,
                TextAnchor::UpperLeft);
    return root;
}

// Share of the face's shorter side the icon takes.
constexpr float kIconShare = 0.45f;

}  // namespace

TouchControlFaces* TouchControlFaces::Build(engine::Canvas& canvas) {
    engine::RectTransform* layer = GameSceneUi::Stretched(canvas.transform(), "TouchControlFaces");
    layer->transform()->SetSiblingIndex(0);
    auto* behaviour = layer->gameObject()->AddComponent<TouchControlFaces>();
    behaviour->canvas = &canvas;
    for (const Design& design : kDesigns) {
        behaviour->faces.push_back({design.button, BuildFace(layer->transform(), design)});
    }
    return behaviour;
}

void TouchControlFaces::OnEnable() { engine::TouchControls::SetIconsDrawn(false); }

void TouchControlFaces::OnDisable() { engine::TouchControls::SetIconsDrawn(true); }

void TouchControlFaces::LateUpdate() {
    const engine::Canvas* root = canvas.Get();
    if (root == nullptr) {
        return;
    }
    const float scale = root->scaleFactor();
    for (const Face& face : faces) {
        engine::RectTransform* rect = face.rect.Get();
        if (rect == nullptr) {
            continue;
        }
        const bool shown = engine::TouchControls::IsDrawn() && engine::TouchControls::IsVisible(face.button);
        if (rect->gameObject()->activeSelf() != shown) {
            rect->gameObject()->SetActive(shown);
        }
        if (!shown) {
            continue;
        }
        const engine::Rect pixels = engine::TouchControls::ButtonRect(face.button);
        rect->anchoredPosition = {pixels.x / scale, pixels.y / scale};
        rect->sizeDelta = {pixels.width / scale, pixels.height / scale};
        if (engine::Transform* icon = rect->transform()->Find("Icon")) {
            const float side = std::min(rect->sizeDelta.x, rect->sizeDelta.y) * kIconShare;
            icon->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {side, side};
        }
    }
}

}  // namespace content
