/*
 * Turns the poses of child control points into a chain of curve segments, addressed by TF, a 0..1
 * position in which each segment's share is its part of the total length. Refresh caches poses and
 * settings, and BuildSegments derives the segments and their start distances from them; curve
 * queries read these caches, so edits show only after the next Update or Refresh. Moves go through
 * Step, which lets Travel walk the spline leg by leg, stores the new TF and then raises the events
 * for the control points passed.
 */
#include "engine/spline/spline.hpp"

#include <algorithm>
#include <vector>
#include <cmath>
#include <limits>

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/spline/spline_control_point.hpp"

namespace engine {

namespace {

// Upper bound on the legs of one move (each leg ends at an end of the spline); moves are cut
// to a few whole cycles before walking, so this is never reached.
constexpr int kMaxLegs = 64;
// Whole loops (or ping-pong round trips) kept in one move; longer moves drop whole cycles,
// which end where they began.
constexpr float kMaxCycles = 4.0f;
// Tolerance of moves, as a fraction of the span walked: a move that ends this close to a
// control point or an end reaches it, and a move starting this close to one has left it.
// It absorbs the rounding of TF <-> distance round trips.
constexpr float kReachTolerance = 1e-5f;

// Knot spacing of the centripetal form, guarded against coincident points.
float CentripetalSpan(Vector3 a, Vector3 b, float fallback) {
    // The square root of the chord length is what makes the form centripetal: points 4 m apart are
    // 2 knots apart. Coincident points would give 0 and a division by zero in the derivatives, so
    // the fallback replaces spans under 1e-4, which means points closer than 1e-8.
    const float span = std::sqrt(Vector3::Distance(a, b));
    return span < 1e-4f ? fallback : span;
}

// End derivatives (per unit segment parameter) of the curve from p1 to p2 with neighbours p0, p3.
void SegmentDerivatives(Spline::Interpolation mode, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3& m1,
                        Vector3& m2) {
    switch (mode) {
        case Spline::Interpolation::Linear:
            m1 = m2 = p2 - p1;
            return;
        case Spline::Interpolation::CatmullRom:
            m1 = (p2 - p0) * 0.5f;
            m2 = (p3 - p1) * 0.5f;
            return;
        case Spline::Interpolation::CentripetalCatmullRom: {
            // d1 comes first because it is the fallback for both neighbours. If p0 coincides with
            // p1, d0 becomes d1 and m1 works out as half the chord. The closing factor d1 turns a
            // derivative per knot into one per segment parameter; with equal spans the formula
            // reduces to the plain Catmull-Rom (p2 - p0) / 2.
            const float d1 = CentripetalSpan(p1, p2, 1.0f);
            const float d0 = CentripetalSpan(p0, p1, d1);
            const float d2 = CentripetalSpan(p2, p3, d1);
            m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
            m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
            return;
        }
    }
}

// Quaternions are compared component by component, so q and -q count as different although they
// rotate alike; the price is one needless rebuild.
bool SamePose(Vector3 p, Quaternion q, Vector3 cachedP, Quaternion cachedQ) {
    return p == cachedP && q.x == cachedQ.x && q.y == cachedQ.y && q.z == cachedQ.z && q.w == cachedQ.w;
}

}  // namespace

void Spline::OnEnable() {
    // initialized_ is true only once there is at least one segment, so a spline that was already
    // built keeps its data when enabled again and leaves later edits to Update.
    if (!initialized_ && transform()->childCount() > 0) {
        Refresh();
    }
}

void Spline::Update() {
    if (NeedsRebuild()) {
        Refresh();
    }
}

// Walks the children in step with the list of the last Refresh, so added, removed and reordered
// control points all show up: A, B, C turned into B, A, C already differs at the first child.
// Children without a control point are skipped and may sit anywhere between the others.
bool Spline::NeedsRebuild() {
    if (closed != builtClosed_ || interpolation != builtInterpolation_ || samplesPerMetre != builtSamplesPerMetre_) {
        return true;
    }
    const Transform* root = transform();
    std::size_t found = 0;
    bool changed = false;
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* child = root->GetChild(i);
        auto* point = child->GetComponent<SplineControlPoint>();
        if (point == nullptr) {
            continue;
        }
        if (found >= controlPoints_.size() || controlPoints_[found].Get() != point) {
            return true;
        }
        // The flag only prompts a comparison of local poses, so raising it without a real change
        // causes no rebuild. It is cleared here to spare the next frame the same comparison.
        if (child->hasChanged) {
            changed = changed || !SamePose(child->LocalPosition(), child->LocalRotation(), poses_[found].position,
                                           poses_[found].rotation);
            child->hasChanged = false;
        }
        ++found;
    }
    // Points removed from the end leave no mismatch for the loop to find; only the count tells.
    return changed || found != controlPoints_.size();
}

std::vector<SplineControlPoint*> Spline::GatherControlPoints() const {
    std::vector<SplineControlPoint*> points;
    const Transform* root = transform();
    for (int i = 0; i < root->childCount(); ++i) {
        if (auto* point = root->GetChild(i)->GetComponent<SplineControlPoint>()) {
            points.push_back(point);
        }
    }
    return points;
}

void Spline::Refresh() {
    // Written as a negated comparison so that NaN is caught as well. The public field itself is
    // corrected, because NaN differs from everything, itself included, and NeedsRebuild would
    // otherwise ask for a rebuild every frame.
    if (!(samplesPerMetre > 0.0f) || !std::isfinite(samplesPerMetre)) {
        LogError("Spline '{}': samplesPerMetre {} is not a positive number; using 2", Name(), samplesPerMetre);
        samplesPerMetre = 2.0f;
    }
    const std::vector<SplineControlPoint*> points = GatherControlPoints();
    controlPoints_.assign(points.begin(), points.end());
    poses_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        Transform* t = points[i]->transform();
        poses_[i] = Pose{t->LocalPosition(), t->LocalRotation()};
        points[i]->cachedIndex_ = static_cast<int>(i);
        t->hasChanged = false;
    }
    // Recorded after the repair above and before BuildSegments, which reads the built values and
    // not the public fields. Queries do the same, so flipping `closed` has no effect until the
    // geometry matches it.
    builtClosed_ = closed;
    builtInterpolation_ = interpolation;
    builtSamplesPerMetre_ = samplesPerMetre;
    BuildSegments();
    if (points.size() == 1) {
        LogWarn("Spline '{}' has a single control point; it needs two to form a segment", Name());
    }
}

void Spline::BuildSegments() {
    const int n = static_cast<int>(poses_.size());
    // Four points make four segments when closed and three when open. The distance table below has
    // one entry per point, so on an open spline it is one longer than the segment list.
    const int count = n < 2 ? 0 : (builtClosed_ ? n : n - 1);
    segments_.assign(static_cast<std::size_t>(count), SplineSegment{});
    cpDistance_.assign(static_cast<std::size_t>(n), 0.0f);
    length_ = 0.0f;
    // Adding n first keeps the remainder from going negative: with n = 4, index -1 becomes 3, the
    // last point of the loop.
    const auto at = [this, n](int i) { return poses_[static_cast<std::size_t>((i + n) % n)].position; };
    for (int s = 0; s < count; ++s) {
        const Vector3 p1 = at(s);
        const Vector3 p2 = at(s + 1);
        // Open ends mirror their neighbour, so the end tangent points along the first chord.
        const Vector3 p0 = builtClosed_ || s > 0 ? at(s - 1) : p1 * 2.0f - p2;
        const Vector3 p3 = builtClosed_ || s + 2 < n ? at(s + 2) : p2 * 2.0f - p1;
        Vector3 m1;
        Vector3 m2;
        SegmentDerivatives(builtInterpolation_, p0, p1, p2, p3, m1, m2);
        // Only the up axis of a control point's rotation enters the segment; the tangents come
        // from the positions alone.
        const Vector3 up1 = poses_[static_cast<std::size_t>(s)].rotation * Vector3::up;
        const Vector3 up2 = poses_[static_cast<std::size_t>((s + 1) % n)].rotation * Vector3::up;
        SplineSegment& segment = segments_[static_cast<std::size_t>(s)];
        segment.Build(p1, p2, m1, m2, up1, up2, builtSamplesPerMetre_);
        // At this moment length_ is the sum of the earlier segments, hence this one's start.
        // Lengths 10, 20 and 5 give starts 0, 10 and 30 and a total of 35.
        cpDistance_[static_cast<std::size_t>(s)] = length_;
        length_ += segment.Length();
    }
    // The last point of an open spline starts no segment, so the loop left its distance at 0. On a
    // closed one it starts the closing segment and already has its entry.
    if (!builtClosed_ && n >= 2) {
        cpDistance_.back() = length_;
    }
    initialized_ = count > 0;
}

SplineControlPoint* Spline::ControlPointAt(int index) const {
    SIRENLINE_ASSERT(index >= 0 && index < ControlPointCount(), "control point index out of range");
    if (index < 0 || index >= ControlPointCount()) {
        return nullptr;
    }
    return controlPoints_[static_cast<std::size_t>(index)].Get();
}

// A segment is represented by the control point it starts at. Points whose handle yields null are
// left out, so a position in the result can then differ from the segment index.
std::vector<SplineControlPoint*> Spline::Segments() const {
    std::vector<SplineControlPoint*> result;
    for (int i = 0; i < SegmentCount(); ++i) {
        if (SplineControlPoint* point = controlPoints_[static_cast<std::size_t>(i)].Get()) {
            result.push_back(point);
        }
    }
    return result;
}

int Spline::IndexOf(const SplineControlPoint* point) const {
    if (point == nullptr) {
        return -1;
    }
    // The index stored in the point is only a hint: it may date from an earlier order or from
    // another spline, so it counts only if that slot really holds the point. Otherwise the list is
    // searched.
    const int cached = point->cachedIndex_;
    if (cached >= 0 && cached < ControlPointCount() && controlPoints_[static_cast<std::size_t>(cached)] == point) {
        return cached;
    }
    for (int i = 0; i < ControlPointCount(); ++i) {
        if (controlPoints_[static_cast<std::size_t>(i)] == point) {
            return i;
        }
    }
    return -1;
}

float Spline::NormalizeTF(float tf) const {
    if (!std::isfinite(tf)) {
        return 0.0f;
    }
    // On a closed spline 1.25 wraps to 0.25 and -0.25 to 0.75. Exactly 1 is left alone, because it
    // stands for the end of the loop and TFToDistance must turn it into the full length, not 0.
    if (builtClosed_ && (tf < 0.0f || tf > 1.0f)) {
        return tf - std::floor(tf);
    }
    return std::clamp(tf, 0.0f, 1.0f);
}

int Spline::TFToSegmentIndex(float tf, float& localF) const {
    localF = 0.0f;
    const int count = SegmentCount();
    if (count == 0) {
        return -1;
    }
    const float t = NormalizeTF(tf);
    // When all segments have zero length there are no distances to search, so each gets an equal
    // share: among 4 segments, TF 0.6 scales to 2.4, which is segment 2 at 0.4. The min keeps TF 1
    // in the last segment, with localF 1.
    if (length_ <= 0.0f) {
        const float scaled = t * static_cast<float>(count);
        const int index = std::min(static_cast<int>(scaled), count - 1);
        localF = std::clamp(scaled - static_cast<float>(index), 0.0f, 1.0f);
        return index;
    }
    const float distance = t * length_;
    const auto first = cpDistance_.begin();
    // The segment is the one before the first start that lies beyond the distance. With starts 0,
    // 10 and 30, distance 10 gives 2 - 1 = 1, so a shared point belongs to the segment it begins.
    // Only `count` entries are searched, since the extra one of an open spline begins nothing.
    const int index = std::clamp(static_cast<int>(std::upper_bound(first, first + count, distance) - first) - 1, 0,
                                 count - 1);
    const float segmentLength = segments_[static_cast<std::size_t>(index)].Length();
    if (segmentLength > 0.0f) {
        // Inside a segment TF maps linearly to localF, the parameter the segment is evaluated
        // with. Real distances need the segment's own conversion, which TFToDistance and
        // DistanceToTF apply.
        localF = std::clamp((distance - cpDistance_[static_cast<std::size_t>(index)]) / segmentLength, 0.0f, 1.0f);
    }
    return index;
}

SplineControlPoint* Spline::TFToSegment(float tf, float& localF) const {
    const int index = TFToSegmentIndex(tf, localF);
    return index < 0 ? nullptr : controlPoints_[static_cast<std::size_t>(index)].Get();
}

SplineControlPoint* Spline::SegmentAt(float tf) const {
    float localF = 0.0f;
    return TFToSegment(tf, localF);
}

// Inverse of TFToSegmentIndex: with starts 0, 10 and 30 and length 35, the middle of segment 1 is
// (10 + 10) / 35, about 0.571. Indices and localF outside their range are clamped, and the final
// min stops rounding from pushing the result above 1.
float Spline::SegmentToTF(int segmentIndex, float localF) const {
    const int count = SegmentCount();
    if (count == 0) {
        return 0.0f;
    }
    const int index = std::clamp(segmentIndex, 0, count - 1);
    localF = std::clamp(localF, 0.0f, 1.0f);
    if (length_ <= 0.0f) {
        return (static_cast<float>(index) + localF) / static_cast<float>(count);
    }
    const auto i = static_cast<std::size_t>(index);
    return std::min(1.0f, (cpDistance_[i] + localF * segments_[i].Length()) / length_);
}

float Spline::SegmentToTF(const SplineControlPoint* segment, float localF) const {
    const int index = IndexOf(segment);
    return index < 0 ? 0.0f : SegmentToTF(index, localF);
}

Vector3 Spline::Interpolate(float tf) const {
    float localF = 0.0f;
    const int index = TFToSegmentIndex(tf, localF);
    // Without a segment, a lone control point still yields its own position and an empty spline
    // the local origin.
    if (index < 0) {
        return poses_.empty() ? Vector3::zero : poses_.front().position;
    }
    return segments_[static_cast<std::size_t>(index)].Position(localF);
}

Vector3 Spline::InterpolateFast(float tf) const {
    float localF = 0.0f;
    const int index = TFToSegmentIndex(tf, localF);
    if (index < 0) {
        return poses_.empty() ? Vector3::zero : poses_.front().position;
    }
    return segments_[static_cast<std::size_t>(index)].PositionFast(localF);
}

Vector3 Spline::InterpolateWorld(float tf) const { return ToWorldPosition(Interpolate(tf)); }

Vector3 Spline::GetTangent(float tf) const {
    float localF = 0.0f;
    const int index = TFToSegmentIndex(tf, localF);
    return index < 0 ? Vector3::forward : segments_[static_cast<std::size_t>(index)].Tangent(localF);
}

Vector3 Spline::GetTangentFast(float tf) const {
    float localF = 0.0f;
    const int index = TFToSegmentIndex(tf, localF);
    return index < 0 ? Vector3::forward : segments_[static_cast<std::size_t>(index)].TangentFast(localF);
}

Vector3 Spline::GetTangentWorld(float tf) const {
    const Vector3 world = transform()->TransformVector(GetTangent(tf)).Normalized();
    // The transform can change a vector's length, hence the normalising; a tangent that collapses
    // to zero is replaced so callers still get a usable direction.
    return world.SqrMagnitude() > 0.0f ? world : Vector3::forward;
}

Vector3 Spline::GetUp(float tf) const {
    float localF = 0.0f;
    const int index = TFToSegmentIndex(tf, localF);
    return index < 0 ? Vector3::up : segments_[static_cast<std::size_t>(index)].Up(localF);
}

Quaternion Spline::GetOrientation(float tf) const { return Quaternion::LookRotation(GetTangent(tf), GetUp(tf)); }

Quaternion Spline::GetOrientationFast(float tf) const {
    // Only the tangent takes the fast path; the up vector is the same one GetOrientation uses.
    return Quaternion::LookRotation(GetTangentFast(tf), GetUp(tf));
}

Quaternion Spline::GetOrientationWorld(float tf) const { return transform()->Rotation() * GetOrientation(tf); }

float Spline::TFToDistance(float tf) const {
    const float t = NormalizeTF(tf);
    // Answering the end directly makes TF 1 give exactly the full length, free of rounding.
    if (t >= 1.0f) {
        return length_;
    }
    float localF = 0.0f;
    const int index = TFToSegmentIndex(t, localF);
    if (index < 0) {
        return 0.0f;
    }
    const auto i = static_cast<std::size_t>(index);
    return cpDistance_[i] + segments_[i].DistanceAt(localF);
}

float Spline::DistanceToTF(float distance) const {
    const int count = SegmentCount();
    if (count == 0 || length_ <= 0.0f || !std::isfinite(distance)) {
        return 0.0f;
    }
    // Wraps by whole lengths: on a 35 m loop, -5 becomes 30 and 80 becomes 10. Exactly 35 is not
    // wrapped and yields TF 1 below.
    if (builtClosed_ && (distance < 0.0f || distance > length_)) {
        distance -= std::floor(distance / length_) * length_;
    }
    distance = std::clamp(distance, 0.0f, length_);
    if (distance >= length_) {
        return 1.0f;
    }
    const auto first = cpDistance_.begin();
    const int index = std::clamp(static_cast<int>(std::upper_bound(first, first + count, distance) - first) - 1, 0,
                                 count - 1);
    const auto i = static_cast<std::size_t>(index);
    return SegmentToTF(index, segments_[i].LocalFAtDistance(distance - cpDistance_[i]));
}

float Spline::NearestInSegment(Vector3 localPoint, int segment, float& bestSqr) const {
    const float localF = segments_[static_cast<std::size_t>(segment)].NearestLocalF(localPoint, bestSqr);
    const float tf = SegmentToTF(segment, localF);
    // The end of a loop is the same point as its start, so it is reported as 0 and the seam has
    // one TF whichever segment finds it.
    return builtClosed_ && tf >= 1.0f ? 0.0f : tf;
}

float Spline::GetNearestPointTF(Vector3 localPoint) const {
    return GetNearestPointTF(localPoint, 0, SegmentCount() - 1);
}

float Spline::GetNearestPointTF(Vector3 localPoint, int startSegment, int endSegment) const {
    const int count = SegmentCount();
    if (count == 0) {
        return 0.0f;
    }
    int start = std::clamp(startSegment, 0, count - 1);
    int end = std::clamp(endSegment, 0, count - 1);
    // On a closed spline a start behind the end is a range across the seam: with 5 segments, 3 to
    // 1 searches 3, 4, 0 and 1. An open spline has no such path, so the ends are swapped.
    if (!builtClosed_ && start > end) {
        std::swap(start, end);
    }
    // Segments are searched nearest bounding sphere first, so the best point so far soon rules
    // out the rest. A segment is skipped only when its sphere lies farther than a point already
    // found; ties go to the earlier segment of the range, as a search in range order gives.
    struct Candidate {
        float bound;
        int order;
        int segment;
    };
    // Keeps its capacity between calls to avoid an allocation per query, and is per thread so that
    // parallel queries do not share it.
    static thread_local std::vector<Candidate> candidates;
    candidates.clear();
    int segment = start;
    for (int order = 0; order < count; ++order) {
        const float bound = segments_[static_cast<std::size_t>(segment)].DistanceBound(localPoint);
        // A bound of zero or less cannot rule a segment out. Storing 0 for all of these keeps them
        // in range order at the front of the sort.
        candidates.push_back({std::max(bound, 0.0f), order, segment});
        // Tested after the push, so a range whose start equals its end still searches that one
        // segment.
        if (segment == end) {
            break;
        }
        segment = (segment + 1) % count;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.bound < b.bound || (a.bound == b.bound && a.order < b.order);
    });
    float bestTF = 0.0f;
    float bestSqr = std::numeric_limits<float>::infinity();
    int bestOrder = count;
    for (const Candidate& candidate : candidates) {
        // Bounds ascend, so once one fails all later ones do: a bound of 4 gives 16, which ends
        // the search if the best squared distance is 9. An equal bound is still searched, because
        // it could tie with an earlier place in the range.
        if (candidate.bound > 0.0f && candidate.bound * candidate.bound > bestSqr) {
            break;
        }
        float sqr = 0.0f;
        const float tf = NearestInSegment(localPoint, candidate.segment, sqr);
        if (sqr < bestSqr || (sqr == bestSqr && candidate.order < bestOrder)) {
            bestSqr = sqr;
            bestTF = tf;
            bestOrder = candidate.order;
        }
    }
    return bestTF;
}

float Spline::GetNearestPointTF(Vector3 localPoint, const SplineControlPoint* startSegment,
                                const SplineControlPoint* endSegment) const {
    const int start = IndexOf(startSegment);
    const int end = IndexOf(endSegment);
    const int count = SegmentCount();
    // Null or foreign points have index -1 and widen the range to that end of the spline. The last
    // point of an open spline has index `count`, so as an end it selects the last segment.
    return GetNearestPointTF(localPoint, start >= 0 && start < count ? start : 0,
                             end >= 0 && end < count ? end : count - 1);
}

Vector3 Spline::ToWorldPosition(Vector3 localPoint) const { return transform()->TransformPoint(localPoint); }

Vector3 Spline::ToLocalPosition(Vector3 worldPoint) const { return transform()->InverseTransformPoint(worldPoint); }

// Reports the control points after `from` up to and including `to`, so a move starting on a point
// does not report it a second time. With points at 0, 10, 30 and 35, a leg from 10 to 30 reports
// only the one at 30. `scale` converts stored distances to the unit of `from`, `to` and `span`.
void Spline::TravelLeg(float from, float to, int direction, float span, float scale, Reached& reached) const {
    const int n = static_cast<int>(cpDistance_.size());
    const float eps = kReachTolerance * span;
    const auto position = [&](int i) {
        // The last point of an open spline is placed exactly on the span, since a scaled distance
        // could miss it through rounding.
        return !builtClosed_ && i == n - 1 ? span : cpDistance_[static_cast<std::size_t>(i)] * scale;
    };
    if (direction > 0) {
        for (int i = 0; i < n; ++i) {
            const float p = position(i);
            if (p > from + eps && p <= to + eps) {
                reached.emplace_back(i, direction);
            }
        }
        // The seam of a loop: the first control point also sits at the far end.
        if (builtClosed_ && to >= span - eps && from < span - eps) {
            reached.emplace_back(0, direction);
        }
        return;
    }
    // Runs from high to low so that points are recorded in the order they are passed.
    for (int i = n - 1; i >= 0; --i) {
        const float p = position(i);
        if (p >= to - eps && p < from - eps) {
            reached.emplace_back(i, direction);
        }
    }
}

void Spline::Travel(float& position, int& direction, float amount, Clamping clamping, float span, float scale,
                    Reached& reached) const {
    if (!(span > 0.0f) || !(amount > 0.0f)) {
        return;
    }
    const float cycle = clamping == Clamping::PingPong ? 2.0f * span : span;
    if (clamping != Clamping::Clamp && amount > kMaxCycles * cycle) {
        // On a 10 m loop a move of 57 exceeds 40 and becomes 7 + 10 = 17, which ends at the same
        // place. The added cycle lets every control point still be passed at least once; those
        // passed in the dropped cycles raise no further events.
        amount = std::fmod(amount, cycle) + cycle;
    }
    const float eps = kReachTolerance * span;
    for (int leg = 0; leg < kMaxLegs; ++leg) {
        const float boundary = direction > 0 ? span : 0.0f;
        const float room = direction > 0 ? span - position : position;
        // A move that stops within the tolerance of an end fails this test and is placed exactly
        // on that end below.
        if (amount + eps < room) {
            const float to = position + static_cast<float>(direction) * amount;
            TravelLeg(position, to, direction, span, scale, reached);
            position = to;
            return;
        }
        TravelLeg(position, boundary, direction, span, scale, reached);
        position = boundary;
        amount = std::max(0.0f, amount - room);
        if (clamping == Clamping::Clamp) {
            return;
        }
        if (clamping == Clamping::PingPong) {
            // With a span of 10, a move of 5 from 8 reaches 10 with 3 left, turns and finishes at
            // 7. The turn also happens when nothing is left, so the next move heads back.
            direction = -direction;
        } else if (amount > eps) {
            // Distance is left over, so the walk jumps to the opposite end. An open spline has a
            // different control point there, which is reported as well; on a closed one it is
            // point 0, which TravelLeg has already recorded.
            position = direction > 0 ? 0.0f : span;
            if (!builtClosed_) {
                reached.emplace_back(direction > 0 ? 0 : static_cast<int>(cpDistance_.size()) - 1, direction);
            }
        } else if (builtClosed_ && direction > 0) {
            // A forward move ending on the seam is stored as the loop's start. An open spline
            // instead rests at its end and jumps with the next move.
            position = 0.0f;
        }
        if (!(amount > eps)) {
            return;
        }
    }
    SIRENLINE_ASSERT(false, "spline move did not settle");
}

void Spline::Step(float& tf, int& direction, float amount, Clamping clamping, bool byLength) {
    direction = direction >= 0 ? 1 : -1;
    if (!initialized_ || !std::isfinite(amount)) {
        return;
    }
    const float start = NormalizeTF(tf);
    // A negative amount travels against `direction`, which is undone after the walk. With
    // direction 1 and amount -3 the walk runs backwards; if it bounces at the start, the returned
    // direction is -1, so another negative amount keeps going the new way.
    int travelDirection = amount < 0.0f ? -direction : direction;
    float position = byLength ? TFToDistance(start) : start;
    // Both kinds of move share Travel: by length it works in metres with unscaled control point
    // distances, by TF in a span of 1 with those distances divided by the length.
    const float span = byLength ? length_ : 1.0f;
    const float scale = byLength ? 1.0f : (length_ > 0.0f ? 1.0f / length_ : 0.0f);
    Reached reached;
    Travel(position, travelDirection, std::fabs(amount), clamping, span, scale, reached);
    direction = amount < 0.0f ? -travelDirection : travelDirection;
    tf = byLength ? DistanceToTF(position) : position;
    // DistanceToTF returns 1 for the full length, which on a loop is the same point as 0. Other
    // clamping modes keep the 1, so a clamped move stays at the end.
    if (byLength && builtClosed_ && clamping == Clamping::Loop && tf >= 1.0f) {
        tf = 0.0f;
    }
    std::vector<ControlPointReachedArgs> events;
    events.reserve(reached.size());
    for (const auto& [index, passedDirection] : reached) {
        if (SplineControlPoint* point = controlPoints_[static_cast<std::size_t>(index)].Get()) {
            // The TF is the point's own, not the mover's: point 0 of a closed spline reports 0
            // even when passed at the far end.
            events.push_back(ControlPointReachedArgs{point, passedDirection, this, ControlPointTF(index)});
        }
    }
    // Raised from a copy: a listener may rebuild or rearrange this spline.
    for (const ControlPointReachedArgs& args : events) {
        onControlPointReached.Invoke(args);
    }
}

Vector3 Spline::MoveBy(float& tf, int& direction, float deltaTF, Clamping clamping) {
    Step(tf, direction, deltaTF, clamping, false);
    return Interpolate(tf);
}

Vector3 Spline::MoveByFast(float& tf, int& direction, float deltaTF, Clamping clamping) {
    Step(tf, direction, deltaTF, clamping, false);
    return InterpolateFast(tf);
}

Vector3 Spline::Move(float& tf, int& direction, float worldLength, Clamping clamping) {
    Step(tf, direction, worldLength, clamping, true);
    return Interpolate(tf);
}

Vector3 Spline::MoveByLengthFast(float& tf, int& direction, float worldLength, Clamping clamping) {
    Step(tf, direction, worldLength, clamping, true);
    return InterpolateFast(tf);
}

float Spline::ControlPointTF(int index) const {
    const int n = ControlPointCount();
    if (index < 0 || index >= n || SegmentCount() == 0) {
        return 0.0f;
    }
    if (!builtClosed_ && index == n - 1) {
        return 1.0f;
    }
    // Equal shares again, matching the zero-length case of TFToSegmentIndex: four coincident
    // points on a closed spline sit at 0, 0.25, 0.5 and 0.75.
    if (length_ <= 0.0f) {
        return static_cast<float>(index) / static_cast<float>(SegmentCount());
    }
    return cpDistance_[static_cast<std::size_t>(index)] / length_;
}

// An index out of range gives 0, just like the first point, so callers that need to tell them
// apart must check the index themselves.
float Spline::ControlPointDistance(int index) const {
    return index < 0 || index >= static_cast<int>(cpDistance_.size()) ? 0.0f
                                                                       : cpDistance_[static_cast<std::size_t>(index)];
}

}  // namespace engine
