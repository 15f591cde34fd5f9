#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "tests/support/test_world.hpp"

// Engine fixture that builds splines from lists of local points.
class SplineWorld : public TestWorld {
protected:
    // A spline object named `name` with one control point child per entry of `points`, built.
    static engine::Spline* MakeSpline(const std::vector<engine::Vector3>& points, bool closed,
                                      engine::Spline::Interpolation mode = engine::Spline::Interpolation::CatmullRom,
                                      const std::string& name = "Spline") {
        engine::GameObject* root = MakeObject(name);
        auto* spline = root->AddComponent<engine::Spline>();
        spline->closed = closed;
        spline->interpolation = mode;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* child = MakeObject("CP" + std::to_string(i), root->transform());
            child->transform()->SetLocalPosition(points[i]);
            child->AddComponent<engine::SplineControlPoint>();
        }
        spline->Refresh();
        return spline;
    }

    // Four points on a circle of `radius` metres in the XZ plane, counter-clockwise seen from above.
    static std::vector<engine::Vector3> Circle(float radius) {
        return {{radius, 0, 0}, {0, 0, radius}, {-radius, 0, 0}, {0, 0, -radius}};
    }
};
