/*
 * Tests the main menu: its panels and balance, the rating window, the way each mode button leads
 * to the garage or the game, and the leaderboard screen. The fixture builds a Menu by hand in an
 * in-memory world, and the tests call its handlers as the buttons would. A handler leaves its
 * request in static state, AppConst::garageScene() or GameScene::gameMode, and asks for a scene;
 * whether the scene changes depends on its being registered. The tests therefore check the request
 * and the active scene separately.
 */
#include "game/menu/menu.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/menu/leaderboard_button.hpp"
#include "game/menu/leaderboard_screen.hpp"
#include "game/menu/leaderboards_modal_panel.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/rate_us_modal.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;
using GameMode = AppConst::GameMode;
using GarageMode = GarageScene::GarageMode;

// Holds one running menu with its two panels and credits label. The prefs store is in memory, and
// the static requests are cleared before and after each test, so no test sees another's visits,
// balance or scene request.
class MenuTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        AppConst::garageScene() = GarageScene();
        GameScene::gameMode = GameMode::None;
        GameObject* root = MakeObject("Menu");
        options = MakeObject("Options")->AddComponent<OptionsPanel>();
        leaderboards = MakeObject("Leaderboards")->AddComponent<LeaderboardsModalPanel>();
        // The object is switched off before Menu is added, so the menu does not start until its
        // panels and label are assigned.
        root->SetActive(false);
        menu = root->AddComponent<Menu>();
        menu->optionsPanel = options;
        menu->leaderboardsModalPanel = leaderboards;
        menu->creditsText = MakeObject("Credits")->AddComponent<engine::Text>();
        root->SetActive(true);
        // Runs the menu's first frame, so tests begin with a menu that has fully started.
        Step();
    }
    void TearDown() override {
        AppConst::garageScene() = GarageScene();
        GameScene::gameMode = GameMode::None;
        // Some tests install their own games service and board table; both are replaced here so
        // that the next test starts without them.
        GamesServicesManager::Use(nullptr);
        LeaderboardIds::Use(LeaderboardIds());
        // The world goes before the prefs store is taken away, so objects that are destroyed with
        // it still find a store.
        TestWorld::TearDown();
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    static std::string ActiveName() { return SceneManager::GetActiveScene().name(); }

    // Plain pointers to components that belong to the world's objects; SetUp assigns them anew for
    // each test.
    Menu* menu = nullptr;
    OptionsPanel* options = nullptr;
    LeaderboardsModalPanel* leaderboards = nullptr;
};

// The fifth visit of the menu asks for a rating; a player who rated is never asked again.
TEST_F(MenuTest, EveryFifthVisitShowsTheRateUsWindow) {
    for (const bool rated : {false, true}) {
        // The record is optional: no value means the player has not answered yet.
        PlayerPrefsObject::rateUsDone(rated ? std::optional<bool>(true) : std::nullopt);
        int shown = 0;
        // Ten visits in a row contain two multiples of five wherever the count starts, so the
        // visit made by the fixture's own menu does not change the expected 2.
        for (int visit = 1; visit <= 10; ++visit) {
            GameObject* root = MakeObject("Visit");
            root->SetActive(false);
            GameObject* window = MakeObject("RateUs", root->transform());
            auto* modal = window->AddComponent<RateUsModal>();
            auto* visitMenu = root->AddComponent<Menu>();
            visitMenu->rateUsModal = modal;
            // The menu starts here, with its window already assigned. It closes the window at once
            // and may open it again during the following Step, which is why the two states are
            // checked apart.
            root->SetActive(true);
            EXPECT_FALSE(window->activeSelf()) << "closed when the menu is created";
            Step();
            shown += window->activeSelf() ? 1 : 0;
            // The window is a child of this root and goes with it, so each visit gets a new menu
            // and a new window while the visit count lives on in the prefs.
            GameObject::Destroy(root);
            Step();
        }
        EXPECT_EQ(shown, rated ? 0 : 2) << (rated ? "rated" : "not rated");
    }
}

TEST_F(MenuTest, CreationClosesThePanelsAndShowsTheBalance) {
    EXPECT_FALSE(options->gameObject()->activeSelf());
    EXPECT_FALSE(leaderboards->gameObject()->activeSelf());
    EXPECT_EQ(menu->bannersShown(), 1);
    menu->ShowOptionsPanel();
    EXPECT_TRUE(options->gameObject()->activeSelf());
    menu->ShowLeaderboardsPanel();
    EXPECT_TRUE(leaderboards->gameObject()->activeSelf());
    // Sets the balance behind the menu's back; AddCredits then has to save 1000 + 250 and also
    // refresh the label, with a thousands separator.
    PlayerPrefsObject::credits(1000);
    menu->AddCredits(250);
    EXPECT_EQ(PlayerPrefsObject::credits(), 1250);
    EXPECT_EQ(menu->creditsText.Get()->text, "1,250");
}

// Every mode button opens the garage offering the mode's cars; without the garage scene the
// request is kept and the menu stays.
TEST_F(MenuTest, EveryModeButtonLeadsToTheGarageInItsMode) {
    // One button with the garage request it must leave behind. The four single-player modes each
    // request one interstitial; multiplayer without a car and the two plain garage buttons request
    // none.
    const struct Case {
        const char* name;
        std::function<void(Menu&)> handler;
        GarageMode garageMode;
        bool play;
        GameMode gameMode;
        bool toGift;
        int interstitials;
    } cases[] = {
        {"thief", [](Menu& m) { m.PlayThiefMode(); }, GarageMode::Civil, true, GameMode::Thief, false, 1},
        {"police", [](Menu& m) { m.PlayPoliceMode(); }, GarageMode::Police, true, GameMode::Police, false, 1},
        {"challenge", [](Menu& m) { m.PlayChallengeMode(); }, GarageMode::Normal, true, GameMode::Challenge, false, 1},
        {"car test", [](Menu& m) { m.PlayCarTestMode(); }, GarageMode::Normal, true, GameMode::CarTest, false, 1},
        {"multiplayer without a car", [](Menu& m) { m.PlayMultiplayerMode(); }, GarageMode::Normal, true, GameMode::Multiplayer,
         false, 0},
        {"garage", [](Menu& m) { m.GoToGarage(); }, GarageMode::Normal, false, GameMode::None, false, 0},
        {"gift", [](Menu& m) { m.GoToGarageToGift(); }, GarageMode::Normal, false, GameMode::None, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the request of the previous case, so a handler that writes nothing cannot pass on
        // old values.
        AppConst::garageScene() = GarageScene();
        // The counter keeps growing on the one menu shared by the cases, so each case compares the
        // difference.
        const int before = menu->interstitialsRequested();
        c.handler(*menu);
        const GarageScene& params = AppConst::garageScene();
        EXPECT_EQ(params.sceneName, GarageScene::SCENE_NAME);
        EXPECT_EQ(params.garageMode, c.garageMode);
        EXPECT_EQ(params.play, c.play);
        EXPECT_EQ(params.gameMode, c.gameMode);
        EXPECT_EQ(params.toGift, c.toGift);
        EXPECT_EQ(menu->interstitialsRequested() - before, c.interstitials);
        // Gives a scene change a few frames to happen before checking that none did.
        Step(3);
        EXPECT_EQ(ActiveName(), "TestScene") << "no garage scene in this build: the menu stays";
    }
}

TEST_F(MenuTest, WithTheGarageSceneTheLoadIsRequested) {
    // Registering the name, even with an empty builder, is what makes the scene loadable; compare
    // the test above, where the menu stays.
    SceneManager::RegisterScene(GarageScene::SCENE_NAME, [](engine::Scene&) {});
    EXPECT_TRUE(menu->GoToGarage(GarageMode::Police, GameMode::Police, false));
    // The change does not happen within the call, so frames are run until the scene is active, 120
    // at most. The request is static and can still be read afterwards.
    EXPECT_TRUE(UpdateUntil(120, [] { return ActiveName() == GarageScene::SCENE_NAME; }));
    EXPECT_EQ(AppConst::garageScene().garageMode, GarageMode::Police);
}

TEST_F(MenuTest, MultiplayerWithAnOwnedCarGoesStraightToTheGame) {
    SceneManager::RegisterScene(GameScene::SCENE_NAME, [](engine::Scene&) {});
    // A saved selection is all this test provides, and it is enough for multiplayer to skip the
    // garage.
    PlayerPrefsObject::selectedCar("Hatchback");
    menu->PlayMultiplayerMode();
    EXPECT_EQ(GameScene::gameMode, GameMode::Multiplayer);
    // The garage request still has its cleared value, because this path never fills it in.
    EXPECT_FALSE(AppConst::garageScene().play) << "the garage is skipped";
    EXPECT_TRUE(UpdateUntil(120, [] { return ActiveName() == GameScene::SCENE_NAME; }));
}

// A leaderboard button opens its board on the local service's screen, which shows the best
// and the history.
TEST_F(MenuTest, ALeaderboardButtonOpensTheScreenWithBestAndHistory) {
    LeaderboardIds ids;
    const auto table = LeaderboardIds::LoadFile(std::filesystem::path(SIRENLINE_SOURCE_DIR) / "content/data/leaderboards.json");
    ASSERT_TRUE(table);
    // The table and the service must be in place before scores are reported, since the scores are
    // filed under the board's id.
    LeaderboardIds::Use(*table);
    GamesServicesManager::Use(std::make_shared<LocalGamesServices>(std::filesystem::path()));
    GamesServicesManager::Init();
    // Board 7 is the one that ChallengeRace_01_BestLap stands for, as the selected index shows
    // further down.
    const std::string lapBoard = table->Id(7);
    // Lap times are in milliseconds: 83500 is 1:23.500 and 79250 is 1:19.250. The second is both
    // the faster and the newer, so it is expected as the best and at the top of the history.
    GamesServicesManager::ReportScore(83500, lapBoard, nullptr);
    GamesServicesManager::ReportScore(79250, lapBoard, nullptr);

    GameObject* holder = MakeObject("Screen");
    auto* screen = holder->AddComponent<LeaderboardScreen>();
    GameObject* panel = MakeObject("Panel", holder->transform());
    panel->SetActive(false);
    screen->panel = panel;
    // Rows are matched to boards by position, so there has to be one for each board; rows[7] is
    // the lap board.
    for (int i = 0; i < LeaderboardIds::kBoards; ++i) {
        LeaderboardScreen::Row row;
        row.title = MakeObject("T", panel->transform())->AddComponent<engine::Text>();
        row.best = MakeObject("B", panel->transform())->AddComponent<engine::Text>();
        row.date = MakeObject("D", panel->transform())->AddComponent<engine::Text>();
        screen->rows.push_back(row);
    }
    // Three history rows for two scores, so that the unused row can be checked to stay empty.
    for (int i = 0; i < 3; ++i) {
        LeaderboardScreen::HistoryRow row;
        row.date = MakeObject("HD", panel->transform())->AddComponent<engine::Text>();
        row.value = MakeObject("HV", panel->transform())->AddComponent<engine::Text>();
        screen->history.push_back(row);
    }
    // Re-enable so that the screen listens with its rows in place.
    holder->SetActive(false);
    holder->SetActive(true);
    auto* button = MakeObject("Lap1")->AddComponent<engine::Button>();
    auto* boardButton = button->gameObject()->AddComponent<LeaderboardButton>();
    boardButton->mode = LeaderboardsHelper::Mode::ChallengeRace_01_BestLap;
    // The mode was set after the component was added, so the button is switched off and on to
    // start again with the right board.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    // The press goes through the LeaderboardButton to the listening screen, which opens its panel,
    // selects the board and fills in the rows.
    button->Press();

    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(screen->selected, 7);
    EXPECT_EQ(screen->rows[7].best.Get()->text, "1:19.250");
    // The date depends on when the test runs, so it is only checked for being filled in.
    EXPECT_NE(screen->rows[7].date.Get()->text, "");
    EXPECT_EQ(screen->rows[0].best.Get()->text, "-") << "no distance reported yet";
    EXPECT_EQ(screen->history[0].value.Get()->text, "1:19.250") << "newest first";
    EXPECT_EQ(screen->history[1].value.Get()->text, "1:23.500");
    EXPECT_EQ(screen->history[2].value.Get()->text, "");
}

TEST(LeaderboardScreenTest, ScoresShowInTheirBoardsUnits) {
    const struct Case {
        int mode;
        std::int64_t value;
        int unit;
        const char* shown;
    } cases[] = {
        {0, 12345, 0, "12.3 km"},   {0, 10000, 1, "6.2 mi"},       {1, 3723500, 0, "1:02:03"},
        {2, 1234567, 0, "1,234,567"}, {4, 3, 0, "3"},              {7, 83500, 0, "1:23.500"},
        {19, 59999, 0, "0:59.999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeaderboardScreen::FormatScore(c.mode, c.value, c.unit), c.shown) << c.mode;
    }
    // A date of 0 stands for no score yet and shows a dash, not the start of the epoch.
    EXPECT_EQ(LeaderboardScreen::FormatDate(0), "-");
}

}  // namespace
}  // namespace game
