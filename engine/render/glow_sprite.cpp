/*
 * Draws and shares one soft glow texture and tracks the enabled sprites in a registry that All()
 * exposes; the registry is a function static, so it is built on first use.
 */
#include "engine/render/glow_sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/component_registry.hpp"

namespace engine {
namespace {

ComponentRegistry<GlowSprite>& Glows() {
    static ComponentRegistry<GlowSprite> registry;
    return registry;
}

}  // namespace

const std::vector<GlowSprite*>& GlowSprite::All() { return Glows().Items(); }

// The lambda runs once, on the first call; later calls return the same texture.
std::shared_ptr<Texture> GlowSprite::DefaultTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int kSize = 64;
        auto t = Texture::Create(kSize, kSize, true);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                // The clamp keeps corners black: at pixel (0, 0) the distance is about 1.39, and
                // squaring 1 - 1.39 would give 39 instead of 0.
                const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                const float falloff = (1.0f - r) * (1.0f - r);
                const auto v = static_cast<std::uint8_t>(std::lround(falloff * 255.0f));
                t->SetPixel(x, y, Color32(v, v, v, v));
            }
        }
        t->wrap = Texture::WrapMode::Clamp;
        t->Apply();
        return t;
    }();
    return texture;
}

void GlowSprite::OnEnable() { Glows().Add(this); }

void GlowSprite::OnDisable() { Glows().Remove(this); }

}  // namespace engine
