#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// Everything the command line decides about one run of the game.
struct LaunchOptions {
    bool headless = false;
    std::optional<double> seconds;       ///< End after this many seconds of game clock (> 0).
    std::optional<int> seed;             ///< Seed of the one random generator; none = time-based.
    std::string dataDir;                 ///< Save folder; empty = the platform default.
    std::string mode;                    ///< thief, police, challenge, cartest, multiplayer; empty = menu.
    std::string car;                     ///< Catalogue name of the player's car; empty = the saved choice.
    bool autopilot = false;              ///< An AI drives the player's car.
    std::string report;                  ///< "json": a summary of the session on stdout.
    bool bench = false;                  ///< Headless as fast as possible, with a speed figure.
    std::string screenshot;              ///< PNG path for the last frame before exit.
    std::optional<double> simulatePause; ///< Headless: a pause and resume at this game second.
    int width = 1280;                    ///< Window width in pixels (--resolution).
    int height = 720;                    ///< Window height in pixels (--resolution).
    bool fullscreen = false;             ///< Cover the whole display.
    bool vsync = true;                   ///< Wait for the display's refresh (off: --no-vsync).
    bool dev = false;                    ///< Development tools in the scenes (also on in development builds).
};

/// Outcome of reading the command line: run with `options`, or exit with `exitCode`.
struct ParseResult {
    LaunchOptions options;
    std::optional<int> exitCode;  ///< Set when the run ends here: 0 for --help/--version, 2 for bad usage.
};

/// Reads `args` (argv without the program name); prints help, version or usage as needed.
ParseResult ParseLaunchOptions(const std::vector<std::string>& args);

}  // namespace app
