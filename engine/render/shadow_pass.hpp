#pragma once

#include <cstddef>

namespace engine {
struct ShadowView;
}

namespace engine::gl {

class ResourceCache;

/// The sun's depth map: a depth texture with hardware comparison, drawn from the light.
class ShadowPass {
public:
    /// Calls and triangles one Render submitted.
    struct Counts {
        std::size_t calls = 0;
        std::size_t triangles = 0;
        std::size_t instances = 0;
    };

    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// (Re)creates the map at `resolution` texels square when it differs; false when the
    /// framebuffer is incomplete (logged).
    bool Ensure(int resolution);
    /// Draws every caster batch of `view` into the map with `program`, instances streamed through
    /// `instanceBuffer`. Leaves the default framebuffer bound.
    Counts Render(const ShadowView& view, ResourceCache& cache, unsigned int program, unsigned int instanceBuffer);
    /// The depth texture (comparison sampler), 0 before Ensure.
    [[nodiscard]] unsigned int DepthTexture() const noexcept { return depth_; }
    /// Size of one texel in map coordinates (1 / resolution).
    [[nodiscard]] float TexelSize() const noexcept { return resolution_ > 0 ? 1.0f / static_cast<float>(resolution_) : 0.0f; }

private:
    unsigned int framebuffer_ = 0;
    unsigned int depth_ = 0;
    int resolution_ = 0;
    unsigned int program_ = 0;
    int lightViewProjLocation_ = -1;
};

}  // namespace engine::gl
