/*
 * Turns a list of points into one looping spline: a child object per point, created in list order,
 * placed in the spline object's local space and marked as a control point.
 */
#include "content/city/closed_spline.hpp"

#include "engine/core/game_object.hpp"
#include "engine/spline/spline_control_point.hpp"

#include <fmt/format.h>

namespace content {

engine::Spline* BuildClosedSpline(const std::string& name, const std::vector<engine::Vector3>& points,
                                  engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* spline = object->AddComponent<engine::Spline>();
    spline->closed = true;
    spline->interpolation = engine::Spline::Interpolation::CentripetalCatmullRom;
    for (std::size_t p = 0; p < points.size(); ++p) {
        engine::GameObject* point =
            engine::GameObject::Create(fmt::format("ControlPoint_{:02}", p), object->transform());
        point->transform()->SetLocalPosition(points[p]);
        point->AddComponent<engine::SplineControlPoint>();
    }
    // Refreshing comes after the loop so that it sees the whole set of points in place.
    spline->Refresh();
    return spline;
}

}  // namespace content
