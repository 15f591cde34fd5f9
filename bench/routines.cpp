#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"

#include <benchmark/benchmark.h>

namespace engine {
namespace {

Routine EveryFrame(std::uint64_t& resumes) {
    while (true) {
        co_await NextFrame{};
        ++resumes;
    }
}

Routine LongWait() {
    while (true) {
        co_await Seconds{1.0e6f};
    }
}

// One frame pass with `count` routines resumed each frame.
void ResumeNextFrame(benchmark::State& state) {
    Time::Reset();
    RoutineScheduler scheduler;
    std::uint64_t resumes = 0;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        scheduler.Start(EveryFrame(resumes), static_cast<std::uint64_t>(i % 64) + 1);
    }
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        Time::BeginFrame(now);
        scheduler.ResumeFrame();
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(static_cast<std::int64_t>(resumes));
    scheduler.Clear();
    Time::Reset();
}
BENCHMARK(ResumeNextFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame pass over `count` routines waiting on time that is not due: the cost of waiting.
void SecondsNotDue(benchmark::State& state) {
    Time::Reset();
    RoutineScheduler scheduler;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        scheduler.Start(LongWait(), 0);
    }
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        Time::BeginFrame(now);
        scheduler.ResumeFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
    scheduler.Clear();
    Time::Reset();
}
BENCHMARK(SecondsNotDue)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start and stop: the cost of a routine that lives one frame (timers, one-shot effects).
void StartStop(benchmark::State& state) {
    Time::Reset();
    RoutineScheduler scheduler;
    std::uint64_t resumes = 0;
    for (auto _ : state) {
        scheduler.Stop(scheduler.Start(EveryFrame(resumes), 1));
    }
    state.SetItemsProcessed(state.iterations());
    Time::Reset();
}
BENCHMARK(StartStop);

}  // namespace
}  // namespace engine
