#pragma once

#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline_segment.hpp"

namespace engine {

class SplineControlPoint;

/// A curve through the control points (`SplineControlPoint` children, in sibling order) of
/// the object it sits on, open or closed into a loop.
///
/// Positions on the curve are given as TF, a normalized position 0..1 over the whole spline
/// (each segment covers the share of TF that its length has of the total, and inside a
/// segment TF follows the curve parameter), or as a distance in metres from the start. All
/// points and directions are in the spline object's local space unless a method says World.
/// Evaluation comes precise (exact curve) or fast (sampled table, linear between samples).
///
/// Tables are built by `Refresh()`, and again in any frame where, while the spline is
/// enabled, the control points, their local poses, `closed`, `interpolation` or
/// `samplesPerMetre` changed. `initialized()` turns true once tables with at least one
/// segment exist. Moves report every control point they pass through `onControlPointReached`.
/// Main thread only.
class Spline final : public Behaviour {
public:
    /// How the curve runs between control points.
    enum class Interpolation { Linear, CatmullRom, CentripetalCatmullRom };
    /// What a move does at the ends (TF 0 and 1): stop, wrap round, or bounce back.
    enum class Clamping { Clamp, Loop, PingPong };

    /// What a move reports for each control point it passes.
    struct ControlPointReachedArgs {
        /// The control point passed or landed on.
        SplineControlPoint* controlPoint = nullptr;
        /// Travel direction when it was reached: +1 along the spline, -1 against it.
        int direction = 1;
        /// The spline moved along.
        Spline* spline = nullptr;
        /// The control point's TF.
        float tf = 0.0f;
    };

    /// True for a loop: the last control point joins the first.
    bool closed = false;
    /// Curve through the control points.
    Interpolation interpolation = Interpolation::CatmullRom;
    /// Density of the fast tables in samples per metre of curve (> 0; each segment holds
    /// SplineSegment::kMinSamples..kMaxSamples intervals).
    float samplesPerMetre = 2.0f;
    /// Raised by moves once per control point passed, in travel order, after the move ends.
    Event<const ControlPointReachedArgs&> onControlPointReached;

    /// Rebuilds the control point list and the tables now.
    void Refresh();
    /// True once tables with at least one segment exist.
    [[nodiscard]] bool initialized() const noexcept { return initialized_; }

    /// Number of control points.
    [[nodiscard]] int ControlPointCount() const noexcept { return static_cast<int>(controlPoints_.size()); }
    /// Control point `index` (0..count-1; out of range asserts); nullptr once destroyed.
    [[nodiscard]] SplineControlPoint* ControlPointAt(int index) const;
    /// Number of segments: count - 1 for an open spline, count for a closed one (0 below 2 points).
    [[nodiscard]] int SegmentCount() const noexcept { return static_cast<int>(segments_.size()); }
    /// The control points that start a segment, in order.
    [[nodiscard]] std::vector<SplineControlPoint*> Segments() const;
    /// Index of `point` among the control points, or -1.
    [[nodiscard]] int IndexOf(const SplineControlPoint* point) const;
    /// TF of control point `index` (1 for the last point of an open spline; 0 when out of range).
    [[nodiscard]] float ControlPointTF(int index) const;
    /// Distance in metres from the start to control point `index` (0 when out of range).
    [[nodiscard]] float ControlPointDistance(int index) const;
    /// Total length in metres.
    [[nodiscard]] float Length() const noexcept { return length_; }

    /// Exact local point at `tf` (0..1; wraps when closed, clamps when open).
    [[nodiscard]] Vector3 Interpolate(float tf) const;
    /// Local point at `tf` from the tables.
    [[nodiscard]] Vector3 InterpolateFast(float tf) const;
    /// Exact world point at `tf`.
    [[nodiscard]] Vector3 InterpolateWorld(float tf) const;
    /// Exact world point at `tf` (the same as InterpolateWorld).
    [[nodiscard]] Vector3 GetPositionWorld(float tf) const { return InterpolateWorld(tf); }
    /// Exact local unit tangent at `tf`, pointing along the spline.
    [[nodiscard]] Vector3 GetTangent(float tf) const;
    /// Local unit tangent at `tf` from the tables.
    [[nodiscard]] Vector3 GetTangentFast(float tf) const;
    /// World unit tangent at `tf`.
    [[nodiscard]] Vector3 GetTangentWorld(float tf) const;
    /// Local up vector at `tf`, blended from the control points' local rotations.
    [[nodiscard]] Vector3 GetUp(float tf) const;
    /// Local rotation at `tf` looking along the tangent, with the control points' up.
    [[nodiscard]] Quaternion GetOrientation(float tf) const;
    /// Local rotation at `tf` from the tables.
    [[nodiscard]] Quaternion GetOrientationFast(float tf) const;
    /// World rotation at `tf` (the object's rotation times GetOrientation).
    [[nodiscard]] Quaternion GetOrientationWorld(float tf) const;

    /// Distance in metres from the start to `tf`.
    [[nodiscard]] float TFToDistance(float tf) const;
    /// TF at `distance` metres from the start (wraps when closed, clamps when open).
    [[nodiscard]] float DistanceToTF(float distance) const;
    /// Segment index holding `tf` and the segment parameter `localF` (0..1) there; -1 without segments.
    [[nodiscard]] int TFToSegmentIndex(float tf, float& localF) const;
    /// The control point starting the segment holding `tf`; `localF` as above.
    [[nodiscard]] SplineControlPoint* TFToSegment(float tf, float& localF) const;
    /// The control point starting the segment holding `tf`, or nullptr without segments.
    [[nodiscard]] SplineControlPoint* SegmentAt(float tf) const;
    /// TF of parameter `localF` (0..1) on segment `segmentIndex` (clamped to the valid range).
    [[nodiscard]] float SegmentToTF(int segmentIndex, float localF = 0.0f) const;
    /// TF of parameter `localF` on the segment `segment` starts (0 for nullptr or a foreign point).
    [[nodiscard]] float SegmentToTF(const SplineControlPoint* segment, float localF = 0.0f) const;

    /// TF of the curve point nearest to the local point `localPoint`, over the whole spline.
    [[nodiscard]] float GetNearestPointTF(Vector3 localPoint) const;
    /// Nearest TF searched only over segments startSegment..endSegment (inclusive; a closed
    /// spline wraps when start > end, an open one swaps them; indices clamp to the range).
    [[nodiscard]] float GetNearestPointTF(Vector3 localPoint, int startSegment, int endSegment) const;
    /// As above with segments named by their control points; nullptr start = the first
    /// segment, nullptr end (or a point that starts no segment) = the last one.
    [[nodiscard]] float GetNearestPointTF(Vector3 localPoint, const SplineControlPoint* startSegment,
                                          const SplineControlPoint* endSegment) const;

    /// Local point of the spline's space to world space.
    [[nodiscard]] Vector3 ToWorldPosition(Vector3 localPoint) const;
    /// World point to the spline's local space.
    [[nodiscard]] Vector3 ToLocalPosition(Vector3 worldPoint) const;

    /// Moves `tf` by `deltaTF` (normalized units; negative moves against `direction`) in
    /// `direction` (+1 or -1, updated by ping-pong bounces) and returns the exact local point.
    Vector3 MoveBy(float& tf, int& direction, float deltaTF, Clamping clamping);
    /// MoveBy with the point from the tables.
    Vector3 MoveByFast(float& tf, int& direction, float deltaTF, Clamping clamping);
    /// Moves `tf` by `worldLength` metres along the curve (uniform speed), as MoveBy otherwise.
    Vector3 Move(float& tf, int& direction, float worldLength, Clamping clamping);
    /// Move with the point from the tables.
    Vector3 MoveByLengthFast(float& tf, int& direction, float worldLength, Clamping clamping);

    /// Builds the tables when the spline already has control points.
    void OnEnable() override;
    /// Rebuilds the tables when the control points changed.
    void Update() override;

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    // A control point passed by a move: its index and the travel direction then.
    using Reached = std::vector<std::pair<int, int>>;

    [[nodiscard]] bool NeedsRebuild();
    [[nodiscard]] std::vector<SplineControlPoint*> GatherControlPoints() const;
    void BuildSegments();
    [[nodiscard]] float NormalizeTF(float tf) const;
    [[nodiscard]] float NearestInSegment(Vector3 localPoint, int segment, float& bestSqr) const;
    // Walks `amount` (span units, >= 0) from `position` in `direction` over [0, span], where
    // control point i sits at cpDistance_[i] * scale; appends the indices passed.
    void Travel(float& position, int& direction, float amount, Clamping clamping, float span, float scale,
                Reached& reached) const;
    void TravelLeg(float from, float to, int direction, float span, float scale, Reached& reached) const;
    // Moves by `amount` TF (or metres when byLength) and raises the events.
    void Step(float& tf, int& direction, float amount, Clamping clamping, bool byLength);

    std::vector<Ref<SplineControlPoint>> controlPoints_;
    std::vector<Pose> poses_;
    std::vector<SplineSegment> segments_;
    // Distance in metres from the start to each control point; the last of an open spline is length_.
    std::vector<float> cpDistance_;
    float length_ = 0.0f;
    bool initialized_ = false;
    bool builtClosed_ = false;
    Interpolation builtInterpolation_ = Interpolation::CatmullRom;
    float builtSamplesPerMetre_ = 0.0f;
};

}  // namespace engine
