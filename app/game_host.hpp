#pragma once

#include "app/launch_options.hpp"

namespace app {

/// Runs one session of the game as `options` say; returns the process exit status.
int RunGame(const LaunchOptions& options);

}  // namespace app
