/*
 * Exercises the race screen, the challenge panel and two small challenge widgets on a scripted
 * race, with no rendering or physics involved. SetUp builds an inactive screen with all its
 * labels, and Show then creates the race, hands controller and player to the screen, activates it
 * and initialises the controller. From there the tests move time with the Step helpers and the
 * player with Lap, and read the resulting label strings. Tests that need no race skip Show and
 * build their own objects, sharing only the term table and the in-memory store.
 */
#include "game/race/race_hud.hpp"

#include "engine/core/game_object.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_panel.hpp"
#include "game/race/challenge_race.hpp"
#include "game/race/challenge_race_leaderboards_button_tooltip_localize.hpp"
#include "game/race/challenge_session.hpp"
#include "game/race/challenge_trigger.hpp"
#include "game/util/common_helper.hpp"
#include "tests/game/race/race_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {
namespace {

// Terms are stored in lower case on purpose: the expected strings below start with capitals, so
// they also prove that the code under test does the capitalising. The first row names the language
// columns, and {0} takes the number.
constexpr const char* kTerms =
    "key,en,es,pt\n"
    "LAP_INITIAL,l,v,v\n"
    "RACE_INITIAL,r,c,c\n"
    "CHALLENGE_RACE,challenge race {0},carrera de desafío {0},corrida desafio {0}\n"
    "YOU_HAVE_EARNED,you have earned {0} credits!,¡has ganado {0} créditos!,você ganhou {0} créditos!\n"
    "YOU_HAVE_LOST,you have lost {0} credits,has perdido {0} créditos,você perdeu {0} créditos\n";

engine::Text* NewText(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Text>();
}

// The race screen over the fixture's race, with every text and both arrows, on an in-memory
// store with a small term table in English.
class RaceHudTest : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        // With both variables gone, the locale of the machine running the tests cannot influence
        // the language or the number format.
        unsetenv("LC_ALL");
        unsetenv("LANG");
        // The store is replaced before the prefs object is reset, so values left by an earlier
        // test or by a real player do not reach this one.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        engine::LocalizationManager::Reset();
        ASSERT_TRUE(engine::LocalizationManager::LoadTermsFromText(kTerms));
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("en"));
        engine::GameObject* object = MakeObject("RaceHUD");
        // The screen stays inactive while its references are filled in. Show activates it only
        // once it also has a controller and a player.
        object->SetActive(false);
        hud = object->AddComponent<RaceHUD>();
        hud->raceLapsText = NewText("RaceLaps");
        hud->raceElapsedLapsText = NewText("RaceLap");
        hud->raceTimeText = NewText("RaceTime");
        hud->playerPositionText = NewText("Position");
        hud->lapTimeText = NewText("LapTime");
        hud->playerElapsedLapsText = NewText("PlayerLaps");
        hud->messageText = NewText("Message");
        hud->finalRewardText = NewText("Reward");
        hud->lapTimeUpImage = engine::GameObject::Create("Up")->AddComponent<engine::Image>();
        hud->lapTimeDownImage = engine::GameObject::Create("Down")->AddComponent<engine::Image>();
    }
    // Language, prefs and store are static and outlive the fixture, so each is put back here
    // before the base class takes its own world down.
    void TearDown() override {
        engine::LocalizationManager::Reset();
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        RaceWorld::TearDown();
    }

    // A race of `laps` with an opponent ahead and the player on grid 2, shown on the screen.
    void Show(int laps) {
        // The order matters: the gates and grid must exist before drivers are added, and the
        // screen gets its controller and player before it becomes active. Init comes last, so the
        // screen is already active when the controller initialises.
        MakeRace(3);
        other = AddDriver(1);
        player = AddDriver(2, true);
        controller->laps = laps;
        hud->SetRaceController(controller, player);
        hud->gameObject()->SetActive(true);
        controller->Init();
    }

    // Reads the image object's own active flag, so a hidden parent would not change the answer.
    [[nodiscard]] bool Shown(const engine::Ref<engine::Image>& image) const { return image->gameObject()->activeSelf(); }

    RaceHUD* hud = nullptr;
    RaceDriver* other = nullptr;
    RaceDriver* player = nullptr;
};

// Checks the labels before anything moves. The player is added on grid 2 behind the opponent on
// grid 1, hence P02, and the lap counts start at zero because nobody has crossed the line.
TEST_F(RaceHudTest, StartsFromTheGridAndCountsDownWithTheLights) {
    Show(3);
    EXPECT_EQ(hud->raceLapsText->text, "|03");
    EXPECT_EQ(hud->raceElapsedLapsText->text, "L00");
    EXPECT_EQ(hud->playerPositionText->text, "P02");
    EXPECT_EQ(hud->playerElapsedLapsText->text, "|L00");
    EXPECT_EQ(hud->raceTimeText->text, "T00:00.000");
    EXPECT_FALSE(Shown(hud->lapTimeUpImage));
    EXPECT_FALSE(Shown(hud->lapTimeDownImage));
    EXPECT_FALSE(hud->finalRewardText->gameObject()->activeSelf());
    std::vector<std::string> messages;
    // The label is sampled inside each countdown event rather than afterwards, which gives one
    // entry per event. Counting from 8 yields eight entries: three empty ones, then the digits,
    // with the 1 staying up for the last three.
    controller->onCountdown.Subscribe([&](int, int) { messages.push_back(hud->messageText->text); });
    controller->StartCountdown(8);
    ASSERT_TRUE(UpdateUntil(60 * 10, [&] { return controller->raceState() == RaceController::RaceState::Racing; }));
    EXPECT_EQ(messages, (std::vector<std::string>{"", "", "", "3", "2", "1", "1", "1"}));
    EXPECT_EQ(hud->messageText->text, "") << "the start empties the digits";
}

// The player's own lap count and the race lap part ways at the finish: in a race of 3 laps the
// player's count reaches 4, while the race label stays at L03.
TEST_F(RaceHudTest, TheRaceLapStopsAtTheLastLapAndTheArrowsWaitForLapThree) {
    Show(3);
    controller->StartRace();
    Step();
    struct Expect {
        int lap;
        const char* raceLap;
        bool arrows;
    };
    // One row per call of Lap. With three gates, Lap enters gates 1, 2 and 0, so each row ends on
    // the start line and raises the count by one. The opponent enters no gate at all, which is why
    // the player is first at the end.
    const std::vector<Expect> laps{{1, "L01", false}, {2, "L02", false}, {3, "L03", true}, {4, "L03", true}};
    for (const Expect& e : laps) {
        SCOPED_TRACE(e.lap);
        StepSeconds(e.lap == 3 ? 30.0f : 20.0f);  // lap 2 is 20 s, lap 3 is 30 s: slower
        Lap(*player);
        Step();
        EXPECT_EQ(player->lap, e.lap);
        EXPECT_EQ(hud->raceElapsedLapsText->text, e.raceLap);
        EXPECT_EQ(hud->playerElapsedLapsText->text, std::string("|L0") + std::to_string(e.lap));
        // Either arrow satisfies the check, so the rows only settle when arrows appear. Which of
        // the two is shown is checked after the loop.
        EXPECT_EQ(Shown(hud->lapTimeUpImage) || Shown(hud->lapTimeDownImage), e.arrows);
    }
    EXPECT_FALSE(Shown(hud->lapTimeUpImage)) << "the last lap (30 s) was slower than the best (20 s)";
    EXPECT_TRUE(Shown(hud->lapTimeDownImage));
    ASSERT_EQ(player->driverState, RaceDriver::DriverState::Finish);
    EXPECT_EQ(hud->playerPositionText->text, "P01");
    // The text is copied before three more seconds pass. Comparing strings shows that the label
    // itself has frozen, down to the millisecond.
    const std::string clock = hud->raceTimeText->text;
    StepSeconds(3.0f);
    EXPECT_EQ(hud->raceTimeText->text, clock) << "the race clock stops at the player's finish";
    // The tolerance allows for the single steps taken between the timed waits, which add a little
    // to each lap.
    EXPECT_NEAR(player->bestLapTime, 20.0f, 0.1f);
    EXPECT_EQ(hud->lapTimeText->text, "T" + CommonHelper::GetFormattedTimeInMinutes(player->bestLapTime))
        << "a finished player sees the best lap";
}

TEST_F(RaceHudTest, APracticeRaceShowsNoLapCount) {
    // The largest int stands for a race without a lap limit. It has to be recognised as such,
    // because it would never fit the two-digit label.
    Show(std::numeric_limits<int>::max());
    EXPECT_EQ(hud->raceLapsText->text, "|--");
}

// Covers three things at once: the sign picks the earned or the lost sentence, the amount is shown
// without its minus, and the thousands separator follows the language. For -1250 in Spanish that
// gives the lost sentence with 1.250. The capital goes to the first letter, even when an inverted
// exclamation mark precedes it.
TEST_F(RaceHudTest, TheRewardIsGroupedInTheDisplayCulture) {
    struct Case {
        const char* language;
        int earned;
        const char* text;
    };
    const std::vector<Case> cases{
        {"en", 1250, "You have earned 1,250 credits!"},
        {"es", 1250, "¡Has ganado 1.250 créditos!"},
        {"pt", 1250, "Você ganhou 1.250 créditos!"},
        {"en", -53, "You have lost 53 credits"},
        {"es", -1250, "Has perdido 1.250 créditos"},
    };
    Show(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is switched before the call, so each sentence is built in the language of
        // its row.
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage(c.language));
        hud->SetFinalRewardText(c.earned);
        EXPECT_EQ(hud->finalRewardText->text, c.text);
        EXPECT_TRUE(hud->finalRewardText->gameObject()->activeSelf());
    }
}

// A session stand-in with a balance.
class BalanceSession : public engine::Behaviour, public ChallengeSession {
public:
    [[nodiscard]] engine::Ref<Car> ChallengePlayerCar() const override { return {}; }
    void AddChallengeCredits(int amount) override { stored += amount; }
    [[nodiscard]] int StoredCredits() const override { return stored; }
    void SetPlayerControlsEnabled(bool) override {}
    void AddDriverMarker(Car&) override {}
    [[nodiscard]] engine::Ref<Map> ChallengeMap() const override { return {}; }
    [[nodiscard]] engine::Ref<engine::RectTransform> ChallengeMarkerTemplate() const override { return {}; }
    [[nodiscard]] engine::Ref<RaceHUD> ChallengeRaceHUD() const override { return {}; }
    // Public so that a test can set the balance directly instead of earning it.
    int stored = 0;
};

// Follows one offer from entering the trigger to leaving it. The manager links the pieces: it is
// given the panel and the challenge first, then Init with the session, and from then on the
// trigger calls open and close the panel.
TEST_F(RaceHudTest, ThePanelOffersARaceWithoutStoredTimesAndItsPriceInTheDisplayCulture) {
    auto* session = MakeObject("Session")->AddComponent<BalanceSession>();
    auto* manager = MakeObject("Challenges")->AddComponent<ChallengeManager>();
    auto* panel = MakeObject("Panel")->AddComponent<ChallengePanel>();
    panel->titleText = NewText("Title");
    panel->numberText = NewText("Number");
    panel->priceText = NewText("Price");
    panel->rewardText = NewText("Reward");
    panel->bestLapTimeText = NewText("BestLap");
    panel->bestRaceTimeText = NewText("BestRace");
    manager->panel = panel;
    engine::GameObject* object = MakeObject("Challenge");
    auto* race = object->AddComponent<ChallengeRace>();
    race->price = 1000;
    race->trigger = MakeObject("Trigger", object->transform())->AddComponent<ChallengeTrigger>();
    manager->challenges.emplace_back(race);
    manager->Init(session);
    // The switch to Spanish comes after Init but before the trigger is entered, so the offer must
    // not keep text prepared in English.
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("es"));
    manager->TriggerChallengeEnter(*race->trigger.Get());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // Placeholders stand in for times that were never stored. The leading V and C are the Spanish
    // lap and race initials, capitalised from the term table.
    EXPECT_EQ(panel->bestLapTimeText->text, "V--:--.---");
    EXPECT_EQ(panel->bestRaceTimeText->text, "C--:--.---");
    EXPECT_EQ(panel->priceText->text, "1.250") << "1000 + 250 at level 0.25 for class C";
    EXPECT_EQ(panel->rewardText->text, "2.500");
    // Every word of the title is capitalised and the number is padded to two digits, while the
    // counter below it is not padded.
    EXPECT_EQ(panel->titleText->text, "Carrera De Desafío 01");
    EXPECT_EQ(panel->numberText->text, "1/1");
    // The balance is still 0 here, below the price of 1250. Raising it to exactly 1250 is enough,
    // so the comparison includes equality, and the panel sees the new balance without being opened
    // again.
    EXPECT_FALSE(panel->hasCredits());
    session->stored = 1250;
    EXPECT_TRUE(panel->hasCredits());
    manager->TriggerChallengeExit(*race->trigger.Get());
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "leaving the trigger closes the panel";
}

TEST_F(RaceHudTest, TheLeaderboardLabelNamesItsRaceAndFollowsTheLanguage) {
    engine::GameObject* object = MakeObject("Tooltip");
    object->SetActive(false);
    auto* text = object->AddComponent<engine::Text>();
    auto* label = object->AddComponent<ChallengeRaceLeaderboardsButtonTooltipLocalize>();
    // The number is set while the object is inactive, so activation is what writes the first text.
    // No Step follows, so both this text and the one after the language change have to be written
    // immediately.
    label->number = 7;
    object->SetActive(true);
    EXPECT_EQ(text->text, "Challenge Race 07");
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("pt"));
    EXPECT_EQ(text->text, "Corrida Desafio 07");
    object->SetActive(false);
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("es"));
    EXPECT_EQ(text->text, "Corrida Desafio 07") << "a disabled label is left alone";
}

// Without an image the bar reports 1 whatever is set, so code waiting for a full bar is not held
// up by a missing one. With an image, values are clamped to the range 0 to 1.
TEST_F(RaceHudTest, TheLoadingBarIsClampedAndReadsFullWithoutAnImage) {
    engine::GameObject* object = MakeObject("Loading");
    auto* loading = object->AddComponent<ChallengeLoadingPanel>();
    EXPECT_FLOAT_EQ(loading->progressBarValue(), 1.0f);
    loading->SetProgressBarValue(0.3f);
    EXPECT_FLOAT_EQ(loading->progressBarValue(), 1.0f);
    loading->progressBarImage = MakeObject("Bar")->AddComponent<engine::Image>();
    // Pairs of the value set and the value read back: 0.3 passes unchanged, -2 is raised to 0 and
    // 7 is cut to 1.
    const std::vector<std::pair<float, float>> cases{{0.3f, 0.3f}, {-2.0f, 0.0f}, {7.0f, 1.0f}};
    for (const auto& [set, read] : cases) {
        loading->SetProgressBarValue(set);
        EXPECT_FLOAT_EQ(loading->progressBarValue(), read);
    }
    // Without a fade it shows at once, with the bar at the given progress, and runs its callback.
    object->SetActive(false);
    // No Step runs between the call and the checks, so the callback has to fire before Show
    // returns. Hide is held to the same rule below.
    bool shown = false;
    loading->Show([&shown] { shown = true; }, 0.5f);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(loading->progressBarValue(), 0.5f);
    bool hidden = false;
    loading->Hide([&hidden] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(object->activeSelf());
}

}  // namespace
}  // namespace game::testing
