// Per-frame cost of the object model: Update dispatch over many behaviours, a whole headless
// frame, component look-up and weak-handle resolution.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_engine.hpp"
#include "engine/core/application.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::GameObject;

class Counter : public engine::Behaviour {
public:
    // The body is a single increment, so the measured time is mostly the cost of reaching it
    // through the phase list.
    void Update() override { ++updates; }
    std::uint64_t updates = 0;
};

class Quiet : public engine::Behaviour {};

// A headless engine with `count` active objects, each holding a Counter (and a Quiet behaviour
// that must cost nothing per frame).
class World {
public:
    explicit World(int count) {
        bench::ResetHeadlessEngine();
        runtime_ = std::make_unique<engine::Runtime>(std::make_unique<engine::VirtualClock>());
        engine::SceneManager::CreateScene("Bench");
        counters_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            GameObject* object = GameObject::Create("Car");
            // Each object owns its Counter; the vector only borrows the pointers, which are good
            // for as long as the scene keeps its objects.
            counters_.push_back(object->AddComponent<Counter>());
            object->AddComponent<Quiet>();
        }
        // Starts run and the base hooks of Quiet take it out of the phase lists.
        runtime_->Frame();
        runtime_->Frame();
    }
    ~World() {
        runtime_.reset();
        engine::SceneManager::Reset();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    const std::vector<Counter*>& counters() const { return counters_; }

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<Counter*> counters_;
};

void BM_UpdateDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const World world(count);
    for (auto _ : state) {
        // Calls the Update phase directly instead of going through Runtime::Frame, so the clock
        // and the other phases stay out of the timing.
        engine::Lifecycle::Dispatch(engine::PhaseList::Phase::Update);
    }
    // Reads a counter after the loop so the increments have a visible use; front() needs a World
    // built with at least one object.
    benchmark::DoNotOptimize(world.counters().front()->updates);
    // Total calls are iterations times count, and the inverted rate gives seconds per call: 1000
    // iterations over 10000 objects in 0.02 s make 2e-9, shown with an n suffix.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
    // Should match count when only the Counters are listed; a figure near twice count would mean
    // the Quiet behaviours are still being dispatched.
    state.counters["listed"] =
        static_cast<double>(engine::Lifecycle::PhaseCount(engine::PhaseList::Phase::Update));
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

void BM_HeadlessFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(count);
    for (auto _ : state) {
        // One iteration is one whole frame, so the reported time covers all the behaviours
        // together and is not divided by their number.
        world.runtime().Frame();
    }
    state.counters["behaviours"] = count;
}
BENCHMARK(BM_HeadlessFrame)->Arg(10000);

void BM_GetComponentExactType(benchmark::State& state) {
    const World world(1);
    GameObject* object = world.counters().front()->gameObject();
    for (auto _ : state) {
        // Quiet was added after Counter, so the look-up has to tell it apart from a behaviour that
        // was attached earlier.
        benchmark::DoNotOptimize(object->GetComponent<Quiet>());
    }
}
BENCHMARK(BM_GetComponentExactType);

void BM_RefGet(benchmark::State& state) {
    const World world(1);
    const engine::Ref<Counter> ref(world.counters().front());
    for (auto _ : state) {
        // The handle is built once outside the loop and its target outlives it, so this times
        // resolving a live reference, not an expired one.
        benchmark::DoNotOptimize(ref.Get());
    }
}
BENCHMARK(BM_RefGet);

}  // namespace
