/*
 * Entry point of the relay: it parses the arguments, loads the car names and serves until a signal
 * or the time limit ends the loop. A wrong argument exits with 2, a missing catalogue or an
 * unavailable port with 1.
 */
#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/room_server_command.hpp"
#include "engine/core/log.hpp"

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int /*signal*/) {
    // The handler only sets a flag; RunRoomServer polls it and shuts down outside the signal
    // context.
    stopRequested.store(true);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::RoomServerParse parsed = app::ParseRoomServerCommand(args, std::cout, std::cerr);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    std::string error;
    const std::vector<std::string> carNames = app::LoadCatalogueCarNames(parsed.command.contentDir, &error);
    if (carNames.empty()) {
        std::cerr << "sirenline-roomserver: no car catalogue: " << error << "\n";
        return 1;
    }
    engine::Log::SetEcho(true);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    return app::RunRoomServer(parsed.command, carNames, stopRequested);
}
