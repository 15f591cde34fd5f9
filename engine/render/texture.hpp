#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

/// An RGBA8 image kept on the CPU; GPU backends upload it lazily whenever `revision()` changed.
///
/// Pixel rows run bottom-up (row 0 is the bottom), matching the bottom-left screen convention
/// and GL texture coordinates. Usable without any GPU. Main thread only.
class Texture {
public:
    /// Sampling between texels.
    enum class FilterMode { Point, Bilinear, Trilinear };
    /// Addressing outside 0..1.
    enum class WrapMode { Repeat, Clamp };

    /// A w × h texture (each clamped to ≥ 1), cleared to transparent black.
    Texture(int width, int height, bool mipmaps);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A new w × h texture (pixels), transparent black.
    static std::shared_ptr<Texture> Create(int width, int height, bool mipmaps = true);
    /// The shared 1 × 1 opaque white texture.
    static std::shared_ptr<Texture> White();
    /// Decodes a PNG file (flipped so row 0 is the bottom); nullptr, logged, when unreadable.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);

    /// Width in pixels, ≥ 1.
    [[nodiscard]] int width() const noexcept { return width_; }
    /// Height in pixels, ≥ 1.
    [[nodiscard]] int height() const noexcept { return height_; }
    /// RGBA bytes, width × height × 4, rows bottom-up; call Apply() after writing.
    [[nodiscard]] std::vector<std::uint8_t>& pixels() noexcept { return pixels_; }
    /// Read-only RGBA bytes.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const noexcept { return pixels_; }
    /// Writes one pixel; coordinates outside the texture are ignored. Call Apply() afterwards.
    void SetPixel(int x, int y, Color32 color);
    /// The pixel at (x, y), clamped to the texture.
    [[nodiscard]] Color32 GetPixel(int x, int y) const;
    /// Fills every pixel with one colour (Apply() still needed).
    void Fill(Color32 color);
    /// Marks the pixels changed so backends upload them again.
    void Apply() noexcept { ++revision_; }
    /// Change counter, bumped by Apply (starts at 1).
    [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }
    /// Process-unique id, never reused (backends key their GPU copies by it).
    [[nodiscard]] std::uint64_t id() const noexcept { return id_; }

    /// Ids of textures destroyed since the last call, so backends can free their GPU copies.
    static std::vector<std::uint64_t> TakeReleasedIds();

    /// Builds a mipmap chain on upload (sampling uses Trilinear only with mipmaps).
    bool mipmaps = true;
    /// Sampling filter.
    FilterMode filter = FilterMode::Bilinear;
    /// Addressing mode.
    WrapMode wrap = WrapMode::Repeat;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 1;
    std::uint64_t id_;
};

}  // namespace engine
