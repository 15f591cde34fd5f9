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

// Coverage 0..1 of the texel centred at (x, y) in -1..1 coordinates: the shape's signed
// distance (negative inside, in those units) softened over about one texel.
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

}  // namespace

std::shared_ptr<engine::Sprite> UiShapes::Disc() {
    static const std::shared_ptr<engine::Sprite> sprite = Make(Circle);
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
