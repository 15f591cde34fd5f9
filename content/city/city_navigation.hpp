#pragma once

#include "engine/navigation/nav_mesh_source.hpp"

#include <filesystem>
#include <string>

namespace content {

struct CityLayout;

/// The city's navigation: the bake input from the layout and the two meshes (cars, walkers)
/// baked from it or read from the cache, then loaded into engine::NavMesh.
///
/// Areas: road strips "Road", zebra crossings "Crossing" (both driveable), pavements
/// "Sidewalk" and parks and plazas "Plaza" at kerb height (walkable), buildings "NotWalkable"
/// boxes. The car mesh keeps its 1.5 m radius off the kerbs; the walker mesh off the roads.
class CityNavigation {
public:
    /// What Load did.
    struct Status {
        /// The car mesh is loaded and the walker mesh loaded or deferred.
        bool loaded = false;
        /// Meshes baked now (0 when every loaded one came from the cache).
        int baked = 0;
        /// Meshes read from the cache.
        int cached = 0;
        /// Meshes left to load (read or bake) when first needed: the walker mesh.
        int deferred = 0;
        /// What failed, for the log; empty on success.
        std::string error;
    };

    /// The bake input of `city`.
    static engine::NavMeshSource Source(const CityLayout& city);
    /// The cache folder: engine::Application::PersistentDataPath() + "/navcache".
    static std::filesystem::path DefaultCacheFolder();
    /// Bakes (or reads from `cacheFolder`) the car mesh of `city` and loads it, and defers the
    /// walker mesh (engine::NavMesh::Defer: read or baked the first time something needs it, most
    /// of the bake's time), replacing the meshes loaded before. A failure is logged and reported
    /// in the status; a deferred load that fails is logged when it runs.
    static Status Load(const CityLayout& city, const std::filesystem::path& cacheFolder);
};

}  // namespace content
