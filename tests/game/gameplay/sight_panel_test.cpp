#include "game/gameplay/sight_panel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/game/gameplay/thief_mode_fixture.hpp"

namespace game::testing {
namespace {

using State = Gameplay::ThiefModeState;

class SightPanelTest : public ThiefModeWorld {
protected:
    SightPanel* MakePanel() {
        engine::GameObject* object = MakeObject("SightPanel");
        auto* panel = object->AddComponent<SightPanel>();
        panel->gameplay = session;
        panel->text = engine::UiFactory::CreateText(hud, "SightText");
        panel->fill = engine::UiFactory::CreateImage(hud, "SightFill");
        panel->levelText = engine::UiFactory::CreateText(hud, "LevelMoves");
        return panel;
    }
};

// What the panel shows is the rule's own timer: the time since the escape timer started, out of
// the ten seconds it needs, and it ends the chase when it reaches them.
TEST_F(SightPanelTest, TheOutOfSightTimeShownIsTheEscapeRulesTimer) {
    StartSession(kCivilC);
    SightPanel* panel = MakePanel();
    EXPECT_FALSE(SightPanel::Read(*session).shown);
    SetSeen(false);
    Touch(0);
    Drive(0.0f, 2);
    SightPanel::Reading early = SightPanel::Read(*session);
    EXPECT_TRUE(early.shown);
    EXPECT_FALSE(early.escapeOpen);
    EXPECT_EQ(early.unseenSeconds, 0.0f);
    ASSERT_TRUE(RunUntil(11.0f, [this] { return session->timeToEscapeTimeout.has_value(); }));
    const float armedAt = engine::Time::time;
    for (int step = 0; step < 6 && session->thiefModeState == State::Chase; ++step) {
        Drive(0.0f, 60);
        const SightPanel::Reading reading = SightPanel::Read(*session);
        ASSERT_TRUE(session->timeToEscapeTimeout.has_value());
        EXPECT_TRUE(reading.escapeOpen);
        EXPECT_EQ(reading.neededSeconds, session->timeToEscape);
        EXPECT_NEAR(reading.unseenSeconds, session->timeToEscape - session->RemainingToEscape(), 1e-5f);
        EXPECT_NEAR(reading.unseenSeconds, engine::Time::time - armedAt, 1e-3f);
        EXPECT_NE(panel->text->text.find(SightPanel::Describe(reading).substr(0, 16)), std::string::npos)
            << panel->text->text;
    }
    // A sighting puts the timer back to nothing.
    SetSeen(true);
    Drive(0.0f, 2);
    EXPECT_EQ(SightPanel::Read(*session).unseenSeconds, 0.0f);
}

TEST_F(SightPanelTest, DescribesTheTimerAgainstItsNeedAndTheRing) {
    struct Case {
        SightPanel::Reading reading;
        std::string words;
    };
    const Case cases[] = {
        {{false, 0.0f, 10.0f, true, 0.0f}, ""},
        {{true, 3.24f, 10.0f, true, 0.0f}, "OUT OF SIGHT 3.2 / 10 s"},
        {{true, 0.0f, 10.0f, false, 0.0f}, "OUT OF SIGHT 0.0 / 10 s  (too early to escape)"},
        {{true, 4.96f, 5.0f, true, 30.0f}, "OUT OF SIGHT 5.0 / 5 s  ring 30 m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SightPanel::Describe(c.reading), c.words);
    }
}

// After each booked chase the level moves a step, and the panel lists the moves as + and -.
TEST_F(SightPanelTest, TheLevelLineListsTheMovesOfTheLevel) {
    StartSession(kCivilC, [](Gameplay& s) {
        s.minChaseDuration = 0.5f;
        s.timeToEscape = 0.5f;
    });
    SightPanel* panel = MakePanel();
    Drive(0.0f);
    EXPECT_EQ(panel->levelText->text, "LEVEL 5/20");
    SetSeen(false);
    Touch(0);
    ASSERT_TRUE(RunUntil(5.0f, [this] { return session->thiefModeState == State::Free; }));
    ASSERT_TRUE(RunUntil(5.0f, [panel] { return !panel->levelMoves().empty(); }));
    EXPECT_EQ(panel->levelText->text, "LEVEL 6/20  +");
    // A free ride has no opponents and no level to show.
    session->gameMode = AppConst::GameMode::Multiplayer;
    Drive(0.0f);
    EXPECT_EQ(panel->levelText->text, "");
}

}  // namespace
}  // namespace game::testing
