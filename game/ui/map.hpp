#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

/// The minimap panel: a top-down map that turns with the player's car.
///
/// `radarMap` (the map image, 1 local unit per world metre) sits inside `radarContainer`, the
/// rotating frame. The player's marker centres and turns the map each frame, so the player's
/// heading always points up. Positions and rotations live on the objects' Transforms (z = 1
/// keeps markers in front of the map); the UI layout turns each rectangle with its Transform's
/// rotation but ignores its position, so positions are mirrored into `anchoredPosition`.
class Map : public engine::Behaviour {
public:
    /// The rotating frame of the map.
    engine::Ref<engine::RectTransform> radarContainer;
    /// The map image, a child of `radarContainer`; its local units are world metres.
    engine::Ref<engine::RectTransform> radarMap;
    /// Map image scale, 512 at construction; informational only.
    float scale = 512.0f;

    /// The map image (`radarMap`), or nullptr when unset.
    [[nodiscard]] engine::RectTransform* rectTransform() const { return radarMap.Get(); }
    /// The raw z component of `radarContainer`'s local rotation quaternion (not an angle);
    /// 0 when there is no container.
    [[nodiscard]] float mapRotation() const;

    /// Turns the container so that `forward` (world direction) points up and moves the map so
    /// that `position` (world metres) sits at the container's centre.
    void CenterAndFacingMap(engine::Vector3 position, engine::Vector3 forward);

    /// Sets `rect`'s local position to `position` (map units) and its anchored position to the
    /// same x, y.
    static void PlaceLocal(engine::RectTransform& rect, engine::Vector3 position);
};

}  // namespace game
