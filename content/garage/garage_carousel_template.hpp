#pragma once

namespace engine {
class GameObject;
struct InstantiateContext;
}  // namespace engine

namespace content {

/// Factory of the template "UI/GarageCarouselItem": a 200 × 124 button with the car's picture,
/// its name, the selection frame and the state badges ("Locked", "CanUnlock", "Selectable",
/// and the never-shown "Reward" and "Share"), wired into a game::GarageCarouselItem.
engine::GameObject* BuildCarouselItemTemplate(const engine::InstantiateContext& context);

}  // namespace content
