#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/rect.hpp"

namespace engine {

class Texture;

/// A TrueType font baked once into a glyph atlas texture (white, coverage in alpha).
///
/// Glyph metrics are in pixels at `bakeSize()`; callers scale them by fontSize / bakeSize.
/// The atlas holds Basic Latin, Latin-1, Latin Extended-A, Greek, Cyrillic and common
/// punctuation; other code points draw nothing and advance by nothing.
class Font {
public:
    /// One baked glyph. `quad` is relative to the pen on the baseline (y up), pixels at the
    /// bake size; `uv` is its part of the atlas, 0..1.
    struct Glyph {
        Rect quad;
        Rect uv;
        float advance = 0.0f;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Loads and bakes the TTF at `path`; nullptr (logged) when it cannot be read or baked.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The default font (loaded on first use); nullptr when its file is missing (logged once).
    static std::shared_ptr<Font> Default();
    /// Changes the default font file; the next Default() loads it.
    static void SetDefaultPath(std::string path);
    /// The default font file, /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf unless changed.
    static const std::string& DefaultPath();

    /// The glyph of `codePoint`, or nullptr when the atlas does not hold it.
    [[nodiscard]] const Glyph* Find(char32_t codePoint) const;
    /// Extra advance between two code points (pixels at the bake size, usually ≤ 0).
    [[nodiscard]] float Kerning(char32_t left, char32_t right) const;
    /// Pixel height the atlas was baked at.
    [[nodiscard]] float bakeSize() const noexcept { return bakeSize_; }
    /// Distance from the baseline to the top of the tallest glyphs, pixels at the bake size.
    [[nodiscard]] float ascent() const noexcept { return ascent_; }
    /// Distance from the baseline down to the lowest glyphs (negative), pixels at the bake size.
    [[nodiscard]] float descent() const noexcept { return descent_; }
    /// Baseline-to-baseline distance, pixels at the bake size.
    [[nodiscard]] float lineHeight() const noexcept { return ascent_ - descent_ + lineGap_; }
    /// The atlas texture.
    [[nodiscard]] const Texture* texture() const noexcept { return atlas_.get(); }

private:
    struct Impl;

    Font();

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture> atlas_;
    float bakeSize_ = 0.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
};

}  // namespace engine
