/*
 * Keeps the police sight areas and the last-seen ring on the minimap in step with the session.
 * Each Update in thief mode fits one area widget to each police car, notes whether a car sees the
 * player, then decides about the ring from that result. Widgets are created on first use under the
 * radar map's image, and only the last-seen position carries over from one update to the next.
 */
#include "game/gameplay/sight_markers.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/map.hpp"
#include "game/vehicle/car.hpp"

namespace game {

// Widget i belongs to the police car at index i. The loop fills every gap up to i: with two areas
// and i = 4 it creates three. Null when there is no minimap or map image.
engine::RectTransform* SightMarkers::Area(std::size_t i) {
    Map* minimap = map.Get();
    engine::RectTransform* image = minimap != nullptr ? minimap->radarMap.Get() : nullptr;
    if (image == nullptr) {
        return nullptr;
    }
    while (areas_.size() <= i) {
        engine::Image* area = engine::UiFactory::CreateImage(image->transform(), "SightArea", areaColor);
        area->sprite = areaSprite;
        area->raycastTarget = false;
        // Under the cars' markers, just over the map.
        area->transform()->SetAsFirstSibling();
        areas_.emplace_back(area->GetComponent<engine::RectTransform>());
    }
    return areas_[i].Get();
}

void SightMarkers::PlaceLastSeen(bool shown) {
    Map* minimap = map.Get();
    engine::RectTransform* image = minimap != nullptr ? minimap->radarMap.Get() : nullptr;
    if (image == nullptr) {
        return;
    }
    // Created on the first call even when `shown` is false; the activeSelf check below then brings
    // it to the wanted state.
    if (ring_.Get() == nullptr) {
        engine::Image* ring = engine::UiFactory::CreateImage(image->transform(), "LastSeen", lastSeenColor);
        ring->sprite = lastSeenSprite;
        ring->raycastTarget = false;
        auto* rect = ring->GetComponent<engine::RectTransform>();
        rect->sizeDelta = {lastSeenSide, lastSeenSide};
        ring_ = rect;
    }
    engine::RectTransform* rect = ring_.Get();
    if (rect->gameObject()->activeSelf() != shown) {
        rect->gameObject()->SetActive(shown);
    }
    if (shown && lastSeen_) {
        Map::PlaceLocal(*rect, {lastSeen_->x, lastSeen_->z, 1.0f});
    }
}

void SightMarkers::Update() {
    const Gameplay* session = gameplay.Get();
    if (session == nullptr || session->gameMode != AppConst::GameMode::Thief) {
        return;
    }
    bool anySees = false;
    for (std::size_t i = 0; i < session->policeCars.size(); ++i) {
        const Car* car = session->policeCars[i].Get();
        const VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
        engine::RectTransform* area = Area(i);
        if (area == nullptr) {
            continue;
        }
        if (ai == nullptr) {
            area->gameObject()->SetActive(false);
            continue;
        }
        // Once one car sees the player, the later cars are no longer asked, though their areas are
        // still placed.
        anySees = anySees || ai->CanSeeTarget();
        const engine::Vector3 at = car->transform()->Position();
        // The radius reaches from the centre to the edge, so a radius of 30 needs a side of 60.
        const float side = 2.0f * ai->frontSensorRadius;
        area->sizeDelta = {side, side};
        Map::PlaceLocal(*area, {at.x, at.z, 1.0f});
        area->transform()->SetLocalRotation(
            engine::Quaternion::AngleAxis(-car->transform()->EulerAngles().y, engine::Vector3::forward));
    }
    const bool chase = session->thiefModeState == Gameplay::ThiefModeState::Chase;
    // Forgetting the place here keeps a new chase from starting with the ring of the previous one.
    if (!chase) {
        lastSeen_.reset();
    } else if (anySees) {
        // Overwritten on each update while the player is seen, so it freezes at the last seen
        // place once sight is lost.
        if (const Car* player = session->playerCar.Get()) {
            lastSeen_ = player->transform()->Position();
        }
    }
    PlaceLastSeen(chase && !anySees && lastSeen_.has_value());
}

}  // namespace game
