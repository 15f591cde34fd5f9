/*
 * Answers a control point's questions by looking up the spline on the parent object at each call,
 * turning this point into an index and letting the spline translate it. Positions therefore
 * reflect the spline's last built tables. Junction queries go through the connection handle
 * instead, and destruction uses it to leave the junction.
 */
#include "engine/spline/spline_control_point.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_connection.hpp"

namespace engine {

engine::Spline* SplineControlPoint::GetSpline() const {
    const Transform* parent = transform()->parent();
    // Only the direct parent is searched, so a point nested deeper finds no spline.
    return parent == nullptr ? nullptr : parent->gameObject()->GetComponent<engine::Spline>();
}

int SplineControlPoint::ControlPointIndex() const {
    const engine::Spline* spline = GetSpline();
    return spline == nullptr ? -1 : spline->IndexOf(this);
}

int SplineControlPoint::SegmentIndex() const {
    const engine::Spline* spline = GetSpline();
    if (spline == nullptr) {
        return -1;
    }
    const int index = spline->IndexOf(this);
    // Segment i starts at point i. With 4 points an open spline has 3 segments, so index 3 yields
    // -1; closed, it has 4 and index 3 is valid.
    return index >= 0 && index < spline->SegmentCount() ? index : -1;
}

float SplineControlPoint::TF() const {
    const engine::Spline* spline = GetSpline();
    return spline == nullptr ? 0.0f : spline->ControlPointTF(spline->IndexOf(this));
}

float SplineControlPoint::Distance() const {
    const engine::Spline* spline = GetSpline();
    return spline == nullptr ? 0.0f : spline->ControlPointDistance(spline->IndexOf(this));
}

float SplineControlPoint::SegmentLength() const {
    const engine::Spline* spline = GetSpline();
    const int segment = SegmentIndex();
    // A missing spline also gives -1 here, so the pointer is non-null below.
    if (segment < 0) {
        return 0.0f;
    }
    // The closing segment of a loop has no next point and ends at the total length: points at 0, 4
    // and 9 on a 15 m loop give it 15 - 9 = 6.
    const float end = segment + 1 < spline->ControlPointCount() ? spline->ControlPointDistance(segment + 1)
                                                                : spline->Length();
    return end - Distance();
}

SplineConnection* SplineControlPoint::Connection() const { return connection_.Get(); }

std::vector<SplineControlPoint*> SplineControlPoint::ConnectedControlPoints() const {
    const SplineConnection* connection = connection_.Get();
    return connection == nullptr ? std::vector<SplineControlPoint*>{} : connection->OtherControlPoints(this);
}

void SplineControlPoint::OnDestroy() {
    if (SplineConnection* connection = connection_.Get()) {
        connection->Remove(this);
    }
}

}  // namespace engine
