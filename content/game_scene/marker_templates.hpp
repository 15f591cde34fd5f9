#pragma once

namespace content {

/// The templates the game scene's session copies at run time: one minimap marker per car type
/// and for challenges, and the radar's marker image. Sizes are map units: the minimap's frame
/// shows the map at MarkerTemplates::kMapScale canvas units per metre, so a marker of
/// kMarkerSize map units is kMarkerSize × kMapScale canvas units on screen.
class MarkerTemplates {
public:
    /// Resource paths of the minimap markers.
    static constexpr const char* kPlayer = "Game/MapMarkers/Player";
    /// See kPlayer.
    static constexpr const char* kDriver = "Game/MapMarkers/Driver";
    /// See kPlayer.
    static constexpr const char* kThief = "Game/MapMarkers/Thief";
    /// See kPlayer.
    static constexpr const char* kPolice = "Game/MapMarkers/Police";
    /// See kPlayer.
    static constexpr const char* kChallenge = "Game/MapMarkers/Challenge";
    /// Resource path of the radar's marker image.
    static constexpr const char* kRadarMarker = "Game/Radar/Marker";

    /// Canvas units per metre of the minimap.
    static constexpr float kMapScale = 0.4f;
    /// Edge of a car marker on the minimap, map units (metres).
    static constexpr float kMarkerSize = 40.0f;
    /// Edge of the player's marker, map units.
    static constexpr float kPlayerMarkerSize = 50.0f;
    /// Edge of the radar marker, canvas units.
    static constexpr float kRadarMarkerSize = 18.0f;

    /// Registers every template above (replacing earlier registrations).
    static void Register();
};

}  // namespace content
