#pragma once

#include "engine/core/behaviour.hpp"

namespace content {

/// Sits on the root of one built set of city markers and names the city seed they were laid
/// out for, so that a city scene loaded next to them knows they are provided already.
class CityMarkerSet final : public engine::Behaviour {
public:
    /// Seed of the city layout the markers follow.
    int seed = 0;
};

}  // namespace content
