#include <string>
#include <vector>

#include <iostream>

#include "app/game_host.hpp"
#include "app/launch_options.hpp"
#include "app/prefs_command.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "prefs") {
        return app::RunPrefsCommand({args.begin() + 1, args.end()}, std::cout, std::cin);
    }
    const app::ParseResult parsed = app::ParseLaunchOptions(args);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    return app::RunGame(parsed.options);
}
