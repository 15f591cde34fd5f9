/*
 * Tests the two ways the interface follows the current language: a dropdown whose options are
 * translation keys, and a list of toggles that each stand for a language. Both are driven through
 * LocalizationManager, which is shared by the whole process, so the fixture resets it around every
 * test and loads a small table of terms. Objects are set up while inactive and then activated,
 * because the components do their first refresh when enabled.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "game/ui/language_selector.hpp"
#include "game/ui/localization_dropdown_options.hpp"
#include "game/ui/set_language.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::LocalizationManager;

// The first row names the language columns. QUALITY_ULTRA has no row, which lets a test ask for a
// missing term.
constexpr const char* kTerms =
    "key,en,es,pt\n"
    "QUALITY_LOW,Low,Baja,Baixa\n"
    "QUALITY_HIGH,High,Alta,Alta\n";

class LanguageSelectionTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The locale variables are cleared before the manager is reset, so that the language of
        // the machine running the tests cannot influence the starting language.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANG");
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        LocalizationManager::Reset();
        ASSERT_TRUE(LocalizationManager::LoadTermsFromText(kTerms));
    }
    void TearDown() override {
        // The world goes down first, while the language manager and the store that its components
        // may use are still in place.
        TestWorld::TearDown();
        LocalizationManager::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    static std::vector<std::string> Texts(const engine::Dropdown& dropdown) {
        std::vector<std::string> texts;
        for (const auto& option : dropdown.options) {
            texts.push_back(option.text);
        }
        return texts;
    }
};

TEST_F(LanguageSelectionTest, DropdownShowsItsKeysTranslatedAfterEveryChangeKeepingTheSelection) {
    GameObject* object = MakeObject("Quality");
    // Kept inactive so that the options and the modifier are set before the component first reads
    // them.
    object->SetActive(false);
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"QUALITY_LOW", "QUALITY_HIGH", "QUALITY_ULTRA"});
    auto* options = object->AddComponent<LocalizationDropdownOptions>();
    // With modifier 1 the translations appear in capitals: "Low" is shown as "LOW".
    options->modifier = 1;
    object->SetActive(true);
    EXPECT_EQ(options->optionKeys, (std::vector<std::string>{"QUALITY_LOW", "QUALITY_HIGH", "QUALITY_ULTRA"}));
    EXPECT_EQ(Texts(*dropdown), (std::vector<std::string>{"LOW", "HIGH", "QUALITY_ULTRA"}))
        << "a term without a translation shows its key";

    // A language change replaces the option texts, so a position other than the default 0 is set
    // to show that the selection is kept.
    dropdown->SetValueWithoutNotify(1);
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("es"));
    EXPECT_EQ(Texts(*dropdown), (std::vector<std::string>{"BAJA", "ALTA", "QUALITY_ULTRA"}));
    EXPECT_EQ(dropdown->value(), 1);

    object->SetActive(false);
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("pt"));
    EXPECT_EQ(Texts(*dropdown)[0], "BAJA") << "no listening while disabled";
    object->SetActive(true);
    EXPECT_EQ(Texts(*dropdown)[0], "BAIXA") << "refreshed when enabled again";
    // Taking the keys again on each enable would read the shown texts, such as "BAJA", as keys,
    // and these have no translation.
    EXPECT_EQ(options->optionKeys.size(), 3u) << "the keys are taken once";
}

TEST_F(LanguageSelectionTest, SelectorTicksTheCurrentLanguageAndButtonsSwitchIt) {
    GameObject* list = MakeObject("Languages");
    list->SetActive(false);
    auto* selector = list->AddComponent<LanguageSelector>();
    auto* group = list->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    // A language may be given by name or by code: "English" ends up as "en" below.
    for (const char* language : {"English", "es", "pt"}) {
        GameObject* button = MakeObject(language, list->transform());
        auto* toggle = button->AddComponent<engine::Toggle>();
        toggle->SetGroup(group);
        button->AddComponent<SetLanguage>()->_Language = language;
        toggles.push_back(toggle);
    }
    // Ticks Portuguese while the language becomes Spanish, so activation has to move the tick.
    // Setting it without notification keeps this step from switching the language itself.
    toggles[2]->SetIsOnWithoutNotify(true);
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("es"));

    list->SetActive(true);
    EXPECT_EQ(selector->languages.size(), 3u);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());

    // SetIsOn does notify, and that is how the button's SetLanguage component learns of the
    // change.
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en") << "a toggle switched on selects its language";
    // Reopening the list makes the selector choose the tick again from the current language, which
    // must agree with the toggle just used.
    list->SetActive(false);
    list->SetActive(true);
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
}

}  // namespace
}  // namespace game
