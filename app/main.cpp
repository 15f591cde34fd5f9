#include <string>
#include <vector>

#include <iostream>

#include "app/content_location.hpp"
#include "app/game_host.hpp"
#include "app/launch_options.hpp"
#include "app/prefs_command.hpp"
#include "game/persistence/security_helper.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "prefs") {
        // The inspector must unscramble with the same pass phrase the game uses, from the same
        // content folder; without it the dump would read every record wrongly.
        const app::ContentLocation content = app::ContentLocation::Find(app::ContentLocation::ForThisProcess(""));
        if (!content.error.empty()) {
            std::cerr << "sirenline: " << content.error << "\n";
            return 1;
        }
        game::SecurityHelper::LoadPassPhraseSetting(content.folder / "data" / "security.json");
        return app::RunPrefsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr, std::cin);
    }
    const app::ParseResult parsed = app::ParseLaunchOptions(args);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    return app::RunGame(parsed.options);
}
