#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/matrix4x4.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/frustum.hpp"

namespace engine {

class Camera;
class GlowSprite;
class Material;
class Mesh;
class ParticleSystem;

/// Instances of one mesh with one material, drawn with one call.
struct RenderBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;  ///< Offset into the view's instance matrices.
    std::uint32_t instanceCount = 0;
};

/// One blended thing drawn after the opaque scene. A view's list of them runs back to front,
/// so nearer smoke, glows and see-through surfaces cover farther ones.
struct TransparentDraw {
    /// What is drawn.
    enum class Kind : std::uint8_t {
        Mesh,      ///< A mesh renderer with a see-through material (alpha blended).
        Particle,  ///< One particle (alpha blended).
        Glow,      ///< One glow sprite (added light).
    };
    Kind kind = Kind::Mesh;
    /// Distance in front of the camera along its forward axis, metres.
    float depth = 0.0f;
    /// Mesh: index into the view's transparentBatches; Particle: into particles; Glow: into glows.
    std::uint32_t index = 0;
    /// Particle: the particle's index in its system's Particles(); otherwise 0.
    std::uint32_t element = 0;
};

/// Everything one camera sees this frame, culled and batched, ready for a backend.
struct RenderView {
    const Camera* camera = nullptr;
    Rect pixelRect;  ///< Viewport in screen pixels, bottom-left origin.
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 right;
    Vector3 up;
    Vector3 forward;
    Frustum frustum;
    /// Opaque mesh batches (materials with alpha 1).
    std::vector<RenderBatch> batches;
    std::vector<Matrix4x4> instances;  ///< Model matrices of batches, then of transparentBatches.
    /// One single-instance batch per visible see-through mesh renderer.
    std::vector<RenderBatch> transparentBatches;
    std::vector<const GlowSprite*> glows;
    std::vector<const ParticleSystem*> particles;
    /// Every see-through mesh, particle and glow of the view, back to front.
    std::vector<TransparentDraw> transparent;
    std::size_t visibleRenderers = 0;
    std::size_t triangles = 0;
};

/// The sun's shadow map pass for one camera.
struct ShadowView {
    bool enabled = false;
    Matrix4x4 lightViewProjection;
    std::vector<RenderBatch> batches;
    std::vector<Matrix4x4> instances;
};

}  // namespace engine
