#include "app/launch_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <iostream>

#include "engine/core/application.hpp"

namespace app {
namespace {

// "1920x1080" → (1920, 1080); sizes from 64 to 16384 pixels.
std::optional<std::pair<int, int>> ParseResolution(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    const char* end = text.data() + text.size();
    const auto [wEnd, wError] = std::from_chars(text.data(), text.data() + x, w);
    const auto [hEnd, hError] = std::from_chars(text.data() + x + 1, end, h);
    if (wError != std::errc() || hError != std::errc() || wEnd != text.data() + x || hEnd != end) {
        return std::nullopt;
    }
    if (w < 64 || h < 64 || w > 16384 || h > 16384) {
        return std::nullopt;
    }
    return std::make_pair(w, h);
}

}  // namespace

ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions& o = result.options;
    CLI::App cli{"Sirenline: a city driving game of police, thieves and races.", "sirenline"};
    cli.set_version_flag("--version", std::string(engine::Application::Version()));
    cli.add_flag("--headless", o.headless, "Run without window or sound on a virtual clock (tests, servers)");
    cli.add_option("--seconds", o.seconds, "End the run after S seconds of game clock")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Seed the random generator, for reproducible runs");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and the log (default $XDG_DATA_HOME/sirenline)");
    CLI::Option* mode = cli.add_option("--mode", o.mode, "Start straight into a game mode")
                            ->check(CLI::IsMember({"thief", "police", "challenge", "cartest", "multiplayer"}));
    cli.add_option("--car", o.car,
                   "Catalogue name of the car to drive (thief mode: a civil car, police mode: a police car)");
    cli.add_flag("--autopilot", o.autopilot,
                 "Let an AI drive the player's car: along the city's roads, or after the thief in police mode")
        ->needs(mode);
    cli.add_option("--report", o.report, "At the end, print the session's figures as one JSON object on stdout")
        ->check(CLI::IsMember({"json"}));
    cli.add_flag("--bench", o.bench,
                 "Headless as fast as possible on one thread; prints simulated and car-seconds per wall second");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame before exit as a PNG");
    cli.add_option("--simulate-pause", o.simulatePause,
                   "Headless: send the game to the background at S seconds and bring it back")
        ->check(CLI::NonNegativeNumber);

    std::string resolution;
    cli.add_option("--resolution", resolution, "Window size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& text) { return ParseResolution(text) ? std::string() : "expected WIDTHxHEIGHT"; });
    cli.add_flag("--fullscreen", o.fullscreen, "Cover the whole display");
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    cli.add_flag("--dev", o.dev,
                 "Development tools: the on-screen console (backquote or both gamepad sticks) with the car's speed");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::CallForVersion&) {
        std::cout << "sirenline " << engine::Application::Version() << "\n";
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::cerr << "sirenline: " << e.what() << "\n\n" << cli.help();
        result.exitCode = 2;
        return result;
    }
    if (o.bench) {
        o.headless = true;
    }
    if (const auto size = ParseResolution(resolution)) {
        o.width = size->first;
        o.height = size->second;
    }
    o.vsync = !noVsync;
    return result;
}

}  // namespace app
