#pragma once

#include "content/city/city_builder.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_markers.hpp"
#include "content/city/city_navigation.hpp"
#include "content/city/city_travellers.hpp"
#include "engine/core/scene_manager.hpp"

#include <filesystem>
#include <vector>

namespace content {

struct ContentOptions;

/// The procedural city scene "CityScene", loaded additively by the game session: the static
/// city with its bounding volumes (CityBuilder), the objects travelling fixed loops through it
/// (CityTravellers) and the navigation meshes (CityNavigation), all from one seed. The markers the session refers to (CityMarkers: splines, spawn points,
/// barricades, coin groups) come from the scene that refers to them; the city builds them itself
/// only when no loaded scene provides the markers of its seed, as when it is loaded alone.
class CityScene {
public:
    /// Scene name.
    static constexpr const char* kName = "CityScene";
    /// Seed of the city everybody drives in; the session's random seed does not change it, so
    /// the map stays the same and the cached navigation meshes stay valid.
    static constexpr int kSeed = 1979;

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
        /// Wall-clock seconds of generation and object creation, and of the navigation load.
        double buildSeconds = 0.0;
        /// See buildSeconds.
        double navigationSeconds = 0.0;
    };

    /// Generates and builds the city of `seed` now, into the active scene (or the scene being
    /// built), with navigation from the `shipped` folders or `navCache` (CityNavigation::Load);
    /// the markers only when none are provided. Main thread only.
    static Built Build(int seed, const std::filesystem::path& navCache,
                       const std::vector<std::filesystem::path>& shipped = {});
    /// A staged scene builder: objects in the first step, navigation in the second (from the
    /// `shipped` folders, else the cache folder CityNavigation::DefaultCacheFolder(), read when
    /// the scene loads).
    static engine::SceneBuilder Builder(int seed, std::vector<std::filesystem::path> shipped = {});
};

/// Names the layers "Vehicle" and "Building" and registers "CityScene" with the seed
/// CityScene::kSeed and the navigation folders of `options`. Main thread only.
void RegisterCity(const ContentOptions& options);

}  // namespace content
