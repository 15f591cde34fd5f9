/*
 * Checks that a LocalizedText component keeps the Text on its own game object in step with the
 * current language. Apply is called once after the term is set; later updates come from a language
 * change while the object is active, or from activation after a change was missed.
 */
#include "game/ui/localized_text.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

class LocalizedTextTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        engine::LocalizationManager::Reset();
        ASSERT_TRUE(engine::LocalizationManager::LoadTermsFromText("key,en,es\nQUIT,Quit,Salir\n"));
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("en"));
    }
    void TearDown() override {
        // The world goes first, so its components are torn down while the manager and the store
        // are still in place.
        TestWorld::TearDown();
        engine::LocalizationManager::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }
};

TEST_F(LocalizedTextTest, FollowsTheLanguageWhileEnabledAndCatchesUpWhenEnabledAgain) {
    engine::GameObject* object = MakeObject("Quit");
    auto* label = object->AddComponent<engine::Text>();
    auto* localized = object->AddComponent<LocalizedText>();
    localized->term = "QUIT";
    localized->upperCase = true;
    localized->Apply();
    EXPECT_EQ(label->text, "QUIT");
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("es"));
    EXPECT_EQ(label->text, "SALIR");
    // The switch to English does not reach an inactive object. Activating it makes it read the
    // term again, so QUIT returns without another Apply.
    object->SetActive(false);
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("en"));
    EXPECT_EQ(label->text, "SALIR") << "a hidden label is left alone";
    object->SetActive(true);
    EXPECT_EQ(label->text, "QUIT");
}

}  // namespace
}  // namespace game
