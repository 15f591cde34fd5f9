#include <string>
#include <vector>

#include <iostream>

#include "app/game_host.hpp"
#include "app/launch_options.hpp"
#include "app/prefs_command.hpp"
#include "content/content_registry.hpp"
#include "game/persistence/security_helper.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "prefs") {
        // The inspector must unscramble with the same pass phrase the game uses.
        game::SecurityHelper::LoadPassPhraseSetting(content::ContentOptions::DefaultDataDir() / "security.json");
        return app::RunPrefsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr, std::cin);
    }
    const app::ParseResult parsed = app::ParseLaunchOptions(args);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    return app::RunGame(parsed.options);
}
