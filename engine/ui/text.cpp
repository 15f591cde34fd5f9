/*
 * Lays out and draws UTF-8 text as textured quads. LayoutLines splits at newlines and, given a
 * width, wraps each paragraph into byte ranges with measured widths; AppliedSizeIn picks the size,
 * LinesIn combines the two and drops lines that overflow, and OnPopulate turns the result into
 * quads. Lines hold offsets into text, so they are valid only until text changes. The best-fit
 * size is cached in a mutable member, which lets const drawing code reuse it, and its key is
 * compared on each lookup rather than reset by setters.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list_2d.hpp"
#include "engine/ui/font.hpp"

namespace engine {

namespace {

constexpr char32_t kInvalid = 0xFFFD;

// Decodes the code point at `i` and moves `i` past it; malformed bytes give kInvalid.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    // The high bits of the lead byte give the number of continuation bytes: 0xC3 0xA9 has one, and
    // (0x03 << 6) | 0x29 gives 0xE9.
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return kInvalid;
    }
    // A sequence cut off by the end of the string uses up the rest, so the caller's loop ends.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return kInvalid;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            // Stops on the offending byte instead of past it, so that byte is decoded afresh as a
            // possible lead.
            i += static_cast<std::size_t>(k);
            return kInvalid;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

std::shared_ptr<Font> Text::UsedFont() const { return font != nullptr ? font : Font::Default(); }

// Sums advances and pair kerning in the font's baked units, scaled to canvas units. Both offsets
// should fall on code point boundaries, because a decode that starts before end may read past it.
float Text::MeasureRange(const Font& face, std::size_t begin, std::size_t end, float scale) const {
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = begin; i < end;) {
        const char32_t cp = NextCodePoint(text, i);
        if (const Font::Glyph* glyph = face.Find(cp)) {
            width += (glyph->advance + (previous != 0 ? face.Kerning(previous, cp) : 0.0f)) * scale;
        }
        previous = cp;
    }
    return width;
}

float Text::LineHeight(int size) const {
    const std::shared_ptr<Font> face = UsedFont();
    if (face == nullptr || face->bakeSize() <= 0.0f) {
        return 0.0f;
    }
    // Bake size 32 with line height 40 at size 16 gives 20, before lineSpacing.
    return face->lineHeight() * static_cast<float>(size) / face->bakeSize() * lineSpacing;
}

std::vector<Text::Line> Text::LayoutLines(float maxWidth, int size) const {
    std::vector<Line> lines;
    const std::shared_ptr<Font> face = UsedFont();
    if (face == nullptr || text.empty()) {
        return lines;
    }
    const float scale = static_cast<float>(std::max(size, 1)) / face->bakeSize();
    const auto measure = [&](std::size_t b, std::size_t e) { return MeasureRange(*face, b, e, scale); };
    const auto push = [&](std::size_t b, std::size_t e) {
        // Trailing spaces are cut before measuring so they do not shift centred or right-aligned
        // lines.
        while (e > b && text[e - 1] == ' ') {
            --e;
        }
        lines.push_back(Line{b, e, measure(b, e)});
    };
    std::size_t paragraph = 0;
    // The <= lets a text ending in '\n' yield a last empty line: "a\n" gives two lines.
    while (paragraph <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraph);
        if (paragraphEnd == std::string::npos) {
            paragraphEnd = text.size();
        }
        if (maxWidth > 0.0f) {
            WrapParagraph(paragraph, paragraphEnd, maxWidth, measure, push);
        } else {
            push(paragraph, paragraphEnd);
        }
        paragraph = paragraphEnd + 1;
    }
    return lines;
}

// Greedy wrap: lineBegin to lineEnd is the text accepted so far, and a word joins it if the line
// measured from lineBegin still fits. Measuring the whole candidate keeps inner spaces and kerning
// in the width. At least one line is emitted, so an empty paragraph keeps its height.
void Text::WrapParagraph(std::size_t begin, std::size_t end, float maxWidth, const Measure& measure,
                         const Emit& push) const {
    std::size_t lineBegin = begin;
    std::size_t lineEnd = begin;
    std::size_t word = begin;
    while (word < end) {
        while (word < end && text[word] == ' ') {
            ++word;
        }
        std::size_t wordEnd = text.find(' ', word);
        wordEnd = std::min(wordEnd == std::string::npos ? end : wordEnd, end);
        if (word >= wordEnd) {
            break;
        }
        if (lineEnd != lineBegin && measure(lineBegin, wordEnd) > maxWidth) {
            push(lineBegin, lineEnd);
            lineBegin = word;
        }
        lineEnd = wordEnd;
        // A word wider than the whole line breaks between letters.
        while (measure(lineBegin, lineEnd) > maxWidth) {
            std::size_t cut = lineBegin;
            for (std::size_t next = lineBegin; next < lineEnd;) {
                std::size_t after = next;
                NextCodePoint(text, after);
                if (after > lineEnd || measure(lineBegin, after) > maxWidth) {
                    break;
                }
                cut = next = after;
            }
            // Not even one letter fits, so one is taken anyway; without this the loop would not
            // advance.
            if (cut == lineBegin) {
                NextCodePoint(text, cut);
                cut = std::min(cut, lineEnd);
            }
            push(lineBegin, cut);
            lineBegin = cut;
        }
        word = wordEnd;
    }
    push(lineBegin, std::max(lineEnd, lineBegin));
}

bool Text::Fits(const Rect& area, int size) const {
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const std::vector<Line> lines = LayoutLines(wrap ? area.width : 0.0f, size);
    if (static_cast<float>(lines.size()) * LineHeight(size) > area.height + 0.01f) {
        return false;
    }
    return std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= area.width + 0.01f; });
}

int Text::appliedFontSize() const { return AppliedSizeIn(LocalArea()); }

int Text::AppliedSizeIn(const Rect& area) const {
    if (!resizeTextForBestFit) {
        return std::max(fontSize, 1);
    }
    const std::shared_ptr<Font> face = UsedFont();
    const BestFitKey key{text, area.width, area.height, resizeTextMinSize, resizeTextMaxSize, lineSpacing,
                         horizontalOverflow, face.get()};
    // A size of 0 marks an empty cache, as chosen sizes are at least 1.
    if (bestFit_.size > 0 && bestFit_.key == key) {
        return bestFit_.size;
    }
    // Tries sizes from the largest down and stops at the first that fits; low is the fallback and
    // is used even if its lines overflow. Each try lays out the whole text, so the cache spares
    // that work while the key stays equal.
    const int low = std::max(resizeTextMinSize, 1);
    int chosen = low;
    for (int size = std::max(resizeTextMaxSize, low); size > low; --size) {
        if (Fits(area, size)) {
            chosen = size;
            break;
        }
    }
    bestFit_ = BestFit{key, chosen};
    return chosen;
}

Rect Text::LocalArea() const { return rectTransform() != nullptr ? rectTransform()->rect() : Rect(); }

float Text::preferredWidth() const {
    float widest = 0.0f;
    for (const Line& line : LayoutLines(0.0f, std::max(fontSize, 1))) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

float Text::preferredHeight() const {
    const float width = LocalArea().width;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const int size = std::max(fontSize, 1);
    return static_cast<float>(LayoutLines(wrap ? width : 0.0f, size).size()) * LineHeight(size);
}

std::vector<Text::Line> Text::VisibleLines() const { return LinesIn(LocalArea()); }

std::vector<Text::Line> Text::LinesIn(const Rect& area) const {
    const int size = AppliedSizeIn(area);
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines = LayoutLines(wrap ? area.width : 0.0f, size);
    const float lineHeight = LineHeight(size);
    if (verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0.0f) {
        // Height 50 with line height 16 gives 3 whole lines; the 0.01 slack saves a last line that
        // fits exactly but for rounding.
        const auto fit = static_cast<std::size_t>(std::floor((area.height + 0.01f) / lineHeight));
        if (lines.size() > fit) {
            lines.resize(fit);
        }
    }
    return lines;
}

void Text::OnPopulate(DrawList2D& list, const DrawContext& context) const {
    const std::shared_ptr<Font> face = UsedFont();
    if (face == nullptr) {
        return;
    }
    const Rect& area = context.placement.rect;
    const std::vector<Line> lines = LinesIn(area);
    // Same area as LinesIn used, so the size matches the one the lines were wrapped at.
    const int size = AppliedSizeIn(area);
    const float scale = static_cast<float>(size) / face->bakeSize();
    const float lineHeight = LineHeight(size);
    // Relies on the TextAnchor order, three columns per row from the top: MiddleRight is 5, so
    // column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    const float top = row == 0 ? area.yMax() : row == 1 ? area.center().y + blockHeight * 0.5f : area.yMin() + blockHeight;
    // The leading beyond the glyphs' own height is split above and below each line.
    const float glyphHeight = (face->ascent() - face->descent()) * scale;
    // With line height 20, scaled ascent 12 and scaled descent -4 the glyphs take 16, leaving 2
    // above, so the baseline lies 14 below top.
    const float firstBaseline = top - (lineHeight - glyphHeight) * 0.5f - face->ascent() * scale;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float penX = column == 0 ? area.xMin() : column == 1 ? area.center().x - line.width * 0.5f : area.xMax() - line.width;
        const float baseline = firstBaseline - static_cast<float>(n) * lineHeight;
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end;) {
            const char32_t cp = NextCodePoint(text, i);
            const Font::Glyph* glyph = face->Find(cp);
            if (glyph == nullptr) {
                continue;
            }
            if (previous != 0) {
                penX += face->Kerning(previous, cp) * scale;
            }
            previous = cp;
            // Glyphs without an area add no quad but still move the pen below, as a space does.
            if (glyph->quad.width > 0.0f && glyph->quad.height > 0.0f) {
                const Rect q = glyph->quad;
                const float x0 = penX + q.xMin() * scale, x1 = penX + q.xMax() * scale;
                const float y0 = baseline + q.yMin() * scale, y1 = baseline + q.yMax() * scale;
                // Corners and uvs list the same order, lower left, upper left, upper right, lower
                // right; changing one alone would distort the glyph.
                const Vector2 corners[4] = {context.placement.ToScreen({x0, y0}), context.placement.ToScreen({x0, y1}),
                                            context.placement.ToScreen({x1, y1}), context.placement.ToScreen({x1, y0})};
                const Vector2 uvs[4] = {{glyph->uv.xMin(), glyph->uv.yMin()}, {glyph->uv.xMin(), glyph->uv.yMax()},
                                        {glyph->uv.xMax(), glyph->uv.yMax()}, {glyph->uv.xMax(), glyph->uv.yMin()}};
                list.AddQuad(corners, uvs, context.color, face->texture());
            }
            penX += glyph->advance * scale;
        }
    }
}

}  // namespace engine
