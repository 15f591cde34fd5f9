/*
 * Connects a carousel thumbnail to its button and switches the images that mark its state. Waking
 * finds the button and passes its clicks on to the item's own event until the item is destroyed.
 * Two static functions turn a place in the row into a scroll position without touching an item.
 */
#include "game/garage/garage_carousel_item.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {
namespace {

void Show(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* target = image.Get()) {
        target->gameObject()->SetActive(shown);
    }
}

}  // namespace

void GarageCarouselItem::Awake() {
    if (!btn) {
        btn = GetComponent<engine::Button>();
    }
    if (engine::Button* button = btn.Get()) {
        button->onClick.Subscribe(this, &GarageCarouselItem::Clicked);
    }
}

void GarageCarouselItem::OnDestroy() {
    if (engine::Button* button = btn.Get()) {
        button->onClick.Unsubscribe(this, &GarageCarouselItem::Clicked);
    }
}

float GarageCarouselItem::width() const {
    const engine::Button* button = btn.Get();
    const auto* rect = button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
    return rect != nullptr ? rect->rect().width : 0.0f;
}

bool GarageCarouselItem::selected() const {
    const engine::Image* marker = selectedMarker.Get();
    return marker != nullptr && marker->gameObject()->activeSelf();
}

void GarageCarouselItem::SetSelected(bool value) { Show(selectedMarker, value); }

void GarageCarouselItem::SetIndicators(CarGameState state, bool canUnlockNow, bool isVideoGift, bool isShareGift) {
    // Clearing all five first lets the item be set again after a state change without a badge left
    // over.
    for (const auto* badge : {&locked, &canUnlock, &reward, &share, &selectable}) {
        Show(*badge, false);
    }
    if (state == CarGameState::Unlocked) {
        Show(selectable, true);
        return;
    }
    Show(locked, true);
    if (!isVideoGift && !isShareGift && canUnlockNow) {
        Show(canUnlock, true);
    }
}

float GarageCarouselItem::CentredPosition(int index, float itemWidth, float viewWidth) {
    // Items 200 wide in a view of 600 put index 3 at 600 - 300 + 100 = 400, and index 0 at -200,
    // which NormalizedPosition clamps to 0.
    return itemWidth * static_cast<float>(index) - viewWidth / 2.0f + itemWidth / 2.0f;
}

float GarageCarouselItem::NormalizedPosition(float position, int count, float itemWidth, float viewWidth) {
    const float scrollable = itemWidth * static_cast<float>(count) - viewWidth;
    // Also keeps the division below from a zero or negative divisor.
    if (scrollable <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(position / scrollable, 0.0f, 1.0f);
}

}  // namespace game
