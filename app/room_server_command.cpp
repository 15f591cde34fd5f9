/*
 * Implements the relay program's three steps, called in turn by its main function.
 * ParseRoomServerCommand turns the arguments into a command or an exit code, LoadCatalogueCarNames
 * reads the car names from the game's settings file, and RunRoomServer starts the server and
 * services it until told to stop. The names reach the server as a check that ignores case, so a
 * car can be matched against the catalogue however it is capitalized.
 */
#include "app/room_server_command.hpp"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>

#include "app/content_location.hpp"
#include "engine/core/log.hpp"
#include "engine/net/room_server.hpp"
#include "game/settings/game_settings_file.hpp"

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: sirenline-roomserver [--port P] [--max-players N] [--max-rooms R] [--idle-seconds S]\n"
    "                            [--content-dir DIR] [--seconds S] [--help]\n";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can hold, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

RoomServerParse ParseRoomServerCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RoomServerParse result;
    RoomServerCommand& c = result.command;
    CLI::App cli{"sirenline-roomserver: the multiplayer relay of Sirenline.", "sirenline-roomserver"};
    // Parsed as an int so the range check sees the number as typed: 70000 is refused instead of
    // being narrowed to 4464.
    int port = c.port;
    cli.add_option("--port", port, "UDP port to listen on (1 to 65535)")->type_name("P")->check(CLI::Range(1, 65535));
    cli.add_option("--max-players", c.maxPlayers, "Players per room (2 to 16)")->type_name("N")->check(CLI::Range(2, 16));
    cli.add_option("--max-rooms", c.maxRooms, "Rooms at once (1 to 4096)")->type_name("R")->check(CLI::Range(1, 4096));
    cli.add_option("--idle-seconds", c.idleSeconds, "Drop a player silent for this long (1 to 3600 s)")
        ->type_name("S")
        ->check(CLI::Range(1.0, 3600.0));
    cli.add_option("--content-dir", c.contentDir, "The game's content folder (default: found beside the program)")
        ->type_name("DIR");
    cli.add_option("--seconds", c.seconds, "Stop after S seconds (default: run until interrupted)")
        ->type_name("S")
        ->check(CLI::Range(0.001, 1.0e7));
    // Looked for before parsing, so help is shown with exit code 0 even beside a wrong argument,
    // as in "--port 0 --help".
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        out << cli.help();
        result.exitCode = 0;
        return result;
    }
    // CLI11's parse overload for a vector expects the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Unknown options, malformed numbers and values out of range all end up here.
        err << "sirenline-roomserver: " << e.what() << "\n" << kUsage;
        result.exitCode = 2;
        return result;
    }
    c.port = static_cast<std::uint16_t>(port);
    return result;
}

std::vector<std::string> LoadCatalogueCarNames(const std::string& contentDir, std::string* error) {
    const ContentLocation content = ContentLocation::Find(ContentLocation::ForThisProcess(contentDir));
    if (!content.error.empty()) {
        *error = content.error;
        return {};
    }
    const std::optional<std::string> text =
        game::GameSettingsFile::ReadText(content.folder / "data" / "game_settings.json", error);
    // Check runs on the raw text first, so the parsing below deals only with settings that passed
    // it.
    if (!text || !game::GameSettingsFile::Check(*text, error)) {
        return {};
    }
    std::vector<std::string> names;
    // The last argument turns exceptions off: a syntax error would give a discarded value instead
    // of a throw.
    const nlohmann::json catalogue = nlohmann::json::parse(*text, nullptr, false);
    for (const nlohmann::json& car : catalogue.value("carSettings", nlohmann::json::array())) {
        names.push_back(car.value("name", std::string{}));
    }
    return names;
}

int RunRoomServer(const RoomServerCommand& command, const std::vector<std::string>& carNames,
                  const std::atomic<bool>& stop) {
    engine::RoomServerOptions options;
    options.port = command.port;
    options.maxPlayers = static_cast<std::size_t>(command.maxPlayers);
    options.maxRooms = static_cast<std::size_t>(command.maxRooms);
    options.idleTimeoutSeconds = command.idleSeconds;
    // The names are captured by reference, so the caller's vector has to stay alive and unchanged
    // while the server runs; the server is destroyed when this function returns.
    options.carNameCheck = [&carNames](std::string_view name) {
        return std::any_of(carNames.begin(), carNames.end(),
                           [name](const std::string& known) { return SameIgnoringCase(known, name); });
    };
    std::unique_ptr<engine::RoomServer> server = engine::RoomServer::Start(std::move(options));
    if (!server) {
        std::cerr << "sirenline-roomserver: cannot listen on UDP port " << command.port << "\n";
        return 1;
    }
    // std::endl flushes, so a program reading this output through a pipe gets the line before the
    // loop starts.
    std::cout << "sirenline-roomserver: listening on UDP port " << server->port() << std::endl;
    const auto start = std::chrono::steady_clock::now();
    // Without a time limit this is never true. The steady clock keeps the limit unaffected by
    // changes to the system time.
    const auto due = [&] {
        return command.seconds &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= *command.seconds;
    };
    // Both conditions are tested between Service calls, so a stop takes effect once the current
    // call has returned.
    while (!stop.load() && !due()) {
        server->Service(10, 1024);
    }
    return 0;
}

}  // namespace app
