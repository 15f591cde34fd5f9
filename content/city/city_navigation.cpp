/*
 * Turns a city layout into navigation meshes for cars and walkers. Source flattens the layout into
 * one set of triangles and boxes tagged by area, with roads and crossings at height zero and
 * blocks at kerb height. Load passes that same source to the cache once per agent type, then hands
 * each result to engine::NavMesh. A failure for one agent does not stop the other; it is collected
 * in the status and logged at the end.
 */
#include "content/city/city_navigation.hpp"

#include "content/city/city_layout.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"

#include <vector>

namespace content {
namespace {

using engine::NavArea;
using engine::Vector2;
using engine::Vector3;

// Splits the polygon into a fan from its first corner, which is correct only for convex shapes.
// Five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4); fewer than three give no triangles.
void AddPolygon(engine::NavMeshSource& source, const CityPolygon& polygon, float y, int area) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (const Vector2 p : polygon.points) {
        vertices.emplace_back(p.x, y, p.y);
    }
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
        // Size is the full extent, so half of it goes to each side: a centre at 10 with size 4
        // covers 8 to 12.
        const Vector2 half = crossing.size * 0.5f;
        source.AddRectangle(crossing.center.x - half.x, crossing.center.y - half.y,
                            crossing.center.x + half.x, crossing.center.y + half.y, 0.0f, NavArea::kCrossing);
    }
    for (const CityBlock& block : city.blocks) {
        // Any kind other than Buildings is tagged as plaza, so a newly added kind lands there too
        // unless it is handled here.
        const int area = block.kind == CityBlock::Kind::Buildings ? NavArea::kSidewalk : NavArea::kPlaza;
        for (const CityPolygon& piece : block.pieces) {
            AddPolygon(source, piece, CityLayout::kKerbHeight, area);
        }
    }
    for (const CityBuilding& building : city.buildings) {
        const Vector2 half = building.size * 0.5f;
        // The box stands on the pavement, so both its bottom and its top are raised by the kerb
        // height. The y of a layout size or centre is world Z.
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

CityNavigation::Status CityNavigation::Load(const CityLayout& city,
                                            const std::filesystem::path& cacheFolder) {
    Status status;
    const engine::NavMeshSource source = Source(city);
    // Made anew for each call, so the bake and hit counts read below cover this call alone.
    engine::NavMeshCache cache(cacheFolder);
    bool loaded = true;
    for (const engine::NavMeshBuildSettings& settings :
         {engine::NavMeshBuildSettings::Car(), engine::NavMeshBuildSettings::Walker()}) {
        const auto data = cache.LoadOrBake(source, settings);
        // The null test must come first, since the data is dereferenced only when there is some.
        if (!data || !engine::NavMesh::Load(*data)) {
            // The separator is chosen from the text gathered so far: the first failure gets none,
            // the second is joined with "; ".
            status.error +=
                (status.error.empty() ? "" : "; ") + settings.name + " mesh not baked or not loaded";
            loaded = false;
        }
    }
    status.loaded = loaded;
    status.baked = cache.bakeCount();
    status.cached = cache.hitCount();
    if (!loaded) {
        engine::LogError("city: navigation of seed {} incomplete ({}); cache folder {}", city.seed,
                         status.error, cacheFolder.string());
    }
    return status;
}

}  // namespace content
