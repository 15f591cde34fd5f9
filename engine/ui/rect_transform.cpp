/*
 * Turns anchors, pivot, size and offsets into a screen placement whenever one is asked for.
 * ComputePlacement climbs through ParentRect to a root, which is laid out from the screen size,
 * and PlaceIn then applies one level at a time on the way back down. Corner, hit and conversion
 * queries work from the resulting origin and two axis vectors. The setters only write layout
 * fields, which the next query reads.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Puts the pivot at local (0, 0): size 100 x 40 with pivot (0.5, 0) spans x -50..50 and y 0..40.
Rect PivotRect(Vector2 size, Vector2 pivot) {
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

}  // namespace

Vector2 RectTransform::Placement::VectorToLocal(Vector2 screen) const {
    if (IsAxisAligned()) {
        // Each axis is divided on its own, so one scaled to zero yields 0 while the other still
        // converts.
        return {axisX.x != 0.0f ? screen.x / axisX.x : 0.0f, axisY.y != 0.0f ? screen.y / axisY.y : 0.0f};
    }
    // Inverts the 2x2 matrix whose columns are axisX and axisY; a zero determinant means the
    // rectangle is squashed to a line or point and has no inverse.
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (det == 0.0f) {
        return Vector2::zero;
    }
    return {(axisY.y * screen.x - axisY.x * screen.y) / det, (axisX.x * screen.y - axisX.y * screen.x) / det};
}

void RectTransform::Placement::Corners(Vector2 (&corners)[4]) const {
    corners[0] = ToScreen({rect.xMin(), rect.yMin()});
    corners[1] = ToScreen({rect.xMin(), rect.yMax()});
    corners[2] = ToScreen({rect.xMax(), rect.yMax()});
    corners[3] = ToScreen({rect.xMax(), rect.yMin()});
}

Rect RectTransform::Placement::ScreenRect() const {
    Vector2 c[4];
    Corners(c);
    // A turn or a negative scale can make any corner the extreme one, so all four are compared.
    return Rect::MinMaxRect(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                            std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
}

ConvexPolygon2D RectTransform::Placement::ScreenPolygon() const {
    if (IsAxisAligned()) {
        return ConvexPolygon2D::FromRect(ScreenRect());
    }
    Vector2 c[4];
    Corners(c);
    return ConvexPolygon2D::FromQuad(c);
}

bool RectTransform::Placement::Contains(Vector2 screen) const {
    if (IsAxisAligned()) {
        return ScreenRect().Contains(screen);
    }
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // VectorToLocal answers zero for a collapsed placement, which is the pivot itself, so without
    // this exit every screen point could count as a hit.
    if (det == 0.0f) {
        return false;
    }
    const Vector2 local = ToLocal(screen);
    // All four edges count as inside here, unlike in the unturned case.
    return local.x >= rect.xMin() && local.x <= rect.xMax() && local.y >= rect.yMin() && local.y <= rect.yMax();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform()->parent();
    return parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Placement RectTransform::ComputePlacement() const {
    const Canvas* canvas = GetComponent<Canvas>();
    RectTransform* parent = ParentRect();
    // A canvas that is disabled or not the root is placed like any other child, while an object
    // without a parent rectangle is treated as a root even without a canvas, at scale 1.
    if ((canvas != nullptr && canvas->IsEnabled() && canvas->isRootCanvas()) || parent == nullptr) {
        // A root covers the screen in canvas units.
        const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
        const Vector2 size{static_cast<float>(Screen::width) / scale, static_cast<float>(Screen::height) / scale};
        Placement root;
        root.rect = PivotRect(size, pivot);
        root.axisX = {scale, 0.0f};
        root.axisY = {0.0f, scale};
        // The pivot in pixels: a 1920 x 1080 screen at scale 2 gives size 960 x 540, so a centred
        // pivot lands on (960, 540) and local (-480, -270) on pixel (0, 0).
        root.origin = Mul(size, pivot) * scale;
        return root;
    }
    return PlaceIn(parent->ComputePlacement());
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Vector2 parentMin = parent.rect.min();
    const Vector2 parentSize = parent.rect.size();
    // With a parent spanning x -100..100, anchors 0.25 and 0.75 land on -50 and 50; a sizeDelta.x
    // of 20 then makes the width 120.
    const Vector2 anchorLow = parentMin + Mul(parentSize, anchorMin);
    const Vector2 anchorHigh = parentMin + Mul(parentSize, anchorMax);
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta;
    const Vector2 pivotAt = Lerp2(anchorLow, anchorHigh, pivot) + anchoredPosition;
    const Transform* t = transform();
    const Vector3 localScale = t->LocalScale();
    const Quaternion turn = t->LocalRotation();
    Placement placed;
    placed.rect = PivotRect(size, pivot);
    // Without a turn the parent axes are only scaled, so their exact zeros survive and
    // IsAxisAligned stays true under an unturned parent.
    if (turn.x == 0.0f && turn.y == 0.0f && turn.z == 0.0f) {
        placed.axisX = parent.axisX * localScale.x;
        placed.axisY = parent.axisY * localScale.y;
    } else {
        // The local axes turned, then seen straight down the screen normal.
        const Vector3 x = turn * Vector3{localScale.x, 0.0f, 0.0f};
        const Vector3 y = turn * Vector3{0.0f, localScale.y, 0.0f};
        placed.axisX = parent.VectorToScreen({x.x, x.y});
        placed.axisY = parent.VectorToScreen({y.x, y.y});
    }
    // Uses the parent's axes, so this object's own scale and turn leave its pivot where it is.
    placed.origin = parent.ToScreen(pivotAt);
    return placed;
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const { ComputePlacement().Corners(corners); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    return ComputePlacement().Contains(screenPoint);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->rect().size() : Vector2::zero;
    if (axis == Axis::Horizontal) {
        // Solves size = span + sizeDelta: in a parent 300 wide with anchors 0 and 1, a size of 250
        // stores -50.
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
}

// The anchor span times the pivot cancels out between the pivot's position and the corner's
// distance from it, leaving only these two fields.
Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2::one - pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    // Shrinking the size while shifting the pivot by its remaining share keeps the upper-right
    // corner still. With sizeDelta 100, pivot 0.5 and position 0, moving offsetMin from -50 to -30
    // gives 80 and 10, and offsetMax remains 50.
    sizeDelta -= change;
    anchoredPosition += Mul(change, Vector2::one - pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    // The mirror case: the pivot takes its own share of the change, so the lower-left corner stays
    // put.
    sizeDelta += change;
    anchoredPosition += Mul(change, pivot);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = Vector2::zero;
    anchorMax = Vector2::one;
    // Each setter leaves the opposite corner alone, so the second call does not disturb the first.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::Anchor(Vector2 anchor, Vector2 pivotAt) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotAt;
}

}  // namespace engine
