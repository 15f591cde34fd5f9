/*
 * Builds sprites over texture rectangles and converts those pixel rectangles to texture
 * coordinates.
 */
#include "engine/render/sprite.hpp"

#include <utility>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture ? std::move(texture) : Texture::White();
    sprite->rect = rect;
    return sprite;
}

Rect Sprite::UvRect() const {
    if (!texture) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    // In a 256 pixel wide texture, x 64 and width 32 become 0.25 and 0.125.
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
