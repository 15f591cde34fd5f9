#include "game/gameplay/gameplay.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/gameplay/map.hpp"
#include "game/gameplay/map_marker.hpp"
#include "game/vehicle/car.hpp"

namespace game {

Gameplay* Gameplay::_instance() {
    return instance_.Get();
}

void Gameplay::Awake() {
    instance_ = this;
}

void Gameplay::OnDestroy() {
    if (instance_ == this) {
        instance_.Reset();
    }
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
