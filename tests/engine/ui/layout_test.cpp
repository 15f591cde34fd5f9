/*
 * Checks how anchors, offsets, pivots and the canvas scale combine into screen rects. A test
 * creates a canvas, sets the screen size and layout fields, and reads the results straight from
 * the rect transforms, with no frame stepped in between. Layout values are in canvas units, while
 * ScreenRect is in pixels with y growing upwards, so expected values are units times scaleFactor,
 * measured from the edge the anchor refers to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Compares within a hundredth of a pixel, since scaling by factors such as 1.5 leaves rounding
// errors that an exact comparison would reject.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

}  // namespace

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int width, height;
        float match, expected;
    };
    // Against the 1280×720 reference, 2560×1080 is 2 times as wide and 1.5 times as high. Halfway
    // in log space gives √(2 × 1.5) ≈ 1.732; a linear blend would give 1.75 and fail the 1e-4
    // tolerance.
    const Case cases[] = {
        {1280, 720, 0.5f, 1.0f}, {2560, 1080, 0.0f, 2.0f}, {2560, 1080, 1.0f, 1.5f},
        {2560, 1080, 0.5f, std::sqrt(3.0f)}, {640, 720, 0.0f, 0.5f},
    };
    Canvas* canvas = UiFactory::CreateCanvas();
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
    }
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 3.0f;
    // The screen is still 640×720 from the last case, so a result of 3 shows that this mode
    // ignores it.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.0f);
}

TEST_F(LayoutTest, StretchedAndCornerAnchoredRectsAtTwoScreenSizes) {
    Canvas* canvas = UiFactory::CreateCanvas();
    // Matching height alone makes the scale H / 720, that is 1 and 1.5 for the two sizes, while
    // the canvas also changes its aspect ratio.
    canvas->matchWidthOrHeight = 1.0f;
    RectTransform* panel = UiFactory::CreatePanel(canvas->transform())->rectTransform();
    panel->Stretch(10.0f, 20.0f, 30.0f, 40.0f);
    RectTransform* corner = UiFactory::CreateRect(canvas->transform(), "Corner", 100.0f, 50.0f);
    corner->Anchor({1.0f, 1.0f}, {1.0f, 1.0f});
    corner->anchoredPosition = {-20.0f, -10.0f};
    // A child centred in the panel, laid out against the panel's rect.
    RectTransform* child = UiFactory::CreateRect(panel->transform(), "Child", 40.0f, 40.0f);
    child->anchoredPosition = {5.0f, 0.0f};

    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2560, 1080}}) {
        SetScreen(w, h);
        const float s = canvas->scaleFactor();
        const float W = static_cast<float>(w), H = static_cast<float>(h);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " scale " << s);
        EXPECT_FLOAT_EQ(s, H / 720.0f);
        ExpectRect(canvas->rectTransform()->ScreenRect(), {0.0f, 0.0f, W, H});
        // At scale 1.5 the margins of 10, 20, 30 and 40 units become 15, 30, 45 and 60 pixels, so
        // the panel spans (15, 30) to (2515, 1020).
        ExpectRect(panel->ScreenRect(), Rect::MinMaxRect(10 * s, 20 * s, W - 30 * s, H - 40 * s));
        // The corner rect's own top right sits 20 units left of and 10 below the screen's, and its
        // 100 × 50 size extends inwards: x from W - 120 to W - 20 units at scale 1.
        ExpectRect(corner->ScreenRect(), Rect::MinMaxRect(W - 120 * s, H - 60 * s, W - 20 * s, H - 10 * s));
        const Vector2 panelCenter = panel->ScreenRect().center();
        ExpectRect(child->ScreenRect(), {panelCenter.x + 5 * s - 20 * s, panelCenter.y - 20 * s, 40 * s, 40 * s});
        Vector2 corners[4];
        corner->GetWorldCorners(corners);
        // Index 1 is the top left and index 3 the bottom right, which pins down the order of the
        // array.
        EXPECT_NEAR(corners[1].x, W - 120 * s, 0.01f);
        EXPECT_NEAR(corners[1].y, H - 10 * s, 0.01f);
        EXPECT_NEAR(corners[3].x, W - 20 * s, 0.01f);
        EXPECT_NEAR(corners[3].y, H - 60 * s, 0.01f);
    }
}

TEST_F(LayoutTest, OffsetsSizesAndScaleKeepTheirAnchors) {
    Canvas* canvas = UiFactory::CreateCanvas();
    RectTransform* rt = UiFactory::CreateRect(canvas->transform(), "Bar");
    rt->anchorMin = {0.0f, 0.5f};
    rt->anchorMax = {1.0f, 0.5f};
    rt->sizeDelta = {-100.0f, 30.0f};
    // Anchors at 0 and 1 span the canvas's 1280 units, and sizeDelta adds to that span: 1280 - 100
    // = 1180. A fixed width of 600 therefore needs 600 - 1280 = -680.
    EXPECT_FLOAT_EQ(rt->rect().width, 1180.0f);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600.0f);
    EXPECT_FLOAT_EQ(rt->rect().width, 600.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -680.0f);
    rt->SetOffsetMin({50.0f, -15.0f});
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 50.0f);
    EXPECT_NEAR(rt->ScreenRect().xMin(), 50.0f, 0.01f);
    rt->SetOffsetMax({-10.0f, 15.0f});
    EXPECT_NEAR(rt->ScreenRect().xMax(), 1270.0f, 0.01f);
    // Local scale shrinks the rect around its pivot.
    RectTransform* box = UiFactory::CreateRect(canvas->transform(), "Box", 100.0f, 100.0f);
    box->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    // The box is centred at (640, 360), and half of 100 leaves 25 pixels on each side of its
    // central pivot: x starts at 615, y at 335.
    ExpectRect(box->ScreenRect(), {615.0f, 335.0f, 50.0f, 50.0f});
}
