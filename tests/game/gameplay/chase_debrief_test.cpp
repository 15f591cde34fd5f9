#include "game/gameplay/chase_debrief.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/vehicle_police_ai.hpp"
#include "game/gameplay/debrief_panel.hpp"
#include "tests/game/gameplay/thief_mode_fixture.hpp"

namespace game::testing {
namespace {

using Kind = ChaseRecord::Mark::Kind;
using State = Gameplay::ThiefModeState;

class ChaseDebriefTest : public ThiefModeWorld {
protected:
    ChaseDebrief* MakeDebrief() {
        auto* debrief = MakeObject("Debrief")->AddComponent<ChaseDebrief>();
        debrief->gameplay = session;
        return debrief;
    }

    // The chase log as the escape rule sees it: each frame, every police car whose sight of the
    // player (its CanSeeTarget, which the rule asks) ended, with the game time of that frame.
    void Log(std::vector<bool>& saw, std::vector<std::pair<std::string, float>>& breaks, float began) {
        for (std::size_t i = 0; i < session->policeCars.size(); ++i) {
            const bool sees = Police(i)->GetComponent<VehiclePoliceAI>()->CanSeeTarget();
            if (saw[i] && !sees) {
                breaks.emplace_back(Police(i)->gameObject()->name, engine::Time::time - began);
            }
            saw[i] = sees;
        }
    }
};

// The debrief marks a lost sight exactly where the chase log has one: the same pursuer at the
// same time, and a chase that ends by escape ends its record with the credits it paid.
TEST_F(ChaseDebriefTest, SightBreakPointsAgreeWithTheChaseLog) {
    StartSession(kCivilA, [](Gameplay& s) {
        s.minChaseDuration = 0.5f;
        s.timeToEscape = 2.0f;
    });
    ChaseDebrief* debrief = MakeDebrief();
    SetSeen(true);
    Touch(0);
    Drive(0.0f, 3);
    ASSERT_EQ(session->thiefModeState, State::Chase);
    ASSERT_EQ(debrief->chases().size(), 1u);
    const float began = debrief->chases().back().beganAt;
    std::vector<bool> saw(session->policeCars.size(), false);
    std::vector<std::pair<std::string, float>> log;
    // Seen and lost three times over, then out of sight until the escape.
    for (int spell = 0; spell < 6 && session->thiefModeState == State::Chase; ++spell) {
        SetSeen(spell % 2 == 0);
        for (int f = 0; f < 40 && session->thiefModeState == State::Chase; ++f) {
            Drive(0.0f);
            Log(saw, log, began);
        }
    }
    SetSeen(false);
    for (int f = 0; f < 600 && debrief->LastEnded() == nullptr; ++f) {
        Drive(0.0f);
        Log(saw, log, began);
    }
    const ChaseRecord* chase = debrief->LastEnded();
    ASSERT_NE(chase, nullptr);
    const std::vector<ChaseRecord::Mark> lost = chase->MarksOf(Kind::SightLost);
    ASSERT_EQ(lost.size(), log.size());
    ASSERT_GE(lost.size(), 3u);
    for (std::size_t i = 0; i < lost.size(); ++i) {
        EXPECT_EQ(lost[i].who, log[i].first);
        EXPECT_FLOAT_EQ(lost[i].atSeconds, log[i].second);
        EXPECT_NEAR(lost[i].where.z, 0.0f, 0.5f) << "the player is held at the origin";
    }
    EXPECT_EQ(chase->marks.front().kind, Kind::Start);
    EXPECT_EQ(chase->marks.back().kind, Kind::End);
    EXPECT_FALSE(chase->samples.empty());
    ASSERT_TRUE(RunUntil(5.0f, [chase] { return chase->payment.has_value(); }));
    EXPECT_TRUE(chase->payment->gain);
    EXPECT_EQ(chase->payment->base, kCreditsByEscaping);
    EXPECT_EQ(chase->payment->classFactor, 3);
    EXPECT_EQ(chase->payment->reward.total, chase->payment->base + chase->payment->reward.bonus);
    const std::string summary = DebriefPanel::Summary(*chase);
    EXPECT_NE(summary.find("credits: base 100 + bonus 75 (level 0.25 x base, x class 3) = +175"), std::string::npos)
        << summary;
}

// A contact drains the stamina: one mark where the drain starts, and the samples show it.
TEST_F(ChaseDebriefTest, AContactIsMarkedOnceWhereTheStaminaStartsToFall) {
    StartSession(kCivilC);
    ChaseDebrief* debrief = MakeDebrief();
    SetSeen(true);
    Touch(0);
    Drive(0.0f, 3);
    engine::Collision collision = ContactWith(*player);
    for (int i = 0; i < 20; ++i) {
        Police(0)->OnCollisionStay(collision);
        Drive(0.0f);
    }
    Drive(0.0f, 30);
    const ChaseRecord& chase = debrief->chases().back();
    EXPECT_EQ(chase.MarksOf(Kind::Contact).size(), 1u);
    EXPECT_LT(chase.samples.back().condition, chase.samples.front().condition);
}

TEST(DebriefPanelMap, FramesTheRouteInTheBoxKeepingItsShape) {
    const engine::Rect bounds = engine::Rect::MinMaxRect(-100.0f, 0.0f, 100.0f, 50.0f);
    const engine::Vector2 size{400.0f, 400.0f};
    EXPECT_EQ(DebriefPanel::MapPoint(bounds, size, {0.0f, 0.0f, 25.0f}), (engine::Vector2{200.0f, 200.0f}));
    EXPECT_EQ(DebriefPanel::MapPoint(bounds, size, {100.0f, 0.0f, 25.0f}), (engine::Vector2{400.0f, 200.0f}));
    EXPECT_EQ(DebriefPanel::MapPoint(bounds, size, {-100.0f, 0.0f, 50.0f}), (engine::Vector2{0.0f, 250.0f}));
}

// The city's picture under the route is cropped to the very square the route is framed in.
TEST(DebriefPanelMap, CropsTheCityPictureToTheFramedSquare) {
    const engine::Rect crop =
        DebriefPanel::PictureCrop(engine::Rect::MinMaxRect(-50.0f, -20.0f, 50.0f, 20.0f), {400.0f, 400.0f}, 1000.0f);
    EXPECT_FLOAT_EQ(crop.x, 0.45f);
    EXPECT_FLOAT_EQ(crop.y, 0.45f);
    EXPECT_FLOAT_EQ(crop.width, 0.1f);
    EXPECT_FLOAT_EQ(crop.height, 0.1f);
}

}  // namespace
}  // namespace game::testing
