#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// The garage's car pictures in one RGBA8 image: `columns` cells per row, `names[i]` in cell i
/// (row-major from the top left), rows bottom-up like engine textures.
///
/// On disk ("garage_thumbs.bin" in the data folder) the atlas is one little-endian file: the
/// magic "SLGTHMB1", the format version, cell width and height, columns, the number of cars,
/// each name (u16 length, UTF-8 bytes), the image width and height, the pixels, and an FNV-1a
/// checksum of everything before it. The file is outside data: `Decode` accepts it only when
/// every field is in range, its size is exactly what the header says, the checksum matches and
/// it holds the cars and cell size asked for; anything else is refused with the reason.
struct GarageThumbAtlas {
    /// Limits of what a file may declare.
    static constexpr int kMaxCellSide = 1024;
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxCars = 1024;
    static constexpr std::size_t kMaxNameBytes = 256;
    /// Format version written into the file.
    static constexpr std::uint32_t kVersion = 1;

    /// Size of one picture, pixels.
    int cellWidth = 0;
    int cellHeight = 0;
    /// Cells per row, ≥ 1.
    int columns = 1;
    /// Catalogue names, one per cell.
    std::vector<std::string> names;
    /// RGBA8 pixels of the whole image, width() × height() × 4 bytes, rows bottom-up.
    std::vector<std::uint8_t> pixels;

    /// Rows of cells for `names`.
    [[nodiscard]] int rows() const;
    /// Image size, pixels.
    [[nodiscard]] int width() const { return cellWidth * columns; }
    [[nodiscard]] int height() const { return cellHeight * rows(); }
    /// Lower-left pixel of cell `index` in the image (rows bottom-up).
    [[nodiscard]] int CellX(int index) const;
    [[nodiscard]] int CellY(int index) const;
    /// An atlas of `count` transparent cells, sized for it.
    static GarageThumbAtlas Blank(std::vector<std::string> names, int cellWidth, int cellHeight, int columns);

    /// The file's bytes.
    [[nodiscard]] std::vector<std::uint8_t> Encode() const;
    /// The atlas in `bytes` if it is sound and holds exactly `expectedNames` at the cell size
    /// asked for; nullopt with the reason in `error` otherwise.
    static std::optional<GarageThumbAtlas> Decode(const std::vector<std::uint8_t>& bytes,
                                                  const std::vector<std::string>& expectedNames, int cellWidth,
                                                  int cellHeight, std::string& error);

    /// Reads and decodes `file` (at most the size its header may need); nullopt with the
    /// reason when it is missing, unreadable or refused.
    static std::optional<GarageThumbAtlas> Read(const std::filesystem::path& file,
                                                const std::vector<std::string>& expectedNames, int cellWidth,
                                                int cellHeight, std::string& error);
    /// Writes the atlas to `file` through a temporary file renamed over it; false with the
    /// reason on failure (nothing half-written is left under the name).
    [[nodiscard]] bool Write(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace game
