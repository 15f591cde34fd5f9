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
    Frustum frustum;
    std::vector<RenderBatch> batches;
    std::vector<Matrix4x4> instances;  ///< Model matrices, grouped by batch.
    std::vector<const GlowSprite*> glows;
    std::vector<const ParticleSystem*> particles;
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
