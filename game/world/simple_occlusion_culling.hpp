#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/bounds.hpp"

#include <cstddef>
#include <vector>

namespace engine {
class BoxCollider;
class Camera;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

/// On the camera: switches off the mesh renderers of `objects` that lie outside a box in front
/// of the camera, testing at most `stepSize` renderers per frame. The box is the world-aligned
/// bounds of the BoxCollider on the same object, shaped from the screen's aspect when enabled;
/// that collider is only a volume, so the component keeps it out of the physics world. While a
/// Camera on the same object is switched off (another camera draws, such as the rear view) the
/// box says nothing about what is seen: every managed renderer is back on until it returns.
class SimpleOcclusionCulling : public engine::Behaviour {
public:
    /// Renderers tested per frame, ≥ 1.
    int stepSize = 20;
    /// Objects whose mesh renderers (the whole hierarchy) are managed.
    std::vector<engine::Ref<engine::GameObject>> objects;
    /// Distance from the camera to the box's near face, m.
    float offsetZ = 0.0f;
    /// Half the height of the box, m.
    float size = 50.0f;
    /// Depth of the box, m.
    float length = 150.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPreCull() override;

    /// Shows `renderer` when its world bounds overlap `box` (touching counts), otherwise hides it
    /// and puts the rigid body of a parent object, if any, to sleep.
    virtual void Culling(engine::MeshRenderer& renderer, const engine::Bounds& box);

    /// The managed renderers, collected when enabled.
    [[nodiscard]] const std::vector<engine::Ref<engine::MeshRenderer>>& renderers() const {
        return renderers_;
    }
    /// World bounds of the test box now.
    [[nodiscard]] engine::Bounds BoxBounds() const;

protected:
    /// The two queues: the one being drained (`q1` while `doingQ1`) is read from `head`, the
    /// other filled at its back. Both hold room for every renderer, so a pass allocates nothing.
    std::vector<engine::Ref<engine::MeshRenderer>> q1;
    std::vector<engine::Ref<engine::MeshRenderer>> q2;
    std::size_t head = 0;
    bool doingQ1 = true;

private:
    void ShowAll();

    engine::Ref<engine::BoxCollider> box_;
    engine::Ref<engine::Camera> camera_;
    bool paused_ = false;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
};

}  // namespace game
