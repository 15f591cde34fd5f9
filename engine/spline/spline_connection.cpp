/*
 * Keeps junction membership on both sides at once: the list of handles here and the back reference
 * inside each control point change together, so either side can be asked. Add and Remove make that
 * paired change, and OnDestroy undoes it for the members still alive. Member queries go through
 * ControlPoints, which filters out handles whose point is gone.
 */
#include "engine/spline/spline_connection.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"

namespace engine {

bool SplineConnection::Add(SplineControlPoint* point) {
    if (point == nullptr) {
        LogError("SplineConnection '{}': cannot add a missing control point", Name());
        return false;
    }
    // Has to come before the next test, which would otherwise refuse a point that is already a
    // member here.
    if (point->connection_ == this) {
        return true;
    }
    if (point->connection_ != nullptr) {
        LogError("SplineConnection '{}': control point '{}' already belongs to junction '{}'", Name(), point->Name(),
                 point->connection_->Name());
        return false;
    }
    const Spline* spline = point->GetSpline();
    // A point without a spline passes, as there is nothing to compare. The comparison uses the
    // splines the points sit on at the time of the call.
    for (const SplineControlPoint* member : ControlPoints()) {
        if (spline != nullptr && member->GetSpline() == spline) {
            LogError("SplineConnection '{}': spline '{}' already meets this junction at '{}'", Name(), spline->Name(),
                     member->Name());
            return false;
        }
    }
    points_.emplace_back(point);
    point->connection_ = this;
    return true;
}

void SplineConnection::Remove(SplineControlPoint* point) {
    if (point == nullptr) {
        return;
    }
    const auto found = std::find(points_.begin(), points_.end(), Ref<SplineControlPoint>(point));
    if (found == points_.end()) {
        return;
    }
    points_.erase(found);
    // The back reference is cleared only while it still names this junction, so membership
    // elsewhere is left alone.
    if (point->connection_ == this) {
        point->connection_.Reset();
    }
}

std::vector<SplineControlPoint*> SplineConnection::ControlPoints() const {
    std::vector<SplineControlPoint*> live;
    for (const Ref<SplineControlPoint>& ref : points_) {
        if (SplineControlPoint* point = ref.Get()) {
            live.push_back(point);
        }
    }
    return live;
}

std::vector<SplineControlPoint*> SplineConnection::OtherControlPoints(const SplineControlPoint* point) const {
    std::vector<SplineControlPoint*> others = ControlPoints();
    std::erase(others, point);
    return others;
}

float SplineConnection::AngleBetween(const SplineControlPoint* a, const SplineControlPoint* b) {
    if (a == nullptr || b == nullptr) {
        return 0.0f;
    }
    const Spline* splineA = a->GetSpline();
    const Spline* splineB = b->GetSpline();
    if (splineA == nullptr || splineB == nullptr || !splineA->initialized() || !splineB->initialized()) {
        return 0.0f;
    }
    // Both tangents follow their own spline's direction, not away from the junction: two splines
    // running on the same way give 0, and two meeting head-on give 180.
    return Vector3::Angle(splineA->GetTangentWorld(a->TF()), splineB->GetTangentWorld(b->TF()));
}

void SplineConnection::OnDestroy() {
    for (const Ref<SplineControlPoint>& ref : points_) {
        if (SplineControlPoint* point = ref.Get(); point != nullptr && point->connection_ == this) {
            point->connection_.Reset();
        }
    }
    points_.clear();
}

}  // namespace engine
