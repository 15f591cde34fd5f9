/*
 * Pins down how the INI helper parses text, converts typed values and merges pending changes back
 * into the text without losing comments. Reads see a change at once, while the text shows it only
 * after a merge. The text fixture switches auto flush on, so ToString can be compared after each
 * change; the file tests leave changes pending until Close, which merges them, writes the file and
 * empties the helper. Reopening with a second helper then proves that a value came from disk.
 */
#include "game/persistence/ini_helper.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/file_text.hpp"
#include "engine/core/text_asset.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A document opened from `text` that merges after every change, so ToString shows each merge.
class IniTextTest : public ::testing::Test {
protected:
    // Opening again replaces the earlier document, which lets the number tests reuse one helper
    // for case after case.
    void Open(std::string text) {
        ini.OpenFromString(std::move(text));
        ini.SetAutoFlush(true);
    }

    IniHelper ini;
};

TEST_F(IniTextTest, RepeatedSectionsAndKeysKeepTheirFirstOccurrence) {
    // The second [a] block is dropped as a whole: its y is not added to the first block. Within
    // the first block x stays 1 and the later 2 is ignored.
    Open("[a]\nx=1\nx=2\n[a]\ny=3\n");
    EXPECT_TRUE(ini.IsSectionExists("a"));
    EXPECT_EQ(ini.ReadValue("a", "x", "none"), "1");
    EXPECT_FALSE(ini.IsKeyExists("a", "y"));
    EXPECT_EQ(ini.ReadValue("a", "y", "none"), "none");
}

TEST_F(IniTextTest, LineGrammarTrimsAndSkipsWhatIsNoHeaderOrPair) {
    // Blanks around a header line, a key or a value are trimmed, but blanks inside the brackets
    // belong to the name, so this section is " spaced " with both blanks.
    Open("top=0\n  [ spaced ]  \n  key  =  value with blanks  \nempty=\n[]\n[A]\nk=upper\n");
    EXPECT_FALSE(ini.IsKeyExists("", "top")) << "pairs before the first header belong to no section";
    EXPECT_EQ(ini.ReadValue(" spaced ", "key", ""), "value with blanks");
    EXPECT_TRUE(ini.IsKeyExists(" spaced ", "empty"));
    // The default stands in for a missing key only; a key with nothing after the equals sign reads
    // as empty text.
    EXPECT_EQ(ini.ReadValue(" spaced ", "empty", "default"), "");
    EXPECT_FALSE(ini.IsSectionExists("")) << "[] is no header";
    EXPECT_FALSE(ini.IsSectionExists("a")) << "names compare exactly";
    EXPECT_EQ(ini.ReadValue("A", "k", ""), "upper");
}

TEST_F(IniTextTest, LinesWithoutKeyOrEqualsAreCommentsThatSurviveEveryMerge) {
    // "=5" has no key and "x" has no equals sign, so neither can be read as a pair, yet both lines
    // have to stay where they are in the text.
    Open("[a]\n=5\nx\nk=1\n");
    EXPECT_FALSE(ini.IsKeyExists("a", ""));
    EXPECT_FALSE(ini.IsKeyExists("a", "x"));
    ASSERT_TRUE(ini.WriteValue("a", "k", "2"));
    EXPECT_EQ(ini.ToString(), "[a]\n=5\nx\nk=2\n");
    ini.KeyDelete("a", "k");
    EXPECT_EQ(ini.ToString(), "[a]\n=5\nx\n");
}

TEST_F(IniTextTest, NewPairsGoAfterTheirSectionAndNewSectionsAtTheEnd) {
    Open("[a]\nx=1\n; note\n");
    ASSERT_TRUE(ini.WriteValue("a", "b", "2"));
    // The new pair goes below the trailing comment, and a blank line is added after it.
    EXPECT_EQ(ini.ToString(), "[a]\nx=1\n; note\nb=2\n\n");
    ASSERT_TRUE(ini.WriteValue("c", "k", "v"));
    // Two blank lines stand before [c]: one left by the first merge and one put in front of a new
    // header.
    EXPECT_EQ(ini.ToString(), "[a]\nx=1\n; note\nb=2\n\n\n[c]\nk=v\n");
}

TEST_F(IniTextTest, NewPairOfAnEarlierSectionGoesBeforeTheNextHeader) {
    Open("[a]\nx=1\n\n\n[b]\ny=2\n");
    ASSERT_TRUE(ini.WriteValue("a", "z", "3"));
    EXPECT_EQ(ini.ToString(), "[a]\nx=1\nz=3\n\n[b]\ny=2\n") << "blank lines before the header give way to one";
}

TEST_F(IniTextTest, ChangedValueIsReplacedInPlace) {
    // The same key also exists in [b], and comments surround the pair, so a replacement that hit
    // the wrong section or moved the line would show.
    Open("; head\n[a]\nw=0\nx=1\n  # inner\ny=2\n[b]\nx=1\n");
    ASSERT_TRUE(ini.WriteValue("a", "x", "7"));
    EXPECT_EQ(ini.ToString(), "; head\n[a]\nw=0\nx=7\n  # inner\ny=2\n[b]\nx=1\n");
    EXPECT_EQ(ini.ReadValue("a", "x", ""), "7");
}

TEST_F(IniTextTest, DeletedSectionLeavesItsCommentsAndBlankLines) {
    // Only the header and the pairs x and y go. The comment and the blank line stay in place and
    // so end up in front of [b].
    Open("[a]\nx=1\n; about a\n\ny=2\n[b]\nz=3\n");
    ini.SectionDelete("a");
    EXPECT_FALSE(ini.IsSectionExists("a"));
    EXPECT_EQ(ini.ToString(), "; about a\n\n[b]\nz=3\n");
}

TEST_F(IniTextTest, DeletedSectionWrittenAgainKeepsOnlyItsNewPairs) {
    Open("[a]\nx=1\n[b]\nz=3\n");
    // With auto flush off, the deletion and the new pair are pending together. The merge must then
    // write the section with n alone and must not bring back the old x.
    ini.SetAutoFlush(false);
    ini.SectionDelete("a");
    ASSERT_TRUE(ini.WriteValue("a", "n", "9"));
    ini.SetAutoFlush(true);
    ini.KeyDelete("b", "z");
    EXPECT_EQ(ini.ToString(), "[a]\nn=9\n\n[b]\n");
}

TEST_F(IniTextTest, RefusesWhatCouldNotBeReadBackAsWritten) {
    Open("[a]\nx=1\n");
    // Each refused write would read back as something else: a line break would start a real [b]
    // header, an equals sign would split the key early, a leading blank would be trimmed, an empty
    // key would make a comment line, an empty name is no header, and a carriage return ends a
    // line.
    EXPECT_FALSE(ini.WriteValue("a", "x", "one\n[b]"));
    EXPECT_FALSE(ini.WriteValue("a", "k=v", "1"));
    EXPECT_FALSE(ini.WriteValue("a", " x", "1"));
    EXPECT_FALSE(ini.WriteValue("a", "", "1"));
    EXPECT_FALSE(ini.WriteValue("", "x", "1"));
    EXPECT_FALSE(ini.WriteValue("a\r", "x", "1"));
    EXPECT_EQ(ini.ToString(), "[a]\nx=1\n");
    EXPECT_EQ(ini.ReadValue("a", "x", ""), "1");
}

TEST_F(IniTextTest, CarriageReturnLineEndsAndByteOrderMarkAreRead) {
    // A lone carriage return also ends a line, so y=2 is a pair and not part of the comment. After
    // a merge the byte order mark is gone, all line ends are line feeds, and the last line has one
    // too.
    Open("\xEF\xBB\xBF[a]\r\nx=1\r\n; c\ry=2");
    EXPECT_EQ(ini.ReadValue("a", "x", ""), "1");
    EXPECT_EQ(ini.ReadValue("a", "y", ""), "2");
    ASSERT_TRUE(ini.WriteValue("a", "y", "3"));
    EXPECT_EQ(ini.ToString(), "[a]\nx=1\n; c\ny=3\n");
}

TEST_F(IniTextTest, BytesAreLowerCaseHexPairs) {
    Open("[a]\nbad=zz\nodd=0af\nshort=f\nupper=0AFF\n");
    ASSERT_TRUE(ini.WriteValue("a", "b", std::optional<Bytes>(Bytes{0x0A, 0xFF})));
    EXPECT_EQ(ini.ReadValue("a", "b", ""), "0aff");
    // The parentheses around the byte list are needed because the preprocessor would otherwise
    // split the macro arguments at the comma inside the braces.
    EXPECT_EQ(ini.ReadValue("a", "b", std::optional<Bytes>()), (Bytes{0x0A, 0xFF}));
    const std::optional<Bytes> fallback = Bytes{1, 2, 3};
    // Text that is not hex gives the fallback, but a digit left without a partner is just dropped:
    // "0af" reads as the single byte 0A, and "f" as an empty list, not as the fallback.
    EXPECT_EQ(ini.ReadValue("a", "bad", fallback), fallback);
    EXPECT_EQ(ini.ReadValue("a", "odd", fallback), (Bytes{0x0A}));
    EXPECT_EQ(ini.ReadValue("a", "short", fallback), Bytes{});
    EXPECT_EQ(ini.ReadValue("a", "upper", fallback), (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(ini.ReadValue("a", "missing", std::optional<Bytes>()), std::nullopt);
    // Writing no bytes still creates the key with an empty value, so the text default is not used.
    ASSERT_TRUE(ini.WriteValue("a", "none", std::optional<Bytes>()));
    EXPECT_EQ(ini.ReadValue("a", "none", "default"), "");
}

TEST_F(IniTextTest, BoolsAreStoredAsIntegers) {
    Open("[a]\nword=True\none=1\nzero=0\nseven= 7 \n");
    // Reading the word with both defaults shows that the result is the default itself and not a
    // parsed value.
    EXPECT_FALSE(ini.ReadValue("a", "word", false)) << "True is not an integer: the default";
    EXPECT_TRUE(ini.ReadValue("a", "word", true));
    EXPECT_TRUE(ini.ReadValue("a", "one", false));
    EXPECT_FALSE(ini.ReadValue("a", "zero", true));
    // Any integer other than zero counts as true, and blanks around it do not matter.
    EXPECT_TRUE(ini.ReadValue("a", "seven", false));
    EXPECT_TRUE(ini.ReadValue("a", "missing", true));
    ASSERT_TRUE(ini.WriteValue("a", "flag", true));
    ASSERT_TRUE(ini.WriteValue("a", "off", false));
    EXPECT_EQ(ini.ReadValue("a", "flag", ""), "1");
    EXPECT_EQ(ini.ReadValue("a", "off", ""), "0");
}

TEST_F(IniTextTest, IntegersReadAnyNumberStyle) {
    // The reads pass -1 as default, so rows expecting -1 are texts that must be refused.
    // Parentheses and a trailing minus both mean negative. A fraction or exponent is accepted only
    // if the result is whole: 1.5e1 is 15, but 12e-1 is 1.2 and refused. 2147483648 is one above
    // the int range.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"42", 42},       {" -17 ", -17},     {"(5)", -5},         {"5-", -5},       {"1,234", 1234},
                 {"+8", 8},        {"1.0", 1},         {"1.5", -1},         {"1.5e1", 15},    {"12e-1", -1},
                 {"2147483647", 2147483647},          {"2147483648", -1}, {"0x10", -1},    {"", -1},
                 {"1 2", -1},      {"-", -1},          {"1e", -1},          {"(5", -1},       {"--5", -1}};
    for (const auto& c : cases) {
        Open(std::string("[a]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.ReadValue("a", "k", -1), c.expected) << '"' << c.text << '"';
    }
    // The same range rule at 64 bits: both limits can be read, while one above the maximum gives
    // the default 3 and does not wrap.
    Open("[a]\nbig=9223372036854775807\nover=9223372036854775808\nlow=-9223372036854775808\n");
    EXPECT_EQ(ini.ReadValue("a", "big", std::int64_t{0}), INT64_MAX);
    EXPECT_EQ(ini.ReadValue("a", "over", std::int64_t{3}), 3);
    EXPECT_EQ(ini.ReadValue("a", "low", std::int64_t{0}), INT64_MIN);
    ASSERT_TRUE(ini.WriteValue("a", "w", std::int64_t{-1234567890123}));
    EXPECT_EQ(ini.ReadValue("a", "w", ""), "-1234567890123");
}

TEST_F(IniTextTest, DoublesAndDatesRoundTrip) {
    Open("[a]\n");
    for (const double value : {0.1, -2.5e-7, 1e300, 123456789.125, -0.0}) {
        ASSERT_TRUE(ini.WriteValue("a", "d", value));
        // Compared exactly, so the written text must carry enough digits to restore the same
        // double; 99.0 would reveal a failed parse.
        EXPECT_EQ(ini.ReadValue("a", "d", 99.0), value);
    }
    Open("[a]\ngrouped=1,234.5\nexp=2.5E+3\nbad=1..2\nhuge=1e400\n");
    EXPECT_EQ(ini.ReadValue("a", "grouped", 0.0), 1234.5);
    EXPECT_EQ(ini.ReadValue("a", "exp", 0.0), 2500.0);
    EXPECT_EQ(ini.ReadValue("a", "bad", 7.0), 7.0);
    // 1e400 is beyond the range of a double and gives the default, not infinity.
    EXPECT_EQ(ini.ReadValue("a", "huge", 7.0), 7.0);

    const engine::DateTime when(2024, 3, 5, 14, 7, 9);
    ASSERT_TRUE(ini.WriteValue("a", "when", when));
    // The month comes first: 03/05/2024 is the fifth of March.
    EXPECT_EQ(ini.ReadValue("a", "when", ""), "03/05/2024 14:07:09");
    const engine::DateTime read = ini.ReadValue("a", "when", engine::DateTime::MinValue);
    EXPECT_EQ(read, when);
    EXPECT_EQ(read.Kind(), engine::DateTime::DateTimeKind::Local);
    ASSERT_TRUE(ini.WriteValue("a", "spaced", "03/05/2024    14:07:09"));
    // Extra blanks between date and time are accepted on reading, although writing uses a single
    // one.
    EXPECT_EQ(ini.ReadValue("a", "spaced", engine::DateTime::MinValue), when);
    ASSERT_TRUE(ini.WriteValue("a", "junk", "yesterday"));
    EXPECT_EQ(ini.ReadValue("a", "junk", engine::DateTime::MinValue), engine::DateTime::MinValue);
}

TEST_F(IniTextTest, DocumentsMayBeSharedBetweenThreads) {
    Open("[shared]\n");
    // Keeps the writes pending, so the threads contend for the document without a merge after each
    // write.
    ini.SetAutoFlush(false);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while threads run. Each thread writes
        // keys with its own number, so no writer overwrites another's values and the final check
        // has one right answer.
        writers.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i) {
                ini.WriteValue("shared", "k" + std::to_string(t) + "_" + std::to_string(i), i);
                (void)ini.ReadValue("shared", "k0_0", 0);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(ini.ReadValue("shared", "k" + std::to_string(t) + "_99", -1), 99);
    }
}

// Documents backed by files.
class IniFileTest : public ::testing::Test {
protected:
    // The data path is static and outlives the fixture, so it is cleared before the temporary
    // folder goes away.
    void TearDown() override { engine::Application::SetPersistentDataPath({}); }

    TempDir dir;
    IniHelper ini;
};

TEST_F(IniFileTest, MissingFileIsCreatedAndChangesReachItOnClose) {
    const auto path = dir / "settings.ini";
    ASSERT_TRUE(ini.Open(path));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ini.FileName(), path);
    ASSERT_TRUE(ini.WriteValue("video", "shadows", true));
    EXPECT_EQ(engine::ReadFileText(path), "") << "nothing reaches the file before a merge";
    ini.Close();
    // The leading blank line is the one put before a new section, here in an otherwise empty
    // document.
    EXPECT_EQ(engine::ReadFileText(path), "\n[video]\nshadows=1\n");
    EXPECT_EQ(ini.FileName(), std::nullopt);
    EXPECT_EQ(ini.ToString(), "");

    IniHelper again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_TRUE(again.ReadValue("video", "shadows", false));
}

TEST_F(IniFileTest, KeyWrittenAndDeletedBeforeTheMergeNeverReachesTheText) {
    const auto path = dir.Write("game.ini", "[a]\nx=1\n");
    ASSERT_TRUE(ini.Open(path));
    ASSERT_TRUE(ini.WriteValue("a", "y", "2"));
    // This section is not in the text yet. Once its only key is deleted again, not even an empty
    // [fresh] header may appear in the file.
    ASSERT_TRUE(ini.WriteValue("fresh", "z", "3"));
    ini.KeyDelete("a", "y");
    ini.KeyDelete("fresh", "z");
    EXPECT_FALSE(ini.IsKeyExists("a", "y"));
    ini.Close();
    EXPECT_EQ(engine::ReadFileText(path), "[a]\nx=1\n");
}

TEST_F(IniFileTest, AssetIsReadFromItsCopyInTheDataFolderWhenThereIsOne) {
    engine::Application::SetPersistentDataPath(dir.path().string());
    const engine::TextAsset asset{"defaults.ini", "[a]\nx=shipped\n"};
    ini.Open(&asset);
    EXPECT_EQ(ini.error, 0);
    // The file name is the copy's path in the data folder, even though the values come from the
    // shipped text while no copy exists.
    EXPECT_EQ(ini.FileName(), dir / "defaults.ini");
    EXPECT_EQ(ini.ReadValue("a", "x", ""), "shipped");
    ASSERT_TRUE(ini.WriteValue("a", "x", "changed"));
    ini.Close();

    IniHelper again;
    again.Open(&asset);
    // The asset still says "shipped", so this value can only come from the copy written by Close.
    EXPECT_EQ(again.ReadValue("a", "x", ""), "changed");
}

TEST_F(IniFileTest, NoAssetSetsTheErrorAndOddAssetNamesGetNoFile) {
    // The cast gives the null a type and so selects the overload that takes an asset.
    ini.Open(static_cast<const engine::TextAsset*>(nullptr));
    EXPECT_EQ(ini.error, 1);
    EXPECT_EQ(ini.FileName(), std::nullopt);
    EXPECT_EQ(ini.ToString(), "");

    engine::Application::SetPersistentDataPath(dir.path().string());
    // Names with a separator, a parent step or no characters are never joined to the data folder,
    // so they cannot name a file outside it. The asset's own text stays readable.
    for (const char* name : {"../escape.ini", "a/b.ini", "..", ""}) {
        const engine::TextAsset asset{name, "[a]\nx=1\n"};
        IniHelper other;
        other.Open(&asset);
        EXPECT_EQ(other.FileName(), std::nullopt) << name;
        EXPECT_EQ(other.ReadValue("a", "x", ""), "1") << name;
    }
}

}  // namespace
}  // namespace game
