#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/gl_resources.hpp"
#include "engine/render/render_view.hpp"
#include "engine/render/shadow_pass.hpp"

namespace engine {
class DrawList2D;
class Texture;
}  // namespace engine

namespace engine::gl {

/// Uniform locations of a mesh program (-1 where a variant lacks one).
struct MeshUniforms {
    int viewProj = -1, lightViewProj = -1, texture = -1, shadowMap = -1, color = -1, atlas = -1, lit = -1,
        toSun = -1, sunColor = -1, ambient = -1, shadowStrength = -1, shadowTexel = -1, fogMode = -1,
        fogParams = -1, fogColor = -1, modelViewProj = -1, lightModelViewProj = -1, normalMatrix = -1;
};

/// Index of the mesh program for the sun's shadow lookup on or off, one object per draw (model
/// as a uniform) or instanced, and a material texture sampled or not (plain colour).
constexpr int MeshVariant(bool shadows, bool single, bool textured) {
    return (shadows ? 1 : 0) | (single ? 2 : 0) | (textured ? 0 : 4);
}

/// One corner of a camera-facing quad.
struct BillboardVertex {
    float position[3];
    float uv[2];
    std::uint8_t color[4];
};

/// A stretch of a view's back-to-front transparent list drawn with one call: billboards of one
/// kind and texture (vertices `first`, `count` of the billboard buffer), or one see-through
/// mesh (`first` = its index in the view's transparentBatches).
struct TransparentRun {
    TransparentDraw::Kind kind = TransparentDraw::Kind::Mesh;
    const Texture* texture = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;
};

/// GL objects and scratch memory of the GL backend.
struct RendererState {
    bool es = false;
    bool ready = false;
    /// Mesh programs without [0] and with [1] the sun's shadow lookup.
    unsigned int meshPrograms[2] = {0, 0};
    MeshUniforms meshUniforms[2];
    /// Every mesh program variant by MeshVariant(); [0] and [1] are meshPrograms[0] and [1].
    unsigned int meshVariants[8] = {};
    MeshUniforms meshVariantUniforms[8];
    unsigned int shadowProgram = 0, skyProgram = 0, billboardProgram = 0, overlayProgram = 0;
    ResourceCache cache;
    ShadowPass shadow;
    bool shadowUsable = true;
    unsigned int mainInstances = 0, shadowInstances = 0;
    unsigned int emptyVao = 0;
    unsigned int billboardVao = 0, billboardVbo = 0;
    unsigned int overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    int width = 1;
    int height = 1;
    /// Framebuffer the views draw into: 0 is the window, another one an offscreen target.
    unsigned int targetFramebuffer = 0;
    std::vector<BillboardVertex> billboards;
    std::vector<TransparentRun> transparentRuns;
    /// Opaque triangles issued so far in the current view, and whether its mid-pass flush happened.
    std::size_t submittedTriangles = 0;
    bool flushedHalf = false;
};

/// Draws the sky where the bound viewport still holds the far depth; returns draw calls (0 or 1).
int DrawSky(RendererState& state, const RenderView& view);
/// Turns `view.transparent` into runs and uploads the billboard quads of its particles and glows.
void BuildTransparentRuns(RendererState& state, const RenderView& view);
/// Draws one billboard run (particles alpha blended, glows added) with blending and depth
/// state already set; returns the triangles drawn.
std::size_t DrawBillboardRun(RendererState& state, const RenderView& view, const TransparentRun& run);
/// Draws the overlay over the whole target; returns {calls, triangles}.
std::pair<std::size_t, std::size_t> DrawOverlayList(RendererState& state, const DrawList2D& overlay);
/// Creates the vertex arrays and buffers of the sky, billboard and overlay passes.
void CreateEffectBuffers(RendererState& state);
/// Deletes what CreateEffectBuffers made.
void DeleteEffectBuffers(RendererState& state);

}  // namespace engine::gl
