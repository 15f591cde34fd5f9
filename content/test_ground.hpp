#pragma once

#include <string>

namespace content {

/// Name of the drivable test scene.
inline constexpr const char* kTestGroundSceneName = "TestGround";

/// Registers the scene "TestGround": a 400 m flat ground with ramps, walls and cones, a sun, a
/// follow camera and the car template "Game/Cars/<carName>" in the Player role, driven by a
/// VehicleTouchInput (keyboard, gamepad or on-screen controls), with the diagnostics overlay, a
/// restart button and Escape to quit (DiagnosticsOverlay; the console shows the car's speed when
/// `developmentTools`). Main thread only.
void RegisterTestGround(std::string carName, bool developmentTools = false);

}  // namespace content
