#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// A turned Transform turns its rectangle about the pivot; layout, drawing, masks and clicks all
// follow the turn.
class RotationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events = UiFactory::CreateEventSystem();
        canvas = UiFactory::CreateCanvas();
        scale = canvas->rectTransform()->ComputePlacement().axisX.x;
    }

    static void Turn(Component& c, float degrees) {
        c.transform()->SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::forward));
    }

    static Rect VertexBounds(const DrawList2D& list) {
        Rect bounds = Rect::MinMaxRect(1e9f, 1e9f, -1e9f, -1e9f);
        for (const Vertex2D& v : list.Vertices()) {
            bounds = Rect::MinMaxRect(std::min(bounds.xMin(), v.position.x), std::min(bounds.yMin(), v.position.y),
                                      std::max(bounds.xMax(), v.position.x), std::max(bounds.yMax(), v.position.y));
        }
        return bounds;
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    float scale = 1.0f;  // screen pixels per canvas unit
};

TEST_F(RotationTest, TurnsComposeDownTheHierarchyAndLocalPointsRoundTrip) {
    RectTransform* outer = UiFactory::CreateRect(canvas->transform(), "Outer", 200.0f, 100.0f);
    RectTransform* inner = UiFactory::CreateRect(outer->transform(), "Inner", 40.0f, 20.0f);
    inner->anchoredPosition = {50.0f, 0.0f};
    Turn(*outer, 45.0f);
    Turn(*inner, 45.0f);
    inner->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
    const Vector2 centre = CenterOf(*canvas->rectTransform());

    // The inner pivot sits 50 units along the outer's turned x axis: up and to the right.
    const RectTransform::Placement placed = inner->ComputePlacement();
    const float d = 50.0f * scale / std::sqrt(2.0f);
    EXPECT_NEAR(placed.origin.x, centre.x + d, 0.01f);
    EXPECT_NEAR(placed.origin.y, centre.y + d, 0.01f);
    // Two 45° turns make 90°: the inner x axis (scaled twice) points straight up.
    EXPECT_NEAR(placed.axisX.x, 0.0f, 1e-4f);
    EXPECT_NEAR(placed.axisX.y, 2.0f * scale, 1e-4f);
    EXPECT_NEAR(placed.axisY.x, -scale, 1e-4f);
    EXPECT_NEAR(placed.axisY.y, 0.0f, 1e-4f);
    // So the 40 × 20 rectangle, stretched to 80 wide, stands 80 tall and 20 wide on screen.
    const Rect screen = inner->ScreenRect();
    EXPECT_NEAR(screen.width, 20.0f * scale, 0.01f);
    EXPECT_NEAR(screen.height, 80.0f * scale, 0.01f);
    for (const Vector2 local : {Vector2{3.0f, -7.0f}, Vector2{-20.0f, 10.0f}, Vector2{0.0f, 0.0f}}) {
        const Vector2 back = placed.ToLocal(placed.ToScreen(local));
        EXPECT_NEAR(back.x, local.x, 1e-3f);
        EXPECT_NEAR(back.y, local.y, 1e-3f);
    }
}

TEST_F(RotationTest, TurnedImageAndTextDrawTurned) {
    Image* image = UiFactory::CreateImage(canvas->transform());
    image->rectTransform()->sizeDelta = {200.0f, 40.0f};
    Turn(*image, 90.0f);
    DrawList2D list = BuildOverlay();
    EXPECT_NEAR(TriangleArea(list), 200.0f * 40.0f * scale * scale, 1.0f);
    Rect drawn = VertexBounds(list);
    EXPECT_NEAR(drawn.width, 40.0f * scale, 0.01f);
    EXPECT_NEAR(drawn.height, 200.0f * scale, 0.01f);
    // The image's left edge (uv x = 0) is now its bottom edge.
    for (const Vertex2D& v : list.Vertices()) {
        if (v.uv.x == 0.0f) {
            EXPECT_NEAR(v.position.y, drawn.yMin(), 0.01f);
        }
    }
    Object::DestroyImmediate(image->gameObject());

    Text* text = UiFactory::CreateText(canvas->transform(), "Label", "Sirenline minimap", 24);
    text->rectTransform()->sizeDelta = {400.0f, 40.0f};
    const Rect flat = VertexBounds(BuildOverlay());
    ASSERT_GT(flat.width, flat.height * 3.0f) << "a line of text is wide";
    Turn(*text, 90.0f);
    drawn = VertexBounds(BuildOverlay());
    EXPECT_NEAR(drawn.height, flat.width, 0.05f) << "the line now runs upwards";
    EXPECT_NEAR(drawn.width, flat.height, 0.05f);
}

TEST_F(RotationTest, TurnedMaskClipsDrawingAndClicksToItsTurnedRectangle) {
    RectTransform* frame = UiFactory::CreateRect(canvas->transform(), "Frame", 100.0f, 100.0f);
    frame->gameObject()->AddComponent<RectMask2D>();
    Turn(*frame, 45.0f);
    Button* big = UiFactory::CreateButton(frame->transform(), "Big", "");
    big->GetComponent<RectTransform>()->sizeDelta = {400.0f, 400.0f};
    Turn(*big, -45.0f);  // square to the screen again, far larger than the frame
    int clicks = 0;
    big->onClick.Subscribe([&clicks] { ++clicks; });

    // Only the frame's diamond is drawn, with the image's colour kept.
    const DrawList2D list = BuildOverlay();
    EXPECT_NEAR(TriangleArea(list), 100.0f * 100.0f * scale * scale, 2.0f);
    const Rect drawn = VertexBounds(list);
    const float halfDiagonal = 50.0f * std::sqrt(2.0f) * scale;
    EXPECT_NEAR(drawn.width, 2.0f * halfDiagonal, 0.05f);

    // Clicks: inside the diamond hit, in its bounding square's corner miss.
    const Vector2 centre = CenterOf(*frame);
    events->SimulateClick(centre + Vector2{halfDiagonal - 4.0f, 0.0f});
    EXPECT_EQ(clicks, 1);
    events->SimulateClick(centre + Vector2{halfDiagonal * 0.6f, halfDiagonal * 0.6f});
    EXPECT_EQ(clicks, 1) << "the corner of the bounding square lies outside the turned mask";
}

TEST_F(RotationTest, ClickHitsATurnedButtonOnlyInsideItsTurnedRectangle) {
    Button* button = UiFactory::CreateButton(canvas->transform(), "Turned", "Go");
    RectTransform* rt = button->GetComponent<RectTransform>();
    rt->sizeDelta = {200.0f, 30.0f};
    Turn(*button, 30.0f);
    int clicks = 0;
    button->onClick.Subscribe([&clicks] { ++clicks; });
    const Vector2 centre = CenterOf(*rt);
    const float rad = 30.0f * 3.14159265f / 180.0f;
    const Vector2 along{std::cos(rad), std::sin(rad)};
    // 90 units along the turned long axis: inside the button, above an unturned one.
    EXPECT_TRUE(events->SimulateClick(centre + along * (90.0f * scale)));
    EXPECT_EQ(clicks, 1);
    // 90 units along the screen's x axis: inside an unturned button, beside the turned one.
    EXPECT_FALSE(events->SimulateClick(centre + Vector2{90.0f * scale, 0.0f}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rt->ContainsScreenPoint(centre + along * (90.0f * scale)));
    EXPECT_FALSE(rt->ContainsScreenPoint(centre + Vector2{90.0f * scale, 0.0f}));
}

}  // namespace
