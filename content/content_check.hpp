#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace content {

/// Checks the content files of `dataDir` the game cannot run without, before anything is
/// registered: cars.json (every row within its physical ranges), game_settings.json (a valid
/// catalogue with a selectable civil and police car), localization.csv (a sound term table),
/// security.json (a usable pass phrase, without which saves would not read back),
/// city_generator.json (every parameter in its range, the streets leaving room for lots) and
/// mode_tuning.json (the chase modes' tuning within its ranges) and leaderboards.json (every
/// leaderboard's id, LeaderboardIds). nullopt when all are usable;
/// otherwise the problems, one per line, each starting with its file's path.
/// Reads only; logs nothing and changes no setting.
std::optional<std::string> CheckContent(const std::filesystem::path& dataDir);

}  // namespace content
