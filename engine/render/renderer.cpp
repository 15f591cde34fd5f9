/*
 * Drives a frame through the backend's virtual hooks: the queue gathers the scene once, then each
 * camera's view is built, given a shadow view when the sun casts one, and drawn before the
 * overlay. The view and shadow members are refilled for the next camera, so DrawView must be done
 * with them when it returns. The window and offscreen paths raise one counter shared by all
 * renderers before they gather.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_queue.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {
namespace {

Renderer* current = nullptr;
std::uint64_t frameNumber = 0;

}  // namespace

Renderer::Renderer() : queue_(std::make_unique<RenderQueue>()) { current = this; }

Renderer::~Renderer() {
    // A renderer constructed later has taken over the slot, and destroying the older one must not
    // empty it.
    if (current == this) {
        current = nullptr;
    }
}

Renderer* Renderer::Current() noexcept { return current; }

void Renderer::SetCurrent(Renderer* renderer) noexcept { current = renderer; }

void Renderer::RenderFrame(int width, int height) {
    try {
        RenderFrameUnchecked(std::max(1, width), std::max(1, height));
    } catch (const std::exception& e) {
        LogError("renderer: frame {} failed: {}", frameNumber, e.what());
    } catch (...) {
        LogError("renderer: frame {} failed with an unknown exception", frameNumber);
    }
    // Outside the try block, so a failed frame drops its 2D draws too and they do not pile up in
    // the next one.
    overlay_.Clear();
}

void Renderer::RenderFrameUnchecked(int width, int height) {
    stats_ = Stats{};
    queue_->BeginFrame(++frameNumber);
    BeginFrame(width, height);
    Light* sun = Light::Sun();
    const bool shadows = RenderSettings::shadows && sun != nullptr && sun->shadows && sun->intensity > 0.0f;
    for (const Camera* camera : Camera::AllCameras()) {
        queue_->BuildView(*camera, view_);
        // The member still holds the previous camera's result, which must not be drawn when
        // shadows are off.
        shadow_.enabled = false;
        if (shadows) {
            queue_->BuildShadow(view_, *sun, shadow_);
        }
        DrawView(view_, shadow_);
        stats_.visibleRenderers += view_.visibleRenderers;
        ++stats_.cameras;
    }
    DrawOverlay(overlay_, width, height);
    EndFrame();
}

bool Renderer::RenderToPixels(const Camera& camera, int width, int height, std::vector<std::uint8_t>& pixels) {
    if (IsHeadless() || width < 1 || height < 1 || width > 4096 || height > 4096) {
        return false;
    }
    // Backends may count their offscreen draws through CountDraw, so the frame's counters are put
    // aside and restored below.
    const Stats frameStats = stats_;
    // The camera's viewport and its level-of-detail choices follow the target, not the window.
    const int screenWidth = Screen::width;
    const int screenHeight = Screen::height;
    Screen::width = width;
    Screen::height = height;
    bool drawn = false;
    try {
        queue_->BeginFrame(++frameNumber);
        RenderView view;
        queue_->BuildView(camera, view);
        ShadowView noShadow;
        drawn = DrawOffscreen(view, noShadow, width, height, pixels);
    } catch (const std::exception& e) {
        LogError("renderer: offscreen view failed: {}", e.what());
    }
    Screen::width = screenWidth;
    Screen::height = screenHeight;
    stats_ = frameStats;
    return drawn;
}

bool Renderer::DrawOffscreen(const RenderView&, const ShadowView&, int, int, std::vector<std::uint8_t>&) {
    return false;
}

bool Renderer::IsVisible(const MeshRenderer& renderer, const Camera& camera) const {
    return RenderQueue::IsVisible(renderer, camera);
}

}  // namespace engine
