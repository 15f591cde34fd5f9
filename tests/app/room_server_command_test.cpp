/*
 * Checks how the room server's command line is parsed and that the car names can be loaded, all in
 * process. The parser writes to the streams it is given and returns a command with an optional
 * exit status: none means the command can be used, 2 a usage error explained on `err`, 0 a help
 * request answered on `out`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/room_server_command.hpp"

namespace app {
namespace {

TEST(RoomServerCommand, ReadsTheThreeSettings) {
    std::ostringstream out;
    std::ostringstream err;
    const RoomServerParse parsed =
        ParseRoomServerCommand({"--port", "7400", "--max-players", "4", "--max-rooms", "250"}, out, err);
    // The command's fields count only when there is no exit status, so this check is fatal.
    ASSERT_FALSE(parsed.exitCode.has_value()) << err.str();
    EXPECT_EQ(parsed.command.port, 7400);
    EXPECT_EQ(parsed.command.maxPlayers, 4);
    EXPECT_EQ(parsed.command.maxRooms, 250);
}

TEST(RoomServerCommand, AWrongWordPrintsTheUsage) {
    // Port 70000 is past 65535, the highest port number, and the last line lacks a value for its
    // option.
    const std::vector<std::vector<std::string>> lines{
        {"--port", "0"},          {"--port", "70000"},       {"--port", "x"},           {"--max-players", "1"},
        {"--max-players", "17"},  {"--max-rooms", "0"},      {"--idle-seconds", "0"},   {"--frobnicate"},
        {"--port"},
    };
    for (const auto& line : lines) {
        std::ostringstream out;
        std::ostringstream err;
        const RoomServerParse parsed = ParseRoomServerCommand(line, out, err);
        EXPECT_EQ(parsed.exitCode, 2) << line.front();
        EXPECT_NE(err.str().find("usage: sirenline-roomserver"), std::string::npos) << err.str();
    }
}

TEST(RoomServerCommand, HelpWinsOverEverything) {
    std::ostringstream out;
    std::ostringstream err;
    // Port 0 alone gives status 2 in the test above, so 0 here shows that help wins even after a
    // bad value.
    const RoomServerParse parsed = ParseRoomServerCommand({"--port", "0", "--help"}, out, err);
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_NE(out.str().find("--max-rooms"), std::string::npos);
}

TEST(RoomServerCommand, TheCatalogueGivesTheCarNames) {
    std::string error;
    const std::vector<std::string> names = LoadCatalogueCarNames("", &error);
    ASSERT_FALSE(names.empty()) << error;
    // Searches the list, so the order of the catalogue does not matter.
    EXPECT_NE(std::find(names.begin(), names.end(), "Hatchback"), names.end());
}

}  // namespace
}  // namespace app
