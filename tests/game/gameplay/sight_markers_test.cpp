/*
 * Plays one scripted chase in a live session and checks what SightMarkers puts on the map at each
 * stage: no chase, chased in sight, chased out of sight, escaped. The session, the HUD and the
 * police cars come from the ThiefModeWorld fixture, while the map is built by hand. Each stage
 * starts from the state the one before it left, so the steps depend on their order.
 */
#include "game/gameplay/sight_markers.hpp"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ui/map.hpp"
#include "tests/game/gameplay/thief_mode_fixture.hpp"

namespace game::testing {
namespace {

using State = Gameplay::ThiefModeState;

class SightMarkersTest : public ThiefModeWorld {};

// Each police car gets its sight area on the map, the size of its sensor range and at its place;
// the last-seen ring shows only in a chase while no police car sees the player, where one last did.
TEST_F(SightMarkersTest, AreasFollowThePoliceAndTheRingMarksWhereTheyLastSawThePlayer) {
    StartSession(kCivilC, [](Gameplay& s) {
        // Three seconds to escape outlast the two frames driven unseen, so the ring can be checked
        // before the chase ends, and 0.5 + 3 s still fits the six-second limit of the last wait.
        s.minChaseDuration = 0.5f;
        s.timeToEscape = 3.0f;
    });
    engine::RectTransform* frame = engine::UiFactory::CreateRect(hud, "MapFrame");
    auto* map = frame->gameObject()->AddComponent<Map>();
    map->radarContainer = engine::UiFactory::CreateRect(frame->transform(), "Container");
    map->radarMap = engine::UiFactory::CreateRect(map->radarContainer->transform(), "MapImage");
    auto* markers = MakeObject("SightMarkers")->AddComponent<SightMarkers>();
    markers->gameplay = session;
    markers->map = map;
    SetSeen(true);
    Drive(0.0f, 2);
    EXPECT_FALSE(markers->lastSeen().has_value()) << "no chase, no last-seen mark";
    engine::Transform* image = map->radarMap->transform();
    ASSERT_GE(image->childCount(), static_cast<int>(session->policeCars.size()));
    const auto* area = image->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
    // The radius is doubled because sizeDelta.x is a full width: a radius of 20 needs an area 40
    // wide.
    EXPECT_EQ(area->sizeDelta.x, 2.0f * Police(0)->GetComponent<VehiclePoliceAI>()->frontSensorRadius);

    Touch(0);
    Drive(0.0f, 3);
    ASSERT_EQ(session->thiefModeState, State::Chase);
    ASSERT_TRUE(markers->lastSeen().has_value());
    EXPECT_NEAR(markers->lastSeen()->z, 0.0f, 0.5f);
    engine::Transform* ring = image->Find("LastSeen");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->gameObject()->activeSelf()) << "seen now: no ring";
    SetSeen(false);
    Drive(0.0f, 2);
    EXPECT_TRUE(ring->gameObject()->activeSelf());
    // The map image is flat, so world z is compared with the ring's local y.
    EXPECT_NEAR(ring->LocalPosition().y, markers->lastSeen()->z, 1e-3f);
    ASSERT_TRUE(RunUntil(6.0f, [this] { return session->thiefModeState == State::Free; }));
    // One more frame lets the markers react to the Free state before they are checked.
    Drive(0.0f);
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    EXPECT_FALSE(markers->lastSeen().has_value());
}

}  // namespace
}  // namespace game::testing
