#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_track_grid_position.hpp"
#include "game/race/race_track_split.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {

/// A race without cars: a closed rectangular track (200 x 100 m, starting at the origin
/// northwards), a controller with gates that tests enter by hand, six grid slots 5 m apart
/// behind the line, and drivers that are bare objects with a sensor 2 m ahead of their origin.
class RaceWorld : public TestWorld {
protected:
    /// Builds the track, `gateCount` gates and the grid under one controller.
    void MakeRace(int gateCount) {
        track = MakeObject("Track")->AddComponent<engine::Spline>();
        track->closed = true;
        track->interpolation = engine::Spline::Interpolation::Linear;
        const std::vector<engine::Vector3> corners{{0, 0, 0}, {0, 0, 200}, {100, 0, 200}, {100, 0, 0}};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            engine::GameObject* point = MakeObject("CP" + std::to_string(i), track->transform());
            point->transform()->SetLocalPosition(corners[i]);
            point->AddComponent<engine::SplineControlPoint>();
        }
        track->Refresh();
        controller = MakeObject("RaceController")->AddComponent<RaceController>();
        controller->track = track;
        for (int i = 0; i < gateCount; ++i) {
            controller->splits.emplace_back(MakeObject("Split" + std::to_string(i))->AddComponent<RaceTrackSplit>());
        }
        for (int k = 0; k < 6; ++k) {
            engine::GameObject* slot = MakeObject("Grid" + std::to_string(k + 1));
            slot->transform()->SetPosition({0.0f, 3.0f, -5.0f * static_cast<float>(k + 1)});
            controller->gridPositions.emplace_back(slot->AddComponent<RaceTrackGridPosition>());
        }
    }

    /// A driver on grid position `grid`, set up and added in the documented order.
    RaceDriver* AddDriver(int grid, bool player = false) {
        engine::GameObject* car = MakeObject("Car" + std::to_string(grid));
        engine::GameObject* sensor = MakeObject("Sensor", car->transform());
        sensor->transform()->SetLocalPosition({0.0f, 0.0f, 2.0f});
        auto* driver = car->AddComponent<RaceDriver>();
        driver->SetDriver(grid, "Driver " + std::to_string(grid), player, nullptr, track, controller->direction,
                          nullptr, sensor->transform(), nullptr, controller->gridDistance);
        controller->onRaceStart.Subscribe(driver, &RaceDriver::StartRace);
        controller->AddDriver(*driver);
        return driver;
    }

    /// Drives `driver` through every gate once, in order, ending on the start line.
    void Lap(RaceDriver& driver) {
        for (std::size_t i = 1; i <= controller->splits.size(); ++i) {
            controller->splits[i % controller->splits.size()]->Enter(driver);
        }
    }

    /// Grid positions of the drivers in the controller's ranking order.
    [[nodiscard]] std::vector<int> RankedGrid() const {
        std::vector<int> grid;
        for (const engine::Ref<RaceDriver>& driver : controller->raceDrivers()) {
            grid.push_back(driver->gridPosition);
        }
        return grid;
    }

    engine::Spline* track = nullptr;
    RaceController* controller = nullptr;
};

}  // namespace game::testing
