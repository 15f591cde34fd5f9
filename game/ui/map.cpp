/*
 * Shifts and turns the minimap around a given position and heading. The container carries the
 * rotation and the image the offset, so either reference can be unset without stopping the other.
 */
#include "game/ui/map.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "game/util/math_helper.hpp"

namespace game {

float Map::mapRotation() const {
    const engine::RectTransform* container = radarContainer.Get();
    // A quarter turn about z gives about 0.71 here, not 90.
    return container != nullptr ? container->transform()->LocalRotation().z : 0.0f;
}

void Map::CenterAndFacingMap(engine::Vector3 position, engine::Vector3 forward) {
    const float angle = MathHelper::SignedAngle(engine::Vector3::forward, forward);
    if (engine::RectTransform* container = radarContainer.Get()) {
        container->transform()->SetLocalRotation(
            engine::Quaternion::AngleAxis(angle, engine::Vector3::forward));
    }
    if (engine::RectTransform* mapImage = radarMap.Get()) {
        // The image moves opposite to the position, with world z as map y: (30, 0, 50) puts it at
        // (-30, -50).
        PlaceLocal(*mapImage, {-position.x, -position.z, 1.0f});
    }
}

void Map::PlaceLocal(engine::RectTransform& rect, engine::Vector3 position) {
    rect.transform()->SetLocalPosition(position);
    rect.anchoredPosition = engine::Vector2{position.x, position.y};
}

}  // namespace game
