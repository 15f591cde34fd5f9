#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

class Map;

/// An object's marker on the minimap (cars, challenges).
///
/// Once placed (`IntantiateMarker`), the marker's copy follows the object every frame: the
/// player's marker stays centred and upright while it turns and moves the map under itself;
/// every other marker sits at the object's world X, Z on the map image, turned by its heading.
/// A fixed marker is placed once and never updated. The copy dies with this component.
class MapMarker : public engine::Behaviour {
public:
    /// This is the player's marker (set by the car for the player's car).
    bool isPlayer = false;
    /// Template slot of the object's own marker; not read by the placement rules.
    engine::Ref<engine::RectTransform> marker;
    /// The map the marker was placed on.
    engine::Ref<Map> map;
    /// The object does not move: placed once, never updated.
    bool isFixed = false;
    /// The marker's copy on the map, or empty before it is placed.
    engine::Ref<engine::RectTransform> instantiatedMarker;

    /// Places a copy of `markerTemplate` (a factory-made rectangle) on `targetMap`: under the
    /// map's rotating container for the player, under the map image otherwise, keeping the
    /// template's local layout. A previous copy is destroyed. Missing arguments or a template
    /// that cannot be copied log a warning and place nothing.
    void IntantiateMarker(const engine::RectTransform* markerTemplate, Map* targetMap, bool fixed);
    /// Activates the placed marker, when there is one.
    void Show();
    /// Deactivates the placed marker, when there is one.
    void Hide();
    /// Moves the placed marker to (object's world X, world Z, 1) in map units; when `rotate`,
    /// turns it about the screen normal by minus the object's heading (degrees, 0..360).
    void LocateMarker(bool rotate);

    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
