#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The command line of sirenline-roomserver.
struct RoomServerCommand {
    std::uint16_t port = 7350;      ///< UDP port, 1..65535.
    int maxPlayers = 4;             ///< Players per room, 2..16.
    int maxRooms = 256;             ///< Rooms at once, 1..4096.
    double idleSeconds = 30.0;      ///< A silent peer is dropped after this long, seconds (> 0).
    std::string contentDir;         ///< Content folder holding data/game_settings.json; empty = searched for.
    std::optional<double> seconds;  ///< Stop after this many seconds (tests, measurements); none = run until a signal.
};

/// Outcome of reading the command line: run with `command`, or exit with `exitCode`.
struct RoomServerParse {
    RoomServerCommand command;
    std::optional<int> exitCode;  ///< 0 after --help, 2 after a wrong word (usage on `err`).
};

/// Reads `args` (argv without the program name); help goes to `out`, mistakes and the usage to `err`.
RoomServerParse ParseRoomServerCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The catalogue's car names from `<contentDir>/data/game_settings.json`, checked as the game
/// checks it; empty with the reason in *error when the file is missing or malformed.
std::vector<std::string> LoadCatalogueCarNames(const std::string& contentDir, std::string* error);

/// Runs the relay until `stop` is set (or `command.seconds` passed); the exit status.
int RunRoomServer(const RoomServerCommand& command, const std::vector<std::string>& carNames,
                  const std::atomic<bool>& stop);

}  // namespace app
