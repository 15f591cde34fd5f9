#pragma once

#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"

namespace content {

/// A closed centripetal Catmull-Rom spline object `name` under `parent`, one control point
/// ("ControlPoint_00", ...) at each of `points` (local positions, metres), refreshed and ready to
/// sample. Routes of the city's travellers and the race lines share it.
engine::Spline* BuildClosedSpline(const std::string& name, const std::vector<engine::Vector3>& points,
                                  engine::Transform* parent);

}  // namespace content
