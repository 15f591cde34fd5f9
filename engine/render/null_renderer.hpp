#pragma once

#include "engine/render/renderer.hpp"

namespace engine {

/// Headless backend: no GPU. Runs culling, LOD selection and batching like the GL backend and
/// counts the draw calls it would issue, so statistics and visibility queries stay meaningful.
class NullRenderer final : public Renderer {
public:
    [[nodiscard]] bool IsHeadless() const override { return true; }

protected:
    void BeginFrame(int width, int height) override;
    void DrawView(const RenderView& view, const ShadowView& shadow) override;
    void DrawOverlay(const DrawList2D& overlay, int width, int height) override;
    void EndFrame() override {}
};

}  // namespace engine
