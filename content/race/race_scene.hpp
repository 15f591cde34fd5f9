#pragma once

#include "content/race/race_track_plan.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_manager.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {
class RaceController;
}  // namespace game

namespace content {

struct CityGeneratorParameters;
struct CityLayout;

/// The race scenes "RaceScene_00" … "RaceScene_12", each loaded additively on the city: one
/// `RaceController` with the race line and the overtaking line (splines), the ring of gates
/// (box triggers across the road), the grid slots and the start light, all from the race's
/// plan (RaceTrackPlanner). A race whose plan fails its checks loads as an empty scene, and
/// the log says why.
class RaceScene {
public:
    /// Scene name of race `index` ("RaceScene_07").
    [[nodiscard]] static std::string Name(int index);
    /// Height of the gates' trigger boxes, metres, and their depth along the road.
    static constexpr float kGateHeight = 6.0f;
    static constexpr float kGateDepth = 2.0f;

    /// Builds the objects of `plan` into the active scene (or the scene being built) and returns
    /// the controller, its drivers not yet added. Main thread only.
    static game::RaceController* Build(const RaceTrackPlan& plan);
    /// The race controller of a loaded race scene; nullptr when none is loaded.
    [[nodiscard]] static game::RaceController* Find();
};

/// The checked plans of every race of the city of `parameters`; a dropped race is empty.
std::vector<std::optional<RaceTrackPlan>> PlanRaces(const CityLayout& city);

/// Registers the thirteen race scenes of the city of `parameters`. The plans are laid out on
/// the first load of any of them and kept. Main thread only.
void RegisterRaces(const CityGeneratorParameters& parameters);

}  // namespace content
