// Cost of the vehicle model per car per 0.02 s fixed step on a city-sized static world: the
// controller alone (four suspension rays, tyre model, force queueing) and the whole fixed step
// (controllers plus the Bullet step with its contact scan), for 1, 10 and 50 circling cars.

#include "bench/bench_engine.hpp"
#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_setup.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

// City: a 2 km square floor of 50 m triangle tiles and 3600 building boxes on a 32 m grid,
// with an open 400 m plaza in the middle where the cars circle.
constexpr float kHalfCity = 1000.0f;
constexpr float kPlazaHalf = 200.0f;
constexpr int kBuildingsPerSide = 62;

void BuildFloor() {
    const float tile = 50.0f;
    const int tiles = static_cast<int>(2.0f * kHalfCity / tile);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int i = 0; i <= tiles; ++i) {
        for (int j = 0; j <= tiles; ++j) {
            vertices.emplace_back(-kHalfCity + static_cast<float>(i) * tile, 0.0f,
                                  -kHalfCity + static_cast<float>(j) * tile);
        }
    }
    for (int i = 0; i < tiles; ++i) {
        for (int j = 0; j < tiles; ++j) {
            const int a = i * (tiles + 1) + j;
            indices.insert(indices.end(), {a, a + 1, a + tiles + 1, a + 1, a + tiles + 2, a + tiles + 1});
        }
    }
    GameObject::Create("Floor")->AddComponent<engine::MeshCollider>()->SetMesh(std::move(vertices),
                                                                               std::move(indices));
}

int BuildBlocks() {
    int built = 0;
    const float pitch = 2.0f * kHalfCity / static_cast<float>(kBuildingsPerSide);
    for (int i = 0; i < kBuildingsPerSide; ++i) {
        for (int j = 0; j < kBuildingsPerSide; ++j) {
            const float x = -kHalfCity + (static_cast<float>(i) + 0.5f) * pitch;
            const float z = -kHalfCity + (static_cast<float>(j) + 0.5f) * pitch;
            if (x > -kPlazaHalf && x < kPlazaHalf && z > -kPlazaHalf && z < kPlazaHalf) {
                continue;
            }
            GameObject* block = GameObject::Create("Building");
            const float height = 10.0f + static_cast<float>((i * 7 + j * 13) % 40);
            block->transform()->SetPosition(Vector3(x, height * 0.5f, z));
            block->AddComponent<engine::BoxCollider>()->SetSize(
                Vector3(pitch - 12.0f, height, pitch - 12.0f));
            ++built;
        }
    }
    return built;
}

class City {
public:
    explicit City(int cars) {
        bench::ResetHeadlessEngine();
        engine::Log::SetLevel(engine::LogLevel::Error);
        auto clock = std::make_unique<engine::VirtualClock>();
        clock->SetFrameStep(engine::Time::fixedDeltaTime);
        runtime_ = std::make_unique<engine::Runtime>(std::move(clock));
        engine::SceneManager::CreateScene("City");
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime_->AddSystem(physics_.get());
        BuildFloor();
        buildings_ = BuildBlocks();
        for (int i = 0; i < cars; ++i) {
            AddCar(i);
        }
        // Settle on the suspension and get rolling before measuring.
        for (int frame = 0; frame < 100; ++frame) {
            runtime_->Frame();
        }
    }
    ~City() {
        runtime_->Shutdown();
        runtime_.reset();
        physics_.reset();
        engine::SceneManager::Reset();
    }
    City(const City&) = delete;
    City& operator=(const City&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    const std::vector<engine::VehicleController*>& controllers() const { return controllers_; }
    int buildings() const { return buildings_; }

private:
    void AddCar(int index) {
        GameObject* car = GameObject::Create("Car");
        const float x = -150.0f + static_cast<float>(index % 8) * 40.0f;
        const float z = -150.0f + static_cast<float>(index / 8) * 40.0f;
        car->transform()->SetPositionAndRotation(
            Vector3(x, 0.5f, z), engine::Quaternion::Euler(0.0f, static_cast<float>(index * 37), 0.0f));
        car->AddComponent<engine::Rigidbody>();
        auto* body = car->AddComponent<engine::BoxCollider>();
        body->SetSize(Vector3(1.7f, 0.6f, 4.2f));
        body->SetCenter(Vector3(0.0f, 0.36f, 0.0f));
        auto* controller = car->AddComponent<engine::VehicleController>();
        controller->ApplySetup(index % 2 == 0 ? engine::VehicleSetup::ClassA()
                                              : engine::VehicleSetup::ClassC());
        // Gentle throttle and half lock: the cars circle inside the plaza for as long as the run lasts.
        controller->throttleInput = 0.35f;
        controller->steerInput = 0.5f;
        controllers_.push_back(controller);
    }

    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    std::vector<engine::VehicleController*> controllers_;
    int buildings_ = 0;
};

// Seconds per car per fixed step (printed with an SI prefix: "5.2u" is 5.2 µs).
void ReportPerCar(benchmark::State& state, int cars, const City& city) {
    state.counters["per_car_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * cars,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["buildings"] = city.buildings();
}

// The controllers' own work for one fixed step: rays, suspension, tyres, forces.
void BM_ControllerStep(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    City city(cars);
    engine::Time::inFixedTimeStep = true;
    for (auto _ : state) {
        for (engine::VehicleController* controller : city.controllers()) {
            controller->FixedUpdate();
        }
    }
    engine::Time::inFixedTimeStep = false;
    benchmark::DoNotOptimize(city.controllers().front()->speed());
    ReportPerCar(state, cars, city);
}
BENCHMARK(BM_ControllerStep)->Arg(1)->Arg(10)->Arg(50);

// One whole frame with exactly one fixed step: controllers, the Bullet step and contacts.
void BM_FixedStepWithPhysics(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    City city(cars);
    for (auto _ : state) {
        city.runtime().Frame();
    }
    benchmark::DoNotOptimize(city.controllers().front()->speed());
    ReportPerCar(state, cars, city);
}
BENCHMARK(BM_FixedStepWithPhysics)->Arg(1)->Arg(10)->Arg(50);

}  // namespace
