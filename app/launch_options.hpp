#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

/// Everything the command line decides about one run of the game. Paths are as typed: relative
/// ones are relative to the folder the command was started in.
struct LaunchOptions {
    bool headless = false;
    std::optional<double> seconds;       ///< End after this many seconds of game clock (finite, > 0).
    std::optional<int> seed;             ///< Seed of the one random generator; none = time-based.
    std::string dataDir;                 ///< Save folder; empty = the platform default.
    std::string contentDir;              ///< Content folder (holds data/); empty = searched for.
    std::string mode;                    ///< thief, police, challenge, cartest, multiplayer; empty = menu.
    std::string car;                     ///< Catalogue name of the player's car; empty = the saved choice.
    bool autopilot = false;              ///< An AI drives the player's car.
    bool districtTour = false;           ///< The player's car drives into each outer district and back.
    std::optional<int> race;             ///< Challenge mode: start straight into this race (0..12).
    std::string report;                  ///< "json": a summary of the session on stdout.
    bool bench = false;                  ///< Headless as fast as possible, with a speed figure.
    std::string screenshot;              ///< PNG path for the last frame before exit (windowed runs).
    std::optional<double> simulatePause; ///< Headless: a pause and resume at this game second (finite, >= 0).
    int width = 1280;                    ///< Window width in pixels (--resolution), 64..16384.
    int height = 720;                    ///< Window height in pixels (--resolution), 64..16384.
    bool fullscreen = false;             ///< Cover the whole display.
    bool vsync = true;                   ///< Wait for the display's refresh (off: --no-vsync).
    bool dev = false;                    ///< Development tools in the scenes (also on in development builds).
    std::string adPreview;               ///< Development aid: banner, interstitial, video, shop or store shown once ads are ready.
    std::optional<float> raceLevel;      ///< With --race: the opponents' level, 0 (easiest) to 1; none = adaptive.

    // The garage as the first screen (until the menu opens it).
    bool garage = false;                 ///< Open the garage: to browse, or to pick the car for --mode and play.

    // Multiplayer.
    std::string serverHost;              ///< Multiplayer: the room server's host (--server); empty = one inside the game.
    int serverPort = 0;                  ///< Multiplayer: the room server's UDP port, 1..65535 with serverHost.
    int pedestrians = 100;               ///< Pedestrians walking the city (--pedestrians), 0..500.
    std::string replay;                  ///< A recorded session to play back; empty = play live.
    bool varyingSteps = false;           ///< Headless: frames of varying length, as a window's.
    std::optional<double> replayFrom;    ///< --replay: show from this second of the recording on (finite, >= 0).
};

/// "HOST:PORT" → host (letters, digits, '.', '-', up to 253 characters) and port 1..65535; nullopt otherwise.
std::optional<std::pair<std::string, int>> ParseServerAddress(std::string_view text);

/// Outcome of reading the command line: run with `options`, or exit with `exitCode`.
struct ParseResult {
    LaunchOptions options;
    std::optional<int> exitCode;  ///< Set when the run ends here: 0 for --help/--version, 2 for bad usage.
};

/// Reads `args` (argv without the program name). `--help` or `-h` anywhere prints the help and
/// wins over every other word; otherwise a wrong word prints a one-line reason and the usage on
/// stderr and ends with status 2. Also refuses combinations that cannot work (a windowed
/// `--simulate-pause`, a headless `--screenshot`, a screenshot in a folder that does not exist),
/// so that nothing runs before the mistake is shown.
ParseResult ParseLaunchOptions(const std::vector<std::string>& args);

/// The short usage of every command of the executable (one synopsis per line).
std::string_view LaunchUsage();

}  // namespace app
