/*
 * Checks a road barrier from its first frame to its raising by a sensor. On the first frame the
 * barricade samples its direction, lowers its pieces and collects its sensors, so the tests step
 * once before they use it. A sensor touch raises it only in a chase, for a collider of the
 * player's car, when the car heads along the direction and a random draw does not exceed the
 * activation ratio. Raising switches the sensor off and shows the pieces over several frames;
 * lowering hides them at once and switches the sensor on again.
 */
#include "game/gameplay/barricade.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/random.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/gameplay/barricade_sensor.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/util/random_helper.hpp"
#include "tests/game/gameplay/thief_mode_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

class BarricadeTest : public ThiefModeWorld {
protected:
    // A barricade 100 m north of the origin: `pieces` pieces (made active, as a template may leave
    // them), a 10 x 4 x 2 m volume, a direction child turned by `yaw` degrees and one sensor whose
    // box is not yet a trigger.
    Barricade* MakeBarricade(int pieces, float yaw = 0.0f) {
        engine::GameObject* root = MakeObject("Barricade");
        root->transform()->SetPosition({0.0f, 0.0f, 100.0f});
        auto* volume = root->AddComponent<engine::BoxCollider>();
        // Centred on the root, this spans x -5 to 5, y -2 to 2 and z 99 to 101, the limits that
        // the Contains test relies on.
        volume->SetSize({10.0f, 4.0f, 2.0f});
        volume->SetIsTrigger(true);
        auto* barricade = root->AddComponent<Barricade>();
        barricade->coll = volume;
        engine::GameObject* direction = MakeObject("Direction", root->transform());
        // Yaw turns north (+z) towards +x, so 90 degrees gives the direction (1, 0, 0).
        direction->transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        barricade->directionTransform = direction->transform();
        for (int i = 0; i < pieces; ++i) {
            barricade->objects.emplace_back(MakeObject("Piece_" + std::to_string(i), root->transform()));
        }
        engine::GameObject* sensorObject = MakeObject("Sensor", root->transform());
        sensorObject->transform()->SetLocalPosition({0.0f, 0.0f, -30.0f});
        sensorBox = sensorObject->AddComponent<engine::BoxCollider>();
        sensor = sensorObject->AddComponent<BarricadeSensor>();
        // Only this side of the link is set here; the barricade's own sensor list is filled on its
        // first frame.
        sensor->barricade = barricade;
        return barricade;
    }

    static std::vector<bool> Pieces(const Barricade& barricade) {
        std::vector<bool> shown;
        for (const auto& piece : barricade.objects) {
            // Reads the piece's own flag, not its state in the hierarchy, so the result still
            // tells pieces apart when the whole barricade is inactive.
            shown.push_back(piece->activeSelf());
        }
        return shown;
    }

    // Both refer to the barricade built last; another MakeBarricade call replaces them.
    engine::BoxCollider* sensorBox = nullptr;
    BarricadeSensor* sensor = nullptr;
};

TEST_F(BarricadeTest, FirstFrameSamplesTheDirectionAndLowersTheBarrier) {
    Barricade* barricade = MakeBarricade(3, 90.0f);
    Step();
    EXPECT_NEAR(barricade->direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(barricade->direction.z, 0.0f, 1e-5f);
    EXPECT_FALSE(barricade->isShown);
    EXPECT_EQ(Pieces(*barricade), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(sensorBox->isTrigger());
    EXPECT_TRUE(sensor->gameObject()->activeSelf());
    ASSERT_EQ(barricade->sensors.size(), 1u);
    EXPECT_EQ(barricade->sensors[0].Get(), sensor);

    // Disabling lowers a raised barrier at once.
    barricade->ActivateBarricade(true);
    Step(2);
    barricade->gameObject()->SetActive(false);
    EXPECT_FALSE(barricade->isShown);
    EXPECT_EQ(Pieces(*barricade), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(sensor->gameObject()->activeSelf());
}

TEST_F(BarricadeTest, RaisingShowsTheFirstPieceAloneThenTwoPerFrame) {
    Barricade* barricade = MakeBarricade(6);
    Step();
    barricade->ActivateBarricade(true);
    // Set at once, although just one of the six pieces is visible yet.
    EXPECT_TRUE(barricade->isShown);
    EXPECT_FALSE(sensor->gameObject()->activeSelf());
    // Row f shows 1 + 2f pieces, up to all six: 1, 3, 5, then 6, where a single piece is left to
    // show.
    const std::vector<std::vector<bool>> frames{
        {true, false, false, false, false, false},
        {true, true, true, false, false, false},
        {true, true, true, true, true, false},
        {true, true, true, true, true, true},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // Compared before stepping, because the first row is the state straight after the call.
        EXPECT_EQ(Pieces(*barricade), frames[f]) << "frame " << f;
        Step();
    }
    barricade->ActivateBarricade(false);
    EXPECT_EQ(Pieces(*barricade), std::vector<bool>(6, false));
    EXPECT_TRUE(sensor->gameObject()->activeSelf());

    // Lowering stops a show under way.
    barricade->ActivateBarricade(true);
    barricade->ActivateBarricade(false);
    // A show still running would reveal more pieces during these frames.
    Step(3);
    EXPECT_EQ(Pieces(*barricade), std::vector<bool>(6, false));
}

TEST_F(BarricadeTest, OnlyThePlayerHeadingAlongTheDirectionInAChaseCanRaiseIt) {
    StartSession(kCivilC);
    Barricade* barricade = MakeBarricade(3);
    Step();
    engine::GameObject* bumper = MakeObject("Bumper", player->transform());
    auto* bumperBox = bumper->AddComponent<engine::BoxCollider>();
    // The box is on a child object, so the player has to be recognised through the car's
    // hierarchy, not by the collider's own object.
    bumperBox->SetIsTrigger(true);
    engine::Collider* playerBox = player->GetComponent<engine::BoxCollider>();
    engine::Collider* policeBox = Police(0)->GetComponent<engine::BoxCollider>();
    constexpr int kSeed = 1234;
    engine::Random::InitState(kSeed);
    // Takes the first draw this seed gives. Each case seeds again with the same number, so the
    // sensor meets this very value and the edge can be tested exactly. Another random call ahead
    // of the draw in the sensor's path would break this.
    const float draw = RandomHelper::Range01();

    struct Case {
        const char* name;
        bool chase;
        engine::Collider* other;
        float yaw;
        float ratio;
        bool raised;
    };
    // Yaws 85 and 95 lie on either side of a right angle, where the part of the heading along the
    // direction changes sign (cosine about 0.09 and -0.09). A draw equal to the ratio still raises
    // the barrier.
    const Case cases[] = {
        {"not in a chase", false, playerBox, 0.0f, 1.0f, false},
        {"straight along", true, playerBox, 0.0f, 1.0f, true},
        {"a collider under the player's car", true, bumperBox, 0.0f, 1.0f, true},
        {"slightly along", true, playerBox, 85.0f, 1.0f, true},
        {"slightly against", true, playerBox, 95.0f, 1.0f, false},
        {"straight against", true, playerBox, 180.0f, 1.0f, false},
        {"a police car", true, policeBox, 0.0f, 1.0f, false},
        {"draw equal to the ratio", true, playerBox, 0.0f, draw, true},
        {"draw above the ratio", true, playerBox, 0.0f, draw - 1e-6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chase is started once, by the first row that needs it, and kept for the rest, so the
        // row without a chase must stay first.
        if (c.chase && session->thiefModeState != Gameplay::ThiefModeState::Chase) {
            Touch(0);
            Drive(0.0f, 6);
        }
        ASSERT_EQ(session->thiefModeState == Gameplay::ThiefModeState::Chase, c.chase);
        // Undoes a raise from the previous row and switches the sensor back on.
        barricade->ActivateBarricade(false);
        barricade->activationRatio = c.ratio;
        player->transform()->SetRotation(Quaternion::Euler(0.0f, c.yaw, 0.0f));
        engine::Random::InitState(kSeed);
        // Called directly, so the distance between car and sensor plays no part.
        sensor->OnTriggerEnter(c.other);
        EXPECT_EQ(barricade->isShown, c.raised);
    }
}

TEST_F(BarricadeTest, ContainsIncludesTheBoundary) {
    Barricade* barricade = MakeBarricade(1);
    Step();
    struct Case {
        Vector3 point;
        bool inside;
    };
    // The third point is a corner of the box, on three faces at once; the outside points miss a
    // face by 0.01.
    const Case cases[] = {
        {{0.0f, 0.0f, 100.0f}, true},   {{5.0f, 0.0f, 100.0f}, true},   {{-5.0f, 2.0f, 101.0f}, true},
        {{5.01f, 0.0f, 100.0f}, false}, {{0.0f, 2.01f, 100.0f}, false}, {{0.0f, 0.0f, 98.99f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(barricade->Contains(c.point), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    // Without a volume, Contains answers false even for the point that was its centre.
    barricade->coll.Reset();
    EXPECT_FALSE(barricade->Contains({0.0f, 0.0f, 100.0f}));
}

}  // namespace
}  // namespace game::testing
