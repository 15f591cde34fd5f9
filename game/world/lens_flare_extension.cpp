/*
 * Rescales the glow sprite's brightness each Update from the distance to the main camera. Start
 * takes the configured brightness as the upper reference before Update overwrites it; reading it
 * later would feed the output back in. Update leaves early, keeping the last brightness, when the
 * lamp is unseen under onlyWhenSeen, too far or behind the camera.
 */
#include "game/world/lens_flare_extension.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/util/transform_helper.hpp"

#include <cmath>

namespace game {
namespace {

// Lower bound first, then the upper one: a range given upside down yields its lower bound.
float ClampLowFirst(float value, float low, float high) {
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

}  // namespace

void LensFlareExtension::Start() {
    flare_ = GetComponent<engine::GlowSprite>();
    if (const engine::Transform* parent = transform()->parent()) {
        seenBy_ = parent->GetComponent<engine::MeshRenderer>();
    }
    if (const engine::GlowSprite* flare = flare_.Get()) {
        maxBrightness_ = flare->brightness;
        brightness_ = flare->brightness;
    }
}

void LensFlareExtension::Update() {
    if (onlyWhenSeen) {
        const engine::MeshRenderer* pole = seenBy_.Get();
        if (pole == nullptr || !pole->isVisible()) {
            return;
        }
    }
    const engine::Camera* camera = engine::Camera::main();
    engine::GlowSprite* flare = flare_.Get();
    if (camera == nullptr || flare == nullptr) {
        return;
    }
    const engine::Transform& eye = *camera->transform();
    const engine::Vector3 position = transform()->Position();
    sqrtDistance_ = (position - eye.Position()).SqrMagnitude();
    const float far = camera->farClipPlane;
    if (sqrtDistance_ > far * far || !TransformHelper::CheckFront(eye, position)) {
        return;
    }
    // Far clip 1000 m and distance 350 m give f = 0.65, and the default curve 0.25; with minimum 1
    // and configured 3, diff is 2 and the brightness 1.5.
    f_ = 1.0f - std::sqrt(sqrtDistance_) / far;
    const float c = brightnessAdjust.Evaluate(f_);
    // A small gap is raised to the minimum: configured 1.5 with minimum 1 gives 0.5, which becomes
    // 1.
    diff_ = ClampLowFirst(std::fabs(maxBrightness_ - minBrightness), minBrightness, maxBrightness_);
    brightness_ = minBrightness + c * diff_;
    flare->brightness = brightness_;
}

}  // namespace game
