/*
 * Draws camera views, shadows and the 2D overlay through OpenGL, keeping its programs, buffers and
 * frame size in one shared state object. The constructor builds the shader variants, and
 * BeginFrame stores the size that later calls restore. DrawView runs the passes for one camera in
 * a fixed order: shadow map, clear, opaque meshes, sky, then transparent items. DrawOffscreen
 * sends the same passes to a temporary framebuffer and reads the pixels back. A GL context must be
 * current from construction to destruction, since both ends call GL.
 */
#include "engine/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer_state.hpp"
#include "engine/render/gl_shaders.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

// Looks the locations up once per program, as the lookup by name is slow to repeat for each draw.
// A name that a variant does not use yields -1, which glUniform calls ignore, so the setters below
// need no check per variant.
void FetchMeshUniforms(unsigned int p, gl::MeshUniforms& u) {
    auto loc = [p](const char* name) { return glGetUniformLocation(p, name); };
    u.viewProj = loc("uViewProj");
    u.lightViewProj = loc("uLightViewProj");
    u.texture = loc("uTexture");
    u.shadowMap = loc("uShadowMap");
    u.color = loc("uColor");
    u.atlas = loc("uAtlas");
    u.lit = loc("uLit");
    u.toSun = loc("uToSun");
    u.sunColor = loc("uSunColor");
    u.ambient = loc("uAmbient");
    u.shadowStrength = loc("uShadowStrength");
    u.shadowTexel = loc("uShadowTexel");
    u.fogMode = loc("uFogMode");
    u.fogParams = loc("uFogParams");
    u.fogColor = loc("uFogColor");
    u.modelViewProj = loc("uModelViewProj");
    u.lightModelViewProj = loc("uLightModelViewProj");
    u.normalMatrix = loc("uNormalMatrix");
}

// Number handed to the shader's uFogMode: 0 for no fog, 1 to 3 for the modes.
int FogModeIndex() {
    if (!RenderSettings::fog) {
        return 0;
    }
    switch (RenderSettings::fogMode) {
        case RenderSettings::FogMode::Linear: return 1;
        case RenderSettings::FogMode::Exponential: return 2;
        case RenderSettings::FogMode::ExponentialSquared: return 3;
    }
    // Reached when fogMode holds a value outside the enum; fog is then off.
    return 0;
}

// Uniforms go to the program in use, so glUseProgram must come first. They are stored per program,
// so each variant needs its own call.
void SetFrameUniforms(const gl::MeshUniforms& u, const RenderView& view, const ShadowView& shadow, float shadowTexel) {
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, view.viewProjection.m);
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, shadow.lightViewProjection.m);
    // These are texture units, not texture names: the material's texture sits on unit 0 and the
    // shadow map on unit 1, matching the glActiveTexture calls in the mesh passes.
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    const Light* sun = Light::Sun();
    const Vector3 toSun = sun != nullptr ? -sun->Direction() : Vector3::up;
    // A negative intensity would subtract light, so it counts as 0. With no sun the colour is
    // black and the shadow strength 0, which leaves the ambient light.
    const Color sunColor = sun != nullptr ? sun->color * std::max(0.0f, sun->intensity) : Color::black;
    glUniform3f(u.toSun, toSun.x, toSun.y, toSun.z);
    glUniform3f(u.sunColor, sunColor.r, sunColor.g, sunColor.b);
    glUniform1f(u.shadowStrength, sun != nullptr ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
    glUniform1f(u.shadowTexel, shadowTexel);
    const Color ambient = RenderSettings::ambientLight;
    glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
    glUniform1i(u.fogMode, FogModeIndex());
    glUniform3f(u.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                std::max(0.0f, RenderSettings::fogDensity));
    const Color fog = RenderSettings::fogColor;
    glUniform3f(u.fogColor, fog.r, fog.g, fog.b);
}

// Model folded into the view and light matrices; normals through the inverse transpose.
void SetModelUniforms(const gl::MeshUniforms& u, const Matrix4x4& model, const RenderView& view, const ShadowView& shadow) {
    const Matrix4x4 mvp = view.viewProjection * model;
    const Matrix4x4 lightMvp = shadow.lightViewProjection * model;
    const Matrix4x4 inverse = model.Inverse();
    float normal[9];
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            // GL reads the array column by column, and the swapped indices transpose the inverse's
            // upper 3x3 part. This keeps normals perpendicular under uneven scale: a model
            // stretched by 2 along x has its normals' x multiplied by 0.5.
            normal[col * 3 + row] = inverse.Get(col, row);
        }
    }
    glUniformMatrix4fv(u.modelViewProj, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(u.lightModelViewProj, 1, GL_FALSE, lightMvp.m);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normal);
}

}  // namespace

// A program that fails to build does not stop construction; it clears ready, and the passes that
// need it are skipped.
GlRenderer::GlRenderer() : state_(std::make_unique<gl::RendererState>()) {
    gl::RendererState& s = *state_;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // An ES context names itself in the version string, and this choice decides which shader
    // flavour BuildProgram is asked for.
    s.es = version != nullptr && std::string_view(version).find("OpenGL ES") != std::string_view::npos;
    LogInfo("renderer: GL {} ({})", version != nullptr ? version : "?", s.es ? "ES shaders" : "core shaders");
    // The index is a set of bits: 1 for shadows, 2 for a single object, 4 for no texture. Variant
    // 5 is thus shadowed, instanced and untextured. DrawBatches decodes bits 2 and 4 the same way,
    // so a change here must be made there too.
    for (int v = 0; v < 8; ++v) {
        const std::string defines = std::string((v & 1) != 0 ? "#define SHADOWS 1\n" : "") +
                                    ((v & 2) != 0 ? "#define SINGLE 1\n" : "") + ((v & 4) != 0 ? "#define UNTEXTURED 1\n" : "");
        s.meshVariants[v] = gl::BuildProgram(gl::kMeshShader, s.es, defines.c_str());
        if (s.meshVariants[v] != 0) {
            FetchMeshUniforms(s.meshVariants[v], s.meshVariantUniforms[v]);
        }
    }
    // These entries repeat the names of variants 0 and 1 and own nothing, so the destructor
    // deletes those programs through meshVariants alone.
    for (int i = 0; i < 2; ++i) {
        s.meshPrograms[i] = s.meshVariants[i];
        s.meshUniforms[i] = s.meshVariantUniforms[i];
    }
    s.shadowProgram = gl::BuildProgram(gl::kShadowShader, s.es);
    s.skyProgram = gl::BuildProgram(gl::kSkyShader, s.es);
    s.billboardProgram = gl::BuildProgram(gl::kBillboardShader, s.es);
    s.overlayProgram = gl::BuildProgram(gl::kOverlayShader, s.es);
    s.ready = std::all_of(std::begin(s.meshVariants), std::end(s.meshVariants), [](unsigned int p) { return p != 0; }) &&
              s.shadowProgram != 0 && s.skyProgram != 0 && s.billboardProgram != 0 &&
              s.overlayProgram != 0;
    glGenBuffers(1, &s.mainInstances);
    glGenBuffers(1, &s.shadowInstances);
    gl::CreateEffectBuffers(s);
    gl::CheckErrors("renderer set-up");
}

// GL ignores the name 0 in these delete calls, so programs that failed to build need no test.
GlRenderer::~GlRenderer() {
    gl::RendererState& s = *state_;
    gl::DeleteEffectBuffers(s);
    glDeleteBuffers(1, &s.mainInstances);
    glDeleteBuffers(1, &s.shadowInstances);
    for (unsigned int p : s.meshVariants) {
        glDeleteProgram(p);
    }
    for (unsigned int p : {s.shadowProgram, s.skyProgram, s.billboardProgram, s.overlayProgram}) {
        glDeleteProgram(p);
    }
}

bool GlRenderer::IsReady() const noexcept { return state_->ready; }

// Call before the frame's views. The stored size is what EndFrame and DrawOffscreen set the
// viewport back to, and what the overlay uses until DrawOverlay replaces it.
void GlRenderer::BeginFrame(int width, int height) {
    state_->width = width;
    state_->height = height;
    state_->cache.ReleaseDropped();
    gl::CheckErrors("frame start");
}

void GlRenderer::DrawShadow(const ShadowView& shadow) {
    gl::RendererState& s = *state_;
    if (!shadow.enabled || s.shadowProgram == 0 || !s.shadowUsable) {
        return;
    }
    // Keeps the setting between 256 and 4096: 100 becomes 256 and 10000 becomes 4096.
    const int resolution = std::clamp(RenderSettings::shadowResolution, 256, 4096);
    // A failed allocation switches shadows off through shadowUsable, which no method here turns on
    // again, so the failing call is not repeated every frame. The mesh passes test the same flag
    // and choose variants without shadows.
    if (!s.shadow.Ensure(resolution)) {
        s.shadowUsable = false;
        return;
    }
    const gl::ShadowPass::Counts counts = s.shadow.Render(shadow, s.cache, s.shadowProgram, s.shadowInstances);
    CountDraw(counts.triangles, counts.calls);
    CountShadowCasters(counts.instances);
    gl::CheckErrors("shadow pass");
}

// Binds the view's target and prepares its rectangle. It leaves the scissor test enabled for the
// following passes; DrawView disables it at the end.
void GlRenderer::ClearView(const RenderView& view) {
    const Rect& r = view.pixelRect;
    const auto x = static_cast<GLint>(std::lround(r.x));
    const auto y = static_cast<GLint>(std::lround(r.y));
    const auto w = static_cast<GLsizei>(std::lround(r.width));
    const auto h = static_cast<GLsizei>(std::lround(r.height));
    glBindFramebuffer(GL_FRAMEBUFFER, state_->targetFramebuffer);
    glViewport(x, y, w, h);
    // glClear ignores the viewport and obeys the scissor, so without this box one camera's clear
    // would wipe the whole target.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear also obeys the write masks. If an earlier pass had left depth writes off, the depth
    // clear would do nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Camera& camera = *view.camera;
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox:
            // The sky is drawn after the opaque meshes, only where they left the far depth.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Colour from cameras drawn earlier stays visible, while the fresh depth lets this
        // camera's meshes cover it.
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
}

// Draws the opaque batches with depth writes on, so that the sky and transparent items can be
// tested against them afterwards. It also restarts the counters that FlushAtHalf uses.
void GlRenderer::DrawMeshes(const RenderView& view, const ShadowView& shadow) {
    gl::RendererState& s = *state_;
    // The shadowed variants are used just when a shadow map really exists; otherwise unit 1 is
    // bound to no texture.
    const bool shadows = shadow.enabled && s.shadowUsable && s.shadow.DepthTexture() != 0 && s.meshPrograms[1] != 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces are clockwise on screen (left-handed frame, nothing flipped).
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? s.shadow.DepthTexture() : 0);
    // Unit 0 must be active again, because the material textures below are bound without naming a
    // unit.
    glActiveTexture(GL_TEXTURE0);
    // All instances of the view go up once, and each batch refers to its part by firstInstance.
    s.cache.UploadInstances(s.mainInstances, view.instances);
    s.submittedTriangles = 0;
    s.flushedHalf = false;
    // Single objects (static batches, most of a city) first, front to back, then instanced groups;
    // plain-colour materials skip the texture fetch, the dearest part of a software fragment.
    for (const bool single : {true, false}) {
        // The two loops make four passes, one for each mix of single or instanced and plain or
        // textured, so a batch matches exactly one of them.
        for (const bool textured : {false, true}) {
            DrawBatches(view, shadow, gl::MeshVariant(shadows, single, textured));
        }
    }
    glBindVertexArray(0);
    gl::CheckErrors("mesh pass");
}

// Draws the batches that fit one variant and skips the others, keeping their order within the
// pass.
void GlRenderer::DrawBatches(const RenderView& view, const ShadowView& shadow, int variant) {
    gl::RendererState& s = *state_;
    const bool single = (variant & 2) != 0;
    const bool textured = (variant & 4) == 0;
    auto inPass = [single, textured](const RenderBatch& b) {
        return (b.instanceCount == 1) == single && (b.material->texture != nullptr) == textured;
    };
    const unsigned int program = s.meshVariants[variant];
    // Without a matching batch, the program switch and the frame uniforms would be wasted.
    if (program == 0 || std::none_of(view.batches.begin(), view.batches.end(), inPass)) {
        return;
    }
    const gl::MeshUniforms& u = s.meshVariantUniforms[variant];
    glUseProgram(program);
    SetFrameUniforms(u, view, shadow, s.shadow.TexelSize());
    // Batches come front to back, so consecutive ones often share a material: set only what changes.
    const Material* lastMaterial = nullptr;
    unsigned int lastTexture = 0;
    for (const RenderBatch& batch : view.batches) {
        if (!inPass(batch)) {
            continue;
        }
        const Material& m = *batch.material;
        if (&m != lastMaterial) {
            glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform4f(u.atlas, m.atlasRect.x, m.atlasRect.y, m.atlasRect.width, m.atlasRect.height);
            glUniform1i(u.lit, m.lit ? 1 : 0);
            const unsigned int texture = s.cache.SceneTextureId(m.texture.get());
            // Two different materials may share a texture, so it is compared separately and bound
            // again just when it changes.
            if (texture != lastTexture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                lastTexture = texture;
            }
            lastMaterial = &m;
        }
        const gl::ResourceCache::MeshBuffers& buffers = s.cache.Buffers(*batch.mesh);
        glBindVertexArray(buffers.vao);
        // A single object gets its matrices as uniforms. A group reads them from the instance
        // buffer, where BindInstances is given the starting instance because the draw call has no
        // argument for one.
        if (single) {
            SetModelUniforms(u, view.instances[batch.firstInstance], view, shadow);
        } else {
            gl::ResourceCache::BindInstances(buffers, s.mainInstances, batch.firstInstance);
        }
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        // Triangles are counted per instance: a mesh of 12 triangles drawn 50 times adds 600.
        CountDraw(batch.mesh->TriangleCount() * batch.instanceCount);
        FlushAtHalf(view, batch.mesh->TriangleCount() * batch.instanceCount);
    }
}

// Called after each opaque batch, and flushes at most once per DrawMeshes call. With 1000
// triangles in the view, the flush follows the batch that brings the total to 500 or more.
void GlRenderer::FlushAtHalf(const RenderView& view, std::size_t triangles) {
    gl::RendererState& s = *state_;
    s.submittedTriangles += triangles;
    // A tiled (software or mobile) rasteriser starts on a frame's triangles only at a flush: handing
    // over the first half of the opaque pass lets it shade those while the rest is transformed and binned.
    if (!s.flushedHalf && 2 * s.submittedTriangles >= view.triangles) {
        glFlush();
        s.flushedHalf = true;
    }
}

// The order matters. The shadow map comes first because the mesh pass samples it, and ClearView
// then binds the view's own target. The sky follows the opaque meshes so that hidden sky pixels
// fail the depth test, and transparent items come last because they blend with what is already
// there.
void GlRenderer::DrawView(const RenderView& view, const ShadowView& shadow) {
    DrawShadow(shadow);
    ClearView(view);
    DrawMeshes(view, shadow);
    if (view.camera->clearFlags == Camera::ClearFlags::Skybox && gl::DrawSky(*state_, view) > 0) {
        CountDraw(1);
    }
    DrawTransparent(view, shadow);
    glDisable(GL_SCISSOR_TEST);
    gl::CheckErrors("effects pass");
}

// Draws the sorted transparent items as runs. The runs and their vertices are rebuilt for each
// view, since the quads face that view's camera.
void GlRenderer::DrawTransparent(const RenderView& view, const ShadowView& shadow) {
    gl::RendererState& s = *state_;
    if (view.transparent.empty()) {
        return;
    }
    gl::BuildTransparentRuns(s, view);
    const bool shadows = shadow.enabled && s.shadowUsable && s.shadow.DepthTexture() != 0 && s.meshPrograms[1] != 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent items are still hidden by opaque ones, but write no depth, so they cannot cut
    // holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    std::size_t calls = 0;
    std::size_t triangles = 0;
    // Runs come back to front: each covers (or, for glows, lights) what was drawn before it.
    for (const gl::TransparentRun& run : s.transparentRuns) {
        // For a mesh, first selects a batch; for billboards, it is the first vertex. Both calls
        // return triangles, and 0 means nothing was drawn, so that run is left out of the counts.
        const std::size_t drawn = run.kind == TransparentDraw::Kind::Mesh
                                      ? DrawSeeThroughMesh(view, shadow, shadows, view.transparentBatches[run.first])
                                      : gl::DrawBillboardRun(s, view, run);
        if (drawn > 0) {
            ++calls;
            triangles += drawn;
        }
    }
    CountDraw(triangles, calls);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    gl::CheckErrors("transparent pass");
}

// Sets its program, uniforms and textures in full every time, because a billboard run may have
// changed them since the last mesh. Returns the triangles drawn, or 0 when the variant has no
// program.
std::size_t GlRenderer::DrawSeeThroughMesh(const RenderView& view, const ShadowView& shadow, bool shadows,
                                           const RenderBatch& batch) {
    gl::RendererState& s = *state_;
    const Material& m = *batch.material;
    const int variant = gl::MeshVariant(shadows, true, m.texture != nullptr);
    const unsigned int program = s.meshVariants[variant];
    if (program == 0) {
        return 0;
    }
    const gl::MeshUniforms& u = s.meshVariantUniforms[variant];
    glUseProgram(program);
    SetFrameUniforms(u, view, shadow, s.shadow.TexelSize());
    // Alpha is passed as 1 because the blend constant below applies the material's alpha; passing
    // it here as well could count it twice.
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, 1.0f);
    glUniform4f(u.atlas, m.atlasRect.x, m.atlasRect.y, m.atlasRect.width, m.atlasRect.height);
    glUniform1i(u.lit, m.lit ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? s.shadow.DepthTexture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.cache.SceneTextureId(m.texture.get()));
    // The material's alpha blends the shaded colour over what lies behind.
    glBlendColor(0.0f, 0.0f, 0.0f, std::clamp(m.color.a, 0.0f, 1.0f));
    // With alpha 0.25 the result is a quarter of the shaded colour plus three quarters of what was
    // behind it.
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    // Blending both sides would show the far faces through the near ones, so back faces are
    // culled. Culling goes off again afterwards for the billboard runs.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const gl::ResourceCache::MeshBuffers& buffers = s.cache.Buffers(*batch.mesh);
    glBindVertexArray(buffers.vao);
    SetModelUniforms(u, view.instances[batch.firstInstance], view, shadow);
    glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    glDisable(GL_CULL_FACE);
    return batch.mesh->TriangleCount();
}

// The size given here replaces the one from BeginFrame, so EndFrame also restores this one.
void GlRenderer::DrawOverlay(const DrawList2D& overlay, int width, int height) {
    state_->width = width;
    state_->height = height;
    const auto [calls, triangles] = gl::DrawOverlayList(*state_, overlay);
    CountDraw(triangles, calls);
    gl::CheckErrors("overlay pass");
}

// Renders one view into temporary buffers and returns its pixels. ClearView takes the viewport
// from view.pixelRect, so the view must be laid out for width by height. On failure it returns
// false and leaves pixels untouched.
bool GlRenderer::DrawOffscreen(const RenderView& view, const ShadowView& shadow, int width, int height,
                               std::vector<std::uint8_t>& pixels) {
    gl::RendererState& s = *state_;
    if (!s.ready) {
        return false;
    }
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // ClearView binds this framebuffer instead of the screen. It must return to 0 afterwards,
        // or later views would target a framebuffer that has been deleted.
        s.targetFramebuffer = framebuffer;
        s.submittedTriangles = 0;
        s.flushedHalf = false;
        DrawView(view, shadow);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Four bytes per pixel: 640 x 480 needs 1,228,800 bytes.
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
        // Rows are packed without padding, and GL delivers the bottom row first.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        s.targetFramebuffer = 0;
    } else {
        LogError("renderer: an offscreen target of {} x {} pixels is not usable", width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, buffers);
    // DrawView left the viewport at the offscreen size, so the frame's own size is set again.
    glViewport(0, 0, s.width, s.height);
    gl::CheckErrors("offscreen view");
    return complete;
}

// Unbinds the program and vertex array and restores the full viewport, so that GL code running
// after the frame does not inherit the last pass's state. Depth writes go back on because a later
// depth clear depends on them.
void GlRenderer::EndFrame() {
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, state_->width, state_->height);
    gl::CheckErrors("frame end");
}

}  // namespace engine
