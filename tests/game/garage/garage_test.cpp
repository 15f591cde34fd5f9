/*
 * Checks the garage from the carousel's arithmetic up to buying, selecting, test drives and gifts.
 * Most tests prepare the saved records first, open a garage through the fixture, call its handlers
 * directly and then compare its widgets with PlayerPrefsObject and GameScene. The order matters,
 * because the garage takes its request and the saved selection when it opens. Item indices refer
 * to the list of the chosen mode: the Sedan is item 1 among the civil cars but item 2 in Normal
 * mode. Tests that open several garages destroy the old one and step a frame in between.
 */
#include "game/garage/garage.hpp"

#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/core/app_manager.hpp"
#include "game/garage/garage_carousel_item.hpp"
#include "tests/game/garage/garage_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using GarageMode = GarageScene::GarageMode;
using Mode = AppConst::GameMode;

// Names the suite; test bodies derive from it and so reach the protected helpers of GarageWorld.
class GarageTest : public GarageWorld {};

// Item i has its centre at i * 200 + 100, and taking off half the view (200) gives -100, 100 and
// 300. The row is 600 wide and can scroll by 600 - 400 = 200, so 100 becomes 0.5, while -100 and
// 300 lie outside the range and are held at 0 and 1.
TEST(GarageCarouselItemTest, ThreeItemsOf200InAViewOf400CentreAtTheirPositions) {
    const float expectedPositions[] = {-100.0f, 100.0f, 300.0f};
    const float expectedNormalized[] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        const float position = GarageCarouselItem::CentredPosition(i, 200.0f, 400.0f);
        EXPECT_FLOAT_EQ(position, expectedPositions[i]);
        EXPECT_FLOAT_EQ(GarageCarouselItem::NormalizedPosition(position, 3, 200.0f, 400.0f), expectedNormalized[i]);
    }
    // Two items leave a scroll range of 2 * 200 - 400 = 0, where a plain division would have no
    // valid result; 0 is expected instead.
    EXPECT_FLOAT_EQ(GarageCarouselItem::NormalizedPosition(100.0f, 2, 200.0f, 400.0f), 0.0f)
        << "a row that fits the view does not scroll";
}

// The Van is missing from each expected list because it is not selectable. A saved car that the
// mode does not list gives way to the first listed one: Patrol in Civil mode becomes Hatch, and
// Sedan in Police mode becomes Patrol.
TEST_F(GarageTest, EachModeListsItsSelectableCarsAndShowsOneOfThem) {
    struct Case {
        GarageMode mode;
        const char* selected;
        std::vector<std::string> listed;
        const char* shown;
    };
    const Case cases[] = {
        {GarageMode::Normal, "", {"Hatch", "Patrol", "Sedan", "Interceptor", "Coupe"}, "Hatch"},
        {GarageMode::Civil, "Patrol", {"Hatch", "Sedan", "Coupe"}, "Hatch"},
        {GarageMode::Police, "Sedan", {"Patrol", "Interceptor"}, "Patrol"},
        {GarageMode::Police, "Interceptor", {"Patrol", "Interceptor"}, "Interceptor"},
    };
    // The saved cars must be owned, since opening a garage with a locked selected car clears the
    // selection, and the Interceptor case would then lose its car.
    Own("Sedan");
    Own("Interceptor");
    Own("Patrol");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(static_cast<int>(c.mode)) + " selected " + c.selected);
        PlayerPrefsObject::selectedCar(std::string(c.selected));
        Garage* garage = OpenGarage(Params(c.mode));
        EXPECT_EQ(Names(*garage), c.listed);
        EXPECT_EQ(ShownCar(*garage), c.shown);
        ASSERT_EQ(garage->garageItems.size(), c.listed.size());
        EXPECT_TRUE(garage->garageItems[static_cast<std::size_t>(garage->MarkedItem())]->gameObject()->name == c.shown)
            << "the shown car's item is marked";
        engine::Object::Destroy(garage->gameObject());
        // Lets the destruction finish before the next case opens its own garage.
        Step();
    }
}

TEST_F(GarageTest, TheCarouselScrollsToTheMarkedItemAndStepsAroundItsEnds) {
    Garage* garage = OpenGarage(Params(GarageMode::Police));
    ASSERT_EQ(garage->garageItems.size(), 2u);
    const GarageCarouselItem& last = *garage->garageItems[1];
    // The second item's offset of 200, less half the view, plus half an item, is 100.
    EXPECT_FLOAT_EQ(last.position, 200.0f * 1 - 200.0f + 100.0f);
    EXPECT_FLOAT_EQ(last.normalizedPosition, 0.0f) << "two items of 200 fill a view of 400 without scrolling";

    // Four cars make a row 800 wide, twice the view, so this garage really scrolls. The settings
    // are replaced before it opens, as it takes its list from them.
    GarageWorld::RegisterCatalogue({{"A", 0, false, true}, {"B", 0, false, true}, {"C", 0, false, true},
                                    {"D", 0, false, true}});
    engine::Object::Destroy(garage->gameObject());
    Step();
    garage = OpenGarage(Params(GarageMode::Normal));
    ASSERT_EQ(garage->MarkedItem(), 0);
    // One step of the carousel with the marked item and scroll position expected after it. The
    // moves build on each other, starting from item 0.
    struct Move {
        int delta;
        int marked;
        float scroll;
    };
    // Four items of 200 in a view of 400: positions -100, 100, 300, 500 over a range of 400.
    const Move moves[] = {{-1, 3, 1.0f}, {1, 0, 0.0f}, {1, 1, 0.25f}, {1, 2, 0.75f}, {1, 3, 1.0f}, {1, 0, 0.0f}};
    for (const Move& s : moves) {
        // From item 0 a step of -1 wraps to item 3, and the next +1 wraps back to 0. In between,
        // item 1 scrolls to 100 / 400 = 0.25 and item 2 to 300 / 400 = 0.75, while items 0 and 3
        // are held at the ends.
        garage->StepCarousel(s.delta);
        EXPECT_EQ(garage->MarkedItem(), s.marked);
        EXPECT_EQ(ShownCar(*garage), garage->garageItems[static_cast<std::size_t>(s.marked)]->gameObject()->name);
        EXPECT_NEAR(garage->carouselScrollRect->horizontalNormalizedPosition(), s.scroll, 1e-4f);
    }
    // Without an input system in the world, the test ends the key's frame itself.
    engine::Input::SetKey(engine::KeyCode::LeftArrow, true);
    // The moves above end on item 0, so one left step must land on item 3.
    Step();
    engine::Input::SetKey(engine::KeyCode::LeftArrow, false);
    engine::Input::EndFrame();
    // A further frame with the key up: if the press were still seen, the marker would go on to
    // item 2.
    Step();
    EXPECT_EQ(garage->MarkedItem(), 3) << "the left arrow steps back around the start";
}

// Buying: one credit short hides the button and Unlock does nothing; exactly the price buys.
TEST_F(GarageTest, UnlockingNeedsThePriceAndSpendsExactlyIt) {
    struct Case {
        int credits;
        bool buys;
    };
    for (const Case c : {Case{999, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.credits);
        PlayerPrefsObject::credits(c.credits);
        // A count other than 0, so that the reset made by a purchase can be seen and a refused
        // purchase can be shown to leave it alone.
        PlayerPrefsObject::rewardedVideoGiftCarCnt(3);
        Garage* garage = OpenGarage(Params(GarageMode::Civil));
        // The civil list is Hatch, Sedan, Coupe, so item 1 is the Sedan at 1000 credits.
        garage->SelectItem(1);
        ASSERT_EQ(ShownCar(*garage), "Sedan");
        EXPECT_TRUE(garage->flag) << "a car without its marker is locked";
        EXPECT_EQ(Shown(garage->unlockButton.Get()), c.buys);
        EXPECT_EQ(garage->carCredits->text, "1,000");
        EXPECT_TRUE(garage->carPricePanel->activeSelf());
        // Selecting and test driving are opposites here: a locked car can be tried but not
        // selected, and buying it swaps the two buttons.
        EXPECT_FALSE(garage->selectButton->interactable);
        EXPECT_TRUE(garage->testCarButton->interactable);
        garage->Unlock();
        EXPECT_EQ(Garage::IsUnlocked(*garage->selectedCarSetting), c.buys);
        // With 1000 credits the purchase leaves 1000 - 1000 = 0; with 999 the balance is
        // untouched.
        EXPECT_EQ(PlayerPrefsObject::credits(), c.buys ? 0 : c.credits);
        EXPECT_EQ(garage->selectButton->interactable, c.buys);
        EXPECT_EQ(garage->testCarButton->interactable, !c.buys);
        EXPECT_EQ(PlayerPrefsObject::rewardedVideoGiftCarCnt(), c.buys ? 0 : 3) << "buying resets the video-gift count";
        const int before = PlayerPrefsObject::credits();
        garage->Unlock();
        EXPECT_EQ(PlayerPrefsObject::credits(), before) << "an unlocked car is not bought twice";
        engine::Object::Destroy(garage->gameObject());
        Step();
    }
}

// Nothing is owned in this test, so the saved Sedan is locked. All three records are emptied, the
// police one included, although the selected car is a civil one.
TEST_F(GarageTest, OpeningWithALockedSelectedCarClearsTheThreeSelectionRecords) {
    PlayerPrefsObject::selectedCar(std::string("Sedan"));
    PlayerPrefsObject::selectedCivilCar(std::string("Sedan"));
    PlayerPrefsObject::selectedPoliceCar(std::string("Patrol"));
    // The returned garage is not needed: the clearing happens while it opens.
    OpenGarage(Params(GarageMode::Normal));
    EXPECT_EQ(PlayerPrefsObject::selectedCar(), "");
    EXPECT_EQ(PlayerPrefsObject::selectedCivilCar(), "");
    EXPECT_EQ(PlayerPrefsObject::selectedPoliceCar(), "");
}

// Follows a selection through the prefs store. A garage opened to play offers Play in place of
// Select, and SelectCar saves the car that is shown, here in both the general and the civil
// record.
TEST_F(GarageTest, TheSelectedCarIsSavedAndShownWhenTheGarageOpensAgain) {
    Own("Coupe");
    Own("Interceptor");
    Garage* garage = OpenGarage(Params(GarageMode::Normal, true, Mode::Thief));
    EXPECT_TRUE(Shown(garage->playButton.Get()));
    EXPECT_FALSE(Shown(garage->selectButton.Get()));
    // Shows another owned car first, so that the saved Coupe has to be the one shown last and not
    // merely the first one touched.
    garage->SelectItem(3);
    ASSERT_EQ(ShownCar(*garage), "Interceptor");
    garage->SelectItem(4);
    ASSERT_EQ(ShownCar(*garage), "Coupe");
    garage->SelectCar();
    EXPECT_EQ(PlayerPrefsObject::selectedCar(), "Coupe");
    EXPECT_EQ(PlayerPrefsObject::selectedCivilCar(), "Coupe");
    EXPECT_EQ(GameScene::gameMode, Mode::Thief) << "play starts the garage's game mode";
    EXPECT_EQ(GameScene::testCarSetting, nullptr);
    engine::Object::Destroy(garage->gameObject());
    Step();

    // Drops the values PlayerPrefsObject holds but leaves the store in use, so the second garage
    // has to read the selection back from it.
    PlayerPrefsObject::Reset();
    garage = OpenGarage(Params(GarageMode::Normal));
    EXPECT_EQ(ShownCar(*garage), "Coupe");
    EXPECT_EQ(garage->garageItems[static_cast<std::size_t>(garage->MarkedItem())]->gameObject()->name, "Coupe");
    EXPECT_TRUE(garage->selectButton->interactable);
    const engine::GameObject* shown = garage->currentCar.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "Coupe");
    // The spawn spot is at (3, 2, 4): its x is kept, its height is not.
    EXPECT_FLOAT_EQ(shown->transform()->Position().y, 0.0f) << "the display car stands at height 0";
    EXPECT_FLOAT_EQ(shown->transform()->Position().x, 3.0f);
}

// The Coupe is not owned, which shows that a locked car can be driven. The car is handed over
// through GameScene::testCarSetting, next to the game mode.
TEST_F(GarageTest, ATestDriveLoadsTheGameSceneInCarTestWithTheShownCar) {
    Garage* garage = OpenGarage(Params(GarageMode::Civil));
    garage->SelectItem(2);
    ASSERT_EQ(ShownCar(*garage), "Coupe");
    garage->TestCar_OnClick();
    EXPECT_EQ(GameScene::gameMode, Mode::CarTest);
    ASSERT_NE(GameScene::testCarSetting, nullptr);
    EXPECT_EQ(GameScene::testCarSetting->name, "Coupe");
}

// The Coupe is last in the civil list and is not the saved car, so the garage can know of it only
// from these two request fields.
TEST_F(GarageTest, BackFromATestDriveShowsTheTestedCar) {
    GarageScene params = Params(GarageMode::Civil);
    params.fromTestCar = true;
    params.selectedCarSetting = GameSettings::GetCarSetting("Coupe");
    Garage* garage = OpenGarage(params);
    EXPECT_EQ(ShownCar(*garage), "Coupe");
    EXPECT_EQ(garage->garageItems[static_cast<std::size_t>(garage->MarkedItem())]->gameObject()->name, "Coupe");
}

// With 500 credits the free Hatch and Patrol are not dearer than the balance, so the Sedan at 1000
// is the first gift. Once it is won, the gift moves on to the Interceptor at 5000, and the Van at
// 2000 is passed over.
TEST_F(GarageTest, TheVideoGiftCarIsWonByAWatchedVideoAndSaysSoWhenNoneIsReady) {
    PlayerPrefsObject::credits(500);
    GarageScene params = Params(GarageMode::Normal);
    params.toGift = true;
    Garage* garage = OpenGarage(params);
    ASSERT_NE(garage->rewardedVideoGiftCarSetting, nullptr);
    EXPECT_EQ(garage->rewardedVideoGiftCarSetting->name, "Sedan") << "the next locked car dearer than the balance";
    EXPECT_EQ(ShownCar(*garage), "Sedan");
    EXPECT_TRUE(Shown(garage->giftRewardedVideoButton.Get()));
    EXPECT_FALSE(garage->mustShowGiftButton);

    // The garage holds this same provider, so the change takes effect while it is open.
    advertising->ready = false;
    garage->WatchGiftVideo();
    EXPECT_TRUE(Shown(garage->noticeText.Get()));
    EXPECT_EQ(garage->noticeText->text, "No video is ready");
    // The garage checks readiness first and does not ask the provider to show anything.
    EXPECT_EQ(advertising->shown, 0);

    advertising->ready = true;
    // The provider answers within this call, so the car is already unlocked on the next line.
    garage->WatchGiftVideo();
    EXPECT_TRUE(Garage::IsUnlocked(*GameSettings::GetCarSetting("Sedan")));
    EXPECT_EQ(PlayerPrefsObject::rewardedVideoGiftCarCnt(), 1);
    EXPECT_EQ(PlayerPrefsObject::credits(), 500) << "a gift costs nothing";
    EXPECT_EQ(garage->rewardedVideoGiftCarSetting->name, "Interceptor");
}

// Tests both sides of the limit: a count of 99 leaves no gift car, while 98 still allows one.
TEST_F(GarageTest, AtTheVideoGiftLimitThereIsNoGiftCarAndTheGiftButtonIsOff) {
    PlayerPrefsObject::rewardedVideoGiftCarCnt(99);
    // A share made just now rules out the share gift, so the state of the gift button depends on
    // the video gift alone.
    PlayerPrefsObject::lastShareGift(AppManager::now());
    Garage* garage = OpenGarage(Params(GarageMode::Normal));
    Step();
    EXPECT_EQ(garage->rewardedVideoGiftCarSetting, nullptr);
    EXPECT_EQ(garage->shareGiftCarSetting, nullptr) << "the last share was less than four hours ago";
    EXPECT_FALSE(garage->giftButton->interactable);

    PlayerPrefsObject::rewardedVideoGiftCarCnt(98);
    // Works out the gift cars again from the changed count without opening a new garage.
    garage->SetControls();
    Step();
    EXPECT_NE(garage->rewardedVideoGiftCarSetting, nullptr);
    EXPECT_TRUE(garage->giftButton->interactable);
}

TEST_F(GarageTest, CreditsAddedThroughTheGarageRefreshTheBalanceAndStayAboveZero) {
    PlayerPrefsObject::credits(100);
    Garage* garage = OpenGarage(Params(GarageMode::Normal));
    // 100 + 900 gives exactly the Sedan's price of 1000, which is enough for its unlock button to
    // appear.
    garage->AddCredits(900);
    EXPECT_EQ(garage->creditsText->text, "1,000");
    garage->SelectItem(2);
    EXPECT_TRUE(Shown(garage->unlockButton.Get())) << "the new balance pays for the Sedan";
    // Takes away more than the balance holds: 1000 - 5000 stops at 0 instead of going negative.
    garage->AddCredits(-5000);
    EXPECT_EQ(PlayerPrefsObject::credits(), 0);
    // An unwatched video adds nothing; a watched one adds the 300 set in the fixture's catalogue.
    garage->OnCreditsRewardedVideoButtonEvent(false);
    EXPECT_EQ(PlayerPrefsObject::credits(), 0);
    garage->OnCreditsRewardedVideoButtonEvent(true);
    EXPECT_EQ(PlayerPrefsObject::credits(), 300);
}

}  // namespace
}  // namespace game::testing
