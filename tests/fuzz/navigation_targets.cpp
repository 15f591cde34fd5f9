#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"
#include "engine/navigation/nav_mesh_data_check.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

constexpr std::uint64_t kKey = 0x5eed;

engine::NavMeshBuildSettings Settings() {
    engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::Car();
    settings.threadCount = 1;
    return settings;
}

// Payloads of small bakes: one tile, and four tiles joined by border links.
std::vector<std::string> NavMeshSeeds() {
    engine::Log::SetLevel(engine::LogLevel::Off);
    std::vector<std::string> seeds;
    for (const int tileSize : {0, 24}) {
        engine::NavMeshSource source;
        source.AddRectangle(0.0f, 0.0f, 20.0f, 20.0f, 0.0f, engine::NavArea::kRoad);
        source.AddBox({8.0f, 0.0f, 8.0f}, {11.0f, 3.0f, 11.0f}, engine::NavArea::kNotWalkable);
        engine::NavMeshBuildSettings settings = Settings();
        settings.tileSize = tileSize;
        const std::optional<engine::NavMeshData> data = engine::NavMeshBuilder::Bake(source, settings);
        FUZZ_CHECK(data.has_value());
        const std::vector<unsigned char> file = engine::NavMeshCache::Encode(kKey, *data);
        constexpr std::size_t kHeaderBytes = 40;
        seeds.emplace_back(file.begin() + kHeaderBytes, file.end());
    }
    return seeds;
}

// Queries that walk every part of a loaded tile: the tree, polygons, links, detail meshes.
void Query(const engine::NavMeshData& data) {
    const engine::Vector3 a = data.origin + engine::Vector3{3.0f, 0.0f, 3.0f};
    const engine::Vector3 b = data.origin + engine::Vector3{17.0f, 0.0f, 15.0f};
    engine::NavMeshPath path;
    engine::NavMeshHit hit;
    engine::NavMesh::CalculatePath(a, b, engine::NavMesh::AllAreas, path);
    engine::NavMesh::SamplePosition(b, hit, 5.0f, engine::NavMesh::AllAreas);
    engine::NavMesh::Raycast(a, b, hit, engine::NavMesh::AllAreas);
    engine::NavMesh::FindClosestEdge(a, hit, engine::NavMesh::AllAreas);
}

}  // namespace

// A cache file whose payload is the input, sealed with a valid checksum as anyone can: what the
// decoder accepts, Detour must load and query without reading or writing outside the tiles.
SIRENLINE_FUZZ_TARGET_SEEDED(NavMeshCacheDecode, NavMeshSeeds) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    const std::span<const unsigned char> input(data, size);
    std::string error;
    (void)engine::NavMeshCache::Decode(input, kKey, Settings(), error);
    const std::vector<unsigned char> file = engine::NavMeshCache::Seal(kKey, input);
    const std::optional<engine::NavMeshData> mesh =
        engine::NavMeshCache::Decode(file, kKey, Settings(), error);
    FUZZ_CHECK(!mesh || engine::NavMeshDataCheck::Problem(*mesh).empty());
    if (mesh && engine::NavMesh::Load(*mesh)) {
        Query(*mesh);
    }
    engine::NavMesh::Clear();
}
