#pragma once

#include "content/city/city_districts.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <cstddef>
#include <vector>

namespace game {
class Car;
}  // namespace game

namespace content {

/// Drives the player's car through the outer districts so that their streaming can be watched
/// and measured unattended (--district-tour): for each district it puts the car on the middle
/// road of the city 60 m before the district's sensor, facing out, drives out along the
/// connector road well into the district, stops, and reverses back past the sensor into the
/// city; then the next district. Only the car controller's four inputs drive the car; the
/// touch input is switched off while the tour runs. Needs a session whose city has loaded.
class DistrictTour final : public engine::Behaviour {
public:
    /// Where the tour is.
    enum class Leg { Wait, Out, Stop, Back, Done };

    /// The districts to visit, in order (set before the first frame; empty visits none).
    std::vector<CityDistrict> districts;

    /// The current leg.
    [[nodiscard]] Leg leg() const noexcept { return leg_; }
    /// Districts driven into and back out of so far.
    [[nodiscard]] std::size_t toured() const noexcept { return next_; }

    void Update() override;

private:
    void Place(game::Car& car, const CityDistrict& district);
    void Drive(game::Car& car, const CityDistrict& district);

    Leg leg_ = Leg::Wait;
    std::size_t next_ = 0;
    engine::Ref<game::Car> car_;
};

}  // namespace content
