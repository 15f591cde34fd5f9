#pragma once

#include "game/core/garage_scene.hpp"

namespace game {
class Garage;
}  // namespace game

namespace content {

/// The scene "GarageScene": one game::Garage with every scene reference set, and around it
///
/// - "Bootstrapper" (the lifecycle object when the garage is the first scene loaded);
/// - "Studio": the floor, the turntable (a lit disc that turns under the shown car, with a ring
///   of lamps), the sun and "Main Camera" looking at the display spot;
/// - "DisplayCars": one copy of every selectable catalogue car in the `Garage` role, inactive
///   until the garage shows it, named like its catalogue entry;
/// - "GarageCanvas" (tagged "canvas", so the loading panel joins it): the balance, the shown
///   car's name, price and state, the buttons (back, buy, test drive, select or play, gift,
///   gift video, credits video), the notice line and the carousel (a horizontal scroll view
///   whose item template is a copy of "UI/GarageCarouselItem").
class GarageSceneBuilder {
public:
    /// Scene name.
    static constexpr const char* kName = game::GarageScene::SCENE_NAME;
    /// Template of a carousel item.
    static constexpr const char* kCarouselItemTemplate = "UI/GarageCarouselItem";
    /// Width and height of a carousel item, canvas units.
    static constexpr float kItemWidth = 200.0f;
    static constexpr float kItemHeight = 124.0f;

    /// Builds the scene's objects into the active scene (or the scene being built) and returns
    /// its garage. Main thread only.
    static game::Garage* Build();
};

/// Registers "GarageScene" and the template "UI/GarageCarouselItem". Main thread only.
void RegisterGarageScene();

}  // namespace content
