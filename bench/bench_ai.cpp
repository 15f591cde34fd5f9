// AI driving cost per car in the game's city with the real car templates, six AI cars each:
// - BM_AIDriveFrame: one AI frame without any path work (the state machine, the driving rule
//   with look-ahead, steering, speed and slip handling, input smoothing, the righting check,
//   and the agent's pin and angle update), on a path the car laid before;
// - BM_AIThiefEscapeFrame: the escaping thief's whole frame, which lays its path along the
//   main spline instead of querying the navigation mesh;
// - BM_AIPolicePatrolFrame: a patrolling police car's whole frame, whose destination refresh
//   is a navigation-mesh path query every frame (a short path, 15 m along its circuit);
// - BM_AIPoliceChaseFrame: a chasing police car's whole frame, with its path query to a
//   target car a few hundred metres away;
// - BM_CalculatePathAcrossCity: CalculatePath between spawn points far apart (p50/p90).
// The cars drive for two seconds before timing starts; the timed loops call the AI components
// directly and do not step physics, so every iteration sees the same moving cars.

#include "content/car_templates.hpp"
#include "content/city/city_scene.hpp"
#include "content/content_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_path.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/core/app_manager.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"

#include "bench/bench_engine.hpp"
#include "bench/bench_paths.hpp"
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using game::Car;

constexpr int kCars = 6;
constexpr int kWarmUpFrames = 120;
const char* const kCarNames[kCars] = {"PatrolCompact", "PatrolSedan",   "InterceptorSedan",
                                      "PursuitSUV",    "InterceptorGT", "PursuitHyper"};

std::filesystem::path FreshFolder() {
    const char* root = std::getenv("SIRENLINE_TEST_TMP");
    std::filesystem::path folder = root != nullptr && *root != '\0' ? root : "/tmp";
    folder /= "sirenline-bench-ai-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Drives on whatever path its agent holds: the driving part of an AI frame alone.
class DriveOnlyAI : public game::VehicleAI {
public:
    bool UpdateDestination() override { return true; }
};

// A headless engine with physics, the content registered over an in-memory store and the
// city of the game's seed with its navigation from a fresh cache folder.
class CityWorld {
public:
    CityWorld() : folder_(FreshFolder()) {
        bench::ResetHeadlessEngine();
        engine::Application::SetPersistentDataPath(folder_.string());
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
        runtime_ = std::make_unique<engine::Runtime>(std::make_unique<engine::VirtualClock>());
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime_->AddSystem(physics_.get());
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("AIBench"));
        content::RegisterContent(content::ContentOptions{});
        city_ = content::CityScene::Build(content::CityGeneratorParameters{}, folder_ / "navcache");
    }
    ~CityWorld() {
        game::GameSettings::DestroyInstance();
        runtime_->Shutdown();
        runtime_.reset();
        physics_.reset();
        engine::NavMesh::Clear();
        engine::SceneManager::Reset();
        game::AppManager::Reset();
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        std::filesystem::remove_all(folder_);
    }
    CityWorld(const CityWorld&) = delete;
    CityWorld& operator=(const CityWorld&) = delete;

    [[nodiscard]] bool ready() const { return city_.navigation.loaded; }
    [[nodiscard]] const content::CityScene::Built& city() const { return city_; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime_->Frame();
        }
    }

    // Car `index` of kCarNames on `spline` at `tf`, facing along it.
    static Car* OnSpline(int index, Car::Mode mode, engine::Spline& spline, float tf) {
        const Car* carTemplate =
            engine::Resources::Load<Car>(game::GameSettings::GetCarResourcePath(kCarNames[index]));
        if (carTemplate == nullptr) {
            return nullptr;
        }
        Vector3 at = spline.InterpolateWorld(tf);
        at.y = 0.6f;
        const Vector3 along = spline.GetTangentWorld(tf);
        const float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
        return Car::InstantiateCar(carTemplate, mode, at, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    content::CityScene::Built city_;
};

// One timed iteration updates every car's agent and AI once; the counter reports the time per car.
void TimeFrames(benchmark::State& state, const std::vector<game::VehicleAI*>& drivers) {
    for (auto _ : state) {
        for (game::VehicleAI* ai : drivers) {
            ai->agent->Update();
            ai->Update();
        }
    }
    state.counters["per_car"] = benchmark::Counter(static_cast<double>(state.iterations() * drivers.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<game::VehicleAI*> Thieves(CityWorld& world) {
    std::vector<game::VehicleAI*> drivers;
    engine::Spline& main = *world.city().markers.mainSpline;
    for (int k = 0; k < kCars; ++k) {
        Car* car = CityWorld::OnSpline(k, Car::Mode::Thief, main, static_cast<float>(k) / kCars);
        auto* ai = car != nullptr ? car->GetComponent<game::VehicleThiefAI>() : nullptr;
        if (ai == nullptr) {
            return {};
        }
        ai->spline = &main;
        ai->SetThiefState(game::VehicleThiefAI::State::Escaping);
        ai->StartAI();
        drivers.push_back(ai);
    }
    return drivers;
}

void BM_AIDriveFrame(benchmark::State& state) {
    CityWorld world;
    std::vector<game::VehicleAI*> thieves = world.ready() ? Thieves(world) : std::vector<game::VehicleAI*>{};
    if (thieves.size() != kCars) {
        state.SkipWithError("city or cars missing");
        return;
    }
    world.Frames(kWarmUpFrames);
    // Each thief hands its car, path and settings to a driver that only drives.
    std::vector<game::VehicleAI*> drivers;
    for (game::VehicleAI* thief : thieves) {
        auto* drive = thief->gameObject()->AddComponent<DriveOnlyAI>();
        drive->speedAngleCurve = thief->speedAngleCurve;
        drive->maxBrakeDistance = thief->maxBrakeDistance;
        drive->agentMaxOffset = thief->agentMaxOffset;
        drive->minCurveSpeed = thief->minCurveSpeed;
        drive->speedFreeGas = thief->speedFreeGas;
        drive->destination = thief->destination;
        drive->StartAI();
        thief->SetEnabled(false);
        drivers.push_back(drive);
    }
    world.Frames(1);
    TimeFrames(state, drivers);
}
BENCHMARK(BM_AIDriveFrame)->Unit(benchmark::kMicrosecond);

void BM_AIThiefEscapeFrame(benchmark::State& state) {
    CityWorld world;
    std::vector<game::VehicleAI*> thieves = world.ready() ? Thieves(world) : std::vector<game::VehicleAI*>{};
    if (thieves.size() != kCars) {
        state.SkipWithError("city or cars missing");
        return;
    }
    world.Frames(kWarmUpFrames);
    TimeFrames(state, thieves);
}
BENCHMARK(BM_AIThiefEscapeFrame)->Unit(benchmark::kMicrosecond);

// Six police cars on the patrol circuits, patrolling or (with `target`) chasing it.
std::vector<game::VehicleAI*> PoliceCars(CityWorld& world, engine::Transform* target) {
    const std::vector<engine::Spline*>& circuits = world.city().markers.patrolCircuits;
    std::vector<game::VehicleAI*> drivers;
    for (int k = 0; k < kCars && !circuits.empty(); ++k) {
        engine::Spline& circuit = *circuits[static_cast<std::size_t>(k) % circuits.size()];
        Car* car = CityWorld::OnSpline(k, Car::Mode::Police, circuit, 0.5f * static_cast<float>(k / 4));
        auto* ai = car != nullptr ? car->GetComponent<game::VehiclePoliceAI>() : nullptr;
        if (ai == nullptr) {
            return {};
        }
        ai->patrolCircuit = &circuit;
        ai->target = target;
        ai->policeState = game::VehiclePoliceAI::State::Patrol;
        ai->StartAI();
        if (target != nullptr) {
            ai->StartChase();
        }
        drivers.push_back(ai);
    }
    return drivers;
}

void BM_AIPolicePatrolFrame(benchmark::State& state) {
    CityWorld world;
    const std::vector<game::VehicleAI*> drivers =
        world.ready() ? PoliceCars(world, nullptr) : std::vector<game::VehicleAI*>{};
    if (drivers.size() != kCars) {
        state.SkipWithError("city or cars missing");
        return;
    }
    world.Frames(kWarmUpFrames);
    TimeFrames(state, drivers);
}
BENCHMARK(BM_AIPolicePatrolFrame)->Unit(benchmark::kMicrosecond);

void BM_AIPoliceChaseFrame(benchmark::State& state) {
    CityWorld world;
    Car* target = world.ready()
                      ? CityWorld::OnSpline(0, Car::Mode::Thief, *world.city().markers.mainSpline, 0.2f)
                      : nullptr;
    const std::vector<game::VehicleAI*> drivers =
        target != nullptr ? PoliceCars(world, target->transform()) : std::vector<game::VehicleAI*>{};
    if (drivers.size() != kCars) {
        state.SkipWithError("city or cars missing");
        return;
    }
    world.Frames(kWarmUpFrames);
    double metres = 0.0;
    for (const game::VehicleAI* ai : drivers) {
        metres += ai->agent->path.length();
    }
    TimeFrames(state, drivers);
    state.counters["path_m"] = metres / kCars;
}
BENCHMARK(BM_AIPoliceChaseFrame)->Unit(benchmark::kMicrosecond);

void BM_CalculatePathAcrossCity(benchmark::State& state) {
    CityWorld world;
    if (!world.ready()) {
        state.SkipWithError("city navigation missing");
        return;
    }
    // Spawn points in pairs more than 600 m apart: journeys across the city.
    const auto& spawns = world.city().layout.spawnPoints;
    std::vector<std::pair<Vector3, Vector3>> pairs;
    for (const auto& a : spawns) {
        for (const auto& b : spawns) {
            if (Vector3::Distance(a.position, b.position) > 600.0f) {
                pairs.emplace_back(a.position, b.position);
            }
        }
    }
    if (pairs.empty()) {
        state.SkipWithError("no far spawn points");
        return;
    }
    constexpr int kCarAreas =
        engine::NavArea::Mask(engine::NavArea::kRoad) | engine::NavArea::Mask(engine::NavArea::kCrossing);
    bench::RunPathQueries(state, pairs, kCarAreas);
    state.counters["pairs"] = static_cast<double>(pairs.size());
}
BENCHMARK(BM_CalculatePathAcrossCity)->Unit(benchmark::kMicrosecond);

}  // namespace
