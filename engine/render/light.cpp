/*
 * Registers enabled lights and serves the front one as the sun.
 */
#include "engine/render/light.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/component_registry.hpp"

namespace engine {
namespace {

ComponentRegistry<Light>& Lights() {
    static ComponentRegistry<Light> registry;
    return registry;
}

}  // namespace

Light* Light::Sun() {
    const auto& items = Lights().Items();
    return items.empty() ? nullptr : items.front();
}

// If normalising the forward axis yields zero, straight down stands in, so callers do not receive
// a zero direction.
Vector3 Light::Direction() const {
    const Vector3 d = transform()->Forward().Normalized();
    return d == Vector3::zero ? Vector3::down : d;
}

void Light::OnEnable() { Lights().Add(this); }

void Light::OnDisable() { Lights().Remove(this); }

}  // namespace engine
