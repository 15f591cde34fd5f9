/*
 * Checks leaderboard reporting at three levels: the helper that picks boards and converts units,
 * the manager that handles sign-in and passes requests on, and the services behind it. A recording
 * service shows what would be sent, the stand-alone one shows behaviour before Init, and the local
 * one runs over a real file in a temporary folder. The service, board ids, clock and preferences
 * are all static, so the fixture installs them before each test and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/prefs/score_store.hpp"
#include "engine/text/time_span.hpp"
#include "game/online/dummy_games_services_wrapper.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using Mode = LeaderboardsHelper::Mode;
using Span = GamesServices::LeaderboardTimeSpan;

// Binary mode returns the bytes as stored, without newline translation. A file that cannot be
// opened reads as empty text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A service that records what it is asked, signed in or not as told.
class RecordingServices final : public IGamesServices {
public:
    // Independent of signInAnswer: a successful Authenticate does not change it, so a test decides
    // separately what the sign-in answers and what isAuthenticated reports.
    bool signedIn = true;
    bool signInAnswer = true;
    std::vector<std::pair<std::string, std::int64_t>> reports;
    std::vector<std::string> shown;
    int authentications = 0;

    bool initialized() const override { return true; }
    bool isAuthenticated() const override { return signedIn; }
    void Init() override {}
    void Authenticate(std::function<void(bool)> callback) override {
        ++authentications;
        callback(signInAnswer);
    }
    void SignOut() override {}
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> callback) override {
        // Stored as id first and score second, the reverse of the parameters; expected pairs must
        // follow this order.
        reports.emplace_back(id, score);
        if (callback) {
            callback(true);
        }
    }
    // The star marks a request for the whole list, so it cannot be mistaken for a board id in the
    // recorded order.
    void ShowLeaderboards() override { shown.push_back("*"); }
    void ShowLeaderboard(const std::string& id) override { shown.push_back(id); }
    void LoadLeaderboardScores(const std::string& id, GamesServices::LeaderboardStart start, int rows,
                               GamesServices::LeaderboardCollection, GamesServices::LeaderboardTimeSpan,
                               std::function<void(GamesServices::LeaderboardScoreData)> callback) override {
        // Checked inside the service, so each position request that reaches it must ask for a
        // single row centred on the player.
        EXPECT_EQ(start, GamesServices::LeaderboardStart::PlayerCentered);
        EXPECT_EQ(rows, 1);
        // The answer given here is valid, so an invalid one seen by a test was made before the
        // request got this far.
        callback(GamesServices::LeaderboardScoreData::Factory(id, 1, "t", true, {}, {}));
    }
};

class GamesServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences live in memory, so no test touches stored settings. PlayerPrefsObject is
        // reset while this store is in place, here and again in TearDown.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        const auto ids = LeaderboardIds::LoadFile(std::filesystem::path(SIRENLINE_SOURCE_DIR) / "content/data/leaderboards.json");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against an empty board table.
        ASSERT_TRUE(ids) << ids.error();
        LeaderboardIds::Use(*ids);
        // Reads the member on each call, so a test moves the clock by assigning to now. The lambda
        // holds this, which is why TearDown must clear it before the fixture is destroyed.
        LocalGamesServices::nowTicks = [this] { return now; };
    }
    void TearDown() override {
        GamesServicesManager::Use(nullptr);
        LeaderboardIds::Use(LeaderboardIds());
        LeaderboardsHelper::bestLapTime = nullptr;
        LocalGamesServices::nowTicks = nullptr;
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    // Looks the id up in the loaded table, so it is meaningful once SetUp has installed the ids.
    static std::string Id(Mode mode) { return LeaderboardsHelper::GetLeaderboardId(mode); }

    // A fixed start in ticks, so results do not depend on the machine's clock.
    std::int64_t now = 638000000000000000;
};

TEST_F(GamesServicesTest, ScoresAreSentInTheBoardsUnits) {
    auto recorder = std::make_shared<RecordingServices>();
    GamesServicesManager::Use(recorder);
    // Distance is sent in whole units with the fraction dropped: 12.9 becomes 12, not 13. Times go
    // out in milliseconds, so 83.5 s becomes 83500.
    PlayerPrefsObject::totalDistance(12.9);
    PlayerPrefsObject::elapsedTime(83.5);
    // Race indexes start at 0 while the boards count from 1, so index 2 reports to
    // ChallengeRace_03.
    LeaderboardsHelper::GameServicesReportScore_ChallengeRaceBestLap(2, 83.5f);
    LeaderboardsHelper::SaveGamesServices(AppConst::GameMode::Challenge);
    // One report comes from the lap above and three from SaveGamesServices: distance, played time
    // and credits.
    ASSERT_EQ(recorder->reports.size(), 4u);
    EXPECT_EQ(recorder->reports[0], std::make_pair(Id(Mode::ChallengeRace_03_BestLap), std::int64_t{83500}));
    EXPECT_EQ(recorder->reports[1], std::make_pair(Id(Mode::Game_TravelledDistance), std::int64_t{12}));
    EXPECT_EQ(recorder->reports[2], std::make_pair(Id(Mode::Game_PlayedTime), std::int64_t{83500}));
    EXPECT_EQ(recorder->reports[3].first, Id(Mode::Game_AccumulatedMaxCredits));
    LeaderboardsHelper::GameServicesReportScore_ChallengeRaceBestLap(13, 1.0f);
    EXPECT_EQ(recorder->reports.size(), 4u) << "a race outside the table has no board";
}

TEST_F(GamesServicesTest, SaveGamesServicesReportsInItsOrder) {
    const struct Case {
        const char* name;
        std::optional<AppConst::GameMode> mode;
        // The sequence matters as well as the set, because the ids are compared element by
        // element. Without a mode, the thief, police and lap boards are all included; the three
        // game-wide boards close each list.
        std::vector<Mode> expected;
    } cases[] = {
        {"no mode",
         std::nullopt,
         {Mode::ThiefMode_Presecutions, Mode::ThiefMode_Escapes, Mode::PoliceMode_Presecutions, Mode::PoliceMode_Catches,
          Mode::ChallengeRace_01_BestLap, Mode::ChallengeRace_05_BestLap, Mode::Game_TravelledDistance,
          Mode::Game_PlayedTime, Mode::Game_AccumulatedMaxCredits}},
        {"thief",
         AppConst::GameMode::Thief,
         {Mode::ThiefMode_Presecutions, Mode::ThiefMode_Escapes, Mode::Game_TravelledDistance, Mode::Game_PlayedTime,
          Mode::Game_AccumulatedMaxCredits}},
        {"police",
         AppConst::GameMode::Police,
         {Mode::PoliceMode_Presecutions, Mode::PoliceMode_Catches, Mode::Game_TravelledDistance, Mode::Game_PlayedTime,
          Mode::Game_AccumulatedMaxCredits}},
        {"multiplayer",
         AppConst::GameMode::Multiplayer,
         {Mode::Game_TravelledDistance, Mode::Game_PlayedTime, Mode::Game_AccumulatedMaxCredits}},
    };
    // Races 0 and 4 have a stored lap; the others hold the largest float.
    LeaderboardsHelper::bestLapTime = [](int index) {
        // Index 0 gives board 01 and index 4 gives board 05. The largest float stands for a race
        // without a stored lap and must be left out instead of being sent as a time.
        return index == 0 ? 61.25f : index == 4 ? 70.0f : std::numeric_limits<float>::max();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder per case keeps earlier reports out of the comparison.
        auto recorder = std::make_shared<RecordingServices>();
        GamesServicesManager::Use(recorder);
        LeaderboardsHelper::SaveGamesServices(c.mode);
        std::vector<std::string> expected;
        for (Mode mode : c.expected) {
            expected.push_back(Id(mode));
        }
        std::vector<std::string> sent;
        for (const auto& report : recorder->reports) {
            sent.push_back(report.first);
        }
        EXPECT_EQ(sent, expected);
    }
}

TEST_F(GamesServicesTest, ShowLeaderboardOpensAllOneOrNothing) {
    auto recorder = std::make_shared<RecordingServices>();
    GamesServicesManager::Use(recorder);
    LeaderboardsHelper::ShowLeaderboard(Mode::All);
    LeaderboardsHelper::ShowLeaderboard(Mode::PoliceMode_Catches);
    // A value outside the named modes must be ignored: just the two calls before it leave an entry
    // in shown.
    LeaderboardsHelper::ShowLeaderboard(static_cast<Mode>(42));
    EXPECT_EQ(recorder->shown, (std::vector<std::string>{"*", Id(Mode::PoliceMode_Catches)}));
    EXPECT_EQ(recorder->authentications, 0) << "signed in: no new sign-in";

    // The failing answer comes first, to show that it neither opens a board nor marks the player
    // as logged in. After the answer changes, the same call signs in again and opens the list,
    // which makes two authentications in all.
    recorder->signedIn = false;
    recorder->signInAnswer = false;
    LeaderboardsHelper::ShowLeaderboard(Mode::All);
    EXPECT_EQ(recorder->shown.size(), 2u) << "a failed sign-in opens nothing";
    EXPECT_FALSE(GamesServicesManager::alreadyLogged());
    recorder->signInAnswer = true;
    LeaderboardsHelper::ShowLeaderboard(Mode::All);
    EXPECT_EQ(recorder->shown.size(), 3u);
    EXPECT_TRUE(GamesServicesManager::alreadyLogged());
    EXPECT_EQ(recorder->authentications, 2);
}

TEST_F(GamesServicesTest, TheStandAloneServiceBeforeInit) {
    auto dummy = std::make_shared<DummyGamesServicesWrapper>();
    GamesServicesManager::Use(dummy);
    std::vector<bool> answers;
    GamesServicesManager::TryRequest([&](bool ok) { answers.push_back(ok); });
    GamesServicesManager::Authenticate([&](bool ok) { answers.push_back(ok); });
    GamesServicesManager::ReportScore(5, Id(Mode::Game_PlayedTime), [&](bool ok) { answers.push_back(ok); });
    // In call order: TryRequest says true even before Init, while signing in and reporting both
    // answer false.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
    bool called = false;
    GamesServicesManager::LoadLeaderboardScores(Id(Mode::Game_PlayedTime), GamesServices::LeaderboardStart::TopScores, 1,
                                                GamesServices::LeaderboardCollection::Public, Span::AllTime,
                                                [&](const GamesServices::LeaderboardScoreData&) { called = true; });
    // Before Init a score request gets no callback at all, not even an invalid answer, so nothing
    // may wait for one.
    EXPECT_FALSE(called);
    GamesServicesManager::Init();
    GamesServicesManager::Authenticate([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.back());
}

TEST_F(GamesServicesTest, PositionIsInvalidWhenSignedOut) {
    auto recorder = std::make_shared<RecordingServices>();
    GamesServicesManager::Use(recorder);
    std::vector<bool> valid;
    const auto collect = [&](const GamesServices::LeaderboardScoreData& data) { valid.push_back(data.valid); };
    LeaderboardsHelper::GetLeaderboardPosition(Mode::Game_PlayedTime, GamesServices::LeaderboardCollection::Public,
                                               Span::Weekly, collect);
    recorder->signedIn = false;
    LeaderboardsHelper::GetLeaderboardPosition(Mode::Game_PlayedTime, GamesServices::LeaderboardCollection::Public,
                                               Span::Weekly, collect);
    // The signed-out request still calls back, with invalid data; a missing callback would leave a
    // single entry.
    EXPECT_EQ(valid, (std::vector<bool>{true, false}));
}

// The local service over a real file: reports, best per board, history order, refusals.
class LocalServiceTest : public GamesServicesTest {
protected:
    // The answer is captured by reference, so this relies on the service calling back before it
    // returns. Without a callback the result is a default-constructed answer.
    GamesServices::LeaderboardScoreData Load(LocalGamesServices& service, Mode mode, int rows, Span span) {
        GamesServices::LeaderboardScoreData answer;
        service.LoadLeaderboardScores(Id(mode), GamesServices::LeaderboardStart::TopScores, rows,
                                      GamesServices::LeaderboardCollection::Public, span,
                                      [&](GamesServices::LeaderboardScoreData data) { answer = std::move(data); });
        return answer;
    }
    // False covers both a refusal and a callback that never came.
    bool Report(LocalGamesServices& service, std::int64_t score, const std::string& id) {
        bool taken = false;
        service.ReportScore(score, id, [&](bool ok) { taken = ok; });
        return taken;
    }
    TempDir dir;
};

TEST_F(LocalServiceTest, KeepsEveryReportAndAnswersTheBestAndTheHistory) {
    LocalGamesServices service(dir / engine::ScoreStore::kFileName);
    EXPECT_FALSE(Report(service, 1, Id(Mode::Game_PlayedTime))) << "refused before Init";
    service.Init();
    const std::int64_t day = engine::TimeSpan::TicksPerDay;
    const struct Step {
        Mode mode;
        std::int64_t score;
        std::int64_t at;
    } steps[] = {
        {Mode::ChallengeRace_01_BestLap, 83500, 0},      {Mode::ChallengeRace_01_BestLap, 79000, day * 3},
        {Mode::ChallengeRace_01_BestLap, 81000, day * 9}, {Mode::Game_TravelledDistance, 500, day * 9},
        {Mode::Game_TravelledDistance, 4200, day * 10},
    };
    // Kept apart because now is overwritten for each report; the dates expected below are measured
    // from here.
    const std::int64_t start = now;
    for (const Step& s : steps) {
        now = start + s.at;
        ASSERT_TRUE(Report(service, s.score, Id(s.mode)));
    }
    // One tick past day 10. Seven days back from here is one tick after day 3, so the 79000 lap
    // drops just outside the week and 81000 becomes the weekly best. The distance of 4200, one
    // tick old, still counts for the day.
    now = start + day * 10 + 1;

    const auto lapsAllTime = Load(service, Mode::ChallengeRace_01_BestLap, 5, Span::AllTime);
    ASSERT_TRUE(lapsAllTime.valid);
    EXPECT_EQ(lapsAllTime.count, 3u);
    EXPECT_EQ(lapsAllTime.playerScore.value, 79000) << "laps: the lowest time is the best";
    // The date belongs to the best report, day 3, and not to the latest one.
    EXPECT_EQ(lapsAllTime.playerScore.date, start + day * 3);
    ASSERT_EQ(lapsAllTime.scores.size(), 3u);
    // Ranks count from 1, so the third row has rank 3.
    EXPECT_EQ(lapsAllTime.scores[2].rank, 3);
    EXPECT_EQ(lapsAllTime.title, "Race 1 best lap");
    EXPECT_EQ(Load(service, Mode::ChallengeRace_01_BestLap, 1, Span::Weekly).playerScore.value, 81000)
        << "the week holds only the last lap";
    EXPECT_EQ(Load(service, Mode::Game_TravelledDistance, 1, Span::Daily).playerScore.value, 4200)
        << "distance: the highest is the best";
    // A known board without reports answers with no rows.
    EXPECT_EQ(Load(service, Mode::PoliceMode_Catches, 1, Span::AllTime).scores.size(), 0u);

    const auto history = service.History(Id(Mode::ChallengeRace_01_BestLap), 10);
    ASSERT_EQ(history.size(), 3u);
    // History goes by time, not by value: 81000 from day 9, then 79000 from day 3, then 83500 from
    // the start.
    EXPECT_EQ(history[0].value, 81000) << "newest first";
    EXPECT_EQ(history[2].value, 83500);

    // Opened while the first service is still alive, so the reports must already be in the file
    // and not wait for that service to close.
    LocalGamesServices reopened(dir / engine::ScoreStore::kFileName);
    reopened.Init();
    EXPECT_EQ(reopened.History(Id(Mode::Game_TravelledDistance), 10).size(), 2u) << "kept in the file";
}

TEST_F(LocalServiceTest, RefusesUnknownBoards) {
    LocalGamesServices service({});
    service.Init();
    // The last id contains a quote and an SQL statement; it has to be treated as an ordinary
    // unknown id.
    for (const std::string& id : {std::string(), std::string("CgkIunknownboardXX"), std::string("'; DROP TABLE reports")}) {
        EXPECT_FALSE(Report(service, 10, id)) << id;
        // A request for a known board in every pass shows that a refused report leaves the service
        // working.
        EXPECT_FALSE(Load(service, Mode::Game_PlayedTime, 1, Span::AllTime).id.empty());
        GamesServices::LeaderboardScoreData answer;
        // Set to true beforehand, so a false afterwards proves that the callback ran and delivered
        // an invalid answer.
        answer.valid = true;
        service.LoadLeaderboardScores(id, GamesServices::LeaderboardStart::TopScores, 1,
                                      GamesServices::LeaderboardCollection::Public, Span::AllTime,
                                      [&](GamesServices::LeaderboardScoreData data) { answer = std::move(data); });
        EXPECT_FALSE(answer.valid) << id;
        EXPECT_TRUE(service.History(id, 5).empty());
    }
    std::vector<std::string> shown;
    // The event is static and the handler writes to a local vector, so it must be unsubscribed
    // before this test returns.
    const auto token = LocalGamesServices::onShowRequested.Subscribe([&](std::string id) { shown.push_back(id); });
    service.ShowLeaderboard("CgkIunknownboardXX");
    service.ShowLeaderboard(Id(Mode::Game_PlayedTime));
    service.ShowLeaderboards();
    LocalGamesServices::onShowRequested.Unsubscribe(token);
    // Three calls leave two entries, because asking for an unknown board raises no event.
    EXPECT_EQ(shown, (std::vector<std::string>{Id(Mode::Game_PlayedTime), ""}));
}

TEST_F(LocalServiceTest, ADamagedFileIsRecreatedWithoutLosingTheRun) {
    const auto file = dir.Write(engine::ScoreStore::kFileName, "garbage, not a database");
    LocalGamesServices service(file);
    service.Init();
    // A damaged file must not stop the service: it starts with an empty history and takes reports
    // straight away.
    ASSERT_TRUE(service.initialized());
    EXPECT_TRUE(service.History(Id(Mode::Game_PlayedTime), 5).empty()) << "read as missing";
    EXPECT_TRUE(Report(service, 99, Id(Mode::Game_PlayedTime)));
    EXPECT_NE(ReadText(file), "garbage, not a database") << "a fresh store replaced it";
}

TEST_F(LocalServiceTest, TheManagerDefaultsToTheLocalServiceInTheDataFolder) {
    // No service has been installed, so the manager falls back to its default. The folder must be
    // set before the first report, because the score file is expected inside it.
    engine::Application::SetPersistentDataPath(dir.path().string());
    LeaderboardsHelper::ReportScore_AccumulatedMaxCredits();
    EXPECT_TRUE(std::filesystem::exists(dir / engine::ScoreStore::kFileName));
    // The cast gives null if the manager had chosen another kind of service.
    const auto* local = dynamic_cast<const LocalGamesServices*>(&GamesServicesManager::gameServices());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->History(Id(Mode::Game_AccumulatedMaxCredits), 5).size(), 1u);
    // The path applies to the whole process; clearing it keeps later tests from using this test's
    // temporary folder.
    engine::Application::SetPersistentDataPath("");
}

}  // namespace
}  // namespace game
