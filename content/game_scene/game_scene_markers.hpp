#pragma once

#include "content/city/city_markers.hpp"

namespace game {
class Gameplay;
}  // namespace game

namespace content {

class CoinCollector;

/// Turns the city markers built into the game scene into the session's parts and hands them to
/// the session: spawn points, patrol circuits and the main spline as they are; every barricade
/// gets a game::Barricade (its own transform gives the direction, its pieces are the objects,
/// its "Volume" is the inside) and its sensor a game::BarricadeSensor; every coin group a
/// game::CollectableGroup (id = its index, pick-ups credited as gold or silver by
/// CityMarkers::IsGoldGroup, its state stored after every pick and on completion, a chime as
/// pick-up sound) and every coin a game::CollectableItem
/// (id = its index in the group). A CoinCollector on the markers' root makes the player's car
/// the groups' collector once it exists.
class GameSceneMarkers {
public:
    /// Coin turning speed, degrees per second.
    static constexpr float kCoinSpin = 90.0f;

    /// Wires `markers` into `gameplay`; returns the collector made.
    static CoinCollector* Wire(const CityMarkers::Result& markers, game::Gameplay& gameplay);
};

}  // namespace content
