/*
 * Checks three sides of turning CSV text into records: what the cells hold, which line each record
 * says it starts on, and how the error text begins when quoting is wrong. Parse reports success
 * through the optional it returns and the reason for a failure through an out string that may be
 * left off. The first and last tests run tables of cases through one loop, so a new input form
 * needs only a new row.
 */
#include "engine/localization/csv_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// Drops the line numbers, so a whole parse can be compared with a nested list in one EXPECT_EQ.
Cells CellsOf(const std::vector<CsvParser::Record>& records) {
    Cells cells;
    for (const CsvParser::Record& r : records) {
        cells.push_back(r.cells);
    }
    return cells;
}

TEST(CsvParserTest, ReadsQuotedCellsAndLineEndings) {
    struct Case {
        const char* name;
        std::string text;
        Cells expected;
    };
    const std::vector<Case> cases = {
        {"plain LF", "key,en\nA,b\n", {{"key", "en"}, {"A", "b"}}},
        {"CRLF and no final break", "key,en\r\nA,b", {{"key", "en"}, {"A", "b"}}},
        {"comma inside quotes", "A,\"x, y\"\n", {{"A", "x, y"}}},
        {"doubled quotes", "A,\"say \"\"hi\"\"\"\n", {{"A", "say \"hi\""}}},
        {"line breaks inside quotes become LF", "A,\"one\r\ntwo\nthree\"\n", {{"A", "one\ntwo\nthree"}}},
        {"empty quoted and trailing empty cell", "A,\"\",\n", {{"A", "", ""}}},
        {"byte-order mark skipped", "\xEF\xBB\xBFkey,en\n", {{"key", "en"}}},
        {"UTF-8 kept as bytes", "A,\"ação, ñandú\"\n", {{"A", "ação, ñandú"}}},
        {"blank line is a record of one empty cell", "A\n\nB\n", {{"A"}, {""}, {"B"}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto records = CsvParser::Parse(c.text, &error);
        // Has to be fatal, because the next check dereferences the optional.
        ASSERT_TRUE(records.has_value()) << c.name << ": " << error;
        EXPECT_EQ(CellsOf(*records), c.expected) << c.name;
    }
}

TEST(CsvParserTest, RecordsKnowTheLineTheyStartOn) {
    const auto records = CsvParser::Parse("key,en\nA,\"two\nlines\"\nB,c\n");
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 3U);
    EXPECT_EQ((*records)[0].line, 1);
    EXPECT_EQ((*records)[1].line, 2);
    EXPECT_EQ((*records)[2].line, 4);
}

TEST(CsvParserTest, MalformedQuotingNamesTheLine) {
    struct Case {
        std::string text;
        std::string expectedStart;
    };
    const std::vector<Case> cases = {
        {"key,en\nA,\"never closed\nB,c\n", "line 2: a quoted cell is never closed"},
        {"key,en\nA,b\nC,d\"e\n", "line 3: a quote inside a cell"},
        {"key,en\nA,\"closed\"x\n", "line 2: text after the closing quote"},
        {"key,en\nA,\"multi\nline\" tail\n", "line 3: text after the closing quote"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CsvParser::Parse(c.text, &error).has_value()) << c.text;
        EXPECT_TRUE(error.starts_with(c.expectedStart)) << c.text << " -> " << error;
    }
}

}  // namespace
}  // namespace engine
