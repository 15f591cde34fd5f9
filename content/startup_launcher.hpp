#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/city/city_districts.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/garage_scene.hpp"

namespace content {

/// The start-up scene's hand-over: once the lifecycle object has started, it reseeds the random
/// generator when a seed was given and goes on to the requested mode's scene.
///
/// With no mode but a car, it loads the drivable scene "TestGround" with that car. With
/// neither it hands over to a `game::Loader` added to its object, which loads the menu
/// (or stays when the build has no menu scene). A requested mode becomes `GameScene::gameMode`
/// and the game scene is loaded at once; a build without that scene logs it and stays. With a
/// mode, a named car becomes the selected car for the run (LaunchCar) and an autopilot request
/// leaves an Autopilot on an object that survives scene changes (a district-tour request a
/// DistrictTour).
class StartupLauncher : public engine::Behaviour {
public:
    /// Name of the scene that plays a mode.
    static constexpr const char* gameSceneName = game::GameScene::SCENE_NAME;

    /// Mode to play; None stays in the start-up scene.
    game::AppConst::GameMode mode = game::AppConst::GameMode::None;
    /// Catalogue name of the player's car; empty = the saved choice.
    std::string car;
    /// An AI drives the player's car.
    bool autopilot = false;
    /// Districts the player's car tours (DistrictTour); empty = no tour.
    std::vector<CityDistrict> districtTour;
    /// Challenge mode: the race to start straight into (0..12); none drives freely.
    std::optional<int> race;
    /// Opens the garage instead: in the garage mode of `mode` with play (browsing without one).
    bool garage = false;
    /// Seed applied after the lifecycle object seeded the generator from the clock.
    std::optional<int> seed;

    /// True once the hand-over ran (whatever it decided).
    [[nodiscard]] bool handedOver() const noexcept { return handedOver_; }

    void Start() override;

    /// The garage parameters the launcher opens the garage with for `mode` (as the menu would).
    [[nodiscard]] static game::GarageScene GarageFor(game::AppConst::GameMode mode);

private:
    engine::Routine HandOver();
    void OpenGarage();

    bool handedOver_ = false;
};

}  // namespace content
