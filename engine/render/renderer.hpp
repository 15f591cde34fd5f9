#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw_list_2d.hpp"
#include "engine/render/render_view.hpp"

namespace engine {

class MeshRenderer;
class RenderQueue;

/// The drawing backend: culls and batches the scene for every enabled camera, then draws it
/// and the 2D overlay. One renderer is current at a time (the last one constructed); the
/// null backend does all the culling, LOD and statistics work but issues no GPU calls.
class Renderer {
public:
    /// Counters of the last RenderFrame.
    struct Stats {
        std::size_t drawCalls = 0;          ///< Calls that would reach the GPU (all passes).
        std::size_t triangles = 0;          ///< Triangles submitted, all passes.
        std::size_t visibleRenderers = 0;   ///< Mesh renderers that passed culling, summed over cameras.
        std::size_t shadowCasters = 0;      ///< Instances drawn into shadow maps.
        std::size_t cameras = 0;            ///< Cameras drawn.
    };

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The current renderer, or nullptr.
    static Renderer* Current() noexcept;
    /// Makes `renderer` current (nullptr allowed).
    static void SetCurrent(Renderer* renderer) noexcept;

    /// The 2D layer drawn above the 3D view this frame, then cleared.
    DrawList2D& Overlay() noexcept { return overlay_; }
    /// Draws every enabled camera by depth, then the overlay, into a width × height pixel target;
    /// clears the overlay. Never throws.
    void RenderFrame(int width, int height);
    /// Counters of the last frame.
    [[nodiscard]] const Stats& stats() const noexcept { return stats_; }
    /// True when `renderer` passes culling and LOD selection for `camera` right now.
    [[nodiscard]] bool IsVisible(const MeshRenderer& renderer, const Camera& camera) const;
    /// True for the backend without a GPU.
    [[nodiscard]] virtual bool IsHeadless() const = 0;
    /// Draws `camera`'s view alone (no overlay, no shadows; the camera may be disabled) into an
    /// offscreen target of width × height pixels (each 1..4096) and reads it back into `pixels`
    /// as RGBA8, rows bottom-up; false, `pixels` untouched, on a backend without a GPU or when
    /// the target cannot be made. Call between frames; the counters of the last frame stay.
    bool RenderToPixels(const Camera& camera, int width, int height, std::vector<std::uint8_t>& pixels);

protected:
    /// Frame start with the target size in pixels.
    virtual void BeginFrame(int width, int height) = 0;
    /// Draws one camera's view and its shadow pass (shadow.enabled may be false). Every 3D pass
    /// belongs here, so that all of them end before the overlay.
    virtual void DrawView(const RenderView& view, const ShadowView& shadow) = 0;
    /// Draws the overlay over the whole target.
    virtual void DrawOverlay(const DrawList2D& overlay, int width, int height) = 0;
    /// Frame end (error checks).
    virtual void EndFrame() = 0;

    /// Draws one view into a width × height offscreen target and reads it back (RenderToPixels);
    /// the base draws nothing and returns false.
    virtual bool DrawOffscreen(const RenderView& view, const ShadowView& shadow, int width, int height,
                               std::vector<std::uint8_t>& pixels);

    /// Counts `calls` draw calls submitting `triangles` triangles in all into this frame's stats.
    void CountDraw(std::size_t triangles, std::size_t calls = 1) noexcept {
        stats_.drawCalls += calls;
        stats_.triangles += triangles;
    }
    /// Counts instances drawn into a shadow map.
    void CountShadowCasters(std::size_t instances) noexcept { stats_.shadowCasters += instances; }

private:
    void RenderFrameUnchecked(int width, int height);

    DrawList2D overlay_;
    Stats stats_;
    std::unique_ptr<RenderQueue> queue_;
    RenderView view_;
    ShadowView shadow_;
};

}  // namespace engine
