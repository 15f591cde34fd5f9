/*
 * Checks changes of letter case at two levels: whole UTF-8 strings and single code points. The
 * string table runs each text through all four conversions, which shows where they differ. The
 * other tests cover letters whose mapping has no way back and bytes that are not valid UTF-8.
 */
#include "engine/localization/text_case.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(TextCaseTest, ChangesLettersOfEveryCoveredScript) {
    struct Case {
        std::string text;
        std::string upper;
        std::string lower;
        std::string upperFirst;
        std::string title;
    };
    // UpperFirst changes one letter and leaves the rest, while ToTitle also lowers the rest of
    // each word: "CARRERA de desafío" stays as it is in the first and becomes "Carrera De Desafío"
    // in the second. Both step over a leading "¡". An apostrophe or a digit does not start a new
    // word, but an underscore does.
    const std::vector<Case> cases = {
        {"gold coin", "GOLD COIN", "gold coin", "Gold coin", "Gold Coin"},
        {"CARRERA de desafío", "CARRERA DE DESAFÍO", "carrera de desafío", "CARRERA de desafío",
         "Carrera De Desafío"},
        {"ação ñandú", "AÇÃO ÑANDÚ", "ação ñandú", "Ação ñandú", "Ação Ñandú"},
        {"¡has ganado 1.500!", "¡HAS GANADO 1.500!", "¡has ganado 1.500!", "¡Has ganado 1.500!",
         "¡Has Ganado 1.500!"},
        {"ÿ łódź straße", "Ÿ ŁÓDŹ STRAßE", "ÿ łódź straße", "Ÿ łódź straße", "Ÿ Łódź Straße"},
        {"гонка ΑΘΉΝΑ", "ГОНКА ΑΘΉΝΑ", "гонка αθήνα", "Гонка ΑΘΉΝΑ", "Гонка Αθήνα"},
        {"don't stop 2nd", "DON'T STOP 2ND", "don't stop 2nd", "Don't stop 2nd", "Don't Stop 2nd"},
        {"LAP_INITIAL", "LAP_INITIAL", "lap_initial", "LAP_INITIAL", "Lap_Initial"},
        {"", "", "", "", ""},
        {"12 + 3", "12 + 3", "12 + 3", "12 + 3", "12 + 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCase::ToUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(TextCase::ToLower(c.text), c.lower) << c.text;
        EXPECT_EQ(TextCase::UpperFirst(c.text), c.upperFirst) << c.text;
        EXPECT_EQ(TextCase::ToTitle(c.text), c.title) << c.text;
    }
}

TEST(TextCaseTest, CasePairsRoundTripAndSpecialLettersMapOneWay) {
    for (char32_t lower : {U'a', U'ç', U'ł', U'ő', U'ž', U'ω', U'ё', U'ѣ'}) {
        // Without this check, a letter that has no mapping at all would pass the round trip below.
        EXPECT_NE(TextCase::UpperOf(lower), lower);
        EXPECT_EQ(TextCase::LowerOf(TextCase::UpperOf(lower)), lower);
    }
    EXPECT_EQ(TextCase::UpperOf(U'ı'), U'I');
    EXPECT_EQ(TextCase::LowerOf(U'İ'), U'i');
    EXPECT_EQ(TextCase::UpperOf(U'ς'), U'Σ');
    EXPECT_EQ(TextCase::UpperOf(U'ß'), U'ß');
    // These two signs sit among the Latin-1 letters, 0x20 apart like a case pair, so a plain
    // offset rule would turn one into the other.
    EXPECT_EQ(TextCase::UpperOf(U'÷'), U'÷');
    EXPECT_EQ(TextCase::LowerOf(U'×'), U'×');
}

TEST(TextCaseTest, InvalidBytesPassThrough) {
    // The literals are split because a hex escape takes in every hex digit after it, and "c" and
    // "d" are hex digits.
    const std::string broken = std::string("ab\xC3") + "c\xFF" + "d";
    EXPECT_EQ(TextCase::ToUpper(broken), std::string("AB\xC3") + "C\xFF" + "D");
}

}  // namespace
}  // namespace engine
