// Spline hot paths: the per-frame queries of spline-driving AIs (nearest point, moves by
// length, evaluation) on a city-sized closed circuit, and a full table rebuild.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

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
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"

namespace {

using engine::Vector3;

// A headless engine holding one closed wobbly circuit of `points` control points, about 2 km long.
class SplineWorld {
public:
    // The settings and all control points are in place before the single Refresh(), so the
    // benchmarks start on tables built for the whole circuit.
    explicit SplineWorld(int points) {
        bench::ResetHeadlessEngine();
        runtime_ = std::make_unique<engine::Runtime>(std::make_unique<engine::VirtualClock>());
        engine::SceneManager::CreateScene("Bench");
        engine::GameObject* root = engine::GameObject::Create("Circuit");
        spline = root->AddComponent<engine::Spline>();
        spline->closed = true;
        spline->interpolation = engine::Spline::Interpolation::CentripetalCatmullRom;
        for (int i = 0; i < points; ++i) {
            // i stops short of points, so no point lands on the first one again; the closed flag
            // joins the last back to it.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
            // Five lobes between 280 m and 360 m. With 64 points, i = 16 is a quarter turn, where
            // the inner sine is 1, so the point sits at about (0, 0, 360).
            const float radius = 320.0f + 40.0f * std::sin(5.0f * angle);
            engine::GameObject* cp = engine::GameObject::Create("CP" + std::to_string(i), root->transform());
            cp->transform()->SetLocalPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
            cp->AddComponent<engine::SplineControlPoint>();
        }
        spline->Refresh();
    }
    ~SplineWorld() {
        runtime_.reset();
        engine::SceneManager::Reset();
    }
    SplineWorld(const SplineWorld&) = delete;
    SplineWorld& operator=(const SplineWorld&) = delete;

    // Not owned here: use it only while this world lives, since the destructor resets the scene.
    engine::Spline* spline = nullptr;

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

void BM_NearestWholeSpline(benchmark::State& state) {
    const SplineWorld world(static_cast<int>(state.range(0)));
    float angle = 0.0f;
    for (auto _ : state) {
        // 0.37 rad is about 122 m along the 330 m probe circle, so successive queries fall on
        // distant parts of the curve.
        angle += 0.37f;
        benchmark::DoNotOptimize(world.spline->GetNearestPointTF({330.0f * std::cos(angle), 0, 330.0f * std::sin(angle)}));
    }
}
BENCHMARK(BM_NearestWholeSpline)->Arg(16)->Arg(64)->Arg(256);

void BM_NearestSegmentRange(benchmark::State& state) {
    const SplineWorld world(static_cast<int>(state.range(0)));
    const int count = world.spline->SegmentCount();
    int segment = 0;
    for (auto _ : state) {
        segment = (segment + 1) % count;
        // The middle of the segment, pushed outwards by 2 %, roughly 6 to 7 m, because the circuit
        // is centred on the origin. This Interpolate() call is part of the timed work.
        const Vector3 probe = world.spline->Interpolate(world.spline->SegmentToTF(segment, 0.5f)) * 1.02f;
        benchmark::DoNotOptimize(world.spline->GetNearestPointTF(probe, segment, segment + 1));
    }
}
BENCHMARK(BM_NearestSegmentRange)->Arg(64)->Arg(256);

// Five corners 10 m apart, as a race driver lays its path each frame.
void BM_MoveFiveCorners(benchmark::State& state) {
    const SplineWorld world(64);
    float tf = 0.0f;
    int direction = 1;
    for (auto _ : state) {
        // One iteration is five moves, so the reported time covers all five.
        for (int i = 0; i < 5; ++i) {
            benchmark::DoNotOptimize(world.spline->Move(tf, direction, 10.0f, engine::Spline::Clamping::Loop));
        }
    }
}
BENCHMARK(BM_MoveFiveCorners);

void BM_InterpolatePreciseVsFast(benchmark::State& state) {
    const SplineWorld world(64);
    // Argument 0 times Interpolate() and 1 InterpolateFast(), over the same sequence of positions.
    const bool fast = state.range(0) != 0;
    float tf = 0.0f;
    for (auto _ : state) {
        // Crosses the range 0 to 1 in about 770 steps; a step that would pass 1 restarts at 0, so
        // the position stays in range.
        tf = tf + 0.0013f > 1.0f ? 0.0f : tf + 0.0013f;
        benchmark::DoNotOptimize(fast ? world.spline->InterpolateFast(tf) : world.spline->Interpolate(tf));
    }
}
BENCHMARK(BM_InterpolatePreciseVsFast)->Arg(0)->Arg(1);

void BM_Refresh(benchmark::State& state) {
    const SplineWorld world(static_cast<int>(state.range(0)));
    // The points do not move between calls, so each iteration repeats the same work.
    for (auto _ : state) {
        world.spline->Refresh();
    }
}
BENCHMARK(BM_Refresh)->Arg(64)->Arg(256);

}  // namespace
