#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/ray.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

/// Casts a ray from the main camera through the pointer (the left mouse button or the first
/// touch) and reports where it meets the world. A stand-alone tool: nothing else reads it.
class ClickPoint final : public engine::Behaviour {
public:
    /// Which pointer event casts the ray.
    enum class ButtonEventType { Down = 0, Press = 1, Up = 2 };

    /// The scene's click point; creates an object "ClickPoint" with one when there is none.
    static ClickPoint* instance();
    /// Whether this frame's cast hit something.
    static bool hasHit();
    /// The last hit point (world, m).
    static engine::Vector3 point();
    /// Layer of the last object hit (0..31).
    static int layer();
    /// The last object hit, or nullptr once it is gone.
    static engine::GameObject* go();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Layers the ray may hit.
    engine::LayerMask layerMask = engine::LayerMask::Nothing();
    /// Longest ray, m.
    float rayLength = 1000.0f;
    /// Keep the reported point's Y unchanged (only X and Z of a hit are taken).
    bool ignoreY = true;
    /// Radius of the target marker, m (only carried).
    float targetRadius = 0.25f;
    /// Which pointer event casts the ray.
    ButtonEventType eventType = ButtonEventType::Up;
    /// Moved to every hit point when set.
    engine::Ref<engine::Transform> targetObject;
    /// Raised with the hit point when `targetObject` is set.
    engine::Event<engine::Vector3> OnHit;
    /// The last cast.
    engine::Ray ray;
    engine::RaycastHit hit;
    /// Whether this frame's pointer event occurred.
    bool mustDoIt = false;

private:
    [[nodiscard]] bool PointerEvent() const;
    [[nodiscard]] static engine::Vector3 PointerPosition();

    engine::Vector3 point_;
    bool hasHit_ = false;
    int layer_ = 0;
    engine::Ref<engine::GameObject> go_;
    static inline engine::Ref<ClickPoint> instance_;
};

}  // namespace game
