/*
 * Builds the map panel and the radar ring and hands both to the session. The map is a nest of
 * rectangles: a masked frame, a container scaled up inside it, and the city picture in the
 * container, all but the frame handed to game::Map. Marker templates are loaded by path and stored
 * in the session or the radar, so they must be available as resources before Build runs. Map and
 * radar share no objects, and either could be built first.
 */
#include "content/game_scene/game_scene_minimap.hpp"

#include "content/city/city_layout.hpp"
#include "content/game_scene/game_scene_ui.hpp"
#include "content/game_scene/marker_templates.hpp"
#include "content/game_scene/minimap_texture.hpp"
#include "content/game_scene/ui_shapes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/sight_markers.hpp"
#include "game/ui/map.hpp"
#include "game/ui/radar.hpp"

namespace content {
namespace {

using engine::Vector2;
using Palette = GameSceneUi::Palette;

const Vector2 kCentre{0.5f, 0.5f};

void BuildMap(engine::Transform* canvas, game::Gameplay& gameplay, const CityLayout& city) {
    constexpr float kFrame = GameSceneMinimap::kFrameSize;
    engine::Image* frame = GameSceneUi::Image(canvas, "MapPanel", Palette::panel, {0.0f, 1.0f}, {16.0f, -76.0f},
                                              {kFrame, kFrame});
    frame->gameObject()->AddComponent<engine::RectMask2D>();
    engine::Transform* panel = frame->transform();
    auto* map = panel->gameObject()->AddComponent<game::Map>();
    // The container is laid out smaller by the factor it is then scaled by, so it covers the frame
    // exactly: with a frame of 200 and a scale of 2, say, it is 100 wide and shown at 200. The
    // mask cuts off what reaches beyond.
    const float inner = kFrame / MarkerTemplates::kMapScale;
    engine::RectTransform* container = GameSceneUi::Rect(panel, "Container", kCentre, {0.0f, 0.0f}, {inner, inner});
    container->transform()->SetLocalScale({MarkerTemplates::kMapScale, MarkerTemplates::kMapScale, 1.0f});
    // One extent sets both the picture's size and the map's scale; the two have to stay equal for
    // positions on the map to match the drawn city.
    const float extent = MinimapTexture::Extent(city);
    engine::RectTransform* image =
        GameSceneUi::Rect(container->transform(), "MapImage", kCentre, {0.0f, 0.0f}, {extent, extent});
    auto* picture = image->gameObject()->AddComponent<engine::RawImage>();
    picture->texture = MinimapTexture::Draw(city);
    picture->raycastTarget = false;
    map->radarContainer = container;
    map->radarMap = image;
    map->scale = extent;
    gameplay.map = map;
    gameplay.mapPanel = frame->GetComponent<engine::RectTransform>();

    const auto load = [](const char* path) { return engine::Resources::Load<engine::RectTransform>(path); };
    gameplay.playerCarMarker = load(MarkerTemplates::kPlayer);
    gameplay.driverCarMarker = load(MarkerTemplates::kDriver);
    gameplay.thiefCarMarker = load(MarkerTemplates::kThief);
    gameplay.policeCarMarker = load(MarkerTemplates::kPolice);
    gameplay.challengeRaceMarker = load(MarkerTemplates::kChallenge);

    auto* sight = panel->gameObject()->AddComponent<game::SightMarkers>();
    sight->gameplay = &gameplay;
    sight->map = map;
    sight->areaSprite = UiShapes::SightArea();
    sight->lastSeenSprite = UiShapes::Ring();
}

void BuildRadar(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::RectTransform* rect = GameSceneUi::Rect(canvas, "Radar", {0.5f, 1.0f}, {0.0f, -120.0f}, {60.0f, 60.0f});
    auto* base = rect->gameObject()->AddComponent<engine::RawImage>();
    base->texture = UiShapes::Ring()->texture;
    base->color = engine::Color(1.0f, 1.0f, 1.0f, 0.45f);
    // Being no raycast target, the ring leaves presses on it free for the camera drag, which a UI
    // hit would block.
    base->raycastTarget = false;
    auto* radar = rect->gameObject()->AddComponent<game::Radar>();
    radar->baseImage = base;
    radar->markerTemplate = engine::Resources::Load<engine::Image>(MarkerTemplates::kRadarMarker);
    gameplay.radar = radar;
}

}  // namespace

void GameSceneMinimap::Build(engine::Transform* canvas, game::Gameplay& gameplay, const CityLayout& city) {
    BuildMap(canvas, gameplay, city);
    BuildRadar(canvas, gameplay);
}

}  // namespace content
