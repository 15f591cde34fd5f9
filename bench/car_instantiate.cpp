// Cost of one car copy from its catalogue template in each role: `Car::InstantiateCar` (the
// factory run, the role set-up and the wake-up) plus the frame that carries out the deferred
// destroys, ending with the copy destroyed. The template itself is built before timing.
// Counters: `meshesBuilt`, the meshes a copy's renderers hold that its template does not (built
// for that copy), and `renderers`, the renderers the copy keeps once its creation frame is over.

#include "bench/bench_engine.hpp"
#include "content/content_registry.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/core/app_manager.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace {

using game::Car;

// A headless engine with the game's content registered over an in-memory store.
class ContentWorld {
public:
    ContentWorld() {
        bench::ResetHeadlessEngine();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
        runtime_ = std::make_unique<engine::Runtime>(std::make_unique<engine::VirtualClock>());
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("CarBench"));
        content::RegisterContent(content::ContentOptions{});
    }
    ~ContentWorld() {
        game::GameSettings::DestroyInstance();
        runtime_->Shutdown();
        runtime_.reset();
        engine::SceneManager::Reset();
        game::AppManager::Reset();
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }
    ContentWorld(const ContentWorld&) = delete;
    ContentWorld& operator=(const ContentWorld&) = delete;

    void Frame() { runtime_->Frame(); }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

void BM_InstantiateCar(benchmark::State& state) {
    const auto mode = static_cast<Car::Mode>(state.range(0));
    ContentWorld world;
    const Car* carTemplate = engine::Resources::Load<Car>(game::GameSettings::GetCarResourcePath("PatrolSedan"));
    if (carTemplate == nullptr) {
        state.SkipWithError("no PatrolSedan template");
        return;
    }
    std::set<const engine::Mesh*> templateMeshes;
    for (const engine::MeshRenderer* renderer : carTemplate->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        templateMeshes.insert(renderer->mesh.get());
    }
    std::size_t meshesBuilt = 0;
    std::size_t renderers = 0;
    for (auto _ : state) {
        Car* car = Car::InstantiateCar(carTemplate, mode);
        state.PauseTiming();
        meshesBuilt = 0;
        for (const engine::MeshRenderer* renderer : car->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            meshesBuilt += templateMeshes.count(renderer->mesh.get()) == 0 ? 1 : 0;
        }
        state.ResumeTiming();
        world.Frame();
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        renderers = car->GetComponentsInChildren<engine::MeshRenderer>(true).size();
        state.ResumeTiming();
        engine::Object::DestroyImmediate(car->gameObject());
    }
    state.counters["meshesBuilt"] = static_cast<double>(meshesBuilt);
    state.counters["renderers"] = static_cast<double>(renderers);
}
BENCHMARK(BM_InstantiateCar)
    ->ArgName("mode")
    ->Arg(static_cast<int>(Car::Mode::Player))
    ->Arg(static_cast<int>(Car::Mode::Police))
    ->Arg(static_cast<int>(Car::Mode::Thief))
    ->Arg(static_cast<int>(Car::Mode::Garage))
    ->Arg(static_cast<int>(Car::Mode::Remote))
    ->Arg(static_cast<int>(Car::Mode::Race))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
