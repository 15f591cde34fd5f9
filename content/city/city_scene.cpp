/*
 * Assembles the city scene in a fixed order: layout, static objects, travellers and markers, then
 * navigation, then pedestrians. Each step reads what earlier ones left in a shared Built record,
 * so the order cannot be changed freely. The same steps run either at once through Build or split
 * over two stages of a scene builder, and each logs how long it took.
 */
#include "content/city/city_scene.hpp"

#include "content/car_templates.hpp"
#include "content/city/city_meshes.hpp"
#include "engine/core/log.hpp"

#include <chrono>
#include <memory>

namespace content {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Generates the layout first, since all later steps read it. The one CityMeshes goes to both the
// city and the markers and lives only for this call.
void BuildObjects(CityScene::Built& built, const CityGeneratorParameters& parameters) {
    const Clock::time_point start = Clock::now();
    const int seed = parameters.seed;
    built.layout = CityLayout::Generate(parameters);
    CityMeshes meshes;
    built.city = CityBuilder::Build(built.layout, meshes);
    built.travellers = CityTravellers::Build(built.layout);
    // Looked up by seed, so markers made for a different seed do not count as provided.
    built.markersProvided = CityMarkers::FindProvided(seed) != nullptr;
    if (built.markersProvided) {
        engine::LogInfo("city: the markers of seed {} are provided by a loaded scene; not building them", seed);
    } else {
        built.markers = CityMarkers::Build(built.layout, meshes);
    }
    built.buildSeconds = SecondsSince(start);
    engine::LogInfo(
        "city: seed {} with {} buildings, {} roads, {} lights built in {:.0f} ms ({} facade meshes, {} "
        "renderers in {} static batches)",
        seed, built.layout.buildings.size(), built.layout.roads.size(), built.layout.lights.size(),
        built.buildSeconds * 1000.0, meshes.FacadeMeshCount(), built.city.batchedRenderers,
        built.city.batches);
}

// Needs the layout that BuildObjects generated.
void LoadNavigation(CityScene::Built& built, const std::filesystem::path& navCache,
                    const std::vector<std::filesystem::path>& shipped) {
    const Clock::time_point start = Clock::now();
    built.navigation = CityNavigation::Load(built.layout, navCache, shipped);
    built.navigationSeconds = SecondsSince(start);
    engine::LogInfo(
        "city: navigation of seed {} loaded in {:.0f} ms ({} shipped with the game, {} baked, {} from the cache, "
        "{} on first use)",
        built.layout.seed, built.navigationSeconds * 1000.0, built.navigation.shipped, built.navigation.baked,
        built.navigation.cached, built.navigation.deferred);
}

// Runs after LoadNavigation, because the walkers are placed on random points of the loaded walker
// mesh. The count logged can be lower than the count asked for.
void PlacePedestrians(CityScene::Built& built, int count) {
    const Clock::time_point start = Clock::now();
    built.pedestrians = CityPedestrians::Build(built.layout, count);
    engine::LogInfo("city: {} pedestrians placed in {:.0f} ms", built.pedestrians.pedestrians.size(),
                    SecondsSince(start) * 1000.0);
}

}  // namespace

CityScene::Built CityScene::Build(const CityGeneratorParameters& parameters,
                                  const std::filesystem::path& navCache,
                                  const std::vector<std::filesystem::path>& shipped, int pedestrians) {
    Built built;
    BuildObjects(built, parameters);
    LoadNavigation(built, navCache, shipped);
    PlacePedestrians(built, pedestrians);
    return built;
}

engine::SceneBuilder CityScene::Builder(const CityGeneratorParameters& parameters,
                                        std::vector<std::filesystem::path> shipped, int pedestrians) {
    // The layout passes from the first step to the second; each load starts a fresh one.
    auto built = std::make_shared<Built>();
    // Both steps hold the same Built through the shared pointer and own copies of the parameters
    // and folders, so the builder can outlive the caller's arguments and run again for a reload.
    return engine::SceneBuilder{
        [built, parameters](engine::Scene&) {
            *built = Built{};
            BuildObjects(*built, parameters);
        },
        [built, shipped = std::move(shipped), pedestrians](engine::Scene&) {
            LoadNavigation(*built, CityNavigation::DefaultCacheFolder(), shipped);
            PlacePedestrians(*built, pedestrians);
            // Nothing in the steps reads the layout after this, while Built lives as long as the
            // builder; clearing it frees that memory between loads.
            built->layout = CityLayout{};
        },
    };
}

void RegisterCity(const CityGeneratorParameters& parameters, std::vector<std::filesystem::path> shipped,
                  int pedestrians) {
    // The layers are named before a load can create objects on them. Registering generates nothing
    // yet; that happens when the scene loads.
    DefineContentLayers();
    engine::SceneManager::RegisterScene(CityScene::kName,
                                        CityScene::Builder(parameters, std::move(shipped), pedestrians));
}

}  // namespace content
