#include "content/game_scene/ui_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/game_scene/game_scene_ui.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace content {
namespace {

// A shape's signed distance at (x, y) in -1..1 coordinates (negative inside, in those units);
// Make softens its edge over about one texel.
using Distance = std::function<float(float x, float y)>;

// The colour of the texel centred at (x, y) in -1..1 coordinates, given the texel's size there.
using Paint = std::function<engine::Color(float x, float y, float texel)>;

float Coverage(float distance, float texel) { return std::clamp(0.5f - distance / texel, 0.0f, 1.0f); }

std::shared_ptr<engine::Sprite> Draw(const Paint& paint) {
    auto texture = engine::Texture::Create(UiShapes::kSize, UiShapes::kSize, false);
    texture->wrap = engine::Texture::WrapMode::Clamp;
    const float texel = 2.0f / static_cast<float>(UiShapes::kSize);
    for (int j = 0; j < UiShapes::kSize; ++j) {
        for (int i = 0; i < UiShapes::kSize; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * texel - 1.0f;
            const float y = (static_cast<float>(j) + 0.5f) * texel - 1.0f;
            texture->SetPixel(i, j, engine::Color32(paint(x, y, texel)));
        }
    }
    texture->Apply();
    const auto size = static_cast<float>(UiShapes::kSize);
    return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, size, size));
}

std::shared_ptr<engine::Sprite> Make(const Distance& distance) {
    return Draw([&distance](float x, float y, float texel) {
        return engine::Color(1.0f, 1.0f, 1.0f, Coverage(distance(x, y), texel));
    });
}

float Circle(float x, float y) { return std::sqrt(x * x + y * y) - 0.94f; }

// The ring of Ring() and of the speed sign: radii 0.62..0.94.
float RingBand(float x, float y) { return std::abs(std::sqrt(x * x + y * y) - 0.78f) - 0.16f; }

// Signed distance to a convex polygon given by its edges' inward half planes, approximated by
// the largest outward distance over the edges (exact enough for soft icon edges).
float Triangle(float x, float y, float tipY, float baseY, float halfWidth) {
    const float height = tipY - baseY;
    const float base = height > 0.0f ? baseY - y : y - baseY;
    const float slope = std::sqrt(height * height + halfWidth * halfWidth);
    const float toward = height > 0.0f ? tipY - y : y - tipY;
    const float side = (std::abs(x) * std::abs(height) - halfWidth * toward) / slope;
    return std::max(base, side);
}

// Distance to the axis-aligned box centred at (cx, cy) with half sizes (hx, hy), with corners
// rounded by `radius`.
float Box(float x, float y, float cx, float cy, float hx, float hy, float radius) {
    const float qx = std::abs(x - cx) - hx + radius;
    const float qy = std::abs(y - cy) - hy + radius;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The reset symbol: a ring open at the upper right with an arrow head at its end, the way
// "start again" reads on a player's buttons.
float Restore(float x, float y) {
    constexpr float kRadius = 0.58f;
    constexpr float kHalfThickness = 0.13f;
    constexpr float kGapAngle = 0.785f;
    constexpr float kGapHalf = 0.6f;
    const float r = std::sqrt(x * x + y * y);
    float arc = std::abs(r - kRadius) - kHalfThickness;
    const float angle = std::atan2(y, x);
    const float offset = std::abs(std::remainder(angle - kGapAngle, 6.2831853f));
    if (offset < kGapHalf) {
        arc = std::max(arc, (kGapHalf - offset) * r);
    }
    // The head sits on the gap's counter-clockwise end and points clockwise along the ring.
    const float end = kGapAngle + kGapHalf;
    const float ex = kRadius * std::cos(end);
    const float ey = kRadius * std::sin(end);
    const float tx = std::sin(end);
    const float ty = -std::cos(end);
    const float along = (x - ex) * tx + (y - ey) * ty;
    const float across = (x - ex) * std::cos(end) + (y - ey) * std::sin(end);
    const float head = Triangle(across, along, 0.3f, -0.12f, 0.3f);
    return std::min(arc, head);
}

// A rear-view mirror: a wide rounded frame hanging from a short stem.
float Mirror(float x, float y) {
    const float outer = Box(x, y, 0.0f, -0.1f, 0.9f, 0.45f, 0.3f);
    const float inner = Box(x, y, 0.0f, -0.1f, 0.72f, 0.27f, 0.15f);
    const float frame = std::max(outer, -inner);
    const float stem = Box(x, y, 0.0f, 0.6f, 0.1f, 0.26f, 0.04f);
    // A glint across the glass says it reflects.
    const float glint = std::max(std::abs(x * 0.6f + y * 0.8f + 0.05f) - 0.06f, Box(x, y, 0.0f, -0.1f, 0.5f, 0.2f, 0.0f));
    return std::min({frame, stem, glint});
}

}  // namespace

std::shared_ptr<engine::Sprite> UiShapes::Disc() {
    static const std::shared_ptr<engine::Sprite> sprite = Make(Circle);
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::SightArea() {
    static const std::shared_ptr<engine::Sprite> sprite = Draw([](float x, float y, float texel) {
        const float radius = y >= 0.0f ? 0.96f : 0.48f;
        const float distance = std::sqrt(x * x + y * y) - radius;
        const float inside = Coverage(distance, texel);
        const float rim = Coverage(std::abs(distance) - texel * 1.5f, texel);
        return engine::Color(1.0f, 1.0f, 1.0f, std::max(inside * 0.35f, rim));
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::Ring() {
    static const std::shared_ptr<engine::Sprite> sprite = Make(RingBand);
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::Arrow() {
    static const std::shared_ptr<engine::Sprite> sprite = Make([](float x, float y) {
        const float head = Triangle(x, y, 0.95f, -0.85f, 0.75f);
        // A notch in the base makes it read as an arrow rather than a triangle.
        const float notch = -Triangle(x, y, -0.35f, -0.95f, 0.45f);
        return std::max(head, notch);
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::Down() {
    static const std::shared_ptr<engine::Sprite> sprite =
        Make([](float x, float y) { return Triangle(x, y, -0.85f, 0.75f, 0.85f); });
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::Left() {
    static const std::shared_ptr<engine::Sprite> sprite =
        Make([](float x, float y) { return Triangle(y, x, -0.85f, 0.75f, 0.85f); });
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::Right() {
    static const std::shared_ptr<engine::Sprite> sprite =
        Make([](float x, float y) { return Triangle(y, x, 0.85f, -0.75f, 0.85f); });
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::Reset() {
    static const std::shared_ptr<engine::Sprite> sprite = Make(Restore);
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::RearView() {
    static const std::shared_ptr<engine::Sprite> sprite = Make(Mirror);
    return sprite;
}

std::shared_ptr<engine::Sprite> UiShapes::SpeedSign() {
    static const std::shared_ptr<engine::Sprite> sprite = Draw([](float x, float y, float texel) {
        const float ring = Coverage(RingBand(x, y), texel);
        const engine::Color red = GameSceneUi::Palette::alert;
        engine::Color c = engine::Color::Lerp(engine::Color::white, red, ring);
        c.a = Coverage(Circle(x, y), texel);
        return c;
    });
    return sprite;
}

}  // namespace content
