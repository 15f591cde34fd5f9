#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/plane.hpp"
#include "engine/math/vector3.hpp"

#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

/// Turns its object to face the same way as the main camera after all frame updates and, with
/// `scaling`, scales it with its depth in front of the camera so that it keeps its size on
/// screen: local scale = `scale` × depth (m) × the local scale of its first frame. On the camera
/// plane the scale is 0; behind the camera it is negative.
class Billboard final : public engine::Behaviour {
public:
    /// Scale with the depth in front of the camera.
    bool scaling = false;
    /// Factor on the depth scale (per metre of depth).
    float scale = 1.0f;
    /// Turn only while one of the object's mesh renderers (itself and its children, as found on
    /// the first frame) was drawn in the last rendered frame: many far cards then cost nothing
    /// while unseen (and nothing headless), and one coming into view is a frame late.
    bool onlyWhenSeen = false;

    void Start() override;
    void LateUpdate() override;

    /// Depth of the object in front of the camera at the last scaled frame, m.
    [[nodiscard]] float depth() const { return d_; }

private:
    void SetPlane();
    [[nodiscard]] bool Seen() const;

    engine::Ref<engine::Transform> camera_;
    engine::Plane plane_;
    float d_ = 0.0f;
    engine::Vector3 defaultScale_{1.0f, 1.0f, 1.0f};
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
};

}  // namespace game
