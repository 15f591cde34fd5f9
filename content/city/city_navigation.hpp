#pragma once

#include "engine/navigation/nav_mesh_source.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct CityLayout;

/// The city's navigation: the bake input from the layout and the two meshes (cars, walkers)
/// read from the folders shipped with the game, else from the data folder's cache, else baked
/// from it, then loaded into engine::NavMesh.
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
        /// Meshes baked now (0 when every loaded one was read).
        int baked = 0;
        /// Meshes read from the cache.
        int cached = 0;
        /// Meshes read from a folder shipped with the game.
        int shipped = 0;
        /// Meshes left to load (read or bake) when first needed: the walker mesh.
        int deferred = 0;
        /// What failed, for the log; empty on success.
        std::string error;
    };

    /// The bake input of `city`.
    static engine::NavMeshSource Source(const CityLayout& city);
    /// The cache folder: engine::Application::PersistentDataPath() + "/navcache".
    static std::filesystem::path DefaultCacheFolder();
    /// Reads the car mesh of `city` from the first of the `shipped` folders that holds a sound
    /// one for this city (engine::NavMeshCache), else from `cacheFolder`, else bakes it into
    /// the cache, and loads it; defers the walker mesh the same way (engine::NavMesh::Defer: read
    /// or baked the first time something needs it, most of the bake's time), replacing the
    /// meshes loaded before. A failure is logged and reported in the status; a deferred load
    /// that fails is logged when it runs.
    static Status Load(const CityLayout& city, const std::filesystem::path& cacheFolder,
                       const std::vector<std::filesystem::path>& shipped = {});
    /// Bakes both meshes of `city` afresh (a cache is never read: the bake can change while its
    /// input does not) and writes them into `folder` under their cache file names, for the game
    /// to ship, removing every other ".navmesh" file there. Empty on success, else what failed.
    static std::string Ship(const CityLayout& city, const std::filesystem::path& folder);
};

}  // namespace content
