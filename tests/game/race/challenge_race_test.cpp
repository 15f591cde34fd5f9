/*
 * Checks the rules of race challenges: what a race costs, what each rank earns, how the opponents'
 * level moves, and which results are stored, sent to a leaderboard or paid. The two rule tests
 * call static functions directly, while the rest run two challenges under one ChallengeManager
 * without loading their scenes. A typical test enters a trigger, plays, drives a small race from
 * the shared fixture, then settles it through FinalizeRace or the manager's Exit. Play must come
 * before the reward is overridden, because playing recomputes the prices. Records and levels go
 * through the in-memory preferences store, which is replaced for each test.
 */
#include "game/race/challenge_race.hpp"

#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_session.hpp"
#include "game/race/challenge_trigger.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_track_split.hpp"
#include "tests/support/local_scores.hpp"
#include "tests/game/race/race_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <limits>
#include <vector>

namespace game::testing {
namespace {

using PlayMode = Challenge::ChallengePlayMode;
using State = ChallengeManager::ChallengeState;

// The largest float means "no record yet", so a real time compares as smaller without a special
// case.
constexpr float kNone = std::numeric_limits<float>::max();

TEST(ChallengeRaceRulesTest, PricesGrowWithTheLevelAndTheCarClass) {
    struct Case {
        int price;
        float level;
        CarClass carClass;
        int leveledPrice;
    };
    // The surcharge r = price * level is rounded first and then multiplied by 3, 2 or 1 for class
    // A, B or C. For 50 at 0.25, r = 12.5 becomes 12, so class A pays 50 + 3 * 12 = 86; rounding
    // at the end would give another price.
    const std::vector<Case> cases{
        {100, 0.25f, CarClass::A, 175},  // r = 25, k = 3
        {100, 0.25f, CarClass::B, 150},
        {100, 0.25f, CarClass::C, 125},
        {50, 0.25f, CarClass::C, 62},  // r = 12.5 goes to the even 12
        {50, 0.25f, CarClass::A, 86},
        {100, 0.0f, CarClass::A, 100},
        {100, 1.0f, CarClass::A, 400},
        {0, 0.5f, CarClass::A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.price << " at " << c.level << " class " << static_cast<int>(c.carClass));
        EXPECT_EQ(ChallengeRace::LeveledPrice(c.price, c.level, c.carClass), c.leveledPrice);
    }
}

TEST(ChallengeRaceRulesTest, TheRankSetsTheShareOfTheRewardAndPenaltiesRoundAwayFromZero) {
    struct Case {
        int reward;
        int rank;
        int earned;
    };
    // Ranks 4 to 6 cost credits. Rank 4 takes a tenth, so 1234 gives -123.4 and is booked as -124.
    // Ranks 0 and 7 lie outside the scale and earn nothing; 0 is also the rank of a race that was
    // left before the finish.
    const std::vector<Case> cases{
        {350, 1, 350}, {350, 2, 192}, {350, 3, 122}, {350, 4, -35}, {350, 5, -53},  // -52.5000021 in floats
        {350, 6, -70}, {350, 7, 0},   {350, 0, 0},   {1234, 4, -124}, {124, 2, 68}, {0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reward " << c.reward << ", rank " << c.rank);
        EXPECT_EQ(ChallengeRace::EarnedValue(c.reward, c.rank), c.earned);
    }
}

// A session stand-in that books the credits it is given.
class BookingSession : public engine::Behaviour, public ChallengeSession {
public:
    // The empty reference is what makes the panel price the race for class C.
    [[nodiscard]] engine::Ref<Car> ChallengePlayerCar() const override { return {}; }
    // Keeps each booking as its own entry instead of a sum, so a result paid twice shows up as two
    // entries.
    void AddChallengeCredits(int amount) override { booked.push_back(amount); }
    [[nodiscard]] int StoredCredits() const override { return stored; }
    void SetPlayerControlsEnabled(bool enabled) override { controls = enabled; }
    void AddDriverMarker(Car&) override {}
    [[nodiscard]] engine::Ref<Map> ChallengeMap() const override { return {}; }
    [[nodiscard]] engine::Ref<engine::RectTransform> ChallengeMarkerTemplate() const override { return {}; }
    [[nodiscard]] engine::Ref<RaceHUD> ChallengeRaceHUD() const override { return {}; }

    std::vector<int> booked;
    int stored = 0;
    bool controls = true;
};

// A race challenge that keeps the rules but loads no scene: playing prices it, leaving settles it.
class SceneLessRace : public ChallengeRace {
public:
    // The base class sets up the play first; PreparePanel then works out level, price and reward.
    // It overwrites leveledReward, so a test that wants its own reward must set it after this
    // call.
    void Play(ChallengePlayMode mode) override {
        Challenge::Play(mode);
        PreparePanel();
    }
    // Settles the result before the base class leaves the challenge, so the earned credits are
    // known by then. Without a controller or a player's driver the rank is 0, which counts as
    // unfinished.
    void Exit() override {
        const RaceController* race = raceController.Get();
        const RaceDriver* player = race != nullptr ? race->playerRaceDriver() : nullptr;
        FinalizeRace(player != nullptr ? player->finalPosition : 0);
        Challenge::Exit();
    }
};

// Two race challenges under one manager, on an in-memory store, with the fixture's race for the
// results; the challenges' scenes are never loaded (no loading, just the rules).
class ChallengeTest : public RaceWorld {
protected:
    // The store has to be in place before DeleteAll and Reset, since both work on saved
    // preferences. Reset also drops the record object that an earlier test may have left behind.
    void SetUp() override {
        RaceWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsHelper::DeleteAll();
        PlayerPrefsObject::Reset();
        session = MakeObject("Session")->AddComponent<BookingSession>();
        manager = MakeObject("Challenges")->AddComponent<ChallengeManager>();
        // Each challenge gets price 100 and its own trigger, a child of the challenge's object.
        // The list is filled before Init, which receives the finished set.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* object = MakeObject("Challenge" + std::to_string(i));
            auto* race = object->AddComponent<SceneLessRace>();
            race->price = 100;
            race->trigger = MakeObject("Trigger", object->transform())->AddComponent<ChallengeTrigger>();
            manager->challenges.emplace_back(race);
            races.push_back(race);
        }
        manager->Init(session);
    }
    // Detaches the preferences before the fixture's world is taken down.
    void TearDown() override {
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        RaceWorld::TearDown();
    }

    // Runs a race of the fixture where the player (grid 2) finishes `rank` of two (1 or 2),
    // and gives it to `challenge` as the race it plays.
    void FinishRace(ChallengeRace& challenge, int rank) {
        // Both cars first cross the line to begin lap 1. The chosen winner completes its lap after
        // about 2 seconds and the other car a second later, so with rank 2 the player's lap takes
        // about 3 seconds.
        MakeRace(2);
        RaceDriver* other = AddDriver(1);
        RaceDriver* player = AddDriver(2, true);
        controller->laps = 1;
        controller->Init();
        controller->StartRace();
        Step();
        Lap(*other);
        Lap(*player);
        StepSeconds(2.0f);
        Lap(rank == 1 ? *player : *other);
        StepSeconds(1.0f);
        Lap(rank == 1 ? *other : *player);
        Step();
        // A failed ASSERT returns from this helper alone; the challenge is then not given the
        // race.
        ASSERT_EQ(player->finalPosition, rank);
        challenge.raceController = controller;
    }

    // Plays `challenge` in `mode` from its trigger, as the panel would.
    void Play(ChallengeRace& challenge, PlayMode mode) {
        // Entering the trigger makes the challenge the active one. The manager's Play takes just a
        // mode and acts on whichever challenge is active.
        manager->TriggerChallengeEnter(*challenge.trigger.Get());
        manager->Play(mode);
    }

    BookingSession* session = nullptr;
    ChallengeManager* manager = nullptr;
    std::vector<ChallengeRace*> races;
};

TEST_F(ChallengeTest, TheManagerNumbersTheRacesAndStartsAtLevelFiveOfTwenty) {
    EXPECT_EQ(manager->challengeRaceCount(), 2);
    EXPECT_EQ(races[0]->index, 0);
    EXPECT_EQ(races[1]->index, 1);
    races[0]->PreparePanel();
    // Level 5 of 20 is 0.25. From it follow the price, 100 + 1 * 25 = 125 for class C, and a
    // reward of twice that.
    EXPECT_FLOAT_EQ(races[0]->opponentLevel, 0.25f);
    EXPECT_FLOAT_EQ(races[0]->opponentTireFriction, 1.375f);
    EXPECT_EQ(races[0]->leveledPrice, 125) << "no player's car counts as class C";
    EXPECT_EQ(races[0]->leveledReward, 250);
}

TEST_F(ChallengeTest, ATriggerEnteredDuringPlayChangesNothingAndLeavingOneClosesThePanel) {
    manager->TriggerChallengeEnter(*races[0]->trigger.Get());
    EXPECT_EQ(manager->challengeState(), State::ShowingPanel);
    EXPECT_EQ(manager->active.Get(), races[0]);
    manager->TriggerChallengeExit(*races[0]->trigger.Get());
    EXPECT_EQ(manager->challengeState(), State::None);
    EXPECT_EQ(manager->active.Get(), nullptr);

    // Leaving the trigger cleared the active challenge, so it has to be entered again before Play.
    manager->TriggerChallengeEnter(*races[0]->trigger.Get());
    manager->Play(PlayMode::Practice);
    EXPECT_EQ(manager->challengeState(), State::PlayingChallenge);
    EXPECT_FALSE(races[0]->trigger->gameObject()->activeSelf()) << "the played challenge's trigger is off";
    EXPECT_FALSE(races[1]->gameObject()->activeSelf()) << "the other challenges are hidden";
    // The other trigger is fired by hand although its challenge is hidden, to show that the
    // manager itself ignores it during play.
    manager->TriggerChallengeEnter(*races[1]->trigger.Get());
    EXPECT_EQ(manager->challengeState(), State::PlayingChallenge);
    EXPECT_EQ(manager->active.Get(), races[0]);
}

TEST_F(ChallengeTest, PodiumsRaiseTheNextLevelAStepAndOtherRanksLowerIt) {
    // A won race at level 0.25 gives 0.30; a lost one 0.20; the ends of the scale hold.
    struct Case {
        const char* level;
        bool won;
        float next;
    };
    // A step is 1/20 = 0.05. Levels are kept as text with two decimals, and the result is clamped
    // to 0 and 1, so a win at "1.00" stays at 1.
    const std::vector<Case> cases{{"0.25", true, 0.30f}, {"0.25", false, 0.20f}, {"1.00", true, 1.0f},
                                  {"0.00", false, 0.0f}, {"0.95", true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // gameLevel holds the level that was raced and whether it was won. The next level is
        // derived from the pair when the panel is set up, not stored in it.
        races[0]->gameLevel = GameSettings::GameLevel{c.level, c.won};
        races[0]->SetGameplayLevelPanel();
        EXPECT_NEAR(races[0]->opponentLevel, c.next, 1e-6f);
    }
}


TEST_F(ChallengeTest, AFinishedCompetitiveRaceSendsItsBestLapToItsBoard) {
    const LocalScores scores;
    Play(*races[1], PlayMode::Practice);
    FinishRace(*races[1], 1);
    races[1]->FinalizeRace(1);
    // Race 0 reports to board 7 and race 1 to board 8; -1 means that nothing arrived.
    EXPECT_EQ(scores.Last(8), -1) << "practice sends nothing";
    Play(*races[0], PlayMode::Compete);
    FinishRace(*races[0], 2);
    races[0]->FinalizeRace(2);
    // The board receives whole milliseconds, so the expected score goes through the same
    // conversion from seconds.
    const float lap = controller->playerRaceDriver()->historicBestLapTime;
    EXPECT_EQ(scores.Last(7), game::LeaderboardsHelper::Milliseconds(lap));
    EXPECT_EQ(scores.Last(8), -1) << "only race 0's board";
    EXPECT_GE(scores.Last(0), 0) << "the totals go with it";
}

TEST_F(ChallengeTest, AFinishedCompetitiveRacePaysStoresTheTimesAndMovesTheLevel) {
    EXPECT_EQ(ChallengeRace::historicBestLapTime(0), kNone);
    EXPECT_EQ(ChallengeRace::historicBestRaceTime(0), kNone);
    Play(*races[0], PlayMode::Compete);
    // Set after Play, which would otherwise replace it. Rank 2 of a 350 reward earns 192.
    races[0]->leveledReward = 350;
    FinishRace(*races[0], 2);
    const RaceDriver& player = *controller->playerRaceDriver();
    races[0]->FinalizeRace(2);
    EXPECT_TRUE(races[0]->updateCredits);
    EXPECT_EQ(races[0]->earnedCredits, 192);
    EXPECT_FLOAT_EQ(ChallengeRace::historicBestLapTime(0), player.historicBestLapTime);
    EXPECT_FLOAT_EQ(ChallengeRace::historicBestRaceTime(0), player.historicBestRaceTime);
    // The race lasts a few seconds, so this catches a time still at the no-record value.
    EXPECT_LT(ChallengeRace::historicBestRaceTime(0), 10.0f);
    EXPECT_EQ(ChallengeRace::historicBestLapTime(1), kNone) << "records are per race";
    ASSERT_TRUE(races[0]->gameLevel.has_value());
    // The saved level stays at the raced "0.25"; just the derived opponentLevel moves up to 0.30.
    // Rank 2 counts as won because it is on the podium.
    EXPECT_EQ(races[0]->gameLevel->level, "0.25");
    EXPECT_TRUE(races[0]->gameLevel->won);
    EXPECT_NEAR(races[0]->opponentLevel, 0.30f, 1e-6f);
    // Reads the level back through the preferences, which shows that it was saved and not merely
    // held in the object.
    const auto stored = PlayerPrefsHelper::GetObject<GameSettings::GameLevel>(ChallengeRace::gameLevelKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->level, "0.25");
    EXPECT_FALSE(races[1]->gameLevel.has_value()) << "the other race keeps its own level";
}

TEST_F(ChallengeTest, PracticeAndUnfinishedRacesPayChargeAndRecordNothing) {
    Play(*races[0], PlayMode::Practice);
    FinishRace(*races[0], 1);
    races[0]->FinalizeRace(1);
    EXPECT_FALSE(races[0]->updateCredits);
    EXPECT_EQ(races[0]->earnedCredits, 0);
    EXPECT_EQ(ChallengeRace::historicBestLapTime(0), kNone);
    EXPECT_FALSE(races[0]->gameLevel.has_value());
    // Even a practice win leaves the level where it was.
    EXPECT_NEAR(races[0]->opponentLevel, 0.25f, 1e-6f);

    // The mode is set directly and no race is attached, so rank 0 alone has to keep a competitive
    // race from paying or recording.
    races[1]->playMode = PlayMode::Compete;
    races[1]->FinalizeRace(0);
    EXPECT_FALSE(races[1]->updateCredits) << "a race left before the finish";
    EXPECT_FALSE(races[1]->gameLevel.has_value());
}

TEST_F(ChallengeTest, LeavingAFinishedRacePaysItsResultOnceThroughTheSession) {
    Play(*races[0], PlayMode::Compete);
    races[0]->leveledReward = 350;
    FinishRace(*races[0], 2);
    // Exit settles the race and pays in one go, so exactly one booking of 192 is expected.
    manager->Exit();
    EXPECT_EQ(session->booked, (std::vector<int>{192}));
    EXPECT_EQ(manager->challengeState(), State::None);
    EXPECT_TRUE(races[1]->gameObject()->activeSelf());
    EXPECT_TRUE(races[0]->trigger->gameObject()->activeSelf());
}

TEST_F(ChallengeTest, StoredTimesThatAreNotTimesReadAsNone) {
    struct Case {
        float stored;
        float read;
    };
    // Zero, negative, infinite and NaN values are read as no record, so a damaged entry cannot
    // become an unbeatable best time.
    const std::vector<Case> cases{{61.5f, 61.5f}, {-1.0f, kNone}, {0.0f, kNone}, {std::nanf(""), kNone},
                                  {std::numeric_limits<float>::infinity(), kNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Index 4 has no challenge object here; the record functions are static and need just the
        // index.
        PlayerPrefsHelper::SetFloat(ChallengeRace::RecordKey(4, "bestLapTime"), c.stored);
        EXPECT_EQ(ChallengeRace::historicBestLapTime(4), c.read);
    }
    // The key text is part of the save format: renaming it would orphan stored times.
    EXPECT_EQ(ChallengeRace::RecordKey(4, "bestRaceTime"), "challengeRace_4_bestRaceTime");
}

}  // namespace
}  // namespace game::testing
