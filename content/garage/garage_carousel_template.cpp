/*
 * Builds the card that the garage carousel uses as its template: a fixed-size root carrying the
 * button and the item component, with a selection frame, a card, a picture, a name and five corner
 * tags beneath it. Children are created from back to front, then handed to GarageCarouselItem's
 * fields, through which a card's content and state can be changed. The object is returned
 * inactive.
 */
#include "content/garage/garage_carousel_template.hpp"

#include <string>

#include "content/game_scene/game_scene_ui.hpp"
#include "content/garage/garage_scene_builder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/garage/garage_carousel_item.hpp"

namespace content {
namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;

// A small tag in a corner of the card (`corner` 0 = upper left, 1 = upper right): a coloured
// plate with a short caption, over the top of the picture where the car leaves room.
engine::Image* Badge(engine::Transform* parent, const std::string& name, const char* term, Color color, float corner) {
    // `corner` doubles as the horizontal anchor, and the offset changes sign with it, so the tag
    // sits 5 units inward from either side.
    const Vector2 anchor{corner, 1.0f};
    engine::Image* badge = GameSceneUi::Image(parent, name, color, anchor, {corner > 0.5f ? -5.0f : 5.0f, -5.0f},
                                              {84.0f, 20.0f});
    GameSceneUi::Label(badge->transform(), "Caption", GameSceneUi::Term(term), 12, Palette::text,
                       TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 20.0f});
    return badge;
}

}  // namespace

engine::GameObject* BuildCarouselItemTemplate(const engine::InstantiateContext&) {
    const float w = GarageSceneBuilder::kItemWidth;
    const float h = GarageSceneBuilder::kItemHeight;
    engine::GameObject* root = engine::GameObject::Create("GarageCarouselItem");
    auto* rect = root->AddComponent<engine::RectTransform>();
    // Both anchors and the pivot lie on the left edge at mid-height, so the item keeps its size
    // whatever the parent's and its x position is that of its left edge.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->pivot = {0.0f, 0.5f};
    rect->sizeDelta = {w, h};
    // The frame is the item's own rectangle, drawn under the card.
    auto* marker = GameSceneUi::Image(root->transform(), "SelectedMarker", Palette::gold, {0.5f, 0.5f},
                                      {0.0f, 0.0f}, {w - 4.0f, h - 4.0f});
    // The card is 10 units smaller than the marker each way, which leaves a 5-unit gold rim
    // visible around it when selected.
    auto* card = GameSceneUi::Image(root->transform(), "Card", Color(0.1f, 0.12f, 0.17f, 0.96f), {0.5f, 0.5f},
                                    {0.0f, 0.0f}, {w - 14.0f, h - 14.0f});
    card->raycastTarget = true;
    auto* button = root->AddComponent<engine::Button>();
    button->targetGraphic = card;
    // Left and right step the carousel itself: the focus stays on the garage's buttons.
    button->navigable = false;
    // The picture is 20 units shorter than the card and raised by 9, which leaves most of the
    // spare height below it for the name.
    auto* picture = GameSceneUi::Image(card->transform(), "Thumbnail", Color::white, {0.5f, 0.5f}, {0.0f, 9.0f},
                                       {w - 16.0f, h - 34.0f});
    picture->preserveAspect = true;
    engine::Text* name = GameSceneUi::Label(card->transform(), "Name", "", 15, Palette::label,
                                            TextAnchor::MiddleCenter, {0.5f, 0.0f}, {0.0f, 2.0f}, {w - 20.0f, 22.0f});

    auto* item = root->AddComponent<game::GarageCarouselItem>();
    item->btn = button;
    item->selectedMarker = marker;
    item->thumbnail = picture;
    item->nameText = name;
    // Locked and Selectable share the left corner and the other three share the right, so two
    // active tags on one side would overlap.
    item->locked = Badge(card->transform(), "Locked", "LOCKED", Color(0.55f, 0.14f, 0.12f, 0.9f), 0.0f);
    item->canUnlock = Badge(card->transform(), "CanUnlock", "UNLOCK", Color(0.16f, 0.6f, 0.3f, 0.9f), 1.0f);
    item->selectable = Badge(card->transform(), "Selectable", "UNLOCKED", Color(0.14f, 0.4f, 0.7f, 0.9f), 0.0f);
    item->reward = Badge(card->transform(), "Reward", "REWARD", Palette::gold, 1.0f);
    item->share = Badge(card->transform(), "Share", "SHARE_TO_UNLOCK", Palette::police, 1.0f);
    // The right-hand tags start hidden, while the two left-hand ones keep their active state.
    for (engine::Image* hidden : {item->reward.Get(), item->share.Get(), item->canUnlock.Get()}) {
        hidden->gameObject()->SetActive(false);
    }
    marker->gameObject()->SetActive(false);
    root->SetActive(false);
    return root;
}

}  // namespace content
