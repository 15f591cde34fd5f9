#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class Gameplay;
}  // namespace game

namespace content {

struct CityLayout;

/// The challenges of the game scene: one race challenge per race of the city whose track passed
/// its checks, each with a trigger volume across the road at its start line and a marker on the
/// map; the challenge panel (compete for credits, watch a video, practise, leave), the loading
/// panel's fade and bar, and the race screen with its finish panel, all handed to the session's
/// challenge manager. Built only for challenge sessions (the chase modes remove the manager).
class GameSceneChallenges {
public:
    /// Base price of a technical, a fast and a figure-eight race, credits.
    static constexpr int kTechnicalPrice = 100;
    static constexpr int kFastPrice = 150;
    static constexpr int kFigureEightPrice = 125;
    /// Laps of a competitive race.
    static constexpr int kLaps = 3;
    /// Size of a trigger volume: across the road, high, along the road (metres).
    static constexpr float kTriggerWidth = 14.0f;
    static constexpr float kTriggerHeight = 4.0f;
    static constexpr float kTriggerDepth = 6.0f;

    /// Builds the challenges of `city` and their screens under `canvas`, into `gameplay`'s
    /// challenge manager, race screen and loading panel (which must exist).
    static void Build(engine::Transform* canvas, game::Gameplay& gameplay, const CityLayout& city);
};

}  // namespace content
