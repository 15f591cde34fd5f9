#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

/// An object's marker on the minimap (cars, challenges). For now it carries the player flag and
/// the placed marker that the car shows and hides; it grows its placement and per-frame
/// tracking with the minimap work.
class MapMarker : public engine::Behaviour {
public:
    /// This is the player's marker (set by the car for the player's car).
    bool isPlayer = false;
    /// The marker's copy on the map, or empty before it is placed.
    engine::Ref<engine::RectTransform> instantiatedMarker;

    /// Activates the placed marker, when there is one.
    void Show();
    /// Deactivates the placed marker, when there is one.
    void Hide();
};

}  // namespace game
