/*
 * Copies a leader graphic's visibility to the graphic on the same object each frame, touching the
 * enabled flag only when it differs; without an own graphic nothing happens.
 */
#include "content/game_scene/graphic_follower.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"

namespace content {

void GraphicFollower::LateUpdate() {
    engine::Graphic* own = gameObject()->GetComponent<engine::Graphic>();
    if (own == nullptr) {
        return;
    }
    const engine::Graphic* followed = leader.Get();
    const bool shown = followed != nullptr && followed->isActiveAndEnabled() && followed->color.a > 0.0f;
    if (own->IsEnabled() != shown) {
        own->SetEnabled(shown);
    }
}

}  // namespace content
