/*
 * Ties each marker path to a factory that builds a square, tinted UI image when it runs. The
 * shapes are white, so the colour alone tells a driver from a thief or a police car, which share
 * one disc.
 */
#include "content/game_scene/marker_templates.hpp"

#include <memory>

#include "content/game_scene/game_scene_ui.hpp"
#include "content/game_scene/ui_shapes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace content {
namespace {

using Shape = std::shared_ptr<engine::Sprite> (*)();

// The factory keeps `name` as a bare pointer, so pass a string literal or text that lives as long
// as the registration.
void RegisterMarker(const char* path, const char* name, engine::Color color, float size, Shape shape) {
    engine::Resources::Register(path, [=](const engine::InstantiateContext&) {
        engine::RectTransform* rect = engine::UiFactory::CreateRect(nullptr, name, size, size);
        auto* image = rect->gameObject()->AddComponent<engine::Image>();
        // The shape is asked for when the factory runs, not at registration, since just the
        // function pointer is captured.
        image->sprite = shape();
        image->color = color;
        image->raycastTarget = false;
        return rect->gameObject();
    });
}

}  // namespace

void MarkerTemplates::Register() {
    using Palette = GameSceneUi::Palette;
    RegisterMarker(kPlayer, "PlayerMarker", engine::Color(1.0f, 1.0f, 1.0f, 1.0f), kPlayerMarkerSize,
                   &UiShapes::Arrow);
    RegisterMarker(kDriver, "DriverMarker", engine::Color(1.0f, 0.62f, 0.15f, 1.0f), kMarkerSize, &UiShapes::Disc);
    RegisterMarker(kThief, "ThiefMarker", Palette::alert, kMarkerSize, &UiShapes::Disc);
    RegisterMarker(kPolice, "PoliceMarker", Palette::police, kMarkerSize, &UiShapes::Disc);
    // 40 × 1.2 = 48 map units, or 19.2 canvas units at kMapScale.
    RegisterMarker(kChallenge, "ChallengeMarker", Palette::gold, kMarkerSize * 1.2f, &UiShapes::Ring);
    RegisterMarker(kRadarMarker, "RadarMarker", Palette::alert, kRadarMarkerSize, &UiShapes::Disc);
}

}  // namespace content
