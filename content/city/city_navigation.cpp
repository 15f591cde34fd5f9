/*
 * Turns a CityLayout into navigation input and gets the car and walker meshes from it. Source lays
 * roads and crossings at y = 0 and pavements, parks and plazas at kerb height, and adds the
 * buildings as boxes nothing may walk on. Load fetches the car mesh at once and leaves a callback
 * behind for the walker mesh, both made from one shared copy of that input. Ship skips the cache
 * lookup, bakes both meshes and writes them as files whose names and keys derive from the same
 * input and settings.
 */
#include "content/city/city_navigation.hpp"

#include "content/city/city_layout.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace content {
namespace {

using engine::NavArea;
using engine::Vector2;
using engine::Vector3;

// Fans the outline out from its first vertex, so n points give n - 2 triangles: a pentagon becomes
// (0,1,2), (0,2,3), (0,3,4). This covers the shape exactly only while the polygon is convex. The
// polygon's second coordinate becomes world z, and `y` is the same for the whole piece.
void AddPolygon(engine::NavMeshSource& source, const CityPolygon& polygon, float y, int area) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (const Vector2 p : polygon.points) {
        vertices.emplace_back(p.x, y, p.y);
    }
    // The signed cast keeps the comparison in int; an outline of fewer than three points adds no
    // indices.
    for (int k = 1; k + 1 < static_cast<int>(vertices.size()); ++k) {
        indices.insert(indices.end(), {0, k, k + 1});
    }
    source.AddTriangles(vertices, indices, area);
}

}  // namespace

engine::NavMeshSource CityNavigation::Source(const CityLayout& city) {
    engine::NavMeshSource source;
    for (const CityRoad& road : city.roads) {
        AddPolygon(source, road.Surface(), 0.0f, NavArea::kRoad);
    }
    for (const CityCrossing& crossing : city.crossings) {
        const Vector2 half = crossing.size * 0.5f;
        source.AddRectangle(crossing.center.x - half.x, crossing.center.y - half.y,
                            crossing.center.x + half.x, crossing.center.y + half.y, 0.0f, NavArea::kCrossing);
    }
    for (const CityBlock& block : city.blocks) {
        // Everything that is not a building lot shares one area, so the mesh cannot tell a park
        // from a plaza.
        const int area = block.kind == CityBlock::Kind::Buildings ? NavArea::kSidewalk : NavArea::kPlaza;
        for (const CityPolygon& piece : block.pieces) {
            AddPolygon(source, piece, CityLayout::kKerbHeight, area);
        }
    }
    // The box starts at pavement height, not at the road: a 6 by 9 m footprint centred on (10, 20)
    // spans x 7 to 13, z 15.5 to 24.5 and y from 0.15 to 0.15 + Height().
    for (const CityBuilding& building : city.buildings) {
        const Vector2 half = building.size * 0.5f;
        source.AddBox({building.center.x - half.x, CityLayout::kKerbHeight, building.center.y - half.y},
                      {building.center.x + half.x, CityLayout::kKerbHeight + building.Height(),
                       building.center.y + half.y},
                      NavArea::kNotWalkable);
    }
    return source;
}

std::filesystem::path CityNavigation::DefaultCacheFolder() {
    return std::filesystem::path(engine::Application::PersistentDataPath()) / "navcache";
}

CityNavigation::Status CityNavigation::Load(const CityLayout& city, const std::filesystem::path& cacheFolder,
                                            const std::vector<std::filesystem::path>& shipped) {
    Status status;
    // Shared because the deferred callback below can run long after this call has returned; it
    // keeps the input alive without holding on to `city`.
    auto source = std::make_shared<const engine::NavMeshSource>(Source(city));
    engine::NavMeshCache cache(cacheFolder, shipped);
    const engine::NavMeshBuildSettings car = engine::NavMeshBuildSettings::Car();
    const auto data = cache.LoadOrBake(*source, car);
    // The test on `data` comes first, so an empty result is never dereferenced.
    status.loaded = data && engine::NavMesh::Load(*data);
    if (!status.loaded) {
        status.error = car.name + " mesh not baked or not loaded";
    }
    // These counts cover the car mesh alone, since the walker callback uses a cache object of its
    // own.
    status.baked = cache.bakeCount();
    status.cached = cache.hitCount();
    status.shipped = cache.shippedCount();
    const int seed = city.seed;
    // Everything is captured by value, as the parameters may be gone by the time this runs. A
    // failure in here can no longer reach the returned status, so the log is its only report.
    engine::NavMesh::Defer(engine::NavMeshBuildSettings::kWalkerAgentType, [source, cacheFolder, shipped, seed] {
        const engine::NavMeshBuildSettings walker = engine::NavMeshBuildSettings::Walker();
        engine::NavMeshCache walkerCache(cacheFolder, shipped);
        const auto walkerData = walkerCache.LoadOrBake(*source, walker);
        if (!walkerData || !engine::NavMesh::Load(*walkerData)) {
            engine::LogError("city: {} mesh of seed {} not baked or not loaded; cache folder {}", walker.name, seed,
                             cacheFolder.string());
            return;
        }
        // A bake is tested first, then a shipped file; with neither counted, the mesh must have
        // come from the cache folder.
        const char* from = walkerCache.bakeCount() > 0      ? "baked"
                           : walkerCache.shippedCount() > 0 ? "shipped with the game"
                                                            : "from the cache";
        engine::LogInfo("city: {} mesh of seed {} loaded on first use ({})", walker.name, seed, from);
    });
    // Set even when the car mesh failed, because the walker mesh is deferred either way.
    status.deferred = 1;
    if (!status.loaded) {
        engine::LogError("city: navigation of seed {} incomplete ({}); cache folder {}", city.seed,
                         status.error, cacheFolder.string());
    }
    return status;
}

std::string CityNavigation::Ship(const CityLayout& city, const std::filesystem::path& folder) {
    const engine::NavMeshSource source = Source(city);
    std::vector<std::filesystem::path> written;
    for (const engine::NavMeshBuildSettings& settings :
         {engine::NavMeshBuildSettings::Car(), engine::NavMeshBuildSettings::Walker()}) {
        // A failure in this loop returns before the cleanup below, so the other mesh files in the
        // folder are not removed until both new ones are written.
        const std::optional<engine::NavMeshData> data = engine::NavMeshBuilder::Bake(source, settings);
        if (!data) {
            return fmt::format("the {} mesh of seed {} does not bake", settings.name, city.seed);
        }
        const std::filesystem::path path = folder / engine::NavMeshCache::FileName(source, settings);
        std::string error;
        if (!engine::NavMeshCache::Write(path, engine::NavMeshCache::Key(source, settings), *data, error)) {
            return error;
        }
        written.push_back(path);
    }
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& path = entry.path();
        // Both sides are `folder` joined with a file name, so plain path comparison is enough to
        // recognise the files just written.
        if (path.extension() == ".navmesh" && std::find(written.begin(), written.end(), path) == written.end()) {
            std::filesystem::remove(path, ec);
        }
    }
    return {};
}

}  // namespace content
