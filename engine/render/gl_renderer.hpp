#pragma once

#include <cstddef>
#include <memory>

#include "engine/render/renderer.hpp"

namespace engine {

namespace gl {
struct RendererState;
}

/// OpenGL 3.3 core (or OpenGL ES 3.0) backend: sky, sun shadow map, lit instanced meshes with
/// fog, then see-through meshes, particles and additive glow sprites back to front, and the 2D
/// overlay. Construct and use it with the
/// window's GL context current on this thread; shader or GL errors are logged once each and the
/// affected pass is skipped.
class GlRenderer final : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;

    [[nodiscard]] bool IsHeadless() const override { return false; }
    /// True when every shader program compiled and linked.
    [[nodiscard]] bool IsReady() const noexcept;

protected:
    void BeginFrame(int width, int height) override;
    void DrawView(const RenderView& view, const ShadowView& shadow) override;
    void DrawOverlay(const DrawList2D& overlay, int width, int height) override;
    void EndFrame() override;
    bool DrawOffscreen(const RenderView& view, const ShadowView& shadow, int width, int height,
                       std::vector<std::uint8_t>& pixels) override;

private:
    void DrawShadow(const ShadowView& shadow);
    void ClearView(const RenderView& view);
    void DrawMeshes(const RenderView& view, const ShadowView& shadow);
    void DrawBatches(const RenderView& view, const ShadowView& shadow, int variant);
    /// Draws the view's see-through meshes, particles and glows back to front, blended.
    void DrawTransparent(const RenderView& view, const ShadowView& shadow);
    /// Draws one see-through mesh blended by its material's alpha; returns its triangles.
    std::size_t DrawSeeThroughMesh(const RenderView& view, const ShadowView& shadow, bool shadows,
                                   const RenderBatch& batch);
    /// Counts `triangles` just issued and flushes once half of the view's opaque triangles are out.
    void FlushAtHalf(const RenderView& view, std::size_t triangles);

    std::unique_ptr<gl::RendererState> state_;
};

}  // namespace engine
