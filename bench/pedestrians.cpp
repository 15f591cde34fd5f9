// The city's pedestrians per headless frame: the crowd steering them on the walker mesh, their
// walking behaviour, the animator posing their limbs, their kinematic bounds capsules in the
// physics step, and the null renderer culling and batching their limbs for a street-level camera.
// BM_PedestrianFrame/0 is the same frame without them; the difference is their cost, which must
// stay at most 0.5 ms for the default hundred.

#include "bench/bench_engine.hpp"
#include "content/car_templates.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_navigation.hpp"
#include "content/city/city_pedestrians.hpp"
#include "content/city/city_scene.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path FreshFolder() {
    const char* root = std::getenv("SIRENLINE_TEST_TMP");
    std::filesystem::path folder = root != nullptr && *root != '\0' ? root : "/tmp";
    folder /= "sirenline-bench-pedestrians-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::filesystem::path> Shipped() {
#ifdef SIRENLINE_SHIPPED_NAVIGATION
    return {SIRENLINE_SHIPPED_NAVIGATION};
#else
    return {};
#endif
}

void BM_PedestrianFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::filesystem::path folder = FreshFolder();
    bench::ResetHeadlessEngine();
    content::DefineContentLayers();
    {
        engine::Runtime runtime(std::make_unique<engine::VirtualClock>());
        engine::NullRenderer renderer;
        engine::PhysicsSystem physics;
        engine::NavCrowdSystem crowd;
        engine::RenderSystem render(renderer);
        runtime.AddSystem(&physics);
        runtime.AddSystem(&crowd);
        runtime.AddSystem(&render);
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("PedestrianBench"));
        const content::CityLayout city = content::CityLayout::Generate(content::CityScene::kSeed);
        content::CityNavigation::Load(city, folder, Shipped());
        engine::NavMesh::IsLoaded(engine::NavMeshBuildSettings::kWalkerAgentType);
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<engine::Camera>();
        eye->transform()->SetPositionAndRotation({0.0f, 6.0f, -60.0f}, engine::Quaternion::Euler(8.0f, 0.0f, 0.0f));
        const content::CityPedestrians::Result made = content::CityPedestrians::Build(city, count);
        // Everybody has set out and the crowd has settled.
        for (int i = 0; i < 120; ++i) {
            runtime.Frame();
        }
        for (auto _ : state) {
            runtime.Frame();
        }
        state.counters["pedestrians"] = static_cast<double>(made.pedestrians.size());
        state.counters["draw_calls"] = static_cast<double>(renderer.stats().drawCalls);
        state.counters["visible_renderers"] = static_cast<double>(renderer.stats().visibleRenderers);
        engine::NavMesh::Clear();
    }
    engine::SceneManager::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PedestrianFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
