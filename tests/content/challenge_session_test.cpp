/*
 * Plays challenge races inside a whole game session: the player's car is put into a challenge's
 * trigger, the offer panel opens, and the test goes on through the panel's buttons. One path is
 * practice, from the loaded race to the exit back into free driving; the other is the rewarded
 * video, closed early once and then watched to its end. Loading, racing and unloading spread over
 * many updates, so the tests wait on conditions with a limit instead of counting frames.
 * LoadSession has to come first, as it provides the session and the player used afterwards.
 */
#include "content/race/race_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/online/advertising_wrapper.hpp"
#include "game/online/house_ad_unit.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_panel.hpp"
#include "game/race/challenge_race.hpp"
#include "game/race/challenge_trigger.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_hud.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "tests/content/game_session_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace content::testing {
namespace {

using State = game::ChallengeManager::ChallengeState;

class ChallengeSessionTest : public GameSessionTest {
protected:
    // A fixed seed keeps the session's random choices the same from run to run.
    ChallengeSessionTest() : GameSessionTest(GameSessionOptions{.seed = 4242}) {}
};

// Free driving with the challenges on the map: the player's car driven into a challenge's
// trigger opens its offer; practice loads the race with the player alone on the grid and an
// open lap count; the exit button unloads it, pays nothing and puts the car back.
TEST_F(ChallengeSessionTest, ADriveIntoATriggerOffersTheRaceAndPracticeReturnsToFreeDriving) {
    LoadSession(game::AppConst::GameMode::Challenge, game::GameSettings::GetFirstCivilCarSetting(true).value()->name);
    game::ChallengeManager* manager = session->challengeManager.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->challengeRaceCount(), 3) << "most of the thirteen races pass their checks";
    game::ChallengePanel* panel = manager->panel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // The manager holds its challenges by a more general type; the cast gives null if the first
    // one is not a race, and the assertion stops there.
    auto* challenge = dynamic_cast<game::ChallengeRace*>(manager->challenges.front().Get());
    ASSERT_NE(challenge, nullptr);

    const engine::Vector3 gate = challenge->trigger->transform()->Position();
    // Takes x and z from the trigger but sets the height to 0.4, so the car starts close to the
    // ground whatever the height of the trigger's centre.
    player->ResetCar({gate.x, 0.4f, gate.z}, challenge->transform()->Rotation());
    ASSERT_TRUE(UpdateUntil(60, [&] { return manager->challengeState() == State::ShowingPanel; }));
    EXPECT_EQ(manager->active.Get(), challenge);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // Taken while the offer is open, before anything could be charged.
    const int balance = session->creditsAccum;

    panel->PracticeButton_OnClick();
    // The state changes within the click itself, whereas the race arrives later. That is why the
    // wait below tests the controller for null before asking for its state.
    EXPECT_EQ(manager->challengeState(), State::PlayingChallenge);
    ASSERT_TRUE(UpdateUntil(600, [&] {
        const game::RaceController* race = challenge->raceController.Get();
        return race != nullptr && race->raceState() == game::RaceController::RaceState::Racing;
    }));
    game::RaceController* race = challenge->raceController.Get();
    // The largest int stands for an open lap count, which the HUD shows as "--" instead of a
    // number.
    EXPECT_EQ(race->laps, std::numeric_limits<int>::max());
    EXPECT_EQ(race->raceDrivers().size(), 1u) << "practice is alone";
    game::RaceHUD* hud = session->raceHUD.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->gameObject()->activeSelf());
    EXPECT_EQ(hud->raceLapsText->text, "|--");
    EXPECT_FALSE(session->input->disabledCarControls) << "the start hands the car back to the player";
    // Some driving time, so that the exit interrupts a running race.
    StepSeconds(5.0f);

    panel->ExitButton_OnClick();
    // Both the race scene and its HUD have to be gone. The controls are waited for separately,
    // since they may come back later than that.
    ASSERT_TRUE(UpdateUntil(600, [&] { return RaceScene::Find() == nullptr && !hud->gameObject()->activeSelf(); }));
    ASSERT_TRUE(UpdateUntil(120, [&] { return !session->input->disabledCarControls; }));
    EXPECT_NE(manager->challengeState(), State::PlayingChallenge);
    EXPECT_EQ(player->GetComponent<game::RaceDriver>(), nullptr);
    // lastPosition() is where the manager noted the car, and 2 m leaves room for it to settle.
    EXPECT_LT((player->transform()->Position() - manager->lastPosition()).Magnitude(), 2.0f)
        << "the car stands where the challenge began";
    // A lower bound, so credits earned while driving do not fail the test; only a charge would.
    EXPECT_GE(session->creditsAccum, balance) << "practice charges nothing";
    // The largest float stands for "no best lap yet": practice must not leave a record.
    EXPECT_EQ(game::ChallengeRace::historicBestLapTime(challenge->index), std::numeric_limits<float>::max());
    EXPECT_FALSE(challenge->gameLevel.has_value());
}

// The offer's video option plays the game's own rewarded video: closed early it leaves the offer
// open; watched to its end it starts the race without charging its price.
TEST_F(ChallengeSessionTest, TheOffersVideoOptionPlaysAHouseVideoAndAWatchedOneCompetesForFree) {
    LoadSession(game::AppConst::GameMode::Challenge, game::GameSettings::GetFirstCivilCarSetting(true).value()->name);
    game::ChallengeManager* manager = session->challengeManager.Get();
    ASSERT_NE(manager, nullptr);
    game::ChallengePanel* panel = manager->panel.Get();
    ASSERT_NE(panel, nullptr);
    auto* challenge = dynamic_cast<game::ChallengeRace*>(manager->challenges.front().Get());
    ASSERT_NE(challenge, nullptr);
    // The same way into the offer as in the practice test: the car is set down in the trigger and
    // the panel awaited.
    const engine::Vector3 gate = challenge->trigger->transform()->Position();
    player->ResetCar({gate.x, 0.4f, gate.z}, challenge->transform()->Rotation());
    ASSERT_TRUE(UpdateUntil(60, [&] { return manager->challengeState() == State::ShowingPanel; }));
    engine::Button* video = panel->rewardedVideoButton.Get();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->interactable) << "the house video is ready";
    const int balance = session->creditsAccum;

    video->Press();
    const game::AdvertisingWrapper* ads = game::AdvertisingWrapper::instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->rewardedVideoAd->IsShowing());
    // The game stands still while the video shows, yet the video itself runs on through the steps
    // below.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    StepSeconds(1.0f);
    // The wrapper exposes the ad by a general type; the cast is needed to reach the close button
    // of the game's own video.
    const auto* house = dynamic_cast<const game::HouseAdUnit*>(ads->rewardedVideoAd.get());
    ASSERT_NE(house, nullptr);
    // One second in, well before the end, so this counts as closed early and must earn nothing.
    house->view()->closeButton->Press();
    Step();
    EXPECT_EQ(manager->challengeState(), State::ShowingPanel) << "a closed video does not compete";
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // Half a second more than the 3 s a new video needs after the last one closed.
    StepSeconds(3.5f);
    panel->Show(false);
    ASSERT_TRUE(video->interactable) << "a new video loaded 3 s after the last closed";
    video->Press();
    // Nobody presses close this time: 5.2 s are enough for the video to end by itself, start the
    // race and set the time scale back to 1.
    StepSeconds(5.2f);
    EXPECT_EQ(manager->challengeState(), State::PlayingChallenge);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The balance dates from before the first video, so this covers both the closed and the
    // watched one.
    EXPECT_GE(session->creditsAccum, balance) << "a watched video competes without the price";
}

}  // namespace
}  // namespace content::testing
