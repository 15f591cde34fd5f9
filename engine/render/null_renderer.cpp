/*
 * Turns culled views into draw-call and triangle counts without touching a GPU. The base class
 * resets the stats, then calls BeginFrame, DrawView once per camera and DrawOverlay, whose counts
 * add up over the frame.
 */
#include "engine/render/null_renderer.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace engine {

void NullRenderer::BeginFrame(int width, int height) {
    (void)width;
    (void)height;
    // No GPU copies to free; drop the notices so they do not pile up.
    (void)Mesh::TakeReleasedIds();
    (void)Texture::TakeReleasedIds();
}

void NullRenderer::DrawView(const RenderView& view, const ShadowView& shadow) {
    // The batches may still hold an earlier view's casters when shadows are off, so the flag
    // decides, not the list.
    if (shadow.enabled) {
        for (const RenderBatch& b : shadow.batches) {
            CountDraw(b.mesh->TriangleCount() * b.instanceCount);
            CountShadowCasters(b.instanceCount);
        }
    }
    if (view.camera->clearFlags == Camera::ClearFlags::Skybox && view.camera->drawEffects) {
        CountDraw(1);
    }
    for (const RenderBatch& b : view.batches) {
        CountDraw(b.mesh->TriangleCount() * b.instanceCount);
    }
    // Glows count as one call with two triangles each: 5 glows add one call and 10 triangles.
    if (!view.glows.empty()) {
        CountDraw(view.glows.size() * 2);
    }
    for (std::size_t i = 0; i < view.particles.size(); ++i) {
        CountDraw(0);
    }
}

void NullRenderer::DrawOverlay(const DrawList2D& overlay, int width, int height) {
    (void)width;
    (void)height;
    for (const DrawCommand2D& cmd : overlay.Commands()) {
        CountDraw(cmd.indexCount / 3);
    }
}

}  // namespace engine
