#pragma once

#include "content/city/city_builder.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_markers.hpp"
#include "content/city/city_navigation.hpp"
#include "content/city/city_pedestrians.hpp"
#include "content/city/city_travellers.hpp"
#include "engine/core/scene_manager.hpp"

#include <filesystem>
#include <vector>

namespace content {

/// The procedural city scene "CityScene", loaded additively by the game session: the static
/// city with its bounding volumes (CityBuilder), the objects travelling fixed loops through it
/// (CityTravellers), the navigation meshes (CityNavigation) and the pedestrians walking the
/// pavements (CityPedestrians, CityPedestrians::kDefaultCount of them), all from one seed and the
/// generator's parameters. The markers the session refers to (CityMarkers: splines, spawn points,
/// barricades, coin groups) come from the scene that refers to them; the city builds them itself
/// only when no loaded scene provides the markers of its seed, as when it is loaded alone.
class CityScene {
public:
    /// Scene name.
    static constexpr const char* kName = "CityScene";
    /// Default seed of the city everybody drives in (content/data/city_generator.json may set
    /// another); the session's random seed does not change it, so the map stays the same and the
    /// cached navigation meshes stay valid.
    static constexpr int kSeed = CityGeneratorParameters{}.seed;

    /// Everything one build made.
    struct Built {
        /// The generated layout.
        CityLayout layout;
        /// The static city.
        CityBuilder::Result city;
        /// The objects travelling their fixed loops.
        CityTravellers::Result travellers;
        /// The markers, when this build made them (empty when another scene provides them).
        CityMarkers::Result markers;
        /// True when a loaded scene provided the markers of the seed, so none were built.
        bool markersProvided = false;
        /// The navigation meshes.
        CityNavigation::Status navigation;
        /// The people walking the pavements (placed once the walker mesh is loaded).
        CityPedestrians::Result pedestrians;
        /// Wall-clock seconds of generation and object creation, and of the navigation load.
        double buildSeconds = 0.0;
        /// See buildSeconds.
        double navigationSeconds = 0.0;
    };

    /// Generates and builds the city of `parameters` now, into the active scene (or the scene
    /// being built), with navigation from the `shipped` folders or `navCache`
    /// (CityNavigation::Load); the markers only when none are provided. Main thread only.
    static Built Build(const CityGeneratorParameters& parameters, const std::filesystem::path& navCache,
                       const std::vector<std::filesystem::path>& shipped = {},
                       int pedestrians = CityPedestrians::kDefaultCount);
    /// A staged scene builder: objects in the first step, navigation in the second (from the
    /// `shipped` folders, else the cache folder CityNavigation::DefaultCacheFolder(), read when
    /// the scene loads), then `pedestrians` pedestrians.
    static engine::SceneBuilder Builder(const CityGeneratorParameters& parameters,
                                        std::vector<std::filesystem::path> shipped = {},
                                        int pedestrians = CityPedestrians::kDefaultCount);
};

/// Names the layers "Vehicle" and "Building" and registers "CityScene", generated from
/// `parameters`, with the navigation folders `shipped` and `pedestrians` pedestrians. Main thread
/// only.
void RegisterCity(const CityGeneratorParameters& parameters, std::vector<std::filesystem::path> shipped = {},
                  int pedestrians = CityPedestrians::kDefaultCount);

}  // namespace content
