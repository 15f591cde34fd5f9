#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/garage/garage_car_thumbs.hpp"
#include "game/garage/garage_thumb_atlas.hpp"

namespace game {

/// Makes the garage's thumbnails: each catalogue car's template, copied in the `Garage` role
/// into an empty corner of the scene far from everything else, is drawn by a camera of its own
/// into one cell of an atlas (transparent around the car), which is then kept in the data
/// folder so that later runs only read it. A backend without a GPU (headless) draws nothing and
/// no file is read or written. Main thread, between frames (inside a frame callback).
class GarageThumbStudio {
public:
    /// Size of one thumbnail, pixels, and the atlas's cells per row.
    static constexpr int kCellWidth = 256;
    static constexpr int kCellHeight = 144;
    static constexpr int kColumns = 4;
    /// Name of the cached atlas in the data folder.
    static constexpr const char* kCacheFileName = "garage_thumbs.bin";

    /// Draws every car of `names` (catalogue names with a template) into an atlas; nullopt when
    /// the current renderer draws nothing.
    static std::optional<GarageThumbAtlas> Render(const std::vector<std::string>& names);
    /// The thumbnails of `names`: the atlas in `cacheFile` when it is sound and holds exactly
    /// these cars, otherwise a new rendering that replaces it (a refused file is logged with its
    /// reason). None, touching no file, when the renderer draws nothing.
    static std::vector<GarageCarThumb> LoadOrRender(const std::vector<std::string>& names,
                                                    const std::filesystem::path& cacheFile);
    /// One sprite per cell, all over one texture made of the atlas's pixels.
    static std::vector<GarageCarThumb> Slice(const GarageThumbAtlas& atlas);
};

}  // namespace game
