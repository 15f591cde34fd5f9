/*
 * Maps area names to ids and back by scanning one small table in order.
 */
#include "engine/navigation/nav_area.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {

// Road must stay ahead of its alias Walkable: both carry kRoad and Name returns the first match,
// so Name(0) gives "Road".
constexpr std::array<std::pair<std::string_view, int>, 7> kNames{{
    {"Road", NavArea::kRoad},
    {"Walkable", NavArea::kRoad},
    {"NotWalkable", NavArea::kNotWalkable},
    {"Jump", NavArea::kJump},
    {"Sidewalk", NavArea::kSidewalk},
    {"Crossing", NavArea::kCrossing},
    {"Plaza", NavArea::kPlaza},
}};

}  // namespace

int NavArea::FromName(std::string_view name) {
    for (const auto& [areaName, id] : kNames) {
        if (areaName == name) {
            return id;
        }
    }
    return -1;
}

std::string_view NavArea::Name(int id) {
    for (const auto& [areaName, areaId] : kNames) {
        if (areaId == id) {
            return areaName;
        }
    }
    return {};
}

}  // namespace engine
