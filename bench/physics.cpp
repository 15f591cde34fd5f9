// Cost of one 0.02 s physics step on a city-sized static world (a ground plate and a grid of
// about 3000 building boxes) with 1, 10 and 50 awake dynamic boxes driving between them.
// BM_PhysicsStep pushes the boxes on without limit, so long runs end with them falling past the
// edge of the ground; BM_PhysicsStepOnGround holds them at cruising speed on the ground for the
// whole run (the cost of a step with every box in contact).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_engine.hpp"
#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kGrid = 55;           // 55 × 55 = 3025 buildings
constexpr float kBlock = 40.0f;     // metres between building centres

class City {
public:
    explicit City(int cars) {
        bench::ResetHeadlessEngine();
        runtime_ = std::make_unique<engine::Runtime>(std::make_unique<engine::VirtualClock>());
        engine::SceneManager::CreateScene("Bench");
        system_ = std::make_unique<engine::PhysicsSystem>();
        const float extent = kGrid * kBlock;
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({extent * 0.5f, -0.5f, extent * 0.5f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({extent, 1, extent});
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                GameObject* building = GameObject::Create("Building");
                building->transform()->SetPosition({i * kBlock, 10, j * kBlock});
                building->AddComponent<engine::BoxCollider>()->SetSize({25, 20, 25});
            }
        }
        for (int c = 0; c < cars; ++c) {
            GameObject* car = GameObject::Create("Car");
            car->transform()->SetPosition({20.0f + (c % 10) * kBlock, 1.0f, 20.0f + (c / 10) * kBlock});
            car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4.2f});
            auto* body = car->AddComponent<engine::Rigidbody>();
            body->SetMass(1200.0f);
            body->sleepThreshold = 0.0f;
            body->SetVelocity({0, 0, 15});
            bodies_.push_back(body);
        }
        // Build everything and let the cars land.
        for (int i = 0; i < 20; ++i) {
            system_->PhysicsStep(0.02f);
        }
    }
    ~City() {
        runtime_->Shutdown();
        system_.reset();
        runtime_.reset();
        engine::SceneManager::Reset();
    }
    City(const City&) = delete;
    City& operator=(const City&) = delete;

    engine::PhysicsSystem& system() { return *system_; }
    const std::vector<engine::Rigidbody*>& bodies() const { return bodies_; }

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::PhysicsSystem> system_;
    std::vector<engine::Rigidbody*> bodies_;
};

void BM_PhysicsStep(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (engine::Rigidbody* body : city.bodies()) {
            body->AddForce({0, 0, 6000});
        }
        city.system().PhysicsStep(0.02f);
    }
    benchmark::DoNotOptimize(city.bodies().front()->position());
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
    state.counters["objects"] = city.system().ObjectCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOnGround(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    // Drag caps the speed near 10 m/s; boxes near the far edge go back a whole number of blocks,
    // so they stay in the same street.
    constexpr float kWrapZ = (kGrid - 3) * kBlock;
    constexpr float kWrapBy = (kGrid - 6) * kBlock;
    for (engine::Rigidbody* body : city.bodies()) {
        body->SetDrag(0.5f);
    }
    for (auto _ : state) {
        for (engine::Rigidbody* body : city.bodies()) {
            body->AddForce({0, 0, 6000});
            if (const Vector3 p = body->position(); p.z > kWrapZ) {
                body->SetPosition({p.x, p.y, p.z - kWrapBy});
            }
        }
        city.system().PhysicsStep(0.02f);
    }
    benchmark::DoNotOptimize(city.bodies().front()->position());
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
    state.counters["lowest_y"] = [&] {
        float lowest = 1e9f;
        for (const engine::Rigidbody* body : city.bodies()) {
            lowest = std::min(lowest, body->position().y);
        }
        return lowest;
    }();
}
BENCHMARK(BM_PhysicsStepOnGround)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
