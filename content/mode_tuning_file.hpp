#pragma once

#include "game/gameplay/mode_tuning.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// What a read of content/data/mode_tuning.json gave: the chase modes' tuning and one line per
/// problem found. The file holds {"thief": {...}, "police": {...}}; a value left out keeps
/// game::ModeTuning's default, a value given must have its type and lie in the range named in
/// the problem. With any problem `tuning` is the defaults throughout (the game refuses to
/// start on such a file; a session built anyway plays today's values).
struct ModeTuningFile {
    /// The tuning read (the defaults when there are problems).
    game::ModeTuning tuning;
    /// Problems, each naming the field: "thief.timeToEscape: -1 is outside 0.1..600 s".
    std::vector<std::string> problems;

    /// Reads a tuning text. Never throws.
    static ModeTuningFile Parse(std::string_view text);
    /// Reads the tuning file `file`; a file that cannot be read gives one problem. Every
    /// problem then starts with the file's path. Logs nothing.
    static ModeTuningFile Load(const std::filesystem::path& file);
    /// The problems, one per line ("" when there are none).
    [[nodiscard]] std::string ProblemText() const;
};

}  // namespace content
