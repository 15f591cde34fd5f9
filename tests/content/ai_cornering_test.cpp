#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "tests/content/ai_city_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace content::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// A 90 degree turn at a junction of the city's grid.
struct CornerCase {
    const char* name;
    bool mainRoad;
    bool right;
};

// How a car arrives at the junction, northwards along its column: from a standstill one block
// before it, or already at chase speed two blocks before it (going straight over the junction
// in between).
struct Approach {
    int blocks;
    float speed;
};

constexpr CornerCase kCorners[] = {
    {"SideStreetRight", false, true},
    {"SideStreetLeft", false, false},
    {"MainRoadRight", true, true},
    {"MainRoadLeft", true, false},
};
constexpr Approach kApproaches[] = {{1, 0.0f}, {2, 25.0f}};

// Distance past the junction (metres, along the exit street) that ends a run.
constexpr float kExitDistance = 35.0f;
// Simulated seconds a run may take; a car that crawls or gets stuck fails.
constexpr int kMaxFrames = 60 * 20;

bool MainLine(int line) {
    return line % 3 == 0;
}

// The first junction where two streets of the wanted kind cross (side streets: both 10 m, the
// tightest) with a clear grid approach of two blocks and exit away from the diagonal avenues.
std::optional<Vector2> FindJunction(const CityLayout& layout, const CornerCase& corner, int& column,
                                    int& row) {
    const int last = CityLayout::kLines - 1;
    for (int j = 3; j < last; ++j) {
        for (int i = 1; i < last; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const auto uj = static_cast<std::size_t>(j);
            const bool narrow = layout.columnWidths[ui] <= 10.0f && layout.rowWidths[uj] <= 10.0f;
            if (MainLine(i) != corner.mainRoad || MainLine(j) != corner.mainRoad ||
                (!corner.mainRoad && !narrow)) {
                continue;
            }
            const Vector2 node = layout.Node(i, j);
            const Vector2 before = layout.Node(i, j - 2);
            const Vector2 after = layout.Node(corner.right ? i + 1 : i - 1, j);
            bool clear = true;
            for (int s = 0; s <= 10 && clear; ++s) {
                const float t = static_cast<float>(s) / 10.0f;
                clear = !layout.IsOnDiagonal(Vector2::Lerp(before, node, t), 20.0f) &&
                        !layout.IsOnDiagonal(Vector2::Lerp(node, after, t), 20.0f);
            }
            if (clear) {
                column = i;
                row = j;
                return node;
            }
        }
    }
    return std::nullopt;
}

// Worst of one drive.
struct Lap {
    float worstCentre = 0.0f;
    float worstHull = 0.0f;
    bool finished = false;
};

// Every catalogue car takes the turn through each approach with its police driver chasing a
// marker 50 m down the exit street (a navigation path round the corner), with the template's
// AI settings at the least grip an opponent level gives (tyre friction 1).
class AICorneringTest : public AICityTest, public ::testing::WithParamInterface<CornerCase> {
protected:
    Lap Drive(const std::string& carName, int column, int row, const Approach& approach) {
        const CityLayout& layout = city.layout;
        const CornerCase& corner = GetParam();
        const Vector2 node = layout.Node(column, row);
        const auto start = static_cast<std::size_t>(row - approach.blocks);
        const float side = corner.right ? 1.0f : -1.0f;
        // Right-hand traffic: the right lane northwards is east of the centre line, and the exit
        // lane of a turn lies on the south side going east, on the north side going west.
        const Vector3 from{node.x + layout.columnWidths[static_cast<std::size_t>(column)] * 0.25f, 0.0f,
                           layout.rows[start] + layout.rowWidths[start] * 0.5f + 4.0f};
        const Vector3 goal{node.x + side * 50.0f, 0.3f,
                           node.y - side * layout.rowWidths[static_cast<std::size_t>(row)] * 0.25f};
        engine::GameObject* marker = MakeObject("Goal");
        marker->transform()->SetPosition(goal);
        game::Car* car = SpawnCar(carName, game::Car::Mode::Police, from, 0.0f);
        Lap run;
        if (car == nullptr) {
            return run;
        }
        auto* ai = car->GetComponent<game::VehiclePoliceAI>();
        ai->target = marker->transform();
        ai->policeState = game::VehiclePoliceAI::State::Chase;
        ai->tireFriction = 1.0f;
        ai->forceCurveShape = 0.5f;
        ai->StartAI();
        Step();
        car->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, approach.speed});
        for (int frame = 0; frame < kMaxFrames && !run.finished; ++frame) {
            Step();
            run.worstCentre = std::max(run.worstCentre, OffRoad(car->transform()->Position()));
            run.worstHull = std::max(run.worstHull, HullOffRoad(*car));
            run.finished = side * (car->transform()->Position().x - node.x) > kExitDistance;
        }
        engine::Object::DestroyImmediate(car->gameObject());
        engine::Object::DestroyImmediate(marker);
        return run;
    }
};

TEST_P(AICorneringTest, EveryCarTakesTheTurnOnTheRoad) {
    int column = 0;
    int row = 0;
    ASSERT_TRUE(FindJunction(city.layout, GetParam(), column, row).has_value());
    for (const auto& setting : game::GameSettings::GetCarSettings()) {
        for (const Approach& approach : kApproaches) {
            SCOPED_TRACE(setting->name + " from " + std::to_string(approach.blocks) + " block(s) at " +
                         std::to_string(static_cast<int>(approach.speed)) + " m/s, junction " +
                         std::to_string(column) + "," + std::to_string(row));
            const Lap run = Drive(setting->name, column, row, approach);
            EXPECT_TRUE(run.finished) << "not 35 m down the exit street within 20 s";
            // The wheels stay on the road; at most a corner of the body swings over the kerb.
            EXPECT_LE(run.worstCentre, 0.5f);
            EXPECT_LE(run.worstHull, 1.2f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Junctions, AICorneringTest, ::testing::ValuesIn(kCorners),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace content::testing
