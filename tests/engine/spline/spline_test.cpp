// Curve shape, TF/distance tables, nearest points, rebuilding and orientation.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/quaternion.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "tests/engine/spline/spline_world.hpp"

using engine::Spline;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

// An uneven open path: short and long chords, a sharp turn and a height change.
const std::vector<Vector3> kPath{{0, 0, 0}, {2, 0, 0}, {12, 0, 3}, {14, 2, 20}, {0, 0, 25}, {-3, 0, 26}};

// One row of the test matrix, fed straight to MakeSpline so that every check runs on each curve
// form in turn.
struct Shape {
    Spline::Interpolation mode;
    bool closed;
};

// Each interpolation mode appears both open and closed, because closing adds a segment and changes
// how TF behaves at the ends.
const Shape kShapes[] = {
    {Spline::Interpolation::Linear, false},       {Spline::Interpolation::Linear, true},
    {Spline::Interpolation::CatmullRom, false},   {Spline::Interpolation::CatmullRom, true},
    {Spline::Interpolation::CentripetalCatmullRom, false}, {Spline::Interpolation::CentripetalCatmullRom, true},
};

}  // namespace

using SplineTest = SplineWorld;

// Builds kPath in all six shapes and checks the mappings against each other: control point to TF,
// TF to position, and TF to distance and back. SCOPED_TRACE names the failing shape, since all of
// them share the same assertions.
TEST_F(SplineTest, PassesThroughControlPointsAndRoundTripsDistances) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(shape.mode) << " closed " << shape.closed);
        Spline* spline = MakeSpline(kPath, shape.closed, shape.mode);
        ASSERT_TRUE(spline->initialized());
        const int n = static_cast<int>(kPath.size());
        // An open spline has one segment per gap, so six points give five; closing it adds the leg
        // from the last point back to the first, making six.
        EXPECT_EQ(spline->SegmentCount(), shape.closed ? n : n - 1);
        for (int i = 0; i < n; ++i) {
            const float tf = spline->ControlPointAt(i)->TF();
            EXPECT_TRUE(Vector3::Approximately(spline->Interpolate(tf), kPath[i], 1e-4f)) << "control point " << i;
            // The distance stored on the control point and the one looked up from its TF must
            // agree.
            EXPECT_NEAR(spline->TFToDistance(tf), spline->ControlPointAt(i)->Distance(), 1e-3f);
        }
        const float length = spline->Length();
        constexpr int kSteps = 97;
        // The bounds are inclusive, so both distance 0 and the full length are tried. On a closed
        // spline the last step also demands that the full length does not come back as 0.
        for (int k = 0; k <= kSteps; ++k) {
            const float d = length * static_cast<float>(k) / kSteps;
            EXPECT_NEAR(spline->TFToDistance(spline->DistanceToTF(d)), d, 1e-3f * length) << "distance " << d;
        }
        // The chord polyline is never longer than the curve.
        float chords = 0.0f;
        // The last chord ends at TF 1, which on a closed spline is the start again, so the return
        // leg is counted too.
        for (int k = 0; k < 400; ++k) {
            chords += Vector3::Distance(spline->Interpolate(k / 400.0f), spline->Interpolate((k + 1) / 400.0f));
        }
        EXPECT_NEAR(chords, length, 2e-3f * length);
        // The fast form is held only to a loose 0.05, against 1e-4 for the exact curve at the
        // control points.
        EXPECT_TRUE(Vector3::Approximately(spline->InterpolateFast(0.37f), spline->Interpolate(0.37f), 0.05f));
    }
}

TEST_F(SplineTest, LinearLengthsAreExactAndClosedAddsTheReturnLeg) {
    const std::vector<Vector3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    Spline* open = MakeSpline(square, false, Spline::Interpolation::Linear, "Open");
    Spline* loop = MakeSpline(square, true, Spline::Interpolation::Linear, "Loop");
    // Three sides of 10 when open; the leg from the fourth corner back to the first makes it 40
    // when closed.
    EXPECT_NEAR(open->Length(), 30.0f, 1e-3f);
    EXPECT_NEAR(loop->Length(), 40.0f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(open->Interpolate(1.0f), square.back(), 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(loop->Interpolate(1.0f), square.front(), 1e-4f));
    // TF outside 0..1 wraps on a closed spline, so 1.25 reads as 0.25, but clamps on an open one,
    // so -0.5 reads as the first point.
    EXPECT_TRUE(Vector3::Approximately(loop->Interpolate(1.25f), loop->Interpolate(0.25f), 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(open->Interpolate(-0.5f), square.front(), 1e-4f));
    // Linear TF follows distance exactly: a quarter of the loop is its first corner.
    EXPECT_TRUE(Vector3::Approximately(loop->Interpolate(0.25f), square[1], 1e-4f));

    float localF = 0.0f;
    // Each of the four segments spans a quarter of the TF range: 0.8 * 4 = 3.2, which is segment 3
    // at local position 0.2.
    EXPECT_EQ(loop->TFToSegmentIndex(0.8f, localF), 3);
    EXPECT_NEAR(localF, 0.2f, 1e-4f);
    EXPECT_EQ(loop->SegmentAt(0.8f), loop->ControlPointAt(3));
    // The inverse of the lookup above: (3 + 0.2) / 4 = 0.8.
    EXPECT_NEAR(loop->SegmentToTF(loop->ControlPointAt(3), 0.2f), 0.8f, 1e-5f);
    // TF 1 on an open spline still belongs to the last segment, the one starting at CP2. CP3 only
    // ends that segment and starts none, so it does not count as a segment itself.
    EXPECT_EQ(open->SegmentAt(1.0f), open->ControlPointAt(2));
    EXPECT_FALSE(open->ControlPointAt(3)->IsSegment());
    EXPECT_EQ(open->Segments().size(), 3u);
    EXPECT_EQ(loop->Segments().size(), 4u);
}

// A curve needs two points. With none or one there is no segment, even when closed, and the
// queries must still return something harmless instead of dividing by a zero length.
TEST_F(SplineTest, NotInitializedWithoutASegment) {
    Spline* empty = MakeSpline({}, false);
    Spline* single = MakeSpline({{1, 2, 3}}, true);
    EXPECT_FALSE(empty->initialized());
    EXPECT_FALSE(single->initialized());
    EXPECT_EQ(single->SegmentCount(), 0);
    EXPECT_EQ(single->SegmentAt(0.5f), nullptr);
    // The lone control point stands in for the whole curve, whatever TF is asked for.
    EXPECT_EQ(single->Interpolate(0.5f), Vector3(1, 2, 3));
    float tf = 0.3f;
    int direction = 1;
    single->Move(tf, direction, 5.0f, Spline::Clamping::Loop);
    // With no length to travel along, Move leaves the caller's TF exactly as it was, hence the
    // comparison without a tolerance.
    EXPECT_EQ(tf, 0.3f);
}

TEST_F(SplineTest, NearestPointOverTheWholeSplineAndWithinASegmentRange) {
    Spline* loop = MakeSpline(Circle(20.0f), true);
    // Near the middle of segment 2 (between CP2 and CP3).
    const Vector3 probe = Vector3(-15, 0, -15) * 1.1f;
    // The probe (-16.5, 0, -16.5) lies about 23.3 from the centre, outside the curve, so the
    // result is compared by bearing: by symmetry the nearest point lies in the same direction,
    // within half a degree.
    const float whole = loop->GetNearestPointTF(probe);
    EXPECT_EQ(loop->SegmentAt(whole), loop->ControlPointAt(2));
    EXPECT_NEAR(Vector3::Angle(loop->Interpolate(whole), probe), 0.0f, 0.5f);

    // Restricted to segments 0..1 the answer is the closest point there: the end of segment 1.
    const float ranged = loop->GetNearestPointTF(probe, 0, 1);
    EXPECT_NEAR(ranged, loop->ControlPointAt(2)->TF(), 1e-3f);
    // A wrapping range (3 -> 0) on a loop skips segments 1 and 2 and ends at CP3.
    const float wrapped = loop->GetNearestPointTF(probe, loop->ControlPointAt(3), loop->ControlPointAt(0));
    // Segment 3 runs from CP3 to CP0, so here the closest point is at the start of the range,
    // whereas for 0..1 it was at the end.
    EXPECT_NEAR(wrapped, loop->ControlPointAt(3)->TF(), 1e-3f);
    // Null ends mean no restriction, so the result must equal the whole-spline search exactly.
    EXPECT_EQ(loop->GetNearestPointTF(probe, nullptr, nullptr), whole);

    // Points on the curve come back as themselves.
    for (const float tf : {0.05f, 0.3f, 0.61f, 0.97f}) {
        // The four TFs fall into segments 0, 1, 2 and 3 in turn, so the search is tried in each of
        // them.
        EXPECT_NEAR(loop->GetNearestPointTF(loop->Interpolate(tf)), tf, 1e-4f);
    }
}

TEST_F(SplineTest, WorldConversionsFollowTheRootTransform) {
    Spline* spline = MakeSpline(Circle(10.0f), true);
    engine::Transform* root = spline->transform();
    root->SetPosition({100, 5, -40});
    root->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    // Interpolate answers in the spline's local space, so the root's position and rotation show up
    // only in the World form.
    const Vector3 local = spline->Interpolate(0.3f);
    const Vector3 world = spline->InterpolateWorld(0.3f);
    EXPECT_TRUE(Vector3::Approximately(world, root->TransformPoint(local), 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(spline->ToLocalPosition(world), local, 1e-3f));
    // The nearest-point search expects a local position, so a world point has to go through
    // ToLocalPosition first.
    EXPECT_NEAR(spline->GetNearestPointTF(spline->ToLocalPosition(world)), 0.3f, 1e-4f);
    // Moving the root is no change of shape.
    Step(2);
    EXPECT_TRUE(Vector3::Approximately(spline->Interpolate(0.3f), local, 1e-6f));
}

TEST_F(SplineTest, TablesRebuildAfterAControlPointMoves) {
    Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false, Spline::Interpolation::Linear);
    Step();
    ASSERT_NEAR(spline->Length(), 20.0f, 1e-4f);
    spline->ControlPointAt(2)->transform()->SetLocalPosition({10, 0, 10});
    Step();
    // The moved point keeps the length at 10 + 10 = 20, so this alone would also pass with stale
    // tables; the end position checked next is what proves the rebuild.
    EXPECT_NEAR(spline->Length(), 20.0f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(spline->Interpolate(1.0f), {10, 0, 10}, 1e-4f));

    // Disabled splines keep their tables until refreshed.
    spline->SetEnabled(false);
    spline->ControlPointAt(2)->transform()->SetLocalPosition({10, 0, 30});
    Step();
    // The true length is now 10 + 30 = 40, but a disabled spline is not rebuilt by stepping, so
    // the old 20 is still reported. An explicit Refresh works even while disabled.
    EXPECT_NEAR(spline->Length(), 20.0f, 1e-4f);
    spline->Refresh();
    EXPECT_NEAR(spline->Length(), 40.0f, 1e-4f);

    // A new child joins the spline in the next frame, as does a switch to a loop.
    spline->SetEnabled(true);
    engine::GameObject* extra = MakeObject("CP3", spline->transform());
    extra->transform()->SetLocalPosition({0, 0, 30});
    extra->AddComponent<engine::SplineControlPoint>();
    spline->closed = true;
    Step();
    EXPECT_EQ(spline->ControlPointCount(), 4);
    EXPECT_EQ(spline->ControlPointAt(3)->ControlPointIndex(), 3);
    // The sides in order are CP0 to CP1, CP1 to CP2 at z = 30, CP2 to the new CP3, and the closing
    // leg back to CP0: 80 in total.
    EXPECT_NEAR(spline->Length(), 10.0f + 30.0f + 10.0f + 30.0f, 1e-3f);
}

TEST_F(SplineTest, TangentAndOrientationOnACircle) {
    Spline* spline = MakeSpline(Circle(10.0f), true, Spline::Interpolation::CentripetalCatmullRom);
    for (int i = 0; i < 4; ++i) {
        const float tf = spline->ControlPointAt(i)->TF();
        // The circle is centred on the local origin, so a normalised control point position is the
        // outward direction there, and the tangent must be perpendicular to it.
        const Vector3 radial = spline->Interpolate(tf).Normalized();
        const Vector3 tangent = spline->GetTangent(tf);
        EXPECT_NEAR(tangent.Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(tangent, radial), 0.0f, 1e-4f);
        // From +X towards +Z the travel direction is radial x up.
        EXPECT_NEAR(Vector3::Dot(tangent, Vector3::Cross(radial, Vector3::up)), 1.0f, 1e-4f);
        // The orientation maps forward onto the travel direction and up onto the control points'
        // up, which is still vertical at this stage.
        const engine::Quaternion orientation = spline->GetOrientation(tf);
        EXPECT_TRUE(Vector3::Approximately(orientation * Vector3::forward, tangent, 1e-4f));
        EXPECT_TRUE(Vector3::Approximately(orientation * Vector3::up, Vector3::up, 1e-4f));
    }
    // Tilted control points bank the orientation; the fast forms agree with the exact ones.
    for (int i = 0; i < 4; ++i) {
        // All four points get the same tilt, so the up vector between two of them, such as at TF
        // 0.1, must also lean 30 degrees.
        spline->ControlPointAt(i)->transform()->SetLocalRotation(engine::Quaternion::AngleAxis(30.0f, Vector3::forward));
    }
    spline->Refresh();
    EXPECT_NEAR(Vector3::Angle(spline->GetUp(0.1f), Vector3::up), 30.0f, 1e-2f);
    EXPECT_NEAR(Vector3::Angle(spline->GetTangentFast(0.4f), spline->GetTangent(0.4f)), 0.0f, 1.0f);
    EXPECT_LT(engine::Quaternion::Angle(spline->GetOrientationFast(0.4f), spline->GetOrientation(0.4f)), 1.0f);
    spline->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Vector3::Approximately(spline->GetTangentWorld(0.4f),
                                       spline->transform()->TransformDirection(spline->GetTangent(0.4f)), 1e-5f));
    // The root's rotation goes on the left: the local orientation is applied first and then
    // carried into world space.
    EXPECT_LT(engine::Quaternion::Angle(spline->GetOrientationWorld(0.4f),
                                        spline->transform()->Rotation() * spline->GetOrientation(0.4f)),
              1e-2f);
}
