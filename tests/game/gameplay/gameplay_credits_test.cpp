// Session credits: the balance never below the saved one, the stored and displayed total, the
// timed message with its sound, and the coin awards.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/number_format.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/ui/localization_helper.hpp"
#include "tests/game/gameplay/gameplay_session_fixture.hpp"

namespace game::testing {
namespace {

using Mode = AppConst::GameMode;

// Starts a Challenge session on a saved balance of 1000, so a test only has to look at what its
// own credit changes add or take back.
class GameplayCreditsTest : public SessionWorld {
protected:
    void SetUp() override {
        SessionWorld::SetUp();
        // Stored before the session starts, because the session takes its opening balance from the
        // preferences; the last assertion in SetUp checks that it did.
        PlayerPrefsObject::credits(1000);
        session = MakeSession(Mode::Challenge);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a
        // session that did not start.
        ASSERT_TRUE(StartUp(*session));
        ASSERT_EQ(session->currentCredits, 1000);
    }

    // Checks both texts, because a message takes the place of the balance: one shown beside the
    // other does not count.
    bool MessageShown() const {
        return Active(session->creditsInfoText.Get()) && !Active(session->creditsText.Get());
    }

    Gameplay* session = nullptr;
};

TEST_F(GameplayCreditsTest, LossesTakeBackOnlyWhatWasEarnedSinceTheSave) {
    session->SetCredits(40, std::nullopt, engine::Color::white, false);
    EXPECT_EQ(session->creditsAccum, 40);
    EXPECT_EQ(PlayerPrefsObject::credits(), 1040);
    EXPECT_EQ(session->creditsText->text, "1,040");
    // The loss is larger than the 40 earned: 40 - 100 would be -60, but the earned part stops at 0
    // and the saved 1000 stays whole.
    session->SetCredits(-100, std::nullopt, engine::Color::white, false);
    EXPECT_EQ(session->creditsAccum, 0);
    EXPECT_EQ(PlayerPrefsObject::credits(), 1000);
    EXPECT_EQ(session->creditsText->text, "1,000");
    EXPECT_FALSE(MessageShown());
}

TEST_F(GameplayCreditsTest, MessagesReplaceTheBalanceUntilFiveSecondsAfterTheFirst) {
    engine::AudioSource& sound = *session->creditsAudio;
    // Nothing has been earned yet, so the -30 takes nothing off the balance, yet its message and
    // sound still come.
    session->SetCredits(-30, std::string("CHALLENGE"), session->creditsNegativeColor, true);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(session->creditsInfoText->text, "CHALLENGE");
    EXPECT_EQ(session->creditsInfoText->color, session->creditsNegativeColor);
    EXPECT_TRUE(sound.isPlaying());

    StepSeconds(2.0f);
    // Comes 2 s into the first message. It swaps text and colour but must not restart the timer,
    // which would keep the message up until 7 s.
    session->SetCredits(15, std::string("second"), session->creditsPositiveColor, true);
    EXPECT_EQ(session->creditsInfoText->text, "second");
    EXPECT_EQ(session->creditsInfoText->color, session->creditsPositiveColor);
    // 2.0 + 2.8 = 4.8 s after the first message, just inside the five seconds; the next step of
    // 0.3 s reaches 5.1 s and ends it.
    StepSeconds(2.8f);
    EXPECT_TRUE(MessageShown());
    StepSeconds(0.3f);
    EXPECT_FALSE(Active(session->creditsInfoText.Get()));
    EXPECT_TRUE(Active(session->creditsText.Get()));
    // 1000 + 0 from the refused loss + 15 from the second change.
    EXPECT_EQ(session->creditsText->text, "1,015");
}

// `charge` is the price as a positive number and is negated for the call, so a negative one stands
// for a gain.
struct ChargeCase {
    const char* label;
    int earnedFirst;
    int charge;
    int balance;
};

// A challenge's price comes off the balance itself, earned credits first; the balance stops at 0.
TEST_F(GameplayCreditsTest, AChallengeChargeComesOffTheWholeBalanceButNotBelowZero) {
    // Second case: 1000 + 50 - 175 = 875. Third case: 1000 - 1200 would be -200 and stops at 0.
    const std::array<ChargeCase, 4> cases{{
        {"early in the session, from the saved balance", 0, 175, 825},
        {"from the credits earned since the save first", 50, 175, 875},
        {"a charge above the balance leaves 0", 0, 1200, 0},
        {"a gain is a plain gain", 0, -192, 1192},
    }};
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one session, and the pause that ends a case saves its balance, so both
        // parts are put back by hand.
        session->currentCredits = 1000;
        session->creditsAccum = 0;
        session->SetCredits(c.earnedFirst, std::nullopt, engine::Color::white, false);
        session->AddChallengeCredits(-c.charge);
        EXPECT_EQ(session->credits().Balance(), c.balance);
        EXPECT_EQ(PlayerPrefsObject::credits(), c.balance);
        EXPECT_EQ(session->creditsText->text, engine::FormatValue(c.balance, "N0", LocalizationHelper::cultureInfo()));
        EXPECT_TRUE(MessageShown());
        // Saving keeps the charged balance.
        session->OnApplicationPause(true);
        EXPECT_EQ(PlayerPrefsObject::credits(), c.balance);
    }
}

// `storedBalance` is used only when `storeBalance` is true; otherwise the key stays absent, which
// is a different start from a stored 0.
struct BalanceCase {
    const char* label;
    bool storeBalance;
    int storedBalance;
    std::vector<int> changes;
    int balance;
};

// Leaves out the ready session of GameplayCreditsTest, since these cases must fill the store
// before their session is created.
class GameplayBalanceTest : public SessionWorld {};

// Balances at the ends of their range: a session starts from a balance a save can hold, never
// wraps past the top and never goes below 0.
TEST_F(GameplayBalanceTest, TheBalanceHoldsAtTheTopAndNeverGoesNegative) {
    const int top = std::numeric_limits<int>::max();
    // Second case: from top - 10 only 10 of the 25 fit, so the loss of 5 leaves top - 5. Last
    // case: -30 stops at 0 and is not owed, so the following 5 count in full.
    const std::vector<BalanceCase> cases{
        {"a gain at the top keeps the whole balance", true, top, {25}, top},
        {"a gain past the top stops there; a loss takes back from what was counted", true, top - 10, {25, -5},
         top - 5},
        {"a negative stored balance reads as missing: the starting credits", true, -1000, {10}, 10},
        {"a loss on a fresh balance stays at 0", false, 0, {-30, 5}, 5},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.label);
        engine::PlayerPrefs::Store().DeleteAll();
        if (c.storeBalance) {
            // Writes the raw key, so the number reaches the store without passing through the
            // PlayerPrefsObject setter.
            engine::PlayerPrefs::SetInt("Totallcoins", c.storedBalance);
        }
        Gameplay* session = MakeSession(Mode::Challenge);
        ASSERT_TRUE(StartUp(*session));
        EXPECT_GE(session->currentCredits, 0);
        for (int change : c.changes) {
            session->SetCredits(change, std::nullopt, engine::Color::white, false);
        }
        EXPECT_EQ(PlayerPrefsObject::credits(), c.balance);
        EXPECT_EQ(session->creditsText->text,
                  engine::FormatValue(c.balance, "N0", LocalizationHelper::cultureInfo()));
        // Leaving saves the same balance.
        session->OnApplicationPause(true);
        EXPECT_EQ(session->currentCredits, c.balance);
        EXPECT_EQ(PlayerPrefsObject::credits(), c.balance);
        // The frame after Destroy lets the old session go before the next case creates its own.
        engine::Object::Destroy(session->gameObject());
        Step();
    }
}

struct CoinCase {
    const char* label;
    void (*pickUp)(Gameplay&);
    int amount;
    const char* message;
};

TEST_F(GameplayCreditsTest, CoinsPayTheirAmountWithTheTranslatedName) {
    // The terms hold "gold coin" and "silver coin" in lower case, so the expected texts also check
    // the capital first letter and the appended amount.
    const std::array<CoinCase, 3> cases{{
        {"gold group", [](Gameplay& g) { g.GoldCollectablesGroup_OnPickUp(nullptr, nullptr); }, kGoldCredits,
         "Gold coin +10"},
        {"silver group", [](Gameplay& g) { g.SilverCollectablesGroup_OnPickUp(nullptr, nullptr); }, kSilverCredits,
         "Silver coin +5"},
        {"coin trigger", [](Gameplay& g) { g.Addamount(); }, kGoldCredits, "Gold coin +10"},
    }};
    // The session is kept between cases, so the awards add up: 10, then 15, then 25.
    int earned = 0;
    for (const CoinCase& c : cases) {
        SCOPED_TRACE(c.label);
        c.pickUp(*session);
        earned += c.amount;
        EXPECT_EQ(session->creditsAccum, earned);
        EXPECT_EQ(PlayerPrefsObject::credits(), 1000 + earned);
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(session->creditsInfoText->text, c.message);
        EXPECT_EQ(session->creditsInfoText->color, session->creditsPositiveColor);
    }
}

}  // namespace
}  // namespace game::testing
