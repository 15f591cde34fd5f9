/*
 * Tests the timed reward buttons and the credit displays around them against a clock that stands
 * still until a test moves it. A claim goes through Save, which compares the clock with the last
 * claim, pays or only reports, and updates labels and button state. Two kinds of time are in play:
 * Advance moves the application clock that governs cool-downs, while the Step helpers run the
 * frames that videos and pulses need.
 */
#include "game/rewards/scheduled_reward_button.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/online/advertising.hpp"
#include "game/online/advertising_wrapper.hpp"
#include "game/online/house_ad_unit.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/rewards/credits_text.hpp"
#include "game/rewards/daily_rewarded_video_button.hpp"
#include "game/rewards/daily_rewards_panel.hpp"
#include "game/rewards/facebook_daily_invite_button.hpp"
#include "game/rewards/facebook_daily_share_button.hpp"
#include "game/rewards/highlight_button.hpp"
#include "game/rewards/rewarded_video_button.hpp"
#include "tests/game/online/online_fixture.hpp"

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::OnlineTest;

// A fixed application clock the test moves by hand.
class RewardsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        now = *engine::DateTime::TryCreate(2027, 1, 1, 12, 0, 0, 0, engine::DateTime::DateTimeKind::Utc);
        // The clock function reads the fixture's member through this, so changing now is enough to
        // change what it returns. TearDown has to remove it before the fixture is gone.
        AppManager::utcClock = [this] { return now; };
        AppManager::RefreshNow();
    }
    void TearDown() override {
        // Cleared first, because the function points into this fixture and would otherwise dangle
        // in the next test.
        AppManager::utcClock = {};
        engine::LocalizationManager::Reset();
        OnlineTest::TearDown();
    }

    // A timed button with its two labels, on an object of its own.
    template <class T = ScheduledRewardButton>
    T* MakeTimedButton(const std::string& key) {
        // Adding the parts to an inactive object lets the button wake up with its labels and keys
        // in place. Schedule values such as hours or limit are set by the tests after this
        // returns, before their first Step.
        engine::GameObject* object = MakeObject(key);
        object->SetActive(false);
        auto* reward = object->AddComponent<T>();
        reward->button = object->AddComponent<engine::Button>();
        reward->rewardText = MakeObject("Reward", object->transform())->AddComponent<engine::Text>();
        reward->remainingText = MakeObject("Remaining", object->transform())->AddComponent<engine::Text>();
        // Both keys derive from the given name, so buttons with different names keep separate
        // claim dates and counts.
        reward->ppKeyLastDateDailyReward = key + ".last";
        reward->ppKeyRewardCount = key + ".count";
        reward->grantCredits = true;
        object->SetActive(true);
        return reward;
    }

    // RefreshNow has to follow each change, since the application otherwise goes on using the time
    // it read last. Fractions of an hour are allowed.
    void Advance(double hours) {
        now = now.AddHours(hours);
        AppManager::RefreshNow();
    }

    engine::DateTime now;
};

// Nothing is stored under the keys yet, so the button is open at once and shows the first reward
// and the full limit.
TEST_F(RewardsTest, AFreshButtonOffersTheFirstRewardAndTheWholeLimit) {
    ScheduledRewardButton* reward = MakeTimedButton("daily");
    Step();
    EXPECT_TRUE(reward->button->interactable);
    EXPECT_EQ(reward->rewardText->text, "1000");
    EXPECT_EQ(reward->remainingText->text, "10");
}

// The cool-down has to be exceeded, not merely reached. Payments grow by 100 with each claim:
// 1000, then 1100 for a total of 2100, then 1200 for 3300.
TEST_F(RewardsTest, ClaimsAcrossTimeFollowTheCoolDownStrictly) {
    ScheduledRewardButton* reward = MakeTimedButton("daily");
    reward->hours = 24;
    Step();
    struct Case {
        const char* what;
        double hoursLater;
        bool granted;
        int balanceAfter;
        bool interactableAfter;
    };
    // The waits add up from row to row: 0, 1 and 24 hours after the first claim, then one
    // millisecond more, as 1/3600000 of an hour. That fourth row is granted, so the two refused
    // attempts before it did not restart the cool-down.
    const Case cases[] = {
        {"first claim", 0.0, true, kStartCredits + 1000, false},
        {"an hour later", 1.0, false, kStartCredits + 1000, false},
        {"exactly 24 h after the claim", 23.0, false, kStartCredits + 1000, false},
        {"a millisecond past 24 h", 1.0 / 3600000.0, true, kStartCredits + 2100, false},
        {"three days later", 72.0, true, kStartCredits + 3300, false},
    };
    for (const Case& c : cases) {
        Advance(c.hoursLater);
        // An optional distinguishes a refusal from a callback that never ran: the latter would
        // leave it empty and fail the comparison.
        std::optional<bool> answer;
        reward->Save([&answer](bool ok) { answer = ok; });
        EXPECT_EQ(answer, std::optional<bool>(c.granted)) << c.what;
        EXPECT_EQ(PlayerPrefsObject::credits(), c.balanceAfter) << c.what;
        EXPECT_EQ(reward->button->interactable, c.interactableAfter) << c.what;
    }
    Advance(25.0);
    // Moving the clock alone is not relied on to reopen the button; loading the stored state again
    // makes it compare the last claim with the new time.
    reward->LoadPlayerPrefs();
    EXPECT_TRUE(reward->button->interactable) << "allowed again once the cool-down passed";
}

// Each wait of 24.5 hours clears the 24-hour cool-down, so all three claims succeed. They pay
// 5000, 7000 and 9000, 21000 together, and the labels then offer 5000 + 3 x 2000 = 11000 with 10 -
// 3 = 7 left.
TEST_F(RewardsTest, TheThirdClaimOfALargeSchedulePaysItsStepAndShowsTheNext) {
    ScheduledRewardButton* reward = MakeTimedButton("share");
    reward->startReward = 5000;
    reward->increment = 2000;
    reward->limit = 10;
    reward->hours = 24;
    Step();
    std::vector<int> paid;
    reward->onSucceed.Subscribe([&paid](ScheduledRewardButton*, int credits) { paid.push_back(credits); });
    for (int claim = 0; claim < 3; ++claim) {
        reward->Save();
        Advance(24.5);
    }
    EXPECT_EQ(paid, (std::vector<int>{5000, 7000, 9000}));
    EXPECT_EQ(reward->rewardText->text, "11000");
    EXPECT_EQ(reward->remainingText->text, "7");
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits + 21000);
}

TEST_F(RewardsTest, AButtonLeftToItsScreenOnlyReportsTheClaim) {
    ScheduledRewardButton* reward = MakeTimedButton("garage");
    // With granting switched off, the success event still carries the amount but the balance stays
    // put, so the listener is responsible for paying.
    reward->grantCredits = false;
    Step();
    int reported = 0;
    reward->onSucceed.Subscribe([&reported](ScheduledRewardButton*, int credits) { reported += credits; });
    reward->Save();
    EXPECT_EQ(reported, 1000);
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits) << "the screen grants it, not the button";
}

// The limit only feeds the label and does not block claims. With a limit of 1, the second claim
// pays 1100 on top of 1000 and leaves 1 - 2 = -1.
TEST_F(RewardsTest, ClaimsPastTheLimitStillPayAndShowANegativeRemainder) {
    ScheduledRewardButton* reward = MakeTimedButton("daily");
    reward->limit = 1;
    Step();
    reward->Save();
    Advance(25.0);
    reward->Save();
    EXPECT_EQ(reward->remainingText->text, "-1");
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits + 2100);
}

// Plays two videos on the house ads. The first is closed after one second and must pay nothing but
// free the button again; the second runs to its end and pays.
TEST_F(RewardsTest, TheDailyVideoClaimsOnlyAWatchedVideo) {
    AdvertisingWrapper* wrapper = StartHouseAds();
    auto* daily = MakeTimedButton<DailyRewardedVideoButton>("video");
    Step();
    EXPECT_EQ(daily->startReward, 500) << "the schedule comes from the catalogue settings";
    EXPECT_EQ(daily->rewardText->text, "500");

    daily->button->Press();
    EXPECT_FALSE(daily->button->interactable) << "the click disables the button";
    StepSeconds(1.0f);
    engine::GameObject::Find("AdCloseButton")->GetComponent<engine::Button>()->Press();
    Step();
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits) << "a closed video claims nothing";
    EXPECT_TRUE(daily->button->interactable);

    // After a video has been shown, the next one needs some seconds before it is ready, and
    // pressing earlier would test the wrong thing.
    StepSeconds(3.5f);
    ASSERT_TRUE(wrapper->IsRewardedVideoReady());
    daily->button->Press();
    // Slightly longer than the video, so the claim has happened by the time of the checks. The
    // label has moved on to the next step of the schedule.
    StepSeconds(5.2f);
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits + 500);
    EXPECT_EQ(daily->rewardText->text, "600");
    EXPECT_FALSE(daily->button->interactable);
}

TEST_F(RewardsTest, TheShareButtonLoadsItsLastPost) {
    PlayerPrefsHelper::SetString("share.post", "post-77");
    auto* share = MakeTimedButton<FacebookDailyShareButton>("share");
    // The key is assigned after the button has been activated, so the stored post is picked up by
    // the Step that follows.
    share->ppKeyLastPostId = "share.post";
    Step();
    EXPECT_EQ(share->lastPostId, "post-77");
    EXPECT_EQ(share->startReward, 5000);
    // The button locks as soon as sharing is attempted, yet the balance only changes with a
    // completed share.
    share->SharePlayStoreLink();
    EXPECT_FALSE(share->button->interactable);
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits) << "no share happened, so no claim";
}

TEST_F(RewardsTest, ARewardedVideoButtonReportsTheOutcome) {
    StartHouseAds();
    engine::GameObject* object = MakeObject("VideoButton");
    object->AddComponent<engine::Button>();
    auto* video = object->AddComponent<RewardedVideoButton>();
    std::vector<bool> outcomes;
    video->onRewardedVideoButtonEvent.Subscribe([&outcomes](RewardedVideoButton*, bool ok) { outcomes.push_back(ok); });
    video->Click();
    // No event at all is expected here, not even one reporting failure.
    EXPECT_TRUE(outcomes.empty()) << "without an advertising the base button does nothing";
    video->advertising = Advertising::Default();
    video->Click();
    StepSeconds(5.2f);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    video->interactable(false);
    EXPECT_FALSE(video->interactable());
    video->Hide();
    EXPECT_FALSE(object->activeSelf());
    video->Show();
    EXPECT_TRUE(object->activeSelf());
}

// The alpha climbs from 0 to 1 in one second and falls back in the next, so 0.5 and 1.5 seconds
// both give 0.5. A click ends the pulse for good, because the fact is stored under the key.
TEST_F(RewardsTest, AHighlightPulsesUntilClickedOnceForever) {
    engine::GameObject* object = MakeObject("Garage");
    object->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    auto* highlight = object->AddComponent<HighlightButton>();
    highlight->playerPrefsKey = "highlight.garage";
    object->SetActive(true);
    Step();
    struct Case {
        float atSeconds;
        float alpha;
    };
    const Case cases[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {1.75f, 0.25f}};
    const float start = highlight->startTime;
    for (const Case& c : cases) {
        // Each wait is measured from the start of the pulse, not from the previous row, so frame
        // rounding does not add up. At one unit of alpha per second, the tolerance of 0.03
        // forgives 0.03 s.
        StepSeconds(start + c.atSeconds - engine::Time::time);
        EXPECT_NEAR(button->colors.normalColor.a, c.alpha, 0.03f) << c.atSeconds << " s";
    }
    button->Press();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(button->colors.normalColor.a, 1.0f) << "the normal colour is back";
    EXPECT_TRUE(highlight->done);

    // A second object with the same key plays the part of a later run: it finds the stored click
    // and switches itself off.
    engine::GameObject* later = MakeObject("GarageNextRun");
    later->SetActive(false);
    auto* laterButton = later->AddComponent<engine::Button>();
    auto* laterHighlight = later->AddComponent<HighlightButton>();
    laterHighlight->playerPrefsKey = "highlight.garage";
    later->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_FALSE(laterHighlight->IsEnabled()) << "a later run does not pulse at all";
    EXPECT_FLOAT_EQ(laterButton->colors.normalColor.a, 1.0f);
}

// After the first Step no more frames run, so the label has to react directly to the language
// change and to the grant. The grant is added while Spanish is active, so 1234567 + 1000 appears
// with dots.
TEST_F(RewardsTest, TheCreditsLabelGroupsInTheDisplayCultureAndFollowsLanguageAndGrants) {
    ASSERT_TRUE(engine::LocalizationManager::LoadTermsFromText("key,en,es\nCREDITS,credits,creditos\n"));
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("en"));
    PlayerPrefsObject::credits(1234567);
    auto* label = MakeObject("Credits")->AddComponent<engine::Text>();
    auto* credits = label->gameObject()->AddComponent<CreditsText>();
    Step();
    EXPECT_EQ(credits->text(), "1,234,567");
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("es"));
    EXPECT_EQ(credits->text(), "1.234.567");
    CreditsWallet::Grant(1000, "test");
    EXPECT_EQ(credits->text(), "1.235.567");
}

// Drives the finished panel the way a player would, by finding the video button by name and
// pressing it.
TEST_F(RewardsTest, TheDailyRewardsPanelPaysTheVideoOncePerDayThroughItsButtons) {
    StartHouseAds();
    DailyRewardsPanel* panel = DailyRewardsPanel::Build(MakeObject("Menu")->transform());
    Step();
    EXPECT_EQ(panel->video->rewardText->text, "500");
    EXPECT_EQ(panel->invite->rewardText->text, "4000");
    EXPECT_EQ(panel->share->rewardText->text, "5000");
    EXPECT_EQ(panel->video->remainingText->text, "10");
    struct Case {
        const char* what;
        double hoursLater;
        int paid;
    };
    // The rows fall 0, 2 and 25 hours after the first claim, so the second is still cooling down
    // and the third pays the next step, 600.
    const Case cases[] = {{"first day", 0.0, 500}, {"same day", 2.0, 0}, {"next day", 23.0, 600}};
    for (const Case& c : cases) {
        Advance(c.hoursLater);
        panel->video->LoadPlayerPrefs();
        // Taken just before the press, so the difference is what this one press paid. On the
        // second row the press lands on a disabled button and must change nothing.
        const int before = PlayerPrefsObject::credits();
        engine::Button* button = FindButton("DailyVideoButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->interactable, c.paid > 0) << c.what;
        button->Press();
        StepSeconds(5.2f);
        EXPECT_EQ(PlayerPrefsObject::credits() - before, c.paid) << c.what;
        StepSeconds(3.5f);
    }
    // The stored count covers the two paid claims and not the press that was ignored.
    EXPECT_EQ(PlayerPrefsHelper::GetInt(DailyRewardsPanel::VIDEO_COUNT_KEY, 0), 2);
}

}  // namespace
}  // namespace game
