#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class Gameplay;
}  // namespace game

namespace content {

struct CityLayout;

/// The minimap and the radar under the game scene's canvas, handed to the session.
///
/// Minimap (`mapPanel`, with the game::Map): a clipped frame at the top left; inside it the
/// rotating container, scaled to MarkerTemplates::kMapScale canvas units per metre, holds the
/// map image (`radarMap`, the city's picture from MinimapTexture, one unit per metre, centred
/// on the world origin). The session's five marker templates are the MarkerTemplates. Radar: a
/// ring at the top centre whose markers circle its upper half (hidden until police mode shows
/// it).
class GameSceneMinimap {
public:
    /// Edge of the minimap's frame, canvas units.
    static constexpr float kFrameSize = 220.0f;

    /// Builds both under `canvas` for `gameplay`, the map drawn from `city`.
    static void Build(engine::Transform* canvas, game::Gameplay& gameplay, const CityLayout& city);
};

}  // namespace content
