#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "game/settings/car_enums.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

/// One thumbnail of the garage carousel: its place in the row and in the scroll range, its
/// button, and the indicator images that tell the car's state.
class GarageCarouselItem : public engine::Behaviour {
public:
    /// Place in the carousel (the order of the garage's cars), from 0.
    int index = 0;
    /// Content offset that centres the item in the view: item centre − half the view's width,
    /// canvas units.
    float position = 0.0f;
    /// `position` as a horizontal scroll position over the scrollable width, 0..1.
    float normalizedPosition = 0.0f;

    /// Indicators, set in the template: the selection frame, and the state badges.
    engine::Ref<engine::Image> selectedMarker;
    engine::Ref<engine::Image> locked;
    engine::Ref<engine::Image> canUnlock;
    engine::Ref<engine::Image> reward;
    engine::Ref<engine::Image> share;
    engine::Ref<engine::Image> selectable;
    /// The car's picture (none when the car has no thumbnail).
    engine::Ref<engine::Image> thumbnail;
    /// The car's name under the picture, when the template has a label.
    engine::Ref<engine::Text> nameText;
    /// The item's button, found on the item's object when it wakes.
    engine::Ref<engine::Button> btn;

    /// Raised when the item's button is clicked.
    engine::Event<> onClick;

    void Awake() override;
    void OnDestroy() override;

    /// Width of the item's button rectangle, canvas units (0 without a button).
    [[nodiscard]] float width() const;
    /// Whether the selection marker is shown.
    [[nodiscard]] bool selected() const;
    /// Shows or hides the selection marker.
    void SetSelected(bool value);

    /// Hides every state badge, then shows `selectable` for an unlocked car, or `locked` for a
    /// locked one together with `canUnlock` when the balance pays for it and the car is neither
    /// a video nor a share gift. The reward and share badges stay hidden.
    void SetIndicators(CarGameState state, bool canUnlockNow, bool isVideoGift, bool isShareGift);

    /// The content offset that centres item `index` of width `itemWidth` in a view `viewWidth`
    /// wide, canvas units.
    [[nodiscard]] static float CentredPosition(int index, float itemWidth, float viewWidth);
    /// That offset over the scrollable width of `count` items (count × itemWidth − viewWidth),
    /// clamped to 0..1; 0 when the row does not overflow the view.
    [[nodiscard]] static float NormalizedPosition(float position, int count, float itemWidth, float viewWidth);

private:
    void Clicked() { onClick.Invoke(); }
};

}  // namespace game
