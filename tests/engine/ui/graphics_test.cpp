/*
 * Checks the geometry, colours and textures that images and text put into the UI overlay, along
 * with the layout numbers behind them. A typical test adds graphics under the canvas from SetUp,
 * changes their public fields, has BuildOverlay collect a fresh draw list and compares its
 * vertices with expected values. Positions rest on the fixture's 1280×720 screen, whose centre is
 * (640, 360), and on one pixel per canvas unit. The atlas test inspects glyph boxes directly, and
 * the last test goes through a registered UiSystem and renderer instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

class GraphicsTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up must run first, as it prepares the test world and the screen size that
        // the canvas is laid out on.
        UiTest::SetUp();
        canvas = UiFactory::CreateCanvas();
    }

    Canvas* canvas = nullptr;
};

// Leftmost vertex in pixels. An empty list returns the start value 1e9, so a position check on it
// fails instead of passing by chance.
float MinX(const DrawList2D& list) {
    float x = 1e9f;
    for (const Vertex2D& v : list.Vertices()) {
        x = std::min(x, v.position.x);
    }
    return x;
}

TEST_F(GraphicsTest, FilledImagesCoverTheirFractionOfTheRect) {
    // In each row the expected share equals the amount: method, origin and direction may move the
    // filled part but must not change its area.
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float expectedShare;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.5f, true, 0.5f},  {Image::FillMethod::Vertical, 1, 0.3f, true, 0.3f},
        {Image::FillMethod::Radial360, 2, 0.25f, true, 0.25f}, {Image::FillMethod::Radial360, 0, 0.6f, false, 0.6f},
        {Image::FillMethod::Radial360, 1, 1.0f, true, 1.0f},   {Image::FillMethod::Radial360, 3, 0.0f, true, 0.0f},
    };
    Image* image = UiFactory::CreateImage(canvas->transform());
    image->rectTransform()->sizeDelta = {300.0f, 100.0f};  // not square: the share must still hold
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->fillClockwise = c.clockwise;
        // No frame is stepped after the fields change, so the new fill must show as soon as the
        // list is built.
        const DrawList2D list = BuildOverlay();
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " amount " << c.amount);
        // The full rect has 30000 square pixels, so a quarter fill must cover 7500. A zero fill
        // also passes with an empty list, whose area is 0.
        EXPECT_NEAR(TriangleArea(list), 300.0f * 100.0f * c.expectedShare, 1.0f);
    }
    // Horizontal from the right keeps the right half; a quarter from the top clockwise is the
    // top-right quadrant.
    image->fillMethod = Image::FillMethod::Horizontal;
    // The image spans x 490 to 790 around the screen centre, so its right half starts at 640.
    image->fillOrigin = 1;
    image->fillAmount = 0.5f;
    EXPECT_NEAR(MinX(BuildOverlay()), 640.0f, 0.01f);
    image->fillMethod = Image::FillMethod::Radial360;
    // fillClockwise is still true from the last table row. Turning the other way would fill the
    // top-left quadrant and start at 490.
    image->fillOrigin = 2;
    image->fillAmount = 0.25f;
    EXPECT_NEAR(MinX(BuildOverlay()), 640.0f, 0.01f);
}

TEST_F(GraphicsTest, SlicedImageKeepsItsBordersAndSimpleImageUsesTheSpriteUv) {
    auto texture = Texture::Create(64, 64, false);
    // The sprite takes 32 of the texture's 64 texels in width, so its right edge has uv x 32 / 64
    // = 0.5.
    auto sprite = Sprite::Create(texture, Rect(0.0f, 0.0f, 32.0f, 64.0f));
    sprite->border = {8.0f, 8.0f, 8.0f, 8.0f};
    Image* image = UiFactory::CreateImage(canvas->transform());
    image->sprite = sprite;
    image->rectTransform()->sizeDelta = {200.0f, 50.0f};
    DrawList2D simple = BuildOverlay();
    ASSERT_EQ(simple.Vertices().size(), 4u);
    EXPECT_FLOAT_EQ(simple.Vertices()[2].uv.x, 0.5f);
    ASSERT_EQ(simple.Commands().size(), 1u);
    EXPECT_EQ(simple.Commands()[0].texture, texture.get());
    image->type = Image::Type::Sliced;
    const DrawList2D sliced = BuildOverlay();
    // Nine cells of four vertices each make 36, so neighbouring cells do not share corners.
    EXPECT_EQ(sliced.Vertices().size(), 9u * 4u);
    // The cells must tile the rect exactly: an overlap would raise the summed area above 10000 and
    // a gap would lower it.
    EXPECT_NEAR(TriangleArea(sliced), 200.0f * 50.0f, 0.5f);
    EXPECT_NEAR(sliced.Vertices()[2].position.x - sliced.Vertices()[0].position.x, 8.0f, 1e-3f) << "corner cell";
}

TEST_F(GraphicsTest, AlphaMultipliesThroughNestedCanvasGroups) {
    Image* panel = UiFactory::CreatePanel(canvas->transform());
    panel->color = Color(1.0f, 1.0f, 1.0f, 0.8f);
    canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RawImage* inner = UiFactory::CreateRect(panel->transform(), "Inner")->gameObject()->AddComponent<RawImage>();
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Colour alpha 0.8 × 0.5 × 0.5 from the two groups gives 0.2. The child gets 0.25 because the
    // groups reach it but the panel's colour does not.
    EXPECT_FLOAT_EQ(panel->EffectiveAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.25f);
    DrawList2D list = BuildOverlay();
    // Two quads, parent first: vertices 0 to 3 belong to the panel and 4 to 7 to the inner image.
    ASSERT_EQ(list.Vertices().size(), 8u);
    EXPECT_EQ(list.Vertices()[0].color.a, 51);  // 0.2 × 255
    EXPECT_EQ(list.Vertices()[4].color.a, 64);  // 0.25 × 255
    // A duration of 0 applies the fade at once, without a frame step, and halves the panel's 0.2.
    panel->CrossFadeAlpha(0.5f, 0.0f, true);
    EXPECT_FLOAT_EQ(panel->EffectiveAlpha(), 0.1f);
    panel->GetComponent<CanvasGroup>()->SetEnabled(false);
    // Only the canvas group's 0.5 is left. The panel's fade factor belongs to that graphic alone,
    // otherwise this would be 0.25.
    EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.5f);
    canvas->GetComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_TRUE(BuildOverlay().Empty()) << "fully transparent graphics emit nothing";
}

TEST_F(GraphicsTest, TextWrapsIntoMoreLinesInANarrowRect) {
    Text* text = UiFactory::CreateText(canvas->transform(), "Label", "Chase the getaway car through the harbour", 20);
    RectTransform* rt = text->rectTransform();
    rt->sizeDelta = {2000.0f, 200.0f};
    ASSERT_EQ(text->VisibleLines().size(), 1u);
    const float width = text->preferredWidth();
    EXPECT_GT(width, 100.0f);
    // Half the width of the unbroken line forces at least one wrap.
    rt->sizeDelta = {width / 2.0f, 200.0f};
    const auto lines = text->VisibleLines();
    EXPECT_GE(lines.size(), 2u);
    for (const Text::Line& line : lines) {
        EXPECT_LE(line.width, width / 2.0f + 0.01f);
    }
    // Forced breaks, UTF-8, a word wider than the rect, and truncation to the rect height.
    text->text = "Straße\nÜber";
    EXPECT_EQ(text->VisibleLines().size(), 2u);
    text->text = "Polizeihauptkommissariat";
    rt->sizeDelta = {60.0f, 500.0f};
    EXPECT_GE(text->VisibleLines().size(), 3u);
    // Room for one and a half lines shows one: a line that does not fit whole is dropped.
    rt->sizeDelta = {60.0f, text->LineHeight(20) * 1.5f};
    EXPECT_EQ(text->VisibleLines().size(), 1u);
    // Glyph quads are emitted with the atlas texture and the text colour.
    text->text = "Go";
    text->color = Color::red;
    const DrawList2D list = BuildOverlay();
    // Two glyphs with four vertices each.
    ASSERT_EQ(list.Vertices().size(), 8u);
    EXPECT_EQ(list.Commands()[0].texture, Font::Default()->texture());
    EXPECT_EQ(list.Vertices()[0].color, Color32(255, 0, 0, 255));
}

TEST_F(GraphicsTest, AlignmentAndBestFitPlaceTheText) {
    Text* text = UiFactory::CreateText(canvas->transform(), "Label", "Go", 20);
    text->rectTransform()->sizeDelta = {400.0f, 100.0f};
    text->alignment = TextAnchor::LowerRight;
    // Index 6 is vertex 2 of the second glyph's quad, which lies on the right edge of the "o".
    const float right = BuildOverlay().Vertices()[8 - 2].position.x;
    // The rect spans x 440 to 840. The slack of 3 pixels allows for the blank space beside a glyph
    // within its advance.
    EXPECT_NEAR(right, 840.0f, 3.0f);
    text->alignment = TextAnchor::UpperLeft;
    EXPECT_NEAR(MinX(BuildOverlay()), 440.0f, 3.0f);
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 200;
    text->text = "Level complete";
    // Best fit must pick a size between the set 20 and the maximum of 200, which the 400 × 100
    // rect cannot hold.
    EXPECT_LT(text->appliedFontSize(), 200);
    EXPECT_GT(text->appliedFontSize(), 20);
}

// Small text samples the atlas's mipmaps, where a thin stem survives as a faint one instead of
// vanishing between samples; the glyphs lie far enough apart that a few mip levels down they
// still do not bleed into each other.
TEST_F(GraphicsTest, FontAtlasHasMipmapsAndRoomBetweenGlyphs) {
    const std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->texture(), nullptr);
    EXPECT_TRUE(font->texture()->mipmaps);
    EXPECT_EQ(font->texture()->filter, Texture::FilterMode::Trilinear);
    // The width converts uv to texels on both axes, which relies on a square atlas.
    const auto size = static_cast<float>(font->texture()->width());
    std::vector<Rect> boxes;
    for (const char32_t first : {U' ', U'\u00A0', U'\u0370', U'\u0400', U'\u2010'}) {
        for (char32_t cp = first; cp < first + 0x60; ++cp) {
            const Font::Glyph* glyph = font->Find(cp);
            if (glyph == nullptr || glyph->uv.width <= 0.0f) {
                continue;
            }
            const Rect box(glyph->uv.x * size, glyph->uv.y * size, glyph->uv.width * size, glyph->uv.height * size);
            // Code points the font draws alike (its missing-glyph box) share one picture.
            if (std::find(boxes.begin(), boxes.end(), box) == boxes.end()) {
                boxes.push_back(box);
            }
        }
    }
    ASSERT_GT(boxes.size(), 300u) << "Latin, Greek and Cyrillic are all in the atlas";
    EXPECT_NE(font->Find(U'\u0416'), nullptr) << "the last range did not run out of room";
    // Each box grows by half the gap on every side, so two grown boxes overlap when fewer than 7
    // texels separate the glyphs.
    constexpr float kHalfGap = 3.5f;
    int touching = 0;
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        const Rect grown(boxes[a].x - kHalfGap, boxes[a].y - kHalfGap, boxes[a].width + 2.0f * kHalfGap,
                         boxes[a].height + 2.0f * kHalfGap);
        // Starting at a + 1 tests each pair once and never a box against itself.
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const Rect other(boxes[b].x - kHalfGap, boxes[b].y - kHalfGap, boxes[b].width + 2.0f * kHalfGap,
                             boxes[b].height + 2.0f * kHalfGap);
            touching += grown.Overlaps(other) ? 1 : 0;
        }
    }
    EXPECT_EQ(touching, 0) << "glyph pairs closer than 7 texels";
}

TEST_F(GraphicsTest, MissingFontIsLoggedOnceAndDrawsNothing) {
    const std::string kept = Font::DefaultPath();
    Font::SetDefaultPath("/nonexistent/sirenline-font.ttf");
    Text* text = UiFactory::CreateText(canvas->transform(), "Label", "Hello", 20);
    // The counter may already hold earlier warnings, so only the increase is compared.
    const int warnings = Log::WarningCount();
    EXPECT_TRUE(BuildOverlay().Empty());
    EXPECT_TRUE(BuildOverlay().Empty());
    EXPECT_EQ(text->preferredWidth(), 0.0f);
    // Two overlay builds and one width query together add a single warning.
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    Font::SetDefaultPath(kept);
    // The same text draws once the path is restored, so the earlier failure must not stick to it.
    EXPECT_FALSE(BuildOverlay().Empty());
}

TEST_F(GraphicsTest, UiSystemFillsTheNullRendererOverlayInDrawOrder) {
    NullRenderer renderer;
    Renderer::SetCurrent(&renderer);
    UiSystem ui;
    runtime().AddSystem(&ui);
    UiFactory::CreateImage(canvas->transform(), "Back", Color::blue);
    UiFactory::CreateImage(canvas->transform(), "Front", Color::red);
    // Made last but with order -1, so its image must come before those of the default canvas.
    Canvas* lower = UiFactory::CreateCanvas("Lower", -1);
    UiFactory::CreateImage(lower->transform(), "Under", Color::green);
    Step();
    const auto& vertices = renderer.Overlay().Vertices();
    // Three images of four vertices each; the first vertex of each quad, 0, 4 and 8, identifies
    // the image by colour.
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_EQ(vertices[0].color, Color32(Color::green));
    EXPECT_EQ(vertices[4].color, Color32(Color::blue));
    EXPECT_EQ(vertices[8].color, Color32(Color::red));
    // The system and the renderer are locals, so both pointers must be withdrawn before this scope
    // ends.
    runtime().RemoveSystem(&ui);
    Renderer::SetCurrent(nullptr);
}

}  // namespace
