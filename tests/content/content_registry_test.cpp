/*
 * Plays the game's start-up headless, from the registration of the content through the start-up
 * scene to the menu or the requested mode, and checks what is left behind: scenes, the lifecycle
 * object, stored records and logged warnings. The fixture resets the game's static state and
 * reopens one store file, so a test can play several launches in a row. A test that changes the
 * options registers the content again before it starts the game, since the registration in SetUp
 * has already used the defaults. Scenes are replaced by probes after that registration, which
 * would otherwise put the real ones back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "content/content_check.hpp"
#include "content/content_registry.hpp"
#include "content/startup_launcher.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/math/random.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/loading_panel.hpp"
#include "game/core/menu_scene.hpp"
#include "game/core/project_app_manager.hpp"
#include "game/menu/menu.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/persistence/security_helper.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/settings/game_settings_json.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::GameObject;
using engine::SceneManager;
using game::AppManager;
using game::GameSettings;
using game::PlayerPrefsObject;

// Engine headless on a virtual clock, a preference store file in a fresh folder that outlives
// restarts, and the game's content registered as the executable registers it.
class ContentTest : public TestWorld {
protected:
    // Static state is cleared and the store opened before the content is registered, so the
    // registration never meets leftovers of an earlier run.
    void SetUp() override {
        TestWorld::SetUp();
        ResetGame();
        OpenStore();
        content::RegisterContent(options);
    }

    // Undoes what outlives the world: the settings instance, the game's statics, the store in use
    // and the pass phrase. The phrase is put back because registering a data folder can change it,
    // and later tests would then encrypt with the wrong one.
    void TearDown() override {
        GameSettings::DestroyInstance();
        TestWorld::TearDown();
        ResetGame();
        engine::PlayerPrefs::Use(nullptr);
        game::SecurityHelper::SetPassPhrase(game::SecurityHelper::DEFAULT_PASS_PHRASE);
    }

    // Ends this run of the game and starts the next on the same store file.
    void Restart() {
        // The temporary folder and the options are members of the fixture and stay, so the second
        // run finds the first one's store. The final TearDown of the test framework then ends the
        // second run.
        TearDown();
        SetUp();
    }

    void OpenStore() {
        auto store = engine::PrefsStore::Open(tmp / "prefs.sqlite");
        ASSERT_NE(store, nullptr);
        // Hands the store over to PlayerPrefs, which keeps it until another one, or null, is put
        // in its place.
        engine::PlayerPrefs::Use(std::move(store));
    }

    // These are statics, which survive the world and the fixture; without the reset, one run's
    // mode or cached preferences would show up in the next.
    static void ResetGame() {
        AppManager::Reset();
        game::Bootstrapper::initializedOnce = false;
        game::PlayerPrefsHelper::enableEncryptionMode = true;
        PlayerPrefsObject::Reset();
        game::GameScene::gameMode = game::AppConst::GameMode::None;
    }

    // Loads the start-up scene as the executable does and lets the start-up run.
    void StartGame() {
        SceneManager::LoadScene(content::kStartSceneName);
        // Three steps are enough for the start-up scene to load and hand over; right after this
        // the tests expect the next scene to be active.
        Step(3);
    }

    static std::vector<AppManager*> AppManagers() { return GameObject::FindObjectsOfType<AppManager>(); }

    TempDir tmp;
    // Changes take effect only with another call of RegisterContent.
    content::ContentOptions options;
};

TEST_F(ContentTest, StartSceneMakesOneLifecycleObjectThatOutlivesSceneChanges) {
    StartGame();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(AppManagers().size(), 1u);
    AppManager* manager = AppManagers().front();
    EXPECT_EQ(manager->gameObject()->name, "AppManager");
    EXPECT_NE(manager->GetComponent<game::ProjectAppManager>(), nullptr);
    EXPECT_EQ(manager->gameObject()->scene(), SceneManager::DontDestroyOnLoadScene());
    EXPECT_TRUE(AppManager::initialized());
    EXPECT_EQ(AppManager::contactUsSubjectLocalizationKey(), "CONTACT_US_SUBJECT");
    // Without a mode the start-up scene hands over to the menu, which replaces it.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), game::MenuScene::SCENE_NAME);
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the menu replaced the start-up scene, nothing else";
    EXPECT_NE(GameObject::FindObjectOfType<game::Menu>(), nullptr);

    // This scene brings a bootstrapper of its own, to show that a second one neither makes another
    // lifecycle object nor counts another session.
    SceneManager::RegisterScene("LaterScene", [](engine::Scene&) {
        GameObject::Create("Bootstrapper")->AddComponent<game::Bootstrapper>();
    });
    SceneManager::LoadScene("LaterScene");
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "LaterScene");
    ASSERT_EQ(AppManagers().size(), 1u);
    EXPECT_EQ(AppManagers().front(), manager);
    // Drops the cached values, so the session count is read from the store and not from memory.
    PlayerPrefsObject::Reset();
    EXPECT_EQ(PlayerPrefsObject::sessions(), 1);
}

TEST_F(ContentTest, TwoRunsCountSessionsAndKeepOneStateForEveryCatalogueCar) {
    StartGame();
    ASSERT_TRUE(GameSettings::instance());
    // The start time is taken from the store here, as it is in the second run, so the comparison
    // below sets one stored value against another.
    PlayerPrefsObject::Reset();
    const engine::DateTime firstStart = PlayerPrefsObject::currentSession();
    ASSERT_NE(firstStart, engine::DateTime());

    Restart();
    StartGame();
    ASSERT_TRUE(GameSettings::instance());
    PlayerPrefsObject::Reset();
    EXPECT_EQ(PlayerPrefsObject::sessions(), 2);
    EXPECT_EQ(PlayerPrefsObject::lastSession(), firstStart);
    // Equal times are allowed, as both runs may start within the clock's resolution.
    EXPECT_GE(PlayerPrefsObject::currentSession(), firstStart);

    const auto saved = game::PlayerPrefsHelper::GetObject<GameSettings::PlayerPrefsGameSettings>(
        GameSettings::playerPrefsGameSettingsKey);
    ASSERT_TRUE(saved.has_value());
    // Multisets keep duplicates: a car saved twice, as in A, A, B against A, B, would go unnoticed
    // with plain sets.
    std::multiset<std::string> savedNames;
    for (const auto& car : saved->carSettings) {
        savedNames.insert(car.name);
    }
    std::multiset<std::string> catalogueNames;
    for (const auto& car : GameSettings::GetCarSettings()) {
        catalogueNames.insert(car->name);
    }
    // Without a lower bound, two empty lists would pass as equal.
    EXPECT_GE(catalogueNames.size(), 12u);
    EXPECT_EQ(savedNames, catalogueNames);
}

// Gives an empty string for a file that doesn't exist, so the scan below also works when there is
// no write-ahead log.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ContentTest, StoreFileHoldsRecordsOnlyScrambledBesidesThePlainEntries) {
    StartGame();
    const auto locked = GameSettings::GetNextLockCarSettings(true, true, 0, 0);
    ASSERT_NE(locked, nullptr);
    // Unlocking adds an entry under the car's own name, which gives the loop over the store such a
    // case to check.
    ASSERT_TRUE(GameSettings::UnlockCar(locked->name));
    PlayerPrefsObject::credits(4321);
    PlayerPrefsObject::selectedCar(locked->name);

    std::set<std::string> carNames;
    for (const auto& car : GameSettings::GetCarSettings()) {
        carNames.insert(car->name);
    }
    // With write-ahead logging, SQLite keeps recent commits in the -wal file until a checkpoint,
    // so a scan of the database file alone could miss what was just written.
    const std::string bytes = ReadBytes(tmp / "prefs.sqlite") + ReadBytes(tmp / "prefs.sqlite-wal");
    ASSERT_NE(bytes.find("Totallcoins"), std::string::npos) << "the scan must see the stored entries";
    // carSettings is a member of the saved settings and not a key of its own, as the list of
    // expected keys further down shows; looking for it tests the values as well as the keys.
    for (const char* record : {"sessions", "currentSession", "lastSession", "gameSettings", "carSettings",
                               "selectedCar"}) {
        EXPECT_EQ(bytes.find(record), std::string::npos) << record << " is stored in plain";
    }

    std::set<std::string> records;
    // Sorts every entry into one of four kinds: the two plain counters, an unlocked car, the
    // language, or a record. Whatever is none of the first three must be encrypted in both key and
    // value, so a new plain entry fails here until it gets a branch.
    for (const auto& entry : engine::PlayerPrefs::Store().Entries()) {
        const bool plainInt = entry.kind == engine::PrefsStore::Kind::Int;
        if (entry.key == "Totallcoins" || entry.key == "firstitme") {
            EXPECT_TRUE(plainInt) << entry.key;
            continue;
        }
        if (carNames.count(entry.key) == 1) {
            EXPECT_TRUE(plainInt && engine::PlayerPrefs::GetInt(entry.key) == 1) << entry.key;
            continue;
        }
        if (entry.key == engine::LocalizationManager::languagePrefsKey) {
            continue;
        }
        // Decrypt gives no value for a key that isn't encrypted, which is how a plain entry is
        // recognised.
        const auto key = game::SecurityHelper::Decrypt(entry.key);
        ASSERT_TRUE(key.has_value()) << "plain entry " << entry.key;
        EXPECT_EQ(entry.kind, engine::PrefsStore::Kind::Text) << *key;
        EXPECT_TRUE(game::SecurityHelper::Decrypt(engine::PlayerPrefs::GetString(entry.key)).has_value()) << *key;
        records.insert(*key);
    }
    // The loop accepts any encrypted record, so this makes sure the expected ones were really
    // among them. Since records is a set, a count of 1 only means present.
    for (const char* record : {"sessions", "currentSession", "lastSession", "gameSettings", "selectedCar"}) {
        EXPECT_EQ(records.count(record), 1u) << record;
    }
    // Credits set through PlayerPrefsObject end up under this plain key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Totallcoins"), 4321);
}

TEST_F(ContentTest, RequestedModeGoesOnToTheGameScene) {
    options.mode = "police";
    options.seed = 1234;
    content::RegisterContent(options);
    ASSERT_TRUE(SceneManager::IsRegistered(content::StartupLauncher::gameSceneName));
    // Takes the first number of the seed as the expected value. The draw also moves the generator
    // on, so the probe gets the same number only if the start-up seeds it again.
    engine::Random::InitState(1234);
    const float firstDraw = engine::Random::Value();
    // A probe in place of the real game scene: the first number drawn where the session runs.
    float drawnThere = -1.0f;
    // Has to follow the second registration, which registers the real scene under the same name.
    // If the probe never runs, drawnThere stays at -1 and the comparison fails.
    SceneManager::RegisterScene(content::StartupLauncher::gameSceneName,
                                [&drawnThere](engine::Scene&) { drawnThere = engine::Random::Value(); });

    StartGame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), content::StartupLauncher::gameSceneName);
    EXPECT_FLOAT_EQ(drawnThere, firstDraw) << "the given seed replaces the clock seed";
    EXPECT_EQ(game::GameScene::gameMode, game::AppConst::GameMode::Police) << "the session reads the mode there";
    EXPECT_EQ(AppManagers().size(), 1u);
}

TEST_F(ContentTest, WithoutAModeTheStartUpLoaderGoesOnToTheMenuOnceItExists) {
    // An empty scene stands in for the menu, so the hand-over is tested without anything the real
    // menu builds.
    SceneManager::RegisterScene(game::MenuScene::SCENE_NAME, [](engine::Scene&) {});
    StartGame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), game::MenuScene::SCENE_NAME);
    EXPECT_EQ(AppManagers().size(), 1u);
    EXPECT_TRUE(GameSettings::instance()) << "the catalogue was merged before the hand-over";
}

TEST_F(ContentTest, LoadingPanelTemplateHasABarAndACaption) {
    auto* panel = engine::Resources::Load<game::LoadingPanel>(game::LoadingPanel::RESOURCE_NAME);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden until shown";
    ASSERT_TRUE(panel->progressBarImage);
    EXPECT_EQ(panel->progressBarImage->type, engine::Image::Type::Filled);
    ASSERT_TRUE(panel->labelText);
    // This would also hold if the lookup merely returned its key on both sides; the next check
    // rules that out.
    EXPECT_EQ(panel->labelText->text, game::LocalizationHelper::GetTermTranslation("LOADING"));
    EXPECT_NE(panel->labelText->text, "LOADING") << "the term has a translation";
    game::LoadingPanel::Show(0.5f);
    EXPECT_FLOAT_EQ(game::LoadingPanel::progressBarValue(), 0.5f);
}

TEST_F(ContentTest, UnknownModeIsReportedAndTheMenuOpens) {
    options.mode = "racing";
    // The counter isn't reset here, so only its rise over this value counts.
    const int warnings = engine::Log::WarningCount();
    content::RegisterContent(options);
    EXPECT_GT(engine::Log::WarningCount(), warnings);
    // With the game scene registered and loadable, arriving at the menu is a decision and not a
    // fallback for a scene that can't be loaded.
    SceneManager::RegisterScene(content::StartupLauncher::gameSceneName, [](engine::Scene&) {});
    StartGame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), game::MenuScene::SCENE_NAME) << "not the game scene";
}

TEST_F(ContentTest, DataFolderSettingsAreReadAndMissingOnesReported) {
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // registration reads it.
        std::ofstream(tmp / "security.json") << R"({"passPhrase": "q9z"})";
    }
    options.dataDir = tmp.path();
    content::RegisterContent(options);
    EXPECT_EQ(game::SecurityHelper::PASSWORD_HASH(), "q9z");
    // SetUp registered the shipped settings under this name; null shows that registering again for
    // another folder doesn't leave them behind.
    EXPECT_EQ(engine::Resources::Load(GameSettings::RESOURCE_NAME), nullptr) << "no game_settings.json there";

    std::filesystem::remove(tmp / "security.json");
    const int warnings = engine::Log::WarningCount();
    content::RegisterContent(options);
    // Now the pass phrase file is gone as well. The registration has to warn and leave the phrase
    // alone, because falling back to another one would make records written with it unreadable.
    EXPECT_GT(engine::Log::WarningCount(), warnings);
    EXPECT_EQ(game::SecurityHelper::PASSWORD_HASH(), "q9z") << "a missing setting keeps the phrase in use";

    StartGame();
    EXPECT_EQ(AppManagers().size(), 1u) << "the lifecycle object needs no data file";
}

// A data file that is a folder used to throw out of the registration (the stream's first read
// fails); every loader now reports it, and the content check names it for the start-up.
TEST_F(ContentTest, DataFilesThatAreFoldersAreReportedNotThrown) {
    for (const char* file :
         {"cars.json", "game_settings.json", "localization.csv", "security.json", "city_generator.json"}) {
        SCOPED_TRACE(file);
        // A new folder for every round keeps the damage to one file at a time.
        TempDir data;
        for (const auto& entry : std::filesystem::directory_iterator(content::ContentOptions::DefaultDataDir())) {
            std::filesystem::copy_file(entry.path(), data / entry.path().filename().string());
        }
        std::filesystem::remove(data / file);
        std::filesystem::create_directory(data / file);
        options.dataDir = data.path();
        const int warnings = engine::Log::WarningCount();
        EXPECT_NO_THROW(content::RegisterContent(options));
        EXPECT_GT(engine::Log::WarningCount(), warnings);
        // Loading is tried as well as registering, which covers a read that is put off until the
        // resource is asked for.
        EXPECT_NO_THROW(engine::Resources::Load(GameSettings::RESOURCE_NAME));
        const std::optional<std::string> problems = content::CheckContent(data.path());
        ASSERT_TRUE(problems.has_value());
        // Path and reason are searched for as one string, so the reason must belong to this very
        // file.
        EXPECT_NE(problems->find((data / file).string() + ": it is a folder"), std::string::npos) << *problems;
    }
}

}  // namespace
