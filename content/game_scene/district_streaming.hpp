#pragma once

#include "content/city/city_districts.hpp"
#include "content/city/city_layout.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <vector>

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class Car;
class Gameplay;
class ProceduralWorldSensor;
}  // namespace game

namespace content {

/// The streaming of the outer districts in the game scene: one ProceduralWorldSensor per
/// district ("DistrictSensors/Sensor_<scene>", across the connector road between the ring and
/// the bounding walls, facing out), and this behaviour, which makes the player's car their
/// activator: the car is created at run time, so each frame it checks the session's player car
/// and, whenever it is a different car than last time, hands its hull collider, root transform
/// and rigid body to every sensor. A car that got back into the city without crossing a sensor
/// (put back by a reset or by the bounds) leaves its district loaded; once the car is
/// `kLeftBehind` metres inside that district's sensor, this unloads the district itself. While a district
/// loads, "LoadingDistrict" (a label with its bar's track) and "LoadingDistrictBar" (the fill) show under the
/// top centre of the canvas.
class DistrictStreaming final : public engine::Behaviour {
public:
    /// The session whose player car streams the districts.
    engine::Ref<game::Gameplay> gameplay;
    /// Metres inside a sensor (towards the city's centre) beyond which the player's car has left
    /// its district behind.
    static constexpr float kLeftBehind = 150.0f;

    /// The sensors, one per district.
    std::vector<engine::Ref<game::ProceduralWorldSensor>> sensors;
    /// The districts, in the order of `sensors`.
    std::vector<CityDistrict> districts;

    /// Builds the sensors of the districts of `city`, the behaviour serving them and their
    /// progress display on `canvas`, into the active scene (or the scene being built). Main
    /// thread only.
    static DistrictStreaming* Build(const CityLayout& city, game::Gameplay& gameplay,
                                    engine::Transform* canvas);

    void Update() override;

private:
    void HandOver(game::Car& car);
    void UnloadLeftBehind(const game::Car& car);

    engine::Ref<game::Car> car_;
};

}  // namespace content
