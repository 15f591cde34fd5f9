/*
 * Turns the command-line words into LaunchOptions, or into an exit code once help, the version or
 * a complaint has been printed. CLI11 checks each word by itself through the small validators;
 * CheckCombination and CheckGarage then judge the filled options together. Text that needs
 * converting, such as the window size and the server address, is parsed twice by the same
 * function, once to validate and once to store, so both steps accept the same forms. Conversion
 * comes last, after every check has passed.
 */
#include "app/launch_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/application.hpp"

namespace app {
namespace {

// Inclusive limits for each side in ParseResolution. The messages of ResolutionCheck and the help
// of --resolution spell out 64 and 16384 by hand, so a change here must be made there too.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// Written by hand, not generated from AddOptions: an option declared there does not appear here by
// itself. UsageError prints it after each complaint, and LaunchUsage hands it out as a view of
// static text.
constexpr std::string_view kUsage =
    "usage: sirenline [--headless] [--seconds S] [--seed N] [--data-dir DIR] [--content-dir DIR]\n"
    "                 [--mode thief|police|challenge|cartest|multiplayer] [--car NAME] [--autopilot]\n"
    "                 [--race N] [--report json] [--bench] [--screenshot PATH] [--simulate-pause S]\n"
    "                 [--resolution WxH] [--fullscreen] [--no-vsync] [--garage] [--server HOST:PORT] [--help] [--version]\n"
    "                 [--level L (with --race)]\n"
    "                 [--replay FILE [--replay-from S]] [--varying-steps]\n"
    "       sirenline prefs dump [--data-dir DIR]\n"
    "       sirenline prefs reset [--data-dir DIR] [--yes]\n";

// CLI11 appends this below the generated option list. AddOptions declares no prefs command, so
// ParseLaunchOptions refuses those words as unexpected arguments.
constexpr const char* kHelpFooter =
    "Other commands:\n"
    "  sirenline prefs dump [--data-dir DIR]          print every saved entry as JSON\n"
    "  sirenline prefs reset [--data-dir DIR] [--yes] empty the save store (asks first unless --yes)\n"
    "\nEnvironment:\n"
    "  SIRENLINE_CONTENT_DIR   the content folder when --content-dir is not given\n";

// The whole of `text` as a number, or nullopt (no partial reads, no leading blanks).
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and takes no leading plus sign. It stops at the first
    // character that does not fit, so "12x" parses as 12 with `stop` before the x, and the
    // comparison with `end` turns that into nullopt. A value too large for T comes back as an
    // error, not wrapped.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Validator of a number of seconds: finite, and above 0 (`allowZero` false) or from 0.
auto SecondsCheck(bool allowZero) {
    // CLI11 takes an empty string from a validator as acceptance and any other text as the reason
    // for refusal; the checks below follow the same convention.
    return [allowZero](const std::string& text) -> std::string {
        const std::optional<double> value = ParseWhole<double>(text);
        // from_chars also reads "inf" and "nan" as doubles, hence the isfinite test; without it an
        // infinite time would pass as above 0.
        const bool fits = value && std::isfinite(*value) && (allowZero ? *value >= 0.0 : *value > 0.0);
        if (fits) {
            return {};
        }
        return std::string("expected a number of seconds ") + (allowZero ? "from 0" : "above 0") + ", got " +
               Quoted(text);
    };
}

// Relies on int being 32 bits wide: 2147483648 overflows in ParseWhole and is refused. Validators
// run before CLI11 converts the text itself, so forms such as "0x10" are turned away here.
std::string SeedCheck(const std::string& text) {
    if (ParseWhole<int>(text)) {
        return {};
    }
    return "expected a whole number from -2147483648 to 2147483647, got " + Quoted(text);
}

// Validator of a word that names something: an empty one would silently mean the default.
auto NotEmpty(const char* what) {
    // Captures the bare pointer, so `what` must outlive the parse; the callers pass string
    // literals.
    return [what](const std::string& text) -> std::string {
        return text.empty() ? std::string("needs ") + what + ", got an empty word" : std::string();
    };
}

std::string LevelCheck(const std::string& text) {
    const std::optional<float> value = ParseWhole<float>(text);
    // Both bounds are included. NaN fails either comparison and infinity fails the upper one, so
    // no separate finite test is needed.
    if (value && *value >= 0.0f && *value <= 1.0f) {
        return {};
    }
    return "expected an opponent level from 0 to 1, got " + Quoted(text);
}

// "1920x1080" → (1920, 1080); each side from kMinWindowSide to kMaxWindowSide pixels.
std::optional<std::pair<int, int>> ParseResolution(const std::string& text) {
    // Splits at the first lowercase x. In "1920x1080x2" the second part is "1080x2", which
    // ParseWhole refuses, and "1920x" leaves an empty height, refused as well. Text without an x,
    // including the empty text of an absent option, gives nullopt.
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> w = ParseWhole<int>(std::string_view(text).substr(0, x));
    const std::optional<int> h = ParseWhole<int>(std::string_view(text).substr(x + 1));
    const auto fits = [](std::optional<int> side) {
        return side && *side >= kMinWindowSide && *side <= kMaxWindowSide;
    };
    if (!fits(w) || !fits(h)) {
        return std::nullopt;
    }
    return std::make_pair(*w, *h);
}

std::string ResolutionCheck(const std::string& text) {
    if (ParseResolution(text)) {
        return {};
    }
    return "expected WIDTHxHEIGHT, each from 64 to 16384 pixels, got " + Quoted(text);
}

std::string ServerCheck(const std::string& text) {
    if (ParseServerAddress(text)) {
        return {};
    }
    return "expected HOST:PORT (a host name or IPv4 address and a port from 1 to 65535), got " + Quoted(text);
}

// Why the options cannot run together, or empty. Checked before anything runs, so a mistake
// costs no wait.
std::string CheckCombination(const LaunchOptions& o) {
    // The first problem found is the one reported. `needs(mode)` in AddOptions already refuses
    // --race without any --mode; this narrows it to one mode, so "--race 3 --mode thief" gets
    // through the parser and stops here.
    if (o.race && o.mode != "challenge") {
        return "--race works only with --mode challenge";
    }
    if (o.raceLevel && !o.race) {
        return "--level sets the opponents of one race: add --race N";
    }
    if (!o.serverHost.empty() && o.mode != "multiplayer") {
        return "--server works only with --mode multiplayer";
    }
    // ParseLaunchOptions sets `headless` for --bench before calling this, so --bench counts as
    // headless here and in the two later tests of that flag.
    if (o.simulatePause && !o.headless) {
        return "--simulate-pause works only in headless runs (add --headless)";
    }
    if (o.replayFrom && o.replay.empty()) {
        return "--replay-from works only with --replay";
    }
    if (o.varyingSteps && !o.headless) {
        return "--varying-steps works only in headless runs (add --headless)";
    }
    // --level and --server need no mention: the checks above already tie them to --race and
    // --mode, which are refused here.
    if (!o.replay.empty() && (!o.mode.empty() || !o.car.empty() || o.seed || o.autopilot || o.race ||
                              o.districtTour || o.bench || o.simulatePause || o.varyingSteps)) {
        return "--replay plays the recorded mode, car, seed and driving: it takes no --mode, --car, --seed, "
               "--autopilot, --race, --district-tour, --bench, --simulate-pause or --varying-steps";
    }
    // The overloads taking an error code do not throw; a failed query reads as false. A data
    // folder that does not exist yet therefore passes, and only an existing non-folder is refused.
    std::error_code ec;
    if (!o.dataDir.empty() && std::filesystem::exists(o.dataDir, ec) &&
        !std::filesystem::is_directory(o.dataDir, ec)) {
        return "--data-dir: " + Quoted(o.dataDir) + " is not a folder";
    }
    // Everything below concerns the screenshot alone, so a check on any other option has to go
    // above this return.
    if (o.screenshot.empty()) {
        return {};
    }
    if (o.headless) {
        return "--screenshot needs a window: headless runs draw nothing";
    }
    const std::filesystem::path shot(o.screenshot);
    if (std::filesystem::is_directory(shot, ec)) {
        return "--screenshot: " + Quoted(o.screenshot) + " is a folder; give a file name such as " +
               Quoted((shot / "shot.png").string());
    }
    // A bare file name such as "last.png" has an empty parent path, which is_directory would not
    // accept, so the current folder stands in. For "out/last.png" the folder tested is "out",
    // which must already exist; nothing here creates it.
    const std::filesystem::path folder = shot.has_parent_path() ? shot.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        return "--screenshot: there is no folder " + Quoted(folder.string()) + " to write " +
               Quoted(o.screenshot) + " in";
    }
    return {};
}

// Writes to stderr, leaving stdout to the output that was asked for, and returns the exit status
// so that callers can report and set `exitCode` in one statement.
int UsageError(std::string_view reason) {
    std::cerr << "sirenline: " << reason << "\n" << kUsage << "Run 'sirenline --help' to see every option.\n";
    return 2;
}


// --garage: the garage first, with --mode choosing which cars it offers and what is played after.
void AddGarageOption(CLI::App& cli, LaunchOptions& o) {
    // CLI11 looks up names given to excludes() at once and throws if one is not declared yet, so
    // this must run after --autopilot, --district-tour and --race are added.
    cli.add_flag("--garage", o.garage,
                 "Open the garage first: browse the cars, or with --mode pick the car to play that mode with")
        ->excludes("--autopilot")
        ->excludes("--district-tour")
        ->excludes("--race");
}

std::string CheckGarage(const LaunchOptions& o) {
    // An exclusion in CLI11 concerns the whole option, whereas only one value of --mode clashes
    // with --garage, so the test waits until the parse has filled `mode`.
    if (o.garage && o.mode == "cartest") {
        return "--garage opens the garage, where a test drive is chosen; drop --mode cartest";
    }
    return {};
}

// Declares every option of `cli`, reading into `o`; the window size and the vsync switch land
// in `resolution` and `noVsync` first, to be checked and converted after the parse.
void AddOptions(CLI::App& cli, LaunchOptions& o, std::string& resolution, bool& noVsync) {
    // CLI11 keeps references to the variables bound below and writes to them during the parse, so
    // `o`, `resolution` and `noVsync` must stay alive and in place until it ends.
    cli.footer(kHelpFooter);
    cli.set_version_flag("--version", std::string(engine::Application::Version()));
    cli.add_flag("--headless", o.headless, "Run without window or sound on a virtual clock (tests, servers)");
    cli.add_option("--seconds", o.seconds, "End the run after S seconds of game clock (above 0)")
        ->type_name("S")
        ->check(SecondsCheck(false));
    cli.add_option("--seed", o.seed, "Seed the random generator; the same seed and saves replay a run")
        ->type_name("N")
        ->check(SeedCheck);
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and the log (default $XDG_DATA_HOME/sirenline)")
        ->type_name("DIR")
        ->check(NotEmpty("a folder"));
    cli.add_option("--content-dir", o.contentDir,
                   "The game's content folder, the one holding data/ (default: found beside the program)")
        ->type_name("DIR")
        ->check(NotEmpty("a folder"));
    // Kept as a pointer because --autopilot, --district-tour and --race name it in needs(), which
    // asks only that --mode be given, not which value it has.
    CLI::Option* mode = cli.add_option("--mode", o.mode, "Start straight into a game mode")
                            ->type_name("MODE")
                            ->check(CLI::IsMember({"thief", "police", "challenge", "cartest", "multiplayer"}));
    cli.add_option("--car", o.car,
                   "Catalogue name of the car to drive (thief mode: a civil car, police mode: a police car); "
                   "without --mode, drive it on the test ground")
        ->type_name("NAME")
        ->check(NotEmpty("a car name"));
    cli.add_flag("--autopilot", o.autopilot,
                 "Let an AI drive the player's car: along the city's roads, or after the thief in police mode")
        ->needs(mode);
    cli.add_flag("--district-tour", o.districtTour,
                 "Drive the player's car out into each outer district and back (watch or measure their streaming)")
        ->needs(mode)
        ->excludes("--autopilot");
    cli.add_option("--race", o.race, "Challenge mode: start straight into race N (0 to 12) with six cars")
        ->type_name("N")
        ->check(CLI::Range(0, 12))
        ->needs(mode);
    cli.add_option("--report", o.report, "At the end, print the session's figures as one JSON object on stdout")
        ->check(CLI::IsMember({"json"}));
    cli.add_flag("--bench", o.bench,
                 "Headless as fast as possible on one thread; prints simulated and car-seconds per wall second");
    cli.add_option("--screenshot", o.screenshot, "Windowed runs: write the last frame before exit as a PNG")
        ->type_name("PATH")
        ->check(NotEmpty("a file name"));
    // Unlike --seconds, this accepts 0, so the pause may come at the very start.
    cli.add_option("--simulate-pause", o.simulatePause,
                   "Headless: send the game to the background at S seconds and bring it back")
        ->type_name("S")
        ->check(SecondsCheck(true));

    cli.add_option("--resolution", resolution,
                   "Window size in pixels, each side from 64 to 16384 (default 1280x720)")
        ->type_name("WxH")
        ->check(ResolutionCheck);
    cli.add_flag("--fullscreen", o.fullscreen, "Cover the whole display");
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    cli.add_option("--level", o.raceLevel,
                   "With --race: the opponents' level from 0 (easiest) to 1 (hardest) instead of the adaptive one")
        ->type_name("L")
        ->check(LevelCheck);
    cli.add_option("--server", o.serverHost,
                   "Multiplayer: join the room server at HOST:PORT (default: run one inside the game and print its port)")
        ->type_name("HOST:PORT")
        ->check(ServerCheck);
    cli.add_flag("--dev", o.dev,
                 "Development tools: the on-screen console (backquote or both gamepad sticks) with the car's speed; "
                 "with --mode challenge --autopilot (no --race) the car starts on the first challenge and takes it");
    cli.add_option("--ad-preview", o.adPreview,
                   "Development aid: once the house ads are ready, show the banner only, the interstitial, a "
                   "rewarded video, the credits shop and daily rewards, or the shop with a test-store purchase")
        ->type_name("KIND")
        ->check(CLI::IsMember({"banner", "interstitial", "video", "shop", "store"}));
    cli.add_option("--pedestrians", o.pedestrians, "Pedestrians walking the city, 0 to 500 (default 100)")
        ->type_name("N")
        ->check(CLI::Range(0, 500));
    cli.add_option("--replay", o.replay,
                   "Play a recorded session (a file in the data folder's replays/) back exactly")
        ->type_name("FILE")
        ->check(NotEmpty("a replay file"));
    cli.add_option("--replay-from", o.replayFrom,
                   "With --replay: run the recording undrawn up to S seconds, then show it from there")
        ->type_name("S")
        ->check(SecondsCheck(true));
    cli.add_flag("--varying-steps", o.varyingSteps,
                 "Headless: frames advance by varying steps, as in a window (for testing replays)");
    AddGarageOption(cli, o);
}

}  // namespace

std::string_view LaunchUsage() { return kUsage; }

std::optional<std::pair<std::string, int>> ParseServerAddress(std::string_view text) {
    // Splits at the last colon: "localhost:4000" gives colon 9, host "localhost" and port 4000. An
    // IPv6 form such as "::1:80" leaves colons in the host and fails the character test. As
    // `colon` equals the host's length, the tests below also refuse an empty host and one beyond
    // 253 characters, the limit for a DNS name.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 253) {
        return std::nullopt;
    }
    const std::string_view host = text.substr(0, colon);
    const bool hostOk = std::all_of(host.begin(), host.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
    });
    const std::optional<int> port = ParseWhole<int>(text.substr(colon + 1));
    // front() needs a non-empty host, which the colon == 0 test above guarantees.
    if (!hostOk || host.front() == '-' || !port || *port < 1 || *port > 65535) {
        return std::nullopt;
    }
    return std::make_pair(std::string(host), *port);
}

// Expects the words without the program name, since no positional argument is declared to take it.
// `exitCode` is set only where the run should end: 0 after help or version, 2 after a usage error.
// On those paths the options may be half filled, with `serverHost` still unsplit and the size not
// converted.
ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions& o = result.options;
    CLI::App cli{"Sirenline: a city driving game of police, thieves and races.", "sirenline"};
    std::string resolution;
    bool noVsync = false;
    AddOptions(cli, o, resolution, noVsync);

    // Asking for help is never a mistake, whatever else the line holds.
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        // Left to the parser, help would surface as CallForHelp, which derives from ParseError,
        // and the handler below would report it as a usage error with status 2.
        std::cout << cli.help();
        result.exitCode = 0;
        return result;
    }
    // The vector overload of CLI11's parse takes the words from the back, so they must be in
    // reverse order. It also consumes the vector, hence a copy of the const `args`.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForVersion&) {
        // CallForVersion derives from ParseError too, so its handler has to come first.
        std::cout << "sirenline " << engine::Application::Version() << "\n";
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = UsageError(e.what());
        return result;
    }
    // Must precede CheckCombination: "--bench --simulate-pause 3" is then accepted without
    // --headless, while "--bench --screenshot a.png" is refused for having no window.
    if (o.bench) {
        o.headless = true;
    }
    if (const std::string problem = CheckCombination(o); !problem.empty()) {
        result.exitCode = UsageError(problem);
        return result;
    }
    if (const std::string problem = CheckGarage(o); !problem.empty()) {
        result.exitCode = UsageError(problem);
        return result;
    }
    // An absent --server leaves `serverHost` empty, which does not parse, so both fields keep
    // their defaults. Otherwise `serverHost` changes from HOST:PORT to the host alone and would no
    // longer parse, so this split can run only once.
    if (const auto address = ParseServerAddress(o.serverHost)) {
        o.serverHost = address->first;
        o.serverPort = address->second;
    }
    // A size given on the line has passed ResolutionCheck, so nullopt here means the option was
    // absent and the default width and height stay.
    if (const auto size = ParseResolution(resolution)) {
        o.width = size->first;
        o.height = size->second;
    }
    o.vsync = !noVsync;
    return result;
}

}  // namespace app
