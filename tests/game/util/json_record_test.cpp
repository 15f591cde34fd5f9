/*
 * Turns small record types into JSON text with JSONSerialize and back with JSONDeserialize, to fix
 * both the text they write and the input they refuse. The structs opt in through a macro that
 * lists their fields, either inside the type or beside it at namespace scope. Reading returns an
 * optional and can fill an error string that names the field at fault. Default values are part of
 * what is tested, because a key that is missing, or a float written as null, leaves the default in
 * place.
 */
#include "game/util/json_record.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

// Records store these as plain integers, so the explicit values are the saved format: renumbering
// them would change what existing text means.
enum class CarState { Unlocked = 0, Locked = 1 };

struct CarEntry {
    std::string name;
    // An entry read without a state stays locked. The default is the non-zero value, so a test can
    // tell a kept default from a zeroed field.
    CarState state = CarState::Locked;
    SIRENLINE_JSON_RECORD(CarEntry, name, state)
};

struct CarStates {
    std::vector<CarEntry> carSettings;
    SIRENLINE_JSON_RECORD(CarStates, carSettings)
};

struct Collectables {
    bool isDone = false;
    // Non-zero so that a kept default (7) cannot be mistaken for a field reset to 0.
    int totalItems = 7;
    std::vector<int> pickedUpItems;
    SIRENLINE_JSON_RECORD(Collectables, isDone, totalItems, pickedUpItems)
};

// Declared out of alphabetical order on purpose.
struct Timing {
    // Sorting keys by name would put alpha first, which the expected texts would catch. The 1.5
    // default also shows whether a null left the field alone or zeroed it.
    float zeta = 1.5f;
    float alpha = 0.0f;
    double precise = 0.0;
    std::vector<float> laps;
    SIRENLINE_JSON_RECORD(Timing, zeta, alpha, precise, laps)
};

struct Level {
    std::string level;
    bool won = false;
};
SIRENLINE_JSON_RECORD_NON_INTRUSIVE(Level, level, won)

TEST(JsonRecordTest, WritesFieldsInDeclarationOrderWithEnumsAsIntegers) {
    CarStates states;
    states.carSettings = {{"Police", CarState::Locked}, {"Taxi", CarState::Unlocked}};
    EXPECT_EQ(JSONSerialize(states),
              R"({"carSettings":[{"name":"Police","state":1},{"name":"Taxi","state":0}]})");
    EXPECT_EQ(JSONSerialize(Collectables{true, 5, {0, 3}}),
              R"({"isDone":true,"totalItems":5,"pickedUpItems":[0,3]})");
    // Text that looks like a number stays a quoted string and keeps its trailing zero.
    EXPECT_EQ(JSONSerialize(Level{"1.50", false}), R"({"level":"1.50","won":false})");
    // Whole floats keep a ".0", and an empty vector is written as [] rather than left out.
    EXPECT_EQ(JSONSerialize(Timing{}), R"({"zeta":1.5,"alpha":0.0,"precise":0.0,"laps":[]})");
    EXPECT_EQ(JSONSerialize(CarStates{}), R"({"carSettings":[]})");
}

TEST(JsonRecordTest, RoundTripsNestedRecords) {
    CarStates states;
    // The second name is split after \xB1 because a hex escape swallows every hex digit that
    // follows, and the "a" of "and" is one. Its two-byte UTF-8 letters and inner quotes must
    // survive escaping and parsing.
    states.carSettings = {{"Police", CarState::Unlocked},
                          {"\xC3\xB1"
                           "and\xC3\xBA \"quoted\"",
                           CarState::Locked}};
    const auto back = JSONDeserialize<CarStates>(JSONSerialize(states));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->carSettings.size(), 2u);
    EXPECT_EQ(back->carSettings[0].name, "Police");
    EXPECT_EQ(back->carSettings[0].state, CarState::Unlocked);
    EXPECT_EQ(back->carSettings[1].name, states.carSettings[1].name);
    EXPECT_EQ(back->carSettings[1].state, CarState::Locked);

    const auto level = CommonHelper::JSONDeserialize<Level>(CommonHelper::JSONSerialize(Level{"2,25", true}));
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->level, "2,25");
    EXPECT_TRUE(level->won);
}

TEST(JsonRecordTest, FloatsReadBackBitForBitInTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Each text is the fewest digits that still read back to the same float: the smallest denormal
    // is about 1.4e-45, yet "1e-45" is enough to find it, while 0.33333334 needs all eight digits.
    const Case cases[] = {
        {0.1f, "0.1"},
        {3.4028235e38f, "3.4028235e+38"},
        {-2.5f, "-2.5"},
        {1e-7f, "1e-07"},
        {123456.79f, "123456.79"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.33333334f, "0.33333334"},
    };
    for (const Case& c : cases) {
        Timing timing;
        timing.alpha = c.value;
        // The value also goes through a vector element, which has to keep it as exactly as a plain
        // field does.
        timing.laps = {c.value};
        const std::string text = JSONSerialize(timing);
        // The closing comma pins the end of the number; without it, "0.1" would also match a
        // longer form such as 0.10000000149.
        EXPECT_NE(text.find(std::string("\"alpha\":") + c.text + ","), std::string::npos) << text;
        const auto back = JSONDeserialize<Timing>(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::bit_cast<uint32_t>(back->alpha), std::bit_cast<uint32_t>(c.value)) << text;
        ASSERT_EQ(back->laps.size(), 1u);
        EXPECT_EQ(std::bit_cast<uint32_t>(back->laps[0]), std::bit_cast<uint32_t>(c.value)) << text;
    }
    Timing precise;
    // A double squeezed through a float would come back as about 0.10000000149 and fail the exact
    // comparison.
    precise.precise = 0.1;
    EXPECT_EQ(JSONDeserialize<Timing>(JSONSerialize(precise))->precise, 0.1);
}

TEST(JsonRecordTest, NonFiniteFloatsAreWrittenAsNullAndKeepTheDefault) {
    Timing timing;
    timing.zeta = std::numeric_limits<float>::infinity();
    timing.alpha = std::nanf("");
    const std::string text = JSONSerialize(timing);
    EXPECT_EQ(text, R"({"zeta":null,"alpha":null,"precise":0.0,"laps":[]})");
    const auto back = JSONDeserialize<Timing>(text);
    ASSERT_TRUE(back.has_value());
    // JSON has no literal for infinity or NaN, so the value itself is lost: zeta returns as its
    // default 1.5, not as infinity or 0.
    EXPECT_EQ(back->zeta, 1.5f);
    EXPECT_EQ(back->alpha, 0.0f);
}

TEST(JsonRecordTest, MissingFieldsKeepDefaultsAndUnknownKeysAreIgnored) {
    const auto partial = JSONDeserialize<Collectables>(R"({"isDone":true,"extra":{"deep":[1,2]}})");
    ASSERT_TRUE(partial.has_value());
    EXPECT_TRUE(partial->isDone);
    EXPECT_EQ(partial->totalItems, 7);
    EXPECT_TRUE(partial->pickedUpItems.empty());

    const auto entry = JSONDeserialize<CarStates>(R"({"carSettings":[{"name":"Taxi"}]})");
    ASSERT_TRUE(entry.has_value());
    ASSERT_EQ(entry->carSettings.size(), 1u);
    EXPECT_EQ(entry->carSettings[0].state, CarState::Locked);

    const auto empty = JSONDeserialize<Collectables>("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->totalItems, 7);
}

TEST(JsonRecordTest, MalformedOrWrongShapeGivesNulloptWithTheReason) {
    struct Case {
        const char* text;
        const char* reasonPart;
    };
    // The first four texts do not parse, including a complete object followed by more text. The
    // next two parse but are not objects. The rest hold a field of the wrong type: 1 is no bool,
    // "5" is no int, and one bad element fails the whole vector.
    const Case cases[] = {
        {"", "parse error"},
        {"{", "parse error"},
        {"not json", "parse error"},
        {R"({"isDone":true} trailing)", "parse error"},
        {"[1,2]", "expected an object"},
        {"null", "expected an object"},
        {R"({"isDone":1})", "field 'isDone'"},
        {R"({"totalItems":"5"})", "field 'totalItems'"},
        {R"({"pickedUpItems":[1,"x"]})", "field 'pickedUpItems'"},
        {R"({"pickedUpItems":{"a":1}})", "field 'pickedUpItems'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(JSONDeserialize<Collectables>(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    // A nested failure names the path from the outside in, first the vector's field and then the
    // field inside its element.
    EXPECT_FALSE(JSONDeserialize<CarStates>(R"({"carSettings":[{"name":"A","state":"x"}]})", &error));
    EXPECT_NE(error.find("field 'carSettings': field 'state'"), std::string::npos) << error;
    EXPECT_FALSE(JSONDeserialize<CarStates>(R"({"carSettings":[5]})"));
}

// The JSON library converts numbers to the field's type unchecked, which is undefined past the
// type's range: an edited save with a car state of 1e110 reached that conversion.
TEST(JsonRecordTest, NumbersPastTheirFieldsRangeAreTheWrongShape) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Cut down to 32 bits, 4294967296 (2^32) would quietly become 0 and 18446744073709551615 (2^64
    // - 1) would become -1. 2.5 is within range but not whole, and is refused too.
    const Case cases[] = {
        {R"({"totalItems":1.5e110})", "field 'totalItems'"},
        {R"({"totalItems":4294967296})", "field 'totalItems'"},
        {R"({"totalItems":18446744073709551615})", "field 'totalItems'"},
        {R"({"totalItems":2.5})", "field 'totalItems'"},
        {R"({"pickedUpItems":[1, -1e300]})", "field 'pickedUpItems'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(JSONDeserialize<Collectables>(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(JSONDeserialize<CarStates>(R"({"carSettings":[{"name":"A","state":1.33e110}]})", &error));
    EXPECT_NE(error.find("field 'state'"), std::string::npos) << error;
    // 1e39 fits a double but passes the largest float, about 3.4e38.
    EXPECT_FALSE(JSONDeserialize<Timing>(R"({"zeta":1e39})").has_value());
    EXPECT_FALSE(JSONDeserialize<Timing>(R"({"laps":[1, 1e39]})").has_value());
    const auto widest = JSONDeserialize<Collectables>(R"({"totalItems":-2147483648,"pickedUpItems":[2147483647]})");
    ASSERT_TRUE(widest.has_value());
    EXPECT_EQ(widest->totalItems, -2147483648);
    EXPECT_EQ(JSONDeserialize<Timing>(R"({"precise":1e300})")->precise, 1e300) << "a double keeps its range";
}

TEST(JsonRecordTest, InvalidUtf8InTextsIsReplacedNotThrown) {
    // The byte FF cannot occur in UTF-8, so it is written as the replacement character U+FFFD, the
    // three bytes EF BF BD.
    const std::string text = JSONSerialize(Level{"bad\xFF", true});
    EXPECT_EQ(text, "{\"level\":\"bad\xEF\xBF\xBD\",\"won\":true}");
    EXPECT_TRUE(JSONDeserialize<Level>(text).has_value());
}

}  // namespace
}  // namespace game
