/*
 * Checks the display text that LocalizationHelper builds from a term key, the current language,
 * optional format arguments and a letter-case modifier. The fixture tests share global state:
 * LocalizationManager holds the terms and the language, and PlayerPrefs holds the settings store,
 * so both are replaced before a test and cleared after it. A test picks a language first and then
 * asks for text, because the result depends on the language current at the time of the call. The
 * last test needs no fixture and reads the game's own term file straight into a table.
 */
#include "game/ui/localization_helper.hpp"

#include "engine/localization/localization_manager.hpp"
#include "engine/localization/term_table.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/text_format.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

// The gaps in this table feed the edge cases: YOU_HAVE_EARNED has no French cell, BROKEN has text
// in English alone, and TOTAL carries its number format inside the translation.
constexpr const char* testTerms =
    "key,en,es,pt,fr\n"
    "GOLD_COIN,gold coin,moneda de oro,moeda de ouro,pièce d'or\n"
    "YOU_HAVE_EARNED,you have earned {0} credits!,¡has ganado {0} créditos!,você ganhou {0} créditos!,\n"
    "HIGH,High,Alta,Alta,Haute\n"
    "TOTAL,{0:N0} in total,{0:N0} en total,{0:N0} no total,\n"
    "BROKEN,{1} only,,,\n";

class LocalizationHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With these removed from the process environment, the locale of the machine running the
        // tests cannot reach the code through them.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANG");
        // The in-memory store goes in before the manager is reset and loaded, so preference access
        // from here on stays away from stored user settings.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        engine::LocalizationManager::Reset();
        ASSERT_TRUE(engine::LocalizationManager::LoadTermsFromText(testTerms));
    }
    void TearDown() override {
        // The manager is reset while the store is still installed; the store is detached last.
        engine::LocalizationManager::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }
};

TEST_F(LocalizationHelperTest, TranslatesFormatsAndModifies) {
    using M = LocalizationHelper::Modifier;
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("es"));
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("GOLD_COIN"), "moneda de oro");
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("GOLD_COIN", M::ToUpperFirst), "Moneda de oro");
    // The modifier can also be a number: 1 gives upper case, 2 lower case, 4 a capital on each
    // word, and 0 leaves the text alone.
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("GOLD_COIN", 1), "MONEDA DE ORO");
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("GOLD_COIN", 4), "Moneda De Oro");
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("HIGH", 2), "alta");
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("HIGH", 9), "Alta") << "an unknown code changes nothing";
    // The first letter is not the first character here: the leading mark is passed over and the h
    // is raised. The argument is a finished string, so its dot is kept as given.
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("YOU_HAVE_EARNED", M::ToUpperFirst, "1.500"),
              "¡Has ganado 1.500 créditos!");
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("TOTAL", 0, 1234567), "1.234.567 en total")
        << "formats inside translations use the display culture";
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("HIGH", 0, 5, "unused"), "Alta")
        << "a translation without items ignores its arguments";
    // The Spanish cell is empty, so the English text is used. Its {1} asks for a second argument
    // while the call passes just the 5.
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("BROKEN", 0, 5), "{1} only")
        << "a format naming a missing argument is shown as it stands";
}

TEST_F(LocalizationHelperTest, AMissingTermShowsItsKeyFormattedAndModified) {
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("LAP_INITIAL", 1), "LAP_INITIAL");
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("LAP_INITIAL", 2), "lap_initial");
    // The missing key itself serves as the format string, so 7 takes the place of {0}.
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("NO_TERM_{0}", 0, 7), "NO_TERM_7");
    EXPECT_EQ(LocalizationHelper::GetTermTranslation("{0} {{raw}}"), "{0} {{raw}}")
        << "no arguments, no formatting";
}

TEST_F(LocalizationHelperTest, DisplayCultureFollowsTheLanguageCode) {
    struct Case {
        const char* language;
        const char* culture;
        const char* grouped;
        const char* earned;
    };
    // The fr row shows two fallbacks at once: French has a column but no culture of its own, so
    // numbers are grouped as in en-us, and its empty cell yields the English sentence.
    const std::vector<Case> cases = {
        {"en", "en-us", "1,500", "you have earned 1,500 credits!"},
        {"es", "es-es", "1.500", "¡has ganado 1.500 créditos!"},
        {"pt", "pt-br", "1.500", "você ganhou 1.500 créditos!"},
        {"fr", "en-us", "1,500", "you have earned 1,500 credits!"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage(c.language));
        const engine::CultureInfo culture = LocalizationHelper::cultureInfo();
        EXPECT_EQ(culture.name, c.culture) << c.language;
        EXPECT_EQ(engine::Format(culture, "{0:N0}", 1500), c.grouped) << c.language;
        // The number is grouped first and handed over as a string, so {0} inserts it unchanged.
        EXPECT_EQ(LocalizationHelper::GetTermTranslation("YOU_HAVE_EARNED", 0,
                                                         engine::Format(culture, "{0:N0}", 1500)),
                  c.earned)
            << c.language;
    }
}

TEST_F(LocalizationHelperTest, CurrentLanguageCodeMatchesExactly) {
    // The language is chosen by its name here and by its code elsewhere; either way the current
    // code becomes pt. The comparison takes the whole code and respects case, so both PT and p
    // fail.
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("Portuguese"));
    EXPECT_TRUE(LocalizationHelper::IsCurrentLanguageCode("pt"));
    EXPECT_FALSE(LocalizationHelper::IsCurrentLanguageCode("PT"));
    EXPECT_FALSE(LocalizationHelper::IsCurrentLanguageCode("p"));
    EXPECT_FALSE(LocalizationHelper::IsCurrentLanguageCode("en"));
}

// The game's own term file: it loads, and every term the screens use reads in every language.
TEST(LocalizationDataTest, EveryGameTermIsTranslatedInEveryLanguage) {
    // The path starts at the source directory, not the working directory, so the test does not
    // depend on where it is run from.
    const std::filesystem::path file =
        std::filesystem::path(SIRENLINE_SOURCE_DIR) / "content" /
        "data" / "localization.csv";
    std::string error;
    const auto table = engine::TermTable::LoadFile(file, &error);
    ASSERT_TRUE(table.has_value()) << error;
    // The loop below runs over indexes 0 to 2, so a fourth language needs both this count and that
    // bound changed.
    ASSERT_EQ(table->Languages().size(), 3U);
    EXPECT_EQ(table->FindLanguage("en"), 0);
    EXPECT_GE(table->FindLanguage("es"), 0);
    EXPECT_GE(table->FindLanguage("pt"), 0);
    for (const char* term : {"GOLD_COIN", "SILVER_COIN", "CHALLENGE", "CHALLENGE_RACE", "LAP_INITIAL",
                             "RACE_INITIAL", "YOU_HAVE_EARNED", "HIGH", "LOW", "SAVE_FAILED"}) {
        EXPECT_TRUE(table->HasTerm(term)) << term;
    }
    // Walking the table's own keys, not the list above, also covers terms added to the file later.
    for (const std::string& term : table->TermKeys()) {
        for (int language = 0; language < 3; ++language) {
            EXPECT_TRUE(table->Find(term, language).has_value()) << term << " in language " << language;
        }
    }
    // A translation that lost its {0} would drop the value silently, since text without items
    // ignores its arguments.
    EXPECT_NE(table->Find("CHALLENGE_RACE", 1)->find("{0}"), std::string::npos);
    EXPECT_NE(table->Find("YOU_HAVE_EARNED", 2)->find("{0}"), std::string::npos);
}

}  // namespace
}  // namespace game
