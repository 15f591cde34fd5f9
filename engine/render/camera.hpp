#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/math/color.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/math/ray.hpp"
#include "engine/math/rect.hpp"

namespace engine {

/// A perspective view of the scene from its object's Transform (looking along local +Z).
///
/// Enabled cameras are drawn every frame in ascending `depth`, each into its `rect` of the
/// screen. Screen points are pixels with a bottom-left origin; viewport points are 0..1 of
/// the camera's rect. Screen size comes from `Screen::width/height` at the time of the call.
class Camera final : public Behaviour {
public:
    /// What the camera clears its viewport to before drawing.
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Every enabled camera in ascending depth (ties keep enabling order).
    static std::vector<Camera*> AllCameras();

    /// Viewport size in pixels for the current screen.
    [[nodiscard]] Rect PixelRect() const;
    /// Width over height of the viewport.
    [[nodiscard]] float Aspect() const;
    /// World to view matrix (left-handed view space, +Z forward; scale of the object ignored).
    [[nodiscard]] Matrix4x4 WorldToCameraMatrix() const;
    /// View to clip projection.
    [[nodiscard]] Matrix4x4 ProjectionMatrix() const;
    /// World point to screen pixels; z = metres in front of the camera (negative behind it).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World point to viewport 0..1; z = metres in front of the camera.
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Viewport point (x, y 0..1, z metres in front of the camera) to world.
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// Screen point (pixels, z metres in front of the camera) to world.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Ray from the camera through a screen pixel (z ignored), starting on the near plane.
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;
    /// Ray from the camera through a viewport point, starting on the near plane.
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

    /// Vertical field of view in degrees, 1..179.
    float fieldOfView = 60.0f;
    /// Near clip distance in metres, > 0.
    float nearClipPlane = 0.3f;
    /// Far clip distance in metres, > near.
    float farClipPlane = 1000.0f;
    /// Draw order: lower first.
    float depth = 0.0f;
    /// Normalised viewport (0..1 of the screen, bottom-left origin).
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// What the viewport is cleared to before drawing.
    ClearFlags clearFlags = ClearFlags::Skybox;
    /// Clear colour for ClearFlags::SolidColor.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Layers drawn.
    LayerMask cullingMask{0xFFFFFFFFu};
    /// Whether sprites, particles and the sky are drawn by this camera.
    bool drawEffects = true;
};

}  // namespace engine
