/*
 * Keeps a copy of a marker template on a map in step with the object that carries this component.
 * IntantiateMarker creates the copy and chooses its parent from isPlayer, so that flag has to be
 * set before the call; while there is no copy, Show, Hide, LocateMarker and Update do nothing.
 * Update then either writes the object's position and heading to the copy or, for the player, has
 * the map centred instead.
 */
#include "game/ui/map_marker.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "game/ui/map.hpp"

namespace game {

void MapMarker::IntantiateMarker(const engine::RectTransform* markerTemplate, Map* targetMap, bool fixed) {
    if (markerTemplate == nullptr || targetMap == nullptr || targetMap->rectTransform() == nullptr) {
        engine::LogWarn("MapMarker '{}': no marker template or map to place the marker on",
                        gameObject()->name);
        return;
    }
    if (engine::RectTransform* previous = instantiatedMarker.Get()) {
        engine::Destroy(previous->gameObject());
        instantiatedMarker.Reset();
    }
    map = targetMap;
    engine::Transform* mapImage = targetMap->rectTransform()->transform();
    // Beside the map image rather than under it, so the player's marker does not inherit the
    // image's own movement.
    engine::Transform* parent = isPlayer ? mapImage->parent() : mapImage;
    engine::RectTransform* placed = engine::Instantiate(markerTemplate, parent, false);
    // The previous copy is already gone here, so a failure leaves the object without a marker.
    if (placed == nullptr) {
        engine::LogWarn("MapMarker '{}': the marker template '{}' could not be copied", gameObject()->name,
                        markerTemplate->gameObject()->name);
        return;
    }
    instantiatedMarker = placed;
    placed->gameObject()->SetActive(true);
    isFixed = fixed;
    if (isFixed) {
        LocateMarker(false);
    }
}

void MapMarker::Show() {
    if (engine::RectTransform* placed = instantiatedMarker.Get()) {
        placed->gameObject()->SetActive(true);
    }
}

void MapMarker::Hide() {
    if (engine::RectTransform* placed = instantiatedMarker.Get()) {
        placed->gameObject()->SetActive(false);
    }
}

void MapMarker::LocateMarker(bool rotate) {
    engine::RectTransform* placed = instantiatedMarker.Get();
    if (placed == nullptr) {
        return;
    }
    const engine::Vector3 position = transform()->Position();
    // World height is dropped: an object at (120, 5, -40) lands at x 120, y -40.
    Map::PlaceLocal(*placed, {position.x, position.z, 1.0f});
    if (rotate) {
        const float heading = transform()->EulerAngles().y;
        placed->transform()->SetLocalRotation(
            engine::Quaternion::AngleAxis(-heading, engine::Vector3::forward));
    }
}

void MapMarker::Update() {
    engine::RectTransform* placed = instantiatedMarker.Get();
    if (isFixed || placed == nullptr) {
        return;
    }
    if (!isPlayer) {
        LocateMarker(true);
        return;
    }
    if (Map* placedOn = map.Get()) {
        placedOn->CenterAndFacingMap(transform()->Position(), transform()->Forward());
    }
    // Runs after CenterAndFacingMap so that a turn of the parent made there does not tilt the
    // marker.
    placed->transform()->SetRotation(engine::Quaternion::identity);
}

void MapMarker::OnDestroy() {
    if (engine::RectTransform* placed = instantiatedMarker.Get()) {
        engine::Destroy(placed->gameObject());
    }
}

}  // namespace game
