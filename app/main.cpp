#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "app/launch_options.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseLaunchOptions(args);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    return app::RunGame(parsed.options);
}
