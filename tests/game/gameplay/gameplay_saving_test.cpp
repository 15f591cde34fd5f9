// Session saving: the totals reach the store every few seconds and with every credit award, so a
// killed process loses little; a store that refuses writes shows the notice, is tried again and
// costs nothing once it works again.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/time.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "tests/game/gameplay/gameplay_session_fixture.hpp"
#include "tests/support/failing_file_writes.hpp"
#include "tests/support/temp_dir.hpp"

namespace game::testing {
namespace {

using Mode = AppConst::GameMode;

constexpr float kFrame = 1.0f / 60.0f;

class GameplaySavingTest : public SessionWorld {
protected:
    // A disabled session (no start sequence) in thief mode with a bare car it samples, a balance
    // of 1000, and its first sample taken.
    Gameplay* MakeDriver() {
        PlayerPrefsObject::credits(1000);
        Gameplay* session = MakeSession(Mode::Thief, false);
        session->playerCar = MakeObject("Driven")->AddComponent<Car>();
        session->currentCredits = 1000;
        DriveFrame(*session, 0.0f);
        return session;
    }

    // One frame: the car moves `metres` along +X (from a point off the origin) and is sampled.
    void DriveFrame(Gameplay& session, float metres) {
        x_ += metres;
        session.playerCar->transform()->SetPosition({x_ - 500.0f, 0.0f, 0.0f});
        Step();
        session.CollectMetrics();
    }

    static double Stored(const char* key) { return PlayerPrefsHelper::GetDouble(key, -1.0); }
    static int StoredCredits() { return engine::PlayerPrefs::GetInt("Totallcoins", -1); }

    // The session's balance as the display shows it.
    static int Balance(const Gameplay& session) { return session.currentCredits + session.creditsAccum; }

private:
    float x_ = 0.0f;
};

TEST_F(GameplaySavingTest, TotalsReachTheStoreEveryFewSecondsAndWithEveryAwardButNotEveryFrame) {
    Gameplay* session = MakeDriver();
    // 12 m/s for 30 s: three 100 m awards between the periodic writes.
    constexpr int kFrames = 30 * 60;
    constexpr float kStep = 0.2f;
    int writes = 0;
    double lastStored = Stored("totalDistance");
    int awards = 0;
    int lastEarned = session->creditsAccum;
    for (int frame = 0; frame < kFrames; ++frame) {
        DriveFrame(*session, kStep);
        const double storedDistance = Stored("totalDistance");
        const double storedTime = Stored("elapsedTime");
        if (storedDistance != lastStored) {
            ++writes;
            lastStored = storedDistance;
        }
        // Killed now, the player would lose at most the interval's driving.
        const double interval = session->progressSaveInterval + kFrame;
        ASSERT_LE(session->elapsedTime - std::max(storedTime, 0.0), interval + 1e-4) << "frame " << frame;
        ASSERT_LE(session->totalDistance - std::max(storedDistance, 0.0), interval * 60.0 * kStep + 1e-3)
            << "frame " << frame;
        if (session->creditsAccum != lastEarned) {
            // An award stores the balance with the distance that earned it.
            ++awards;
            lastEarned = session->creditsAccum;
            EXPECT_EQ(StoredCredits(), Balance(*session)) << "frame " << frame;
            EXPECT_EQ(storedDistance, session->totalDistance) << "frame " << frame;
        }
    }
    EXPECT_EQ(awards, 3);
    // The periodic writes and the awards; never one per frame.
    EXPECT_GE(writes, 6);
    EXPECT_LE(writes, 30 / 5 + awards + 1);
    EXPECT_FALSE(session->saveFailing);
    EXPECT_FALSE(Active(session->saveFailedText.Get()));
}

TEST_F(GameplaySavingTest, ARefusingStoreShowsTheNoticeIsRetriedAndLosesNothing) {
    TempDir folder;
    engine::PlayerPrefs::Use(engine::PrefsStore::Open(folder / engine::PrefsStore::kFileName));
    PlayerPrefsObject::Reset();
    Gameplay* session = MakeDriver();
    for (int frame = 0; frame < 6 * 60; ++frame) {
        DriveFrame(*session, 0.2f);
    }
    ASSERT_FALSE(session->saveFailing);
    ASSERT_FALSE(Gameplay::LastSaveFailed());

    std::uint64_t refused = 0;
    {
        const FailingFileWrites fullDisk;
        const std::uint64_t failuresBefore = PlayerPrefsHelper::WriteFailures();
        const float failingSince = engine::Time::time;
        // 30 s of driving on a full disk, with 100 m awards and a pause on the way.
        for (int frame = 0; frame < 30 * 60; ++frame) {
            DriveFrame(*session, 0.2f);
            if (frame == 20 * 60) {
                session->OnApplicationPause(true);
            }
            if (session->saveFailing) {
                ASSERT_TRUE(Active(session->saveFailedText.Get())) << "frame " << frame;
            }
        }
        EXPECT_TRUE(session->saveFailing);
        EXPECT_TRUE(Gameplay::LastSaveFailed());
        EXPECT_EQ(session->saveFailedText->text, "Progress could not be saved");
        EXPECT_LT(engine::Time::time - failingSince, 31.0f);
        // The first write after 6 s fails, then one try every 10 s, the pause's own try, and
        // nothing in between (each try stops at its first refused write).
        refused = PlayerPrefsHelper::WriteFailures() - failuresBefore;
        EXPECT_GE(refused, 3U);
        EXPECT_LE(refused, 5U);
        EXPECT_LT(Stored("totalDistance"), session->totalDistance - 300.0);
    }
    // The pause moved the earnings into the saved balance although its write failed: none is lost.
    EXPECT_EQ(Balance(*session), 1000 + session->creditsBy100m * static_cast<int>(session->totalDistance / 100.0));
    for (int frame = 0; frame < 11 * 60 && session->saveFailing; ++frame) {
        DriveFrame(*session, 0.2f);
    }
    EXPECT_FALSE(session->saveFailing);
    EXPECT_FALSE(Active(session->saveFailedText.Get()));
    EXPECT_FALSE(Gameplay::LastSaveFailed());
    EXPECT_EQ(Stored("totalDistance"), session->totalDistance);
    EXPECT_EQ(Stored("elapsedTime"), session->elapsedTime);
    EXPECT_EQ(StoredCredits(), Balance(*session));
    EXPECT_EQ(PlayerPrefsHelper::GetInt("thief_mode_chase_count", -1), 0);
    engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
}

}  // namespace
}  // namespace game::testing
