// Car navigation mesh of a 1.2 km x 1.2 km grid city (13 x 13 roads 12 m wide, 100 m apart,
// sidewalk blocks with a building each): a cold bake on every hardware thread, the same mesh
// served from the disk cache and loaded, and CalculatePath between road points on opposite
// sides of the city (p50 and p90 of single queries reported as counters, target p50 <= 50 us).

#include "bench/bench_paths.hpp"
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"

namespace {

using engine::NavArea;
using engine::Vector3;

constexpr int kRoads = 13;
// Measured from the near edge of one road to the near edge of the next, so road width is included
// and a block gets the remaining 88 m.
constexpr float kPitch = 100.0f;
constexpr float kRoadWidth = 12.0f;
constexpr float kSidewalk = 4.0f;

engine::NavMeshSource BuildCity() {
    engine::NavMeshSource city;
    // Twelve pitches plus the width of the last road: 100 * 12 + 12 = 1212 m, so every road
    // reaches the outer edge of the last one crossing it.
    const float extent = kPitch * (kRoads - 1) + kRoadWidth;
    for (int i = 0; i < kRoads; ++i) {
        const float lane = kPitch * static_cast<float>(i);
        // One strip runs along z and the other along x. They overlap at the crossings, where both
        // lie at height 0 with the same area type.
        city.AddRectangle(lane, 0.0f, lane + kRoadWidth, extent, 0.0f, NavArea::kRoad);
        city.AddRectangle(0.0f, lane, extent, lane + kRoadWidth, 0.0f, NavArea::kRoad);
    }
    // Blocks lie between neighbouring roads, so there is one fewer per axis than roads: 12 by 12,
    // or 144.
    for (int bx = 0; bx + 1 < kRoads; ++bx) {
        for (int bz = 0; bz + 1 < kRoads; ++bz) {
            const float x0 = kPitch * static_cast<float>(bx) + kRoadWidth;
            const float z0 = kPitch * static_cast<float>(bz) + kRoadWidth;
            const float size = kPitch - kRoadWidth;
            city.AddRectangle(x0, z0, x0 + size, z0 + size, 0.15f, NavArea::kSidewalk);
            // The building is inset by the sidewalk width on each side. For the first block the
            // sidewalk spans 12 to 100 m and the box 16 to 96 m, leaving a 4 m walkable rim.
            city.AddBox({x0 + kSidewalk, 0.0f, z0 + kSidewalk}, {x0 + size - kSidewalk, 25.0f, z0 + size - kSidewalk},
                        NavArea::kNotWalkable);
        }
    }
    return city;
}

const engine::NavMeshSource& City() {
    // Built on the first call and then shared, so the cold bake and the cached load work on
    // identical geometry.
    static const engine::NavMeshSource city = BuildCity();
    return city;
}

std::filesystem::path FreshFolder() {
    const char* root = std::getenv("SIRENLINE_TEST_TMP");
    std::filesystem::path folder = root != nullptr && *root != '\0' ? root : "/tmp";
    folder /= "sirenline-bench-navigation-" + std::to_string(::getpid());
    // Clears what an earlier call in this process, or an earlier process with the same id, left
    // behind; a stale cache would otherwise be picked up.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_BakeCarCityCold(benchmark::State& state) {
    const engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::Car();
    std::size_t tiles = 0;
    for (auto _ : state) {
        auto data = engine::NavMeshBuilder::Bake(City(), settings);
        tiles = data ? data->tiles.size() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["triangles"] = City().TriangleCount();
}
BENCHMARK(BM_BakeCarCityCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BakeCarCityFromCache(benchmark::State& state) {
    const std::filesystem::path folder = FreshFolder();
    const engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::Car();
    // Fills the disk cache before timing starts, through a temporary cache object that is gone
    // when the loop begins.
    engine::NavMeshCache(folder).LoadOrBake(City(), settings);
    for (auto _ : state) {
        // A new cache object per iteration makes bakeCount() cover this one request, so any bake
        // shows up as a miss.
        engine::NavMeshCache cache(folder);
        auto data = cache.LoadOrBake(City(), settings);
        // The null check comes first because Load dereferences the data. Loading is part of the
        // timed work.
        if (!data || cache.bakeCount() != 0 || !engine::NavMesh::Load(*data)) {
            state.SkipWithError("cache miss");
            break;
        }
    }
    // The loaded mesh is global state, so it is dropped here for the benchmarks that follow; the
    // error path breaks out of the loop and reaches this too.
    engine::NavMesh::Clear();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BakeCarCityFromCache)->Unit(benchmark::kMillisecond);

void BM_CalculatePathAcrossCity(benchmark::State& state) {
    auto data = engine::NavMeshBuilder::Bake(City(), engine::NavMeshBuildSettings::Car());
    if (!data || !engine::NavMesh::Load(*data)) {
        state.SkipWithError("bake failed");
        return;
    }
    // Road points near opposite corners of the city, on lanes picked by a seeded generator.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> lane(0, 2);
    std::uniform_real_distribution<float> along(20.0f, 280.0f);
    const float middle = kRoadWidth * 0.5f;
    std::vector<std::pair<Vector3, Vector3>> pairs;
    for (int i = 0; i < 256; ++i) {
        // Starts lie on x = 6, 106 or 206 and goals on x = 1006, 1106 or 1206, with z from 20 to
        // 280 against 920 to 1180. The ends are therefore at least 800 m apart in x and 640 m in
        // z.
        const Vector3 from{kPitch * static_cast<float>(lane(random)) + middle, 0.0f, along(random)};
        const Vector3 to{kPitch * static_cast<float>(kRoads - 1 - lane(random)) + middle, 0.0f,
                         kPitch * (kRoads - 1) - along(random)};
        pairs.emplace_back(from, to);
    }
    bench::RunPathQueries(state, pairs, engine::NavMesh::AllAreas);
    // Has to be read before Clear() removes the mesh it counts.
    state.counters["polygons"] = engine::NavMesh::PolygonCount(engine::NavMeshBuildSettings::kCarAgentType);
    engine::NavMesh::Clear();
}
BENCHMARK(BM_CalculatePathAcrossCity)->Unit(benchmark::kMicrosecond);

}  // namespace
