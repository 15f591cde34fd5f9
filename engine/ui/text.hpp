#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"

namespace engine {

class Font;

/// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

/// A UTF-8 label laid out in its rectangle with the font's glyph atlas.
///
/// Sizes are canvas units. With horizontalOverflow Wrap, lines break at spaces (a word wider
/// than the rectangle breaks between letters); '\n' always breaks. With verticalOverflow
/// Truncate, lines that do not fit the rectangle's height are dropped. Best fit picks the
/// largest size in resizeTextMinSize..resizeTextMaxSize whose lines fit. Without a font
/// (missing file) the text draws nothing.
class Text final : public Graphic {
public:
    /// Horizontal overflow rule.
    enum class HorizontalWrapMode { Wrap, Overflow };
    /// Vertical overflow rule.
    enum class VerticalWrapMode { Truncate, Overflow };

    /// One laid-out line: byte range of `text` and its width, canvas units.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
    };

    /// The string, UTF-8 (invalid bytes draw as nothing).
    std::string text;
    /// Glyph size, canvas units, ≥ 1.
    int fontSize = 14;
    /// Placement of the text block in the rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap at the rectangle's width or run past it.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Drop lines below the rectangle or run past it.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Line height multiplier, > 0.
    float lineSpacing = 1.0f;
    /// Shrink or grow the size to fit the rectangle.
    bool resizeTextForBestFit = false;
    /// Smallest best-fit size, canvas units.
    int resizeTextMinSize = 10;
    /// Largest best-fit size, canvas units.
    int resizeTextMaxSize = 40;
    /// The font; nullptr uses Font::Default().
    std::shared_ptr<Font> font;

    /// Width of the widest line without wrapping, canvas units.
    [[nodiscard]] float preferredWidth() const;
    /// Height of every line wrapped at the current width, canvas units.
    [[nodiscard]] float preferredHeight() const;
    /// The size used to draw (fontSize, or the best fit), canvas units.
    [[nodiscard]] int appliedFontSize() const;
    /// Lines shown in the current rectangle (wrapping and truncation applied).
    [[nodiscard]] std::vector<Line> VisibleLines() const;
    /// Lines of the text at `size` wrapped at `maxWidth` (canvas units; ≤ 0 = no wrapping).
    [[nodiscard]] std::vector<Line> LayoutLines(float maxWidth, int size) const;
    /// Baseline-to-baseline distance at `size`, canvas units (0 without a font).
    [[nodiscard]] float LineHeight(int size) const;

protected:
    void OnPopulate(DrawList2D& list, const DrawContext& context) const override;

private:
    // What the best-fit size depends on; the search runs again only when it changes.
    struct BestFitKey {
        std::string text;
        float width = 0.0f;
        float height = 0.0f;
        int minSize = 0;
        int maxSize = 0;
        float lineSpacing = 0.0f;
        HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
        const Font* font = nullptr;
        bool operator==(const BestFitKey&) const = default;
    };
    struct BestFit {
        BestFitKey key;
        int size = 0;
    };

    using Measure = std::function<float(std::size_t, std::size_t)>;
    using Emit = std::function<void(std::size_t, std::size_t)>;

    [[nodiscard]] std::shared_ptr<Font> UsedFont() const;
    [[nodiscard]] Rect LocalArea() const;
    void WrapParagraph(std::size_t begin, std::size_t end, float maxWidth, const Measure& measure,
                       const Emit& push) const;
    [[nodiscard]] int AppliedSizeIn(const Rect& area) const;
    [[nodiscard]] std::vector<Line> LinesIn(const Rect& area) const;
    [[nodiscard]] float MeasureRange(const Font& face, std::size_t begin, std::size_t end, float scale) const;
    [[nodiscard]] bool Fits(const Rect& area, int size) const;

    mutable BestFit bestFit_;
};

}  // namespace engine
