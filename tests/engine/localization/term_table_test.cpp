/*
 * Checks the table built from terms text: its header becomes the languages and each later row
 * becomes a term with one cell per language. Lookups go through a language index that FindLanguage
 * returns and Find takes. Text with faults gives no table but an error naming the lines at fault.
 * The fixture at the end adds real files, to check that loading from disk reports the path as well
 * as the line.
 */
#include "engine/localization/term_table.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(TermTableTest, ReadsLanguagesAndTranslations) {
    // The header's "EN" is stored as "en". Language indexes count from 0 after the key column, so
    // Spanish is 1 and Portuguese 2.
    const auto table = TermTable::Parse("key,EN,es,pt\nHIGH,High,Alta,Alta\nLOW,Low,,Baixa\n");
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->Languages().size(), 3U);
    EXPECT_EQ(table->Languages()[0].code, "en");
    EXPECT_EQ(table->Languages()[1].name, "Spanish");
    EXPECT_EQ(table->Languages()[2].name, "Portuguese");
    EXPECT_EQ(table->FindLanguage("PT"), 2);
    EXPECT_EQ(table->FindLanguage("spanish"), 1);
    EXPECT_EQ(table->FindLanguage("fr"), -1);
    EXPECT_EQ(table->Find("HIGH", 1), "Alta");
    EXPECT_EQ(table->Find("LOW", 1), std::nullopt) << "an empty cell is no translation";
    EXPECT_TRUE(table->HasTerm("LOW"));
    EXPECT_FALSE(table->HasTerm("low")) << "term keys are case-sensitive";
    EXPECT_EQ(table->Find("MISSING", 0), std::nullopt);
    // An index past the three languages gives no translation, just like a missing key.
    EXPECT_EQ(table->Find("HIGH", 7), std::nullopt);
    EXPECT_EQ(table->TermKeys(), (std::vector<std::string>{"HIGH", "LOW"}));
}

TEST(TermTableTest, BlankLinesAreSkipped) {
    const auto table = TermTable::Parse("key,en\n\nA,a\n\n\nB,b\n");
    ASSERT_TRUE(table.has_value());
    // Three blank lines stand between the rows. Taken as rows, they would not have the two cells
    // the header asks for.
    EXPECT_EQ(table->TermCount(), 2U);
}

TEST(TermTableTest, MalformedTablesReportEveryProblemWithItsLine) {
    struct Case {
        std::string text;
        std::vector<std::string> expectedLines;
    };
    const std::vector<Case> cases = {
        {"", {"line 1: the header"}},
        {"term,en\nA,a\n", {"line 1: the first header cell must be \"key\""}},
        {"key\nA\n", {"line 1: the header names no language"}},
        {"key,en,english!\nA,a,b\n", {"line 1: header cell 3"}},
        {"key,en,EN\nA,a,b\n", {"line 1: language \"en\" appears twice"}},
        {"key,en,es\nA,a\nB,b,c,d\n",
         {"line 2: expected 3 cells, found 2", "line 3: expected 3 cells, found 4"}},
        {"key,en\nA,a\n,b\nA,again\n",
         {"line 3: the term key is empty", "line 4: term \"A\" is already defined on line 2"}},
        {"key,en\nA,\"x\ny\"\nB,\xC3\x28\n", {"line 4: cell 2 is not valid UTF-8"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TermTable::Parse(c.text, &error).has_value()) << c.text;
        for (const std::string& line : c.expectedLines) {
            // Looks for each message anywhere in the error, so neither their order nor the text
            // around them is fixed.
            EXPECT_NE(error.find(line), std::string::npos) << c.text << " -> " << error;
        }
    }
}

// Gives each test a folder of its own, named after the seed and the test, and removes it at the
// end.
class TermTableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* root = std::getenv("SIRENLINE_TEST_TMP");
        // The null check has to come first, as a path cannot be built from a null pointer.
        const std::filesystem::path base = root != nullptr ? root : std::filesystem::temp_directory_path();
        folder = base / ("term-table-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = folder / name;
        // Binary mode writes the line breaks unchanged, and the temporary stream closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path folder;
};

TEST_F(TermTableFileTest, LoadsAFileAndNamesItInErrors) {
    const auto good = TermTable::LoadFile(Write("good.csv", "key,en,es\nYES,Yes,Sí\n"));
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->Find("YES", 1), "Sí");

    std::string error;
    const std::filesystem::path bad = Write("bad.csv", "key,en\nA,\"open\n");
    EXPECT_FALSE(TermTable::LoadFile(bad, &error).has_value());
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;

    // This file is never written, so the load fails at opening it.
    EXPECT_FALSE(TermTable::LoadFile(folder / "absent.csv", &error).has_value());
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
