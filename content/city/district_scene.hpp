#pragma once

#include "content/city/city_districts.hpp"
#include "content/city/city_generator_parameters.hpp"
#include "engine/core/scene_manager.hpp"

namespace content {

/// The additive scene of one outer district ("HarbourDistrict", "IndustrialDistrict"): its
/// ground and the connector road's last stretch, its buildings and props with their colliders,
/// a few lamps, and trigger boxes round and under it ("Bounds/Bounds_<scene>_Far", "_Left",
/// "_Right", "_Below"). Everything hangs under one root named after the scene, but for the
/// bounds, which have a root of their own. Built in four steps, one per frame of a background
/// load, so that streaming it in does not stall a frame. Looks only, no navigation.
class DistrictScene {
public:
    /// A staged builder of `district` of the city `seed` (the props' random stream).
    static engine::SceneBuilder Builder(const CityDistrict& district, int seed);
    /// Builds `district` now into the active scene (or the scene being built). Main thread only.
    static void Build(const CityDistrict& district, int seed);
};

/// Registers the district scenes of the city of `parameters`. Main thread only.
void RegisterDistricts(const CityGeneratorParameters& parameters);

}  // namespace content
