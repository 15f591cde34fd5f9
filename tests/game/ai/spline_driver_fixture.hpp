#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/animation_curve.hpp"
#include "engine/math/random.hpp"
#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_connection.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_setup.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "tests/game/ai/vehicle_ai_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game::testing {

/// The test town with a "Vehicle" layer, linear splines through world points, junctions, and
/// spline drivers on class C cars.
class SplineDriverTest : public VehicleAITest {
protected:
    static constexpr int kVehicleLayer = 9;

    void SetUp() override {
        VehicleAITest::SetUp();
        ASSERT_TRUE(engine::LayerMask::DefineLayer(kVehicleLayer, "Vehicle"));
    }
    void TearDown() override {
        engine::LayerMask::ResetLayers();
        VehicleAITest::TearDown();
    }

    /// Slows the car well before the town's 90 degree corners.
    static engine::AnimationCurve TownCurve() {
        return engine::AnimationCurve({{0.0f, 1.0f}, {0.25f, 0.45f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
    }

    /// A built linear spline through the world points `points` (its object at the origin).
    static engine::Spline* MakeLine(const std::vector<engine::Vector3>& points, bool closed = false,
                                    const std::string& name = "Line") {
        auto* spline = MakeObject(name)->AddComponent<engine::Spline>();
        spline->closed = closed;
        spline->interpolation = engine::Spline::Interpolation::Linear;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* point = MakeObject("CP" + std::to_string(i), spline->transform());
            point->transform()->SetLocalPosition(points[i]);
            point->AddComponent<engine::SplineControlPoint>();
        }
        spline->Refresh();
        return spline;
    }

    /// Joins control point `a` of `first` and `b` of `second` in a junction.
    static void Connect(engine::Spline& first, int a, engine::Spline& second, int b) {
        auto* junction = MakeObject("Junction")->AddComponent<engine::SplineConnection>();
        ASSERT_TRUE(junction->Add(first.ControlPointAt(a)));
        ASSERT_TRUE(junction->Add(second.ControlPointAt(b)));
    }

    /// A class C car on the "Vehicle" layer at `position` facing `yaw` degrees, limited to
    /// `topSpeed` m/s, with a navigation child (agent radius 1.5 m) and the driver `AI`.
    template <class AI>
    static AI* MakeDriver(engine::Vector3 position, float yaw, float topSpeed = 10.0f) {
        const TestCar car = MakeCar(engine::VehicleSetup::ClassC(), position, yaw);
        car.object->SetLayer(kVehicleLayer);
        EXPECT_TRUE(car.controller->SetMaxSpeedForward(topSpeed));
        engine::GameObject* navigation = MakeObject("Navigation", car.object->transform());
        navigation->AddComponent<engine::NavMeshAgent>()->radius = 1.5f;
        navigation->AddComponent<VehicleNavMeshAgent>();
        auto* ai = car.object->AddComponent<AI>();
        ai->speedAngleCurve = TownCurve();
        return ai;
    }

    /// Seeds the shared generator with the first seed (0..999) whose next draws satisfy `draws`.
    static void SeedWhere(const std::function<bool()>& draws) {
        for (int seed = 0; seed < 1000; ++seed) {
            engine::Random::InitState(seed);
            if (draws()) {
                engine::Random::InitState(seed);
                return;
            }
        }
        FAIL() << "no seed gives the draws asked for";
    }

    /// Ground distance from `p` to the segment a-b.
    static float DistanceToSegment(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b) {
        const engine::Vector3 ab{b.x - a.x, 0.0f, b.z - a.z};
        const engine::Vector3 ap{p.x - a.x, 0.0f, p.z - a.z};
        const float t = std::clamp(engine::Vector3::Dot(ap, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
        return (ap - ab * t).Magnitude();
    }
};

}  // namespace game::testing
