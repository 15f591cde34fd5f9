#pragma once

#include "game/ai/vehicle_nav_mesh_path.hpp"

namespace game {

/// The copy of a walking character's current path kept by its `PeldaNavMeshAgent`: world-space
/// corners (the first is the start) and their running length, with the same bookkeeping as a
/// car's path (`Clear` leaves the length until the next corner is added).
class PeldaNavMeshPath : public VehicleNavMeshPath {};

}  // namespace game
