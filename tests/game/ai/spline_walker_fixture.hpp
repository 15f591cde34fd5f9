#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {

/// Engine fixture that builds linear splines from local points.
class SplineWalkerWorld : public TestWorld {
protected:
    /// Runs frames until `seconds` of game time went by from now (up to 0.1 ms early). A
    /// walker added before the call moves by exactly that time: its first move, in the first
    /// frame, already takes that frame's delta.
    void RunSeconds(float seconds) {
        const float start = engine::Time::time;
        const int maxFrames = 2 + static_cast<int>(seconds * 60.0f * 1.1f);
        ASSERT_TRUE(UpdateUntil(maxFrames, [&] { return engine::Time::time - start >= seconds - 1e-4f; }));
    }

    /// A built spline named `name` with one control point per entry of `points`, its object
    /// placed at `position` with `rotation`.
    static engine::Spline* MakeSpline(const std::vector<engine::Vector3>& points, bool closed,
                                      const std::string& name = "Spline", engine::Vector3 position = {},
                                      engine::Quaternion rotation = engine::Quaternion::identity) {
        engine::GameObject* root = MakeObject(name);
        root->transform()->SetPositionAndRotation(position, rotation);
        auto* spline = root->AddComponent<engine::Spline>();
        spline->closed = closed;
        spline->interpolation = engine::Spline::Interpolation::Linear;
        for (std::size_t i = 0; i < points.size(); ++i) {
            AddControlPoint(spline, points[i]);
        }
        spline->Refresh();
        return spline;
    }

    /// Appends a control point at the local point `point` (the spline rebuilds on its next update).
    static void AddControlPoint(engine::Spline* spline, engine::Vector3 point) {
        const int index = spline->transform()->childCount();
        engine::GameObject* child = MakeObject("CP" + std::to_string(index), spline->transform());
        child->transform()->SetLocalPosition(point);
        child->AddComponent<engine::SplineControlPoint>();
    }

    /// Five points 10 m apart along local +X (open: 40 m, TF of CP i is i / 4).
    static std::vector<engine::Vector3> Line() {
        return {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}};
    }
    /// A 10 m square (closed: 40 m, TF of CP i is i / 4).
    static std::vector<engine::Vector3> Square() { return {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}; }

    /// A walker of type `Walker` on its own object, walking `spline`.
    template <class Walker>
    static Walker* MakeWalkerOn(engine::Spline* spline) {
        auto* walker = MakeObject("Walker")->AddComponent<Walker>();
        walker->Spline = spline;
        return walker;
    }

    /// Each component of `actual` within `tolerance` of `expected`'s.
    static void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

}  // namespace game::test
