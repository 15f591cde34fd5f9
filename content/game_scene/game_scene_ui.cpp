/*
 * Helpers that the scene's interface builders use to create elements with the same setup. Rect is
 * the base: Image and Label place their component on a fresh Rect, and Filled builds on Image.
 * Button differs, as the engine's factory creates it and only its placement is set here.
 * Instrument adds nothing visible; it attaches a session-driven HUD component to an existing
 * element.
 */
#include "content/game_scene/game_scene_ui.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/localization_helper.hpp"

namespace content {

// Creates the object under `parent` and returns its rect. One point is passed for both anchor
// arguments, so the element keeps a fixed size, and `position` is an offset from that point of the
// parent.
engine::RectTransform* GameSceneUi::Rect(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->Anchor(anchor, anchor);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// Takes no anchor, position or size, because the element follows its parent's area.
engine::RectTransform* GameSceneUi::Stretched(engine::Transform* parent, const std::string& name) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->Stretch();
    return rect;
}

engine::Image* GameSceneUi::Image(engine::Transform* parent, const std::string& name, engine::Color color,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    auto* image = Rect(parent, name, anchor, position, size)->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    // Decoration must not catch pointer input, or it could block buttons beneath it. A caller that
    // wants clicks has to switch this on again.
    image->raycastTarget = false;
    return image;
}

// Starts full, at a fill amount of 1; whoever drives the gauge lowers it, so 0.25 would show a
// quarter of the bar.
engine::Image* GameSceneUi::Filled(engine::Transform* parent, const std::string& name, engine::Color color,
                                   engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                   engine::Image::FillMethod method) {
    engine::Image* image = Image(parent, name, color, anchor, position, size);
    image->type = engine::Image::Type::Filled;
    image->fillMethod = method;
    image->fillAmount = 1.0f;
    return image;
}

engine::Text* GameSceneUi::Label(engine::Transform* parent, const std::string& name, const std::string& text,
                                 int fontSize, engine::Color color, engine::TextAnchor alignment,
                                 engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    auto* label = Rect(parent, name, anchor, position, size)->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // A translation wider than the rect runs past its edges instead of wrapping onto a second
    // line.
    label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    label->raycastTarget = false;
    return label;
}

// The factory's own placement is overwritten, so `anchor`, `position` and `size` mean the same as
// in Rect.
engine::Button* GameSceneUi::Button(engine::Transform* parent, const std::string& name, const std::string& caption,
                                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    engine::Button* button = engine::UiFactory::CreateButton(parent, name, caption);
    auto* rect = button->GetComponent<engine::RectTransform>();
    rect->Anchor(anchor, anchor);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return button;
}

// `type` selects what the HUD shows and `updateType` how it is refreshed. The component keeps a
// pointer to the session, not a copy.
game::HUD* GameSceneUi::Instrument(engine::Transform* element, game::Gameplay& gameplay, game::HUD::Type type,
                                   game::HUD::UpdateType updateType) {
    auto* hud = element->gameObject()->AddComponent<game::HUD>();
    hud->gameplay = &gameplay;
    hud->type = type;
    hud->updateType = updateType;
    return hud;
}

// Looks the term up at the moment of the call, so text built from it does not change by itself if
// the language is switched later.
std::string GameSceneUi::Term(const char* term) { return game::LocalizationHelper::GetTermTranslation(term); }

}  // namespace content
