#pragma once

namespace engine {
class Canvas;
}  // namespace engine

namespace game {
class Car;
class DebugUIConsole;
class FPSText;
class Gameplay;
class TestScene;
class VersionText;
}  // namespace game

namespace content {

/// The diagnostics of a scene on their own screen canvas "DiagnosticsCanvas" (above the game's
/// canvases, nothing on it catches touches but its buttons):
///
/// - "FpsText" (FPSText) at the bottom centre and "VersionText" (VersionText) in the lower left
///   corner, always;
/// - with development tools only: "DebugConsole", a translucent panel under the top centre whose
///   child "Lines" holds the on-screen console (DebugUIConsole, open at start; backquote or both
///   gamepad sticks close and open it), a "TestScene" object writing the watched car's speed to
///   it, and "DevelopmentTools", which switches the console on when the scene wakes (the console
///   is built switched off, so without the tools nothing of it runs).
class DiagnosticsOverlay {
public:
    /// The main parts one build made; the development parts are nullptr without the tools.
    struct Result {
        engine::Canvas* canvas = nullptr;
        game::FPSText* fps = nullptr;
        game::VersionText* version = nullptr;
        game::DebugUIConsole* console = nullptr;
        game::TestScene* testScene = nullptr;
    };

    /// Builds the overlay into the active scene (or the scene being built). Main thread only.
    static Result Build(bool developmentTools);
    /// Lets the console's TestScene watch the session's player car once the session made it.
    static void WatchSessionCar(const Result& overlay, game::Gameplay& gameplay);
    /// Lets the console's TestScene watch `car` (nothing without the tools).
    static void WatchCar(const Result& overlay, game::Car* car);
    /// Test-scene controls: a "Restart" button in the upper left corner that reloads the scene
    /// (Actions) and Escape, or the device's back button, to quit (QuitOnEscapeOrBack).
    static void AddTestSceneControls(const Result& overlay);
};

}  // namespace content
