/*
 * Checks how a shop purchase becomes credits, from a confirmed order to the player's balance. One
 * fixture hands store orders straight to the store's events or to the hooks, so the test controls
 * each order's id and cart. The other builds the store panel, presses its buttons by name, and
 * answers the purchase dialog or sits through a video. Both start from `kStartCredits` and judge
 * the outcome by the balance, which carries over from one table row to the next, so those loops
 * compare it with a value read just before the purchase.
 */
#include "game/online/iap_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/online/advertising.hpp"
#include "game/online/credits_store_panel.hpp"
#include "game/online/house_ad_unit.hpp"
#include "game/online/iap5_hooks.hpp"
#include "game/online/iap5_reward_manager.hpp"
#include "game/online/test_store.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "tests/game/online/online_fixture.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::OnlineTest;

// A store whose orders the test sends by hand.
class ScriptedStore final : public StoreProvider {
public:
    std::vector<std::string> asked;
    void Purchase(const std::string& productId) override { asked.push_back(productId); }
};

class IapTest : public OnlineTest {
protected:
    // The object stays inactive while its components are added, so `store` is assigned and the
    // hooks are in place before activation brings them to life.
    void SetUp() override {
        OnlineTest::SetUp();
        engine::GameObject* object = MakeObject("Shop");
        object->SetActive(false);
        rewards = object->AddComponent<IAP5RewardManager>();
        rewards->store = store;
        hooks = object->AddComponent<IAP5Hooks>();
        object->SetActive(true);
    }

    // Builds a well-formed order: one cart holding one item, quantity 1. Tests that need a gap in
    // that chain build their `StoreOrder` by hand.
    static StoreOrder Order(const std::string& id, const std::string& product) {
        return StoreOrder{id, StoreCart{{StoreCartItem{StoreProduct{product}, 1}}}};
    }

    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    IAP5RewardManager* rewards = nullptr;
    IAP5Hooks* hooks = nullptr;
};

TEST_F(IapTest, EachProductGrantsWhatTheTableSays) {
    struct Case {
        const char* product;
        int credits;
    };
    // The product id must match exactly: "keltocoins" pays 10000, while the same word in capitals
    // or with a trailing space pays nothing. A 0 also covers known-looking products that add no
    // credits to the balance.
    const Case cases[] = {
        {"keltocoins", 10000},        {"keltomediumcoins", 30000},       {"keltolargepack", 50000},
        {"keltopremiumpack", 100000}, {"com.quarn.zunil.removeads", 0}, {"com.quarn.zunil.unlockall", 0},
        {"KELTOCOINS", 0},            {"keltocoins ", 0},                {"", 0},
    };
    // Each row needs its own order id ("order-1" to "order-9"), because a repeated id is granted
    // only once and would hide the later rows' results.
    int order = 0;
    for (const Case& c : cases) {
        const int before = PlayerPrefsObject::credits();
        const StoreOrder confirmed = Order("order-" + std::to_string(++order), c.product);
        store->onOrderConfirmed.Invoke(&confirmed);
        EXPECT_EQ(PlayerPrefsObject::credits() - before, c.credits) << "'" << c.product << "'";
    }
}

// The first four orders lack something on the way to the product: the order itself, the cart, an
// item, or the item's product. The last two carry a product that does pay, so only their id, empty
// or holding path characters, can be the reason for refusal.
TEST_F(IapTest, OrdersWithoutAProductGrantNothing) {
    const StoreOrder noCart{"order-1", std::nullopt};
    const StoreOrder emptyCart{"order-2", StoreCart{}};
    const StoreOrder noProduct{"order-3", StoreCart{{StoreCartItem{std::nullopt, 1}}}};
    const StoreOrder noId = Order("", "keltocoins");
    const StoreOrder badId = Order("../../etc", "keltocoins");
    // The cast gives the braced list a single element type; a bare `nullptr` beside the pointers
    // would stop it from being deduced.
    for (const StoreOrder* order : {static_cast<const StoreOrder*>(nullptr), &noCart, &emptyCart, &noProduct, &noId, &badId}) {
        EXPECT_FALSE(hooks->OnOrderConfirmed(order));
    }
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits);
}

// The order id is what makes a grant unique, not the product. The second delivery leaves 2000 +
// 50000 = 52000, and a new id for the same product then adds another 50000, making 102000.
TEST_F(IapTest, AConfirmationThatArrivesTwiceGrantsOnceEvenAfterARestart) {
    const StoreOrder order = Order("GPA.3312-4455", "keltolargepack");
    store->onOrderConfirmed.Invoke(&order);
    store->onOrderConfirmed.Invoke(&order);
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits + 50000);
    // Stands in for a restart: the in-memory prefs store stays in use, so both the balance and the
    // record of the granted order have to come back from what was saved.
    PlayerPrefsObject::Reset();
    EXPECT_FALSE(hooks->OnOrderConfirmed(&order));
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits + 50000);
    const StoreOrder next = Order("GPA.3312-4456", "keltolargepack");
    EXPECT_TRUE(hooks->OnOrderConfirmed(&next));
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits + 100000);
}

// The order names a product worth 10000 credits, so the unchanged balance shows that only a
// confirmation pays. The last failure has no order at all, which the handlers must accept.
TEST_F(IapTest, FailedPendingAndDeferredOrdersChangeNothing) {
    const StoreOrder order = Order("order-9", "keltocoins");
    store->onPurchaseFailed.Invoke(&order, PurchaseFailureReason::PaymentDeclined);
    store->onOrderPending.Invoke(&order);
    store->onOrderDeferred.Invoke(&order);
    store->onPurchaseFailed.Invoke(nullptr, PurchaseFailureReason::Unknown);
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits);
    EXPECT_STREQ(PurchaseFailureReasonName(PurchaseFailureReason::UserCancelled), "UserCancelled");
}

TEST_F(IapTest, DuringASessionGrantsGoThroughTheSession) {
    std::vector<int> received;
    int sessionBalance = 500;
    // While a session is set, the wallet sends grants to the first callback and reads the balance
    // from the second. Here 500 + 10000 gives 10500, and the saved credits stay at 2000.
    CreditsWallet::SetSession([&](int amount, std::string_view) { received.push_back(amount); sessionBalance += amount; },
                              [&] { return sessionBalance; });
    const StoreOrder order = Order("order-s", "keltocoins");
    store->onOrderConfirmed.Invoke(&order);
    EXPECT_EQ(received, std::vector<int>{10000});
    EXPECT_EQ(CreditsWallet::Balance(), 10500);
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits) << "the session saves its own balance";
    // Both callbacks hold references to this test's local variables, so they must be taken out
    // before the test returns.
    CreditsWallet::SetSession({}, {});
}

// The shop as a menu places it, with the test store and the house ads.
class CreditsShopTest : public OnlineTest {
protected:
    // The ads start first, so a video is already loaded when the panel is built, and the final
    // step gives the panel a frame to settle.
    void SetUp() override {
        OnlineTest::SetUp();
        wrapper = StartHouseAds();
        engine::GameObject* canvas = MakeObject("Menu");
        panel = CreditsStorePanel::Build(canvas->transform());
        Step();
    }
    void TearDown() override {
        // The default test store outlives a single test. A failed assertion can end a test with
        // its dialog still open, so it is answered here, before the world is torn down.
        if (TestStoreDialog* dialog = TestStore::Default()->dialog()) {
            dialog->Answer(false);
        }
        OnlineTest::TearDown();
    }

    AdvertisingWrapper* wrapper = nullptr;
    CreditsStorePanel* panel = nullptr;
};

TEST_F(CreditsShopTest, BuyingThroughTheTestStoreDialog) {
    struct Case {
        const char* button;
        const char* answer;
        int credits;
    };
    // The rows build on each other: 2000 + 30000 + 0 + 10000 leaves the 42,000 that the panel's
    // balance text must show at the end.
    const Case cases[] = {
        {"Buy_keltomediumcoins", "ConfirmButton", 30000},
        {"Buy_keltopremiumpack", "CancelButton", 0},
        {"Buy_keltocoins", "ConfirmButton", 10000},
    };
    for (const Case& c : cases) {
        const int before = PlayerPrefsObject::credits();
        engine::Button* buy = FindButton(c.button);
        ASSERT_NE(buy, nullptr) << c.button;
        buy->Press();
        TestStoreDialog* dialog = TestStore::Default()->dialog();
        ASSERT_NE(dialog, nullptr) << c.button;
        EXPECT_NE(dialog->messageText->text.find("no payment is taken"), std::string::npos);
        EXPECT_EQ(PlayerPrefsObject::credits(), before) << "nothing before the answer";
        FindButton(c.answer)->Press();
        // The dialog is expected to be gone only after this frame, and the next row needs that to
        // open its own.
        Step();
        EXPECT_EQ(TestStore::Default()->dialog(), nullptr);
        EXPECT_EQ(PlayerPrefsObject::credits() - before, c.credits) << c.button << " " << c.answer;
    }
    EXPECT_NE(panel->balanceText->text.find("42,000"), std::string::npos) << panel->balanceText->text;
}

TEST_F(CreditsShopTest, AProductTheStoreDoesNotSellOpensNoDialog) {
    panel->manager()->Buy("keltogiantpack");
    EXPECT_EQ(TestStore::Default()->dialog(), nullptr);
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits);
}

TEST_F(CreditsShopTest, RewardAdsPaysAThousandForAWatchedVideoOnly) {
    struct Case {
        const char* what;
        float closeAfter;
        int credits;
    };
    // A negative `closeAfter` means the video is left to run for 5.2 s instead of being closed.
    // Closing at 4 s still pays nothing, so the reward hangs on reaching the end.
    const Case cases[] = {{"closed at once", 0.0f, 0}, {"closed at 4 s", 4.0f, 0}, {"watched", -1.0f, 1000}};
    for (const Case& c : cases) {
        // The previous row used up the loaded video; this wait gives the next one time to load.
        StepSeconds(3.5f);
        ASSERT_TRUE(wrapper->IsRewardedVideoReady()) << c.what;
        const int before = PlayerPrefsObject::credits();
        FindButton("VideoCreditsButton")->Press();
        if (c.closeAfter >= 0.0f) {
            StepSeconds(c.closeAfter);
            FindButton("AdCloseButton")->Press();
        } else {
            StepSeconds(5.2f);
        }
        EXPECT_EQ(PlayerPrefsObject::credits() - before, c.credits) << c.what;
    }
}

TEST_F(CreditsShopTest, RewardAdsWithoutAReadyVideoDoesNothing) {
    // Showing the loaded video directly uses it up, which leaves the panel with none ready. The
    // button needs the following frame to go inactive, and `rewardads()` must refuse on its own
    // too.
    wrapper->ShowRewardedAdd();
    ASSERT_FALSE(wrapper->IsRewardedVideoReady());
    Step();
    EXPECT_FALSE(FindButton("VideoCreditsButton")->interactable);
    EXPECT_FALSE(panel->manager()->rewardads());
    EXPECT_EQ(PlayerPrefsObject::credits(), kStartCredits);
}

TEST_F(CreditsShopTest, TheAdsSwitchTurnsEveryAdOff) {
    engine::Button* toggle = FindButton("AdsSwitchButton");
    ASSERT_NE(toggle, nullptr);
    // One press must reach the saved setting, the running wrapper and the panel, so all three are
    // checked after a single frame.
    toggle->Press();
    Step();
    EXPECT_FALSE(AdSettings::adsEnabled());
    EXPECT_FALSE(wrapper->adsRunning());
    EXPECT_FALSE(FindButton("VideoCreditsButton")->interactable);
    EXPECT_FALSE(panel->manager()->rewardads());
}

}  // namespace
}  // namespace game
