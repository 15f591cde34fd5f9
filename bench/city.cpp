// City generation and loading: the layout alone, the layout with every scene object, and the
// whole city scene build (layout, objects, car and walker navigation meshes from a warm disk
// cache), which must stay under one second. Also a cold navigation bake for reference, and
// both meshes read from the folder the build ships (a first start).
//
// The benchmark executables link the engine only, so the city's sources (which need nothing
// else) are compiled into this one; its scene registration, which needs the content library,
// is left out.

#include "bench/bench_engine.hpp"
#include "content/car_templates.hpp"
#include "content/city/city_builder.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_markers.hpp"
#include "content/city/city_meshes.hpp"
#include "content/city/city_navigation.hpp"
#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kSeed = 1979;

std::filesystem::path FreshFolder() {
    const char* root = std::getenv("SIRENLINE_TEST_TMP");
    std::filesystem::path folder = root != nullptr && *root != '\0' ? root : "/tmp";
    folder /= "sirenline-bench-city-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A headless engine with an empty scene that is unloaded between iterations.
class World {
public:
    World() {
        bench::ResetHeadlessEngine();
        content::DefineContentLayers();
        runtime_ = std::make_unique<engine::Runtime>(std::make_unique<engine::VirtualClock>());
        engine::SceneManager::CreateScene("Base");
    }
    ~World() {
        engine::NavMesh::Clear();
        runtime_.reset();
        engine::SceneManager::Reset();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Begin() {
        scene_ = engine::SceneManager::CreateScene("CityBench" + std::to_string(count_++));
        engine::SceneManager::SetActiveScene(scene_);
    }
    void End() {
        engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Base"));
        engine::SceneManager::UnloadSceneAsync(scene_);
        runtime_->Frame();
    }

private:
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Scene scene_;
    int count_ = 0;
};

void BM_CityLayout(benchmark::State& state) {
    std::size_t buildings = 0;
    for (auto _ : state) {
        const content::CityLayout city = content::CityLayout::Generate(kSeed);
        buildings = city.buildings.size();
        benchmark::DoNotOptimize(city.buildings.data());
    }
    state.counters["buildings"] = static_cast<double>(buildings);
}
BENCHMARK(BM_CityLayout)->Unit(benchmark::kMillisecond);

// Generation and every object, then the meshes from the warm cache: the scene's load cost.
void BM_CitySceneFromCache(benchmark::State& state) {
    const std::filesystem::path folder = FreshFolder();
    World world;
    content::CityNavigation::Load(content::CityLayout::Generate(kSeed), folder);
    std::size_t batches = 0;
    for (auto _ : state) {
        world.Begin();
        const content::CityLayout city = content::CityLayout::Generate(kSeed);
        content::CityMeshes meshes;
        batches = content::CityBuilder::Build(city, meshes).batches;
        content::CityMarkers::Build(city, meshes);
        const content::CityNavigation::Status status = content::CityNavigation::Load(city, folder);
        state.PauseTiming();
        if (!status.loaded || status.baked != 0) {
            state.SkipWithError("navigation cache missed");
            break;
        }
        world.End();
        state.ResumeTiming();
    }
    state.counters["static_batches"] = static_cast<double>(batches);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CitySceneFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CityNavigationCold(benchmark::State& state) {
    const content::CityLayout city = content::CityLayout::Generate(kSeed);
    World world;
    for (auto _ : state) {
        const std::filesystem::path folder = FreshFolder();
        const content::CityNavigation::Status status = content::CityNavigation::Load(city, folder);
        // The whole bake: the walker mesh too, which a scene load leaves to its first use.
        const bool walkers = engine::NavMesh::IsLoaded(engine::NavMeshBuildSettings::kWalkerAgentType);
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        if (!status.loaded || !walkers) {
            state.SkipWithError("bake failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CityNavigationCold)->Unit(benchmark::kMillisecond)->Iterations(2);

#ifdef SIRENLINE_SHIPPED_NAVIGATION
// Both meshes from the folder the build ships, into an empty data folder: a first start's cost.
void BM_CityNavigationShipped(benchmark::State& state) {
    const content::CityLayout city = content::CityLayout::Generate(kSeed);
    const std::filesystem::path folder = FreshFolder();
    World world;
    for (auto _ : state) {
        const content::CityNavigation::Status status =
            content::CityNavigation::Load(city, folder, {SIRENLINE_SHIPPED_NAVIGATION});
        const bool walkers = engine::NavMesh::IsLoaded(engine::NavMeshBuildSettings::kWalkerAgentType);
        if (!status.loaded || status.shipped != 1 || !walkers) {
            state.SkipWithError("the shipped meshes were not used");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CityNavigationShipped)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
