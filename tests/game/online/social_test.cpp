/*
 * Exercises the Facebook manager and the analytics log in a test world whose persistent data path
 * is a temporary folder. The log keeps static state, so it is reset around each test, and what it
 * wrote is checked by reading its file back as text. The manager test registers a template before
 * Init builds from it; the analytics test updates the world until the starter component reports
 * its check, and only then expects events to be accepted.
 */
#include "game/online/facebook_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/online/analytics_log.hpp"
#include "game/online/firebase_initialization.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace game {
namespace {

class SocialTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsLog::Reset();
        // Must happen before a test starts the log, because the log file is expected directly
        // inside this folder.
        engine::Application::SetPersistentDataPath(folder.path().string());
    }
    void TearDown() override {
        AnalyticsLog::Reset();
        TestWorld::TearDown();
    }

    // A file that cannot be opened gives an empty string, so searches for expected text fail.
    static std::string LogText() {
        std::ifstream in(AnalyticsLog::path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir folder;
};

TEST_F(SocialTest, TheManagerIsMadeFromItsTemplateAndSurvivesSceneChanges) {
    EXPECT_EQ(FacebookManager::instance(), nullptr) << "no template, no manager";
    engine::Resources::Register(FacebookManager::RESOURCE_NAME, [](const engine::InstantiateContext&) {
        engine::GameObject* root = engine::GameObject::Create("FBManager");
        root->AddComponent<FacebookManager>();
        return root;
    });
    FacebookManager::Init();
    FacebookManager* manager = FacebookManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Name(), "FBManager");
    EXPECT_EQ(manager->gameObject()->scene().name(), engine::SceneManager::DontDestroyOnLoadScene().name());
    EXPECT_EQ(manager->permissions, (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    bool answered = false;
    // Both callbacks set the same flag, so an answer from either call would show.
    FacebookManager::Login([&answered](bool) { answered = true; });
    FacebookManager::ShareLink("https://example.org", [&answered](const FacebookManager::Result&) { answered = true; });
    EXPECT_FALSE(answered) << "the local stand-in contacts nobody and answers nothing";
    EXPECT_EQ(FacebookManager::instance(), manager);
    const FacebookManager::Result result(true, "{}", "post-1", false);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.postId, "post-1");
}

TEST_F(SocialTest, AnalyticsStartAfterTheDependencyCheckAndWriteOnlyToTheLocalLog) {
    EXPECT_FALSE(AnalyticsLog::LogEvent("before_start")) << "nothing is written before the start";
    auto* starter = MakeObject("Firebase")->AddComponent<FirebaseInitialization>();
    // The assertion ends the test here if the check is never reported, since the accepted event
    // below needs a started log.
    ASSERT_TRUE(UpdateUntil(100000, [starter] { return starter->checked(); }));
    ASSERT_TRUE(AnalyticsLog::started());
    // A bad key costs only its own pair: the event is still written without it. Blank and line
    // break in the note become underscores, "a b\nc" giving a_b_c, which keeps the event on one
    // line.
    EXPECT_TRUE(AnalyticsLog::LogEvent("reward_claimed", {{"credits", "500"}, {"Bad Key", "x"}, {"note", "a b\nc"}}));
    EXPECT_FALSE(AnalyticsLog::LogEvent("Bad Name"));
    EXPECT_FALSE(AnalyticsLog::LogEvent(""));
    const std::string text = LogText();
    EXPECT_NE(text.find(" app_start version="), std::string::npos) << text;
    EXPECT_NE(text.find(" reward_claimed credits=500 note=a_b_c\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Bad"), std::string::npos);
    EXPECT_EQ(text.find("before_start"), std::string::npos);
    EXPECT_EQ(AnalyticsLog::path().parent_path(), folder.path());
}

}  // namespace
}  // namespace game
