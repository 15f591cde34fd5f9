#include "engine/ui/font.hpp"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/file_text.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

// Only this file uses stb_truetype; static functions keep it private to the UI library.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;
constexpr float kBakeSize = 32.0f;
// Empty texels between packed glyphs. Text drawn well below the bake size samples the atlas's
// mipmaps (a thin stem would otherwise fall between the samples and vanish); at mip level k a
// gap of kPadding texels shrinks to kPadding / 2^k, so 8 keeps neighbours apart down to about
// an eighth of the bake size.
constexpr int kPadding = 8;

// Covers `first` to `first + count - 1`: {32, 95} is 32 to 126 and {160, 224} is 160 to 383.
struct CodeRange {
    int first;
    int count;
};

// Basic Latin, Latin-1 and Extended-A, Greek, Cyrillic, punctuation (dashes, quotes,
// ellipsis) and the euro sign.
constexpr std::array<CodeRange, 6> kRanges{{{32, 95}, {160, 224}, {0x370, 0x90}, {0x400, 0x60}, {0x2010, 0x18}, {0x20AC, 1}}};

struct DefaultState {
    std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::shared_ptr<Font> font;
    // The path whose load failed, kept so that Default() neither retries nor logs it on each call.
    std::string failedPath;
};

// Never destroyed: the atlas must not outlive the texture bookkeeping during exit.
DefaultState& Defaults() {
    static DefaultState* state = new DefaultState();
    return *state;
}

}  // namespace

struct Font::Impl {
    // The whole font file. `info` points into these bytes, so they must stay unchanged for as long
    // as the font is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // Converts font units to pixels at the bake size.
    float scale = 1.0f;
    std::unordered_map<char32_t, Glyph> glyphs;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

namespace {

using PackedRanges = std::array<std::vector<stbtt_packedchar>, kRanges.size()>;

// Packs every range into `bitmap` (kAtlasSize², one coverage byte per pixel); false when the
// packer could not start.
bool PackGlyphs(const std::string& path, const unsigned char* data, int offset, std::vector<unsigned char>& bitmap,
                PackedRanges& packed) {
    std::array<stbtt_pack_range, kRanges.size()> ranges{};
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        packed[i].resize(static_cast<std::size_t>(kRanges[i].count));
        ranges[i].font_size = kBakeSize;
        ranges[i].first_unicode_codepoint_in_range = kRanges[i].first;
        ranges[i].num_chars = kRanges[i].count;
        ranges[i].chardata_for_range = packed[i].data();
    }
    stbtt_pack_context pack{};
    if (stbtt_PackBegin(&pack, bitmap.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr) == 0) {
        LogError("Font: cannot start packing '{}'", path);
        return false;
    }
    if (stbtt_PackFontRanges(&pack, data, offset, ranges.data(), static_cast<int>(ranges.size())) == 0) {
        LogWarn("Font: '{}' did not fit its atlas entirely; some glyphs are missing", path);
    }
    stbtt_PackEnd(&pack);
    return true;
}

// White texels with the coverage in alpha; stb rows run top-down, texture rows bottom-up.
std::shared_ptr<Texture> MakeAtlas(const std::vector<unsigned char>& bitmap) {
    std::shared_ptr<Texture> atlas = Texture::Create(kAtlasSize, kAtlasSize, true);
    atlas->filter = Texture::FilterMode::Trilinear;
    atlas->wrap = Texture::WrapMode::Clamp;
    std::vector<std::uint8_t>& pixels = atlas->pixels();
    for (int row = 0; row < kAtlasSize; ++row) {
        const std::size_t dst = static_cast<std::size_t>(kAtlasSize - 1 - row) * kAtlasSize * 4;
        for (int x = 0; x < kAtlasSize; ++x) {
            const std::size_t p = dst + static_cast<std::size_t>(x) * 4;
            pixels[p] = pixels[p + 1] = pixels[p + 2] = 255;
            pixels[p + 3] = bitmap[static_cast<std::size_t>(row) * kAtlasSize + static_cast<std::size_t>(x)];
        }
    }
    atlas->Apply();
    return atlas;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = ReadFileText(path, &error);
    if (!bytes) {
        LogError("Font: {}; text with this font draws nothing", error);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    impl.data.assign(bytes->begin(), bytes->end());
    const int offset = impl.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&impl.info, impl.data.data(), offset) == 0) {
        LogError("Font: '{}' is not a TrueType font", path);
        return nullptr;
    }
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    PackedRanges packed;
    if (!PackGlyphs(path, impl.data.data(), offset, bitmap, packed)) {
        return nullptr;
    }
    font->atlas_ = MakeAtlas(bitmap);
    const float size = static_cast<float>(kAtlasSize);
    for (std::size_t r = 0; r < kRanges.size(); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            const stbtt_packedchar& c = packed[r][static_cast<std::size_t>(i)];
            if (c.x1 <= c.x0 && c.xadvance <= 0.0f) {
                continue;
            }
            Glyph glyph;
            glyph.quad = Rect::MinMaxRect(c.xoff, -c.yoff2, c.xoff2, -c.yoff);
            glyph.uv = Rect::MinMaxRect(c.x0 / size, 1.0f - c.y1 / size, c.x1 / size, 1.0f - c.y0 / size);
            glyph.advance = c.xadvance;
            impl.glyphs.emplace(static_cast<char32_t>(kRanges[r].first + i), glyph);
        }
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &lineGap);
    impl.scale = stbtt_ScaleForPixelHeight(&impl.info, kBakeSize);
    font->bakeSize_ = kBakeSize;
    font->ascent_ = static_cast<float>(ascent) * impl.scale;
    font->descent_ = static_cast<float>(descent) * impl.scale;
    font->lineGap_ = static_cast<float>(lineGap) * impl.scale;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    DefaultState& state = Defaults();
    if (state.font == nullptr && state.failedPath != state.path) {
        state.font = Load(state.path);
        if (state.font == nullptr) {
            state.failedPath = state.path;
        }
    }
    return state.font;
}

void Font::SetDefaultPath(std::string path) {
    DefaultState& state = Defaults();
    // Setting the same path again does nothing, so it does not trigger a retry after a failure.
    if (path != state.path) {
        state.path = std::move(path);
        // Drops only this reference; text that shares the old font keeps it alive.
        state.font.reset();
        state.failedPath.clear();
    }
}

const std::string& Font::DefaultPath() { return Defaults().path; }

// The pointer leads into the font's own table, which is not changed after Load, and is valid only
// while the font lives.
const Font::Glyph* Font::Find(char32_t codePoint) const {
    const auto it = impl_->glyphs.find(codePoint);
    return it != impl_->glyphs.end() ? &it->second : nullptr;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
           impl_->scale;
}

}  // namespace engine
