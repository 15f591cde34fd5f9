#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/bounds.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class LODGroup;

/// Draws a Mesh with a Material at its object's Transform while enabled and active.
///
/// Renderers listed in an enabled LODGroup are drawn only when the group picks one of their
/// levels. `isVisible()` reports whether any camera drew it in the last rendered frame. A
/// renderer folded into a static batch (see StaticBatching) is drawn by its batch instead.
class MeshRenderer final : public Behaviour {
public:
    ~MeshRenderer() override;

    /// Every enabled mesh renderer on an active object.
    static const std::vector<MeshRenderer*>& All();

    /// World-axis box around the mesh at the current pose (the object position when no mesh).
    [[nodiscard]] Bounds WorldBounds() const;
    /// True when the last rendered frame drew it from some camera.
    [[nodiscard]] bool isVisible() const noexcept { return visibleFrame_ != 0 && visibleFrame_ == lastFrame_; }
    /// The LOD group that controls it, or nullptr.
    [[nodiscard]] LODGroup* lodGroup() const;
    /// True when its LOD group (if any, and enabled) currently picks one of its levels.
    [[nodiscard]] bool PassesLod() const;
    /// The combined renderer of StaticBatching that draws this one's geometry, or nullptr.
    [[nodiscard]] MeshRenderer* staticBatch() const { return staticBatch_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    /// Geometry drawn; nullptr = nothing drawn.
    std::shared_ptr<Mesh> mesh;
    /// Surface look; nullptr = nothing drawn.
    std::shared_ptr<Material> material;
    /// Drawn into the sun's shadow map.
    bool castShadows = true;
    /// Darkened by the sun's shadow.
    bool receiveShadows = true;
    /// Never moves, re-meshes or changes material: StaticBatching may merge it into a combined mesh.
    bool isStatic = false;

private:
    friend class LODGroup;
    friend class RenderQueue;
    friend class StaticBatching;

    Ref<LODGroup> lodGroup_;
    std::uint32_t lodLevels_ = 0;  // bit per LOD level listing this renderer
    std::uint64_t visibleFrame_ = 0;
    Ref<MeshRenderer> staticBatch_;                  // set on sources folded into a batch
    std::vector<Ref<MeshRenderer>> batchSources_;    // set on a batch: the renderers it draws
    static inline std::uint64_t lastFrame_ = 0;
};

}  // namespace engine
