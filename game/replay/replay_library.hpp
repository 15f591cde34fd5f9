#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/expected.hpp"
#include "game/replay/replay_file.hpp"

namespace game {

/// The saved replays of a data folder, in its `replays/` folder. The game names every file
/// itself ("session-<UTC date>-<time>-<n>.slreplay", "kept-..." once kept), so no outside text
/// ever becomes a path; names handed in (Keep, Path) are checked against that pattern. Saving
/// writes a temporary file and renames it over, so a crash leaves the old files whole, then keeps
/// the newest kRetained sessions besides every kept one.
class ReplayLibrary {
public:
    /// Sessions kept besides the kept ones.
    static constexpr std::size_t kRetained = 20;
    /// File name ending of a replay.
    static constexpr std::string_view kExtension = ".slreplay";

    /// One saved replay, as a menu lists it.
    struct Entry {
        /// File name inside the folder.
        std::string name;
        /// True when the player kept it (it is never removed by retention).
        bool kept = false;
        /// File size, bytes.
        std::uintmax_t bytes = 0;
    };

    /// The library of `dataFolder` (its `replays/` subfolder, made when first saved to).
    explicit ReplayLibrary(std::filesystem::path dataFolder);

    /// The saved replays, newest first; an unreadable folder lists nothing.
    [[nodiscard]] std::vector<Entry> List() const;
    /// Saves `file` under a new name and applies retention; the name, or why it failed.
    engine::Expected<std::string> Save(const ReplayFile& file) const;
    /// Marks the replay `name` (as List gives it) as kept; kept names stay kept. The new name.
    engine::Expected<std::string> Keep(std::string_view name) const;
    /// Gives the kept replay `name` back to retention; unkept names stay as they are. The new name.
    engine::Expected<std::string> Unkeep(std::string_view name) const;
    /// The replay `name` read and checked (ReplayFile::Decode), for a list that shows its mode,
    /// car and length; a failure for a name not of this library, a missing or damaged file.
    [[nodiscard]] engine::Expected<ReplayFile> Read(std::string_view name) const;
    /// The full path of `name` when it is one of this library's names, else a failure.
    [[nodiscard]] engine::Expected<std::filesystem::path> Path(std::string_view name) const;
    /// Removes the oldest unkept replays beyond kRetained.
    void Prune() const;
    /// The folder the replays live in.
    [[nodiscard]] const std::filesystem::path& folder() const noexcept { return folder_; }
    /// True when `name` has the shape of a name this library makes.
    static bool IsLibraryName(std::string_view name);

private:
    std::filesystem::path folder_;
};

}  // namespace game
