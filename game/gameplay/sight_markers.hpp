#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class RectTransform;
struct Sprite;
}  // namespace engine

namespace game {

class Gameplay;
class Map;

/// The police's line of sight on the minimap in thief mode: each police car's sight area (the
/// range ahead and the shorter range behind, turned with the car) and, during a chase while no
/// police car sees the player, a ring where they last did. The ring's shape, not only its
/// colour, tells it from the cars' markers.
class SightMarkers : public engine::Behaviour {
public:
    /// The session read.
    engine::Ref<Gameplay> gameplay;
    /// The minimap the areas are drawn on (under its map image, in world metres).
    engine::Ref<Map> map;
    /// The area's shape, facing up, its back half of half the radius.
    std::shared_ptr<engine::Sprite> areaSprite;
    /// The last-seen marker's shape.
    std::shared_ptr<engine::Sprite> lastSeenSprite;
    /// Colour of the areas.
    engine::Color areaColor{0.2f, 0.45f, 1.0f, 0.4f};
    /// Colour of the last-seen ring.
    engine::Color lastSeenColor{1.0f, 0.78f, 0.2f, 1.0f};
    /// Side of the last-seen ring, m on the map.
    float lastSeenSide = 18.0f;

    /// Where the police last saw the player in the running chase; none outside a chase.
    [[nodiscard]] const std::optional<engine::Vector3>& lastSeen() const noexcept { return lastSeen_; }

    void Update() override;

private:
    engine::RectTransform* Area(std::size_t i);
    void PlaceLastSeen(bool shown);

    std::vector<engine::Ref<engine::RectTransform>> areas_;
    engine::Ref<engine::RectTransform> ring_;
    std::optional<engine::Vector3> lastSeen_;
};

}  // namespace game
