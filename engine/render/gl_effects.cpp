/*
 * Draws the parts of a frame that are not opaque meshes: the sky, camera-facing quads for glows
 * and particles, and the 2D overlay. CreateEffectBuffers must run before the draw functions, as it
 * sets up the vertex arrays they bind. For transparency, BuildTransparentRuns turns the view's
 * sorted items into runs and uploads their quads once; DrawBillboardRun then draws a run from that
 * buffer. The draw functions report what they drew so that the caller can count it, and they skip
 * work when their shader program is 0.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list_2d.hpp"
#include "engine/render/gl_renderer_state.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_view.hpp"
#include "engine/render/texture.hpp"

namespace engine::gl {
namespace {

// With a buffer bound, GL reads this pointer argument as a byte offset into the buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Appends six vertices, two triangles without an index buffer, so vertex counts here are multiples
// of six. right and up are expected to be unit vectors, as size is the full edge length: size 2
// reaches 1 to each side of the center.
void PushQuad(std::vector<BillboardVertex>& out, Vector3 center, Vector3 right, Vector3 up, float size, Color c) {
    const Vector3 r = right * (size * 0.5f);
    const Vector3 u = up * (size * 0.5f);
    const std::uint8_t col[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    const Vector3 corners[4] = {center - r - u, center - r + u, center + r + u, center + r - u};
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        BillboardVertex v{{corners[i].x, corners[i].y, corners[i].z}, {uvs[i][0], uvs[i][1]}, {col[0], col[1], col[2], col[3]}};
        out.push_back(v);
    }
}

void DrawBillboardRange(RendererState& s, std::size_t first, std::size_t count, const Texture* texture) {
    // Clamped to what was uploaded this view.
    if (first >= s.billboards.size()) {
        return;
    }
    count = std::min(count, s.billboards.size() - first);
    // The shader samples unit 0, so that unit must be the active one here.
    glBindTexture(GL_TEXTURE_2D, s.cache.TextureId(texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

}  // namespace

// Records the vertex layouts once, so a later draw just binds the vertex array. The empty array
// exists because a core profile refuses to draw without one bound, even when no attributes are
// read.
void CreateEffectBuffers(RendererState& s) {
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.billboardVao);
    glGenBuffers(1, &s.billboardVbo);
    glBindVertexArray(s.billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.billboardVbo);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(BillboardVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, Offset(offsetof(BillboardVertex, color)));
    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayVbo);
    glGenBuffers(1, &s.overlayIbo);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    constexpr auto kStride2D = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride2D, Offset(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride2D, Offset(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride2D, Offset(offsetof(Vertex2D, color)));
    // The index buffer binding is stored in the bound vertex array, so this must happen before the
    // array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    glBindVertexArray(0);
}

void DeleteEffectBuffers(RendererState& s) {
    glDeleteVertexArrays(1, &s.emptyVao);
    glDeleteVertexArrays(1, &s.billboardVao);
    glDeleteBuffers(1, &s.billboardVbo);
    glDeleteVertexArrays(1, &s.overlayVao);
    glDeleteBuffers(1, &s.overlayVbo);
    glDeleteBuffers(1, &s.overlayIbo);
}

// Draws one triangle with no vertex data and returns the number of draw calls, 0 or 1. It expects
// the opaque meshes to be in the depth buffer already.
int DrawSky(RendererState& s, const RenderView& view) {
    if (s.skyProgram == 0 || !view.camera->drawEffects) {
        return 0;
    }
    const unsigned int p = s.skyProgram;
    glUseProgram(p);
    const Matrix4x4 inv = view.viewProjection.Inverse();
    glUniformMatrix4fv(glGetUniformLocation(p, "uInvViewProj"), 1, GL_FALSE, inv.m);
    auto color3 = [p](const char* name, Color c) { glUniform3f(glGetUniformLocation(p, name), c.r, c.g, c.b); };
    color3("uTop", RenderSettings::skyTopColor);
    color3("uHorizon", RenderSettings::skyHorizonColor);
    color3("uGround", RenderSettings::skyGroundColor);
    const Light* sun = Light::Sun();
    // The light's direction points away from the sun, hence the negation. Without a sun the vector
    // is straight up and the colour black.
    const Vector3 toSun = sun != nullptr ? -sun->Direction() : Vector3::up;
    glUniform3f(glGetUniformLocation(p, "uToSun"), toSun.x, toSun.y, toSun.z);
    color3("uSunColor", sun != nullptr ? sun->color * sun->intensity : Color::black);
    glUniform1i(glGetUniformLocation(p, "uProcedural"), RenderSettings::skyMode == RenderSettings::SkyMode::Procedural ? 1 : 0);
    glEnable(GL_DEPTH_TEST);
    // GL_LEQUAL accepts a fragment whose depth equals the cleared far value, which GL_LESS would
    // reject. Depth writes are off, so the sky leaves the buffer as the meshes left it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return 1;
}

// Walks the items in their given order and never reorders them, because blending depends on it.
// For billboard runs, first and count are in vertices.
void BuildTransparentRuns(RendererState& s, const RenderView& view) {
    s.billboards.clear();
    s.transparentRuns.clear();
    const std::shared_ptr<Texture> soft = GlowSprite::DefaultTexture();
    for (const TransparentDraw& item : view.transparent) {
        if (item.kind == TransparentDraw::Kind::Mesh) {
            // A mesh run holds a batch index in first, not a vertex position, and is never merged.
            s.transparentRuns.push_back({item.kind, nullptr, item.index, 1});
            continue;
        }
        const Texture* texture = soft.get();
        const std::size_t first = s.billboards.size();
        if (item.kind == TransparentDraw::Kind::Glow) {
            const GlowSprite* g = view.glows[item.index];
            if (g->texture) {
                texture = g->texture.get();
            }
            // Glows are blended with GL_ONE, which ignores alpha, so alpha and brightness are
            // multiplied into the colour here. Alpha 0.5 with brightness 2 gives a factor of 1; a
            // negative brightness counts as 0.
            const Color c = g->color * (g->color.a * std::max(0.0f, g->brightness));
            PushQuad(s.billboards, g->transform()->Position(), view.right, view.up, g->size, Color(c.r, c.g, c.b, 1.0f));
        } else {
            const ParticleSystem* ps = view.particles[item.index];
            const ParticleSystem::Particle& p = ps->Particles()[item.element];
            // Age as a share of the lifetime: age 0.5 of lifetime 2 gives 0.25.
            const float t = p.age / p.lifetime;
            PushQuad(s.billboards, ps->WorldPosition(p), view.right, view.up, ps->SizeAt(t), ps->ColorAt(t));
        }
        TransparentRun* last = s.transparentRuns.empty() ? nullptr : &s.transparentRuns.back();
        // Just the directly preceding run may grow. Particles, a mesh and more particles with the
        // same texture stay three runs, or the mesh would be drawn out of order.
        if (last != nullptr && last->kind == item.kind && last->texture == texture) {
            last->count += s.billboards.size() - first;
        } else {
            s.transparentRuns.push_back({item.kind, texture, first, s.billboards.size() - first});
        }
    }
    // One upload serves the whole view; the runs pick their vertex ranges from it.
    if (!s.billboards.empty() && s.billboardProgram != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, s.billboardVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.billboards.size() * sizeof(BillboardVertex)),
                     s.billboards.data(), GL_STREAM_DRAW);
    }
}

// Returns the triangles in the run, or 0 when it was skipped. The caller sets depth testing and
// enables blending; the blend function is set here because neighbouring runs may need different
// ones.
std::size_t DrawBillboardRun(RendererState& s, const RenderView& view, const TransparentRun& run) {
    if (s.billboardProgram == 0 || run.count == 0) {
        return 0;
    }
    glUseProgram(s.billboardProgram);
    glUniformMatrix4fv(glGetUniformLocation(s.billboardProgram, "uViewProj"), 1, GL_FALSE, view.viewProjection.m);
    glUniform1i(glGetUniformLocation(s.billboardProgram, "uTexture"), 0);
    glBindVertexArray(s.billboardVao);
    // Smoke covers what lies behind it; glows add light onto it.
    if (run.kind == TransparentDraw::Kind::Glow) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    DrawBillboardRange(s, run.first, run.count, run.texture);
    return run.count / 3;
}

// Returns draw calls and triangles. An empty list returns before any GL state is touched.
std::pair<std::size_t, std::size_t> DrawOverlayList(RendererState& s, const DrawList2D& overlay) {
    if (s.overlayProgram == 0 || overlay.Empty()) {
        return {0, 0};
    }
    // The overlay goes to the default framebuffer at full size, whatever viewport the last camera
    // used.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, whereas GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.overlayProgram);
    glUniform2f(glGetUniformLocation(s.overlayProgram, "uScreenSize"), static_cast<float>(s.width), static_cast<float>(s.height));
    glUniform1i(glGetUniformLocation(s.overlayProgram, "uTexture"), 0);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.Vertices().size() * sizeof(Vertex2D)),
                 overlay.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.Indices().size() * sizeof(std::uint32_t)),
                 overlay.Indices().data(), GL_STREAM_DRAW);
    std::size_t calls = 0;
    std::size_t triangles = 0;
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand2D& cmd : overlay.Commands()) {
        if (cmd.indexCount == 0) {
            continue;
        }
        if (cmd.clipped) {
            const Rect& c = cmd.clipRect;
            // An empty clip area hides the whole command, and glScissor rejects negative sizes.
            if (c.width <= 0.0f || c.height <= 0.0f) {
                continue;
            }
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                      static_cast<GLsizei>(std::ceil(c.width)), static_cast<GLsizei>(std::ceil(c.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, s.cache.TextureId(cmd.texture));
        // The offset is in bytes, so firstIndex 6 becomes 24. Indices already count from the start
        // of the shared vertex list, so no base vertex is needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       Offset(cmd.firstIndex * sizeof(std::uint32_t)));
        ++calls;
        triangles += cmd.indexCount / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return {calls, triangles};
}

}  // namespace engine::gl
