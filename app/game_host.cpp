#include "app/game_host.hpp"

int app::RunGame(const LaunchOptions&) { return 0; }
