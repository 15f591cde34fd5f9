#include "game/gameplay/gameplay.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/gameplay/map.hpp"
#include "game/gameplay/map_marker.hpp"
#include "game/vehicle/car.hpp"

namespace game {

void Gameplay::SetCredits(int earnedCredits, const std::optional<std::string>& infoText, engine::Color infoColor,
                          bool showPanelAndPlaySound) {
    (void)earnedCredits;
    (void)infoText;
    (void)infoColor;
    (void)showPanelAndPlaySound;
}

void Gameplay::Addamount() {}

void Gameplay::GoldCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item) {
    (void)group;
    (void)item;
}

void Gameplay::SilverCollectablesGroup_OnPickUp(CollectableGroup* group, CollectableItem* item) {
    (void)group;
    (void)item;
}

void Gameplay::AddMapMarker(Car& car, MarkerType markerType) {
    MapMarker* marker = car.mapMarker.Get();
    if (marker == nullptr) {
        marker = car.GetComponent<MapMarker>();
    }
    if (marker == nullptr || !map) {
        engine::LogWarn("Gameplay: car '{}' gets no minimap marker (no marker component or no map)",
                        car.gameObject()->name);
        return;
    }
    engine::RectTransform* markerTemplate = nullptr;
    switch (markerType) {
        case MarkerType::Thief:
            markerTemplate = thiefCarMarker.Get();
            break;
        case MarkerType::Police:
            markerTemplate = policeCarMarker.Get();
            break;
        case MarkerType::Player:
            markerTemplate = playerCarMarker.Get();
            break;
        default:
            markerTemplate = driverCarMarker.Get();
            break;
    }
    marker->IntantiateMarker(markerTemplate, map.Get(), false);
}

}  // namespace game
