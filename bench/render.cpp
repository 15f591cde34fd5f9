// Frame cost of the GL renderer on a city of about 2,000 objects and 100,000 triangles with
// 40 overlay quads at 1280 × 720, with the sun's shadow map on and off. Needs a display
// (run under xvfb-run -a -s "-screen 0 1280x720x24"); skipped without one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_engine.hpp"
#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "tests/support/demo_scene.hpp"

namespace {

// Opens a window on a generated city and times how long its frames take to draw, once without and
// once with shadows. CityBench owns the window, runtime, scene and renderer for one run.
// BM_CityFrame builds it, checks ok(), draws a few warm-up frames and then calls Frame() once per
// iteration. Two clocks overlap: Frame() adds the time of its RenderFrame call to submitMs_, while
// the benchmark loop times the whole of Frame(), presentation included. Both sample lists are
// sorted at the end and reported as medians.
class CityBench {
public:
    CityBench() {
        bench::ResetHeadlessEngine();
        engine::RenderSettings::Reset();
        window_ = engine::OpenSdlWindow(engine::WindowOptions{"render bench", 1280, 720, false, false}, &error_);
        if (!window_) {
            return;
        }
        // Taken from the window rather than the requested 1280 × 720, because Frame() renders at
        // this size.
        engine::Screen::width = window_->Width();
        engine::Screen::height = window_->Height();
        runtime_ = std::make_unique<engine::Runtime>(std::make_unique<engine::VirtualClock>());
        engine::SceneManager::CreateScene("Bench");
        DemoScene::Options options;
        options.blocksPerSide = 10;
        options.buildingsPerBlock = 20;
        options.towerSegments = 36;
        city_ = DemoScene::Build(options);
        renderer_ = std::make_unique<engine::GlRenderer>();
        // The runtime advances once, here. Frame() doesn't call it again, so the samples hold
        // rendering cost and no scene updates.
        runtime_->Frame();
    }
    // The renderer goes first and the window last, so the window still exists while the renderer
    // is torn down. After a failed constructor the pointers are null and their resets do nothing.
    ~CityBench() {
        renderer_.reset();
        runtime_.reset();
        engine::SceneManager::Reset();
        window_.reset();
    }
    CityBench(const CityBench&) = delete;
    CityBench& operator=(const CityBench&) = delete;

    // Stays false when the constructor returned early. Check it before calling renderer() or
    // Frame(), which dereference the renderer without a test.
    [[nodiscard]] bool ok() const { return window_ != nullptr && renderer_ && renderer_->IsReady(); }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const DemoScene& city() const { return city_; }
    [[nodiscard]] engine::GlRenderer& renderer() { return *renderer_; }

    /// One full frame: overlay, cameras, presentation (which waits for the GPU).
    void Frame() {
        for (int i = 0; i < 40; ++i) {
            // Ten columns and four rows, 40 pixels apart. Quad 23 is in column 3, row 2, at x = 20
            // + 120 = 140 and y = 20 + 80 = 100. At 32 pixels wide, the quads leave gaps of 8 and
            // don't overlap.
            const float x = 20.0f + static_cast<float>(i % 10) * 40.0f;
            const float y = 20.0f + static_cast<float>(i / 10) * 40.0f;
            renderer_->Overlay().AddQuad(engine::Rect(x, y, 32, 32), engine::Rect(0, 0, 1, 1),
                                         engine::Color32(255, 255, 255, 160), nullptr);
        }
        const auto start = std::chrono::steady_clock::now();
        renderer_->RenderFrame(engine::Screen::width, engine::Screen::height);
        submitMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        window_->Present();
    }

    /// Milliseconds each frame spent issuing GL calls, before presentation waits for the rasteriser.
    [[nodiscard]] std::vector<double>& submitMs() { return submitMs_; }

private:
    std::vector<double> submitMs_;
    std::string error_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    DemoScene city_;
};

double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2000 + 500 =
    // 2500.
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

void BM_CityFrame(benchmark::State& state) {
    CityBench bench;
    if (!bench.ok()) {
        state.SkipWithError(("no GL window: " + bench.error()).c_str());
        return;
    }
    // Set after CityBench is built, since its constructor resets RenderSettings, and before the
    // warm-up, so those frames run with the setting being measured.
    engine::RenderSettings::shadows = state.range(0) != 0;
    for (int i = 0; i < 3; ++i) {
        bench.Frame();  // uploads and shader warm-up
    }
    std::vector<double> frameMs;
    // Drops the warm-up samples, leaving one entry per measured iteration, as in frameMs.
    bench.submitMs().clear();
    // Process CPU time covers llvmpipe's rasteriser threads too, which wall time hides when cores are shared.
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.Frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Read before the sorting below, so that work isn't charged to the frames.
    const double cpuMs = ProcessCpuMs() - cpuStart;
    std::sort(frameMs.begin(), frameMs.end());
    const auto& stats = bench.renderer().stats();
    // The upper median: four sorted samples give index 2, the third. The empty test avoids reading
    // past the end when no iteration ran.
    state.counters["median_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
    std::vector<double>& submit = bench.submitMs();
    std::sort(submit.begin(), submit.end());
    state.counters["submit_ms"] = submit.empty() ? 0.0 : submit[submit.size() / 2];
    // A mean, unlike the two medians above. It can exceed the wall time of a frame when several
    // threads work at once.
    state.counters["process_cpu_ms"] = frameMs.empty() ? 0.0 : cpuMs / static_cast<double>(frameMs.size());
    state.counters["objects"] = static_cast<double>(bench.city().rendererCount);
    state.counters["scene_tris"] = static_cast<double>(bench.city().triangleCount);
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["drawn_tris"] = static_cast<double>(stats.triangles);
    state.counters["visible"] = static_cast<double>(stats.visibleRenderers);
}
BENCHMARK(BM_CityFrame)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
