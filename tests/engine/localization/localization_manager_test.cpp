/*
 * Checks how the current language is chosen and how terms are looked up in it. A stored choice
 * wins over the locale variables, and English is used when neither gives a language the terms
 * contain. The manager, the preferences and the environment are state shared by the whole process,
 * so the fixture clears them before a test and puts the environment back afterwards. A typical
 * test sets the environment, loads the terms and only then looks at the language, because loading
 * can move it.
 */
#include "engine/localization/localization_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// ONLY_ENGLISH leaves the Spanish and Portuguese cells empty to force the fallback, and EMPTY has
// no text even in English.
constexpr const char* terms =
    "key,en,es,pt\n"
    "HIGH,High,Alta,Alta\n"
    "ONLY_ENGLISH,Only English,,\n"
    "EMPTY,,,\n";

// Each test starts from a fresh in-memory store and a system locale it sets itself.
class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* value = std::getenv(variable)) {
                // The value is copied into a string before unsetenv runs, since the pointer from
                // getenv may not outlive that call.
                saved.emplace_back(variable, value);
            }
            unsetenv(variable);
        }
        PlayerPrefs::Use(PrefsStore::OpenInMemory());
        LocalizationManager::Reset();
    }
    void TearDown() override {
        LocalizationManager::Reset();
        PlayerPrefs::Use(nullptr);
        // All three are cleared first, because a test may have set a variable that did not exist
        // before and so has no entry in saved.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(variable);
        }
        for (const auto& [variable, value] : saved) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
    }

    // ASSERT_TRUE returns from the function it stands in, so it needs a void one, and a failure
    // here leaves Load but not the calling test.
    static void Load() { ASSERT_TRUE(LocalizationManager::LoadTermsFromText(terms)); }

    // Holds only the variables that were set before the test, so that an unset one is not restored
    // as an empty one.
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(LocalizationManagerTest, LocaleNamesGiveLanguageCodes) {
    // Region, encoding and modifier are cut off, so "en_US.UTF-8@euro" gives "en". C and POSIX
    // name no language and give an empty code.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"es_ES.UTF-8", "es"}, {"pt_BR", "pt"}, {"en_US.UTF-8@euro", "en"},
        {"fr", "fr"},          {"C", ""},       {"C.UTF-8", ""},
        {"POSIX", ""},         {"", ""},
    };
    for (const auto& [locale, code] : cases) {
        EXPECT_EQ(LocalizationManager::LanguageCodeFromLocale(locale), code) << locale;
    }
}

TEST_F(LocalizationManagerTest, StartsInTheSystemLanguageInPosixOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL comes before LC_MESSAGES, which comes before LANG: with en_GB, pt_BR and es_ES all
    // set, "en" wins. Empty values count as unset, so in the fourth row LANG decides. French is
    // not among the terms and ends in English.
    const std::vector<Case> cases = {
        {nullptr, nullptr, "es_ES.UTF-8", "es"}, {nullptr, "pt_BR.UTF-8", "es_ES.UTF-8", "pt"},
        {"en_GB", "pt_BR", "es_ES", "en"},       {"", "", "pt_PT", "pt"},
        {nullptr, nullptr, "fr_FR.UTF-8", "en"}, {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "C", "en"},
    };
    for (const Case& c : cases) {
        // A null unsets the variable, so no row inherits a value from the row before it.
        const auto set = [](const char* variable, const char* value) {
            value != nullptr ? setenv(variable, value, 1) : unsetenv(variable);
        };
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        LocalizationManager::Reset();
        Load();
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), c.expected) << c.lang;
    }
}

TEST_F(LocalizationManagerTest, ChoiceIsStoredAndWinsOverTheLocaleAfterARestart) {
    setenv("LANG", "es_ES.UTF-8", 1);
    Load();
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "Spanish");
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalizationManager::languagePrefsKey))
        << "the locale default is not stored";

    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("Portuguese"));
    // The choice was made by name, but the code is what gets stored.
    EXPECT_EQ(PlayerPrefs::GetString(LocalizationManager::languagePrefsKey), "pt");

    // Stands in for a restart: the in-memory store stays in use, so "pt" is found again although
    // LANG still asks for Spanish.
    LocalizationManager::Reset();
    Load();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "pt");
    EXPECT_EQ(LocalizationManager::GetTranslation("HIGH"), "Alta");
}

TEST_F(LocalizationManagerTest, LanguageChangedIsRaisedOnlyOnARealChange) {
    Load();
    int raised = 0;
    LocalizationManager::onLanguageChanged.Subscribe([&] { ++raised; });
    // The result tells whether the language is known, not whether it changed: choosing the current
    // one returns true and raises nothing. Codes and names both match in any case.
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("en"));
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("ES"));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("spanish"));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("klingon"));
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "es");
    EXPECT_EQ(raised, 1);
}

TEST_F(LocalizationManagerTest, LoadingTermsThatMoveTheLanguageRaisesTheEvent) {
    setenv("LANG", "pt_BR", 1);
    // LANG already asks for Portuguese here, but it cannot be met until Load brings that column,
    // which is when the event fires.
    ASSERT_EQ(LocalizationManager::CurrentLanguageCode(), "en") << "only English before any terms";
    int raised = 0;
    LocalizationManager::onLanguageChanged.Subscribe([&] { ++raised; });
    Load();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "pt");
    EXPECT_EQ(raised, 1);
}

TEST_F(LocalizationManagerTest, TranslationsFallBackToEnglish) {
    Load();
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("es"));
    EXPECT_EQ(LocalizationManager::GetTranslation("HIGH"), "Alta");
    EXPECT_EQ(LocalizationManager::GetTranslation("ONLY_ENGLISH"), "Only English");
    // A term without text in any language gives the same result as an unknown key. Keys are
    // case-sensitive, so "high" is unknown too.
    EXPECT_EQ(LocalizationManager::GetTranslation("EMPTY"), std::nullopt);
    EXPECT_EQ(LocalizationManager::GetTranslation("UNKNOWN"), std::nullopt);
    EXPECT_EQ(LocalizationManager::GetTranslation("high"), std::nullopt);
}

TEST_F(LocalizationManagerTest, MalformedTermsLoadNothingAndKeepThePreviousOnes) {
    Load();
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("pt"));
    // Compared as a difference, because earlier tests may already have logged warnings.
    const int warningsBefore = Log::WarningCount();
    EXPECT_FALSE(LocalizationManager::LoadTermsFromText("key,en\nHIGH,\"unclosed\n", "broken.csv"));
    EXPECT_FALSE(LocalizationManager::LoadTermsFromFile("/nonexistent/folder/terms.csv"));
    EXPECT_GE(Log::WarningCount(), warningsBefore + 2);
    // The broken text names only English, so three languages show that the earlier table is still
    // in use.
    EXPECT_EQ(LocalizationManager::Languages().size(), 3U);
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "pt");
    EXPECT_EQ(LocalizationManager::GetTranslation("HIGH"), "Alta");
}

}  // namespace
}  // namespace engine
