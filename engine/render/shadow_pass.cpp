/*
 * Renders shadow casters from the light's view into a depth-only framebuffer whose texture shaders
 * can sample with hardware comparison. Ensure must succeed before Render, which binds framebuffer_
 * and sizes its viewport from resolution_. Each Render clears the whole map, uploads the view's
 * instances once and then issues one instanced draw per batch. All of it, the destructor included,
 * needs the GL context to be current.
 */
#include "engine/render/shadow_pass.hpp"

#include <epoxy/gl.h>

#include "engine/core/log.hpp"
#include "engine/render/gl_resources.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_view.hpp"

namespace engine::gl {

ShadowPass::~ShadowPass() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
    }
}

bool ShadowPass::Ensure(int resolution) {
    if (resolution == resolution_ && framebuffer_ != 0) {
        return true;
    }
    // The names are generated once. A new resolution only respecifies the storage, so the id from
    // DepthTexture() stays the same across resizes.
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &depth_);
    }
    resolution_ = resolution;
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so drawing and reading colour are turned off. Both settings
    // belong to the framebuffer object and need setting only while it is bound here.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        LogError("shadow map: framebuffer incomplete (0x{:04x}) at {} texels", static_cast<unsigned>(status), resolution);
        return false;
    }
    return true;
}

ShadowPass::Counts ShadowPass::Render(const ShadowView& view, ResourceCache& cache, unsigned int program,
                                      unsigned int instanceBuffer) {
    Counts counts;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    // glClear obeys the scissor test and the depth mask, so both are set first; otherwise old
    // depth could survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Slope-scaled offset keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // Closed casters: back faces lie behind front faces from the light, so they never decide the
    // map's depth. Culling them halves the rasterised triangles (front faces clockwise).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glUseProgram(program);
    // Uniform locations belong to one program, so the lookup is repeated only when the program
    // changes.
    if (program != program_) {
        program_ = program;
        lightViewProjLocation_ = glGetUniformLocation(program, "uLightViewProj");
    }
    glUniformMatrix4fv(lightViewProjLocation_, 1, GL_FALSE, view.lightViewProjection.m);
    cache.UploadInstances(instanceBuffer, view.instances);
    for (const RenderBatch& batch : view.batches) {
        const ResourceCache::MeshBuffers& buffers = cache.Buffers(*batch.mesh);
        glBindVertexArray(buffers.vao);
        // This draw call takes no base instance, so the batch's first instance is passed to the
        // attribute binding instead.
        ResourceCache::BindInstances(buffers, instanceBuffer, batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++counts.calls;
        // A mesh of 12 triangles drawn 5 times adds 60 triangles, 5 instances and 1 call.
        counts.triangles += batch.mesh->TriangleCount() * batch.instanceCount;
        counts.instances += batch.instanceCount;
    }
    glBindVertexArray(0);
    // Viewport, program, culling, depth and blend state stay as set above, so whatever draws next
    // must set its own.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return counts;
}

}  // namespace engine::gl
