/*
 * Pins the typed settings layer to the raw store beneath it. A test either writes through the
 * helper and inspects the entry with Raw() and StoredText(), or plants an entry with
 * StoreScrambled() and reads it through the helper, so both directions are tied to the stored
 * format. With encryption on, key and value are both scrambled; one test switches to plain native
 * entries. The mode flag and the store are process-wide, so the tests rely on the PrefsTest
 * fixture to set them up and put them back.
 */
#include "game/persistence/player_prefs_helper.hpp"

#include "engine/core/log.hpp"
#include "engine/text/base64.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/util/json_record.hpp"
#include "tests/game/persistence/prefs_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {

/// A record as the catalogue keeps them: texts, enums as integers, lists.
struct StoredLevelRecord {
    // The numbers are part of the saved form: Hard is written as 1, so renumbering changes the
    // meaning of records already stored.
    enum class Kind { Easy = 0, Hard = 1 };
    std::string level;
    bool won = false;
    Kind kind = Kind::Easy;
    std::vector<int> picked;
    // Names the fields that take part in the JSON. Their order here is the order of the exact text
    // expected in RecordsRoundTripAsJson.
    SIRENLINE_JSON_RECORD(StoredLevelRecord, level, won, kind, picked)
};

namespace {

using test::PrefsTest;
using DateTime = engine::DateTime;

class PlayerPrefsHelperTest : public PrefsTest {};

TEST_F(PlayerPrefsHelperTest, AnIntBecomesOneScrambledTextEntry) {
    ASSERT_TRUE(PlayerPrefsHelper::SetInt("sessions", 250));
    EXPECT_EQ(PlayerPrefsHelper::GetInt("sessions", 0), 250);

    const auto entries = Raw().Entries();
    ASSERT_EQ(entries.size(), 1U);
    // The key is scrambled too: 's' (0x73) XOR 'k' (0x6B) gives 0x18, 'e' XOR '7' gives 0x52, 's'
    // XOR 'm' gives 0x1E, and those three bytes are "GFIe" in Base64.
    EXPECT_EQ(entries[0].key, "GFIeQR4eBUQ=");
    EXPECT_EQ(entries[0].kind, engine::PrefsStore::Kind::Text);
    // The number is turned into the text "250" before scrambling, which gives the bytes 0x59 0x02
    // 0x5D and so "WQJd".
    EXPECT_EQ(std::get<std::string>(entries[0].value), "WQJd");
    EXPECT_FALSE(Raw().HasKey("sessions"));
}

// The default stands in for a missing entry and not for an unreadable number: text that is present
// but does not parse gives 0 or false. "2147483648" is one above the int range and gives 0 as
// well, neither clamped nor the default. For a bool, "1" counts as true, while "2" and even "true"
// do not.
TEST_F(PlayerPrefsHelperTest, GettersAnswerDefaultsAndZeroForNonNumbers) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // unscrambled text, nullopt = no entry
        std::function<std::string()> read;
        std::string expected;
    };
    const auto key = "record";
    // Results are compared as text so that one table serves four types. std::to_string prints six
    // decimals, so 1E-07 would look like a failed parse ("0.000000"); that case scales by 1e7
    // first to tell them apart.
    const Case cases[] = {
        {"int missing", std::nullopt, [&] { return std::to_string(PlayerPrefsHelper::GetInt(key, 7)); }, "7"},
        {"int word", "police", [&] { return std::to_string(PlayerPrefsHelper::GetInt(key, 7)); }, "0"},
        {"int empty", "", [&] { return std::to_string(PlayerPrefsHelper::GetInt(key, 7)); }, "0"},
        {"int fraction", "1.5", [&] { return std::to_string(PlayerPrefsHelper::GetInt(key, 7)); }, "0"},
        {"int padded", " -12 ", [&] { return std::to_string(PlayerPrefsHelper::GetInt(key, 7)); }, "-12"},
        {"int overflow", "2147483648", [&] { return std::to_string(PlayerPrefsHelper::GetInt(key, 7)); },
         "0"},
        {"float missing", std::nullopt,
         [&] { return std::to_string(PlayerPrefsHelper::GetFloat(key, 2.5F)); }, std::to_string(2.5F)},
        {"float word", "fast", [&] { return std::to_string(PlayerPrefsHelper::GetFloat(key, 2.5F)); },
         std::to_string(0.0F)},
        {"float exponent", "1E-07",
         [&] { return std::to_string(PlayerPrefsHelper::GetFloat(key, 2.5F) * 1e7F); }, std::to_string(1.0F)},
        {"bool missing", std::nullopt, [&] { return std::to_string(PlayerPrefsHelper::GetBool(key, true)); },
         "1"},
        {"bool one", "1", [&] { return std::to_string(PlayerPrefsHelper::GetBool(key, false)); }, "1"},
        {"bool two", "2", [&] { return std::to_string(PlayerPrefsHelper::GetBool(key, true)); }, "0"},
        {"bool word", "true", [&] { return std::to_string(PlayerPrefsHelper::GetBool(key, true)); }, "0"},
        {"string missing", std::nullopt, [&] { return PlayerPrefsHelper::GetString(key, "dflt"); }, "dflt"},
        {"string empty", "", [&] { return PlayerPrefsHelper::GetString(key, "dflt"); }, ""},
    };
    for (const auto& c : cases) {
        Raw().DeleteAll();
        if (c.stored) {
            StoreScrambled(key, *c.stored);
        }
        EXPECT_EQ(c.read(), c.expected) << c.name;
    }
}

TEST_F(PlayerPrefsHelperTest, TypedSettersWriteTheirTexts) {
    PlayerPrefsHelper::SetBool("fog", true);
    PlayerPrefsHelper::SetBool("fx", false);
    PlayerPrefsHelper::SetFloat("volume", 0.1F);
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, "\xB1and" would swallow the 'a'.
    PlayerPrefsHelper::SetString("car",
                                 "\xC3\xB1"
                                 "and\xC3\xBA \xF0\x9F\x9A\x93");
    // A tick is 100 ns, so 9999 ticks are just under one millisecond. The stored text still ends
    // in .123, which shows that the rest is cut off and not rounded up.
    PlayerPrefsHelper::SetDateTime("when", DateTime(2024, 3, 5, 14, 7, 9, 123).AddTicks(9999));
    EXPECT_EQ(StoredText("fog"), "1");
    EXPECT_EQ(StoredText("fx"), "0");
    EXPECT_EQ(StoredText("volume"), "0.1");
    EXPECT_EQ(StoredText("when"), "2024-03-05T14:07:09.123");
    EXPECT_EQ(PlayerPrefsHelper::GetString("car"),
              "\xC3\xB1"
              "and\xC3\xBA \xF0\x9F\x9A\x93");
    EXPECT_TRUE(PlayerPrefsHelper::GetBool("fog", false));
    // An int entry holding 2 reads as false although the default is true, because the entry
    // exists.
    PlayerPrefsHelper::SetInt("two", 2);
    EXPECT_FALSE(PlayerPrefsHelper::GetBool("two", true));

    // A lone lead byte is not valid UTF-8. The setter reports failure and the earlier value has to
    // survive it.
    EXPECT_FALSE(PlayerPrefsHelper::SetString("car", "bad \xC3"));
    EXPECT_EQ(PlayerPrefsHelper::GetString("car"),
              "\xC3\xB1"
              "and\xC3\xBA \xF0\x9F\x9A\x93");
}

TEST_F(PlayerPrefsHelperTest, PlainModeWritesNativeEntriesUnderPlainKeys) {
    // From here keys and values bypass the scrambling. The flag is static, and the fixture turns
    // it on again afterwards.
    PlayerPrefsHelper::enableEncryptionMode = false;
    PlayerPrefsHelper::SetInt("count", 3);
    PlayerPrefsHelper::SetFloat("volume", 0.25F);
    PlayerPrefsHelper::SetBool("fog", true);
    PlayerPrefsHelper::SetString("car", "cop");
    PlayerPrefsHelper::SetDateTime("when", DateTime(2020, 2, 2));
    EXPECT_EQ(Raw().GetInt("count", -1), 3);
    EXPECT_EQ(Raw().GetFloat("volume", -1.0F), 0.25F);
    // The native store gets a bool as the int 1, not as a text.
    EXPECT_EQ(Raw().GetInt("fog", -1), 1);
    EXPECT_EQ(Raw().GetString("car"), "cop");
    EXPECT_EQ(Raw().GetString("when"), "2020-02-02T00:00:00.000");
    EXPECT_EQ(Raw().Entries().size(), 5U);

    EXPECT_TRUE(PlayerPrefsHelper::GetBool("fog", false));
    // 3 is neither 0 nor 1; as in scrambled mode, anything other than 1 is false and the default
    // is not used.
    EXPECT_FALSE(PlayerPrefsHelper::GetBool("count", true));
    EXPECT_TRUE(PlayerPrefsHelper::GetBool("absent", true));
    EXPECT_EQ(PlayerPrefsHelper::GetDateTime("when", DateTime(1999, 1, 1)), DateTime(2020, 2, 2));
    // A number entry is not converted for a text read; it counts as no text.
    EXPECT_EQ(PlayerPrefsHelper::TryGetString("count"), std::nullopt);
}

TEST_F(PlayerPrefsHelperTest, DateTimesKeepWholeMilliseconds) {
    const DateTime exact(2024, 3, 5, 14, 7, 9, 123);
    const DateTime withFraction = exact.AddTicks(7000);  // 0.7 ms past the millisecond
    // The default is cut to whole milliseconds as well, so a caller gets the same precision
    // whether or not the entry exists.
    const DateTime missing = PlayerPrefsHelper::GetDateTime("absent", withFraction);
    EXPECT_EQ(missing, exact);
    EXPECT_EQ(missing.Kind(), DateTime::DateTimeKind::Unspecified);

    // The text form carries no zone, so the Utc kind is lost on the way and comes back as
    // Unspecified.
    PlayerPrefsHelper::SetDateTime("stamp", withFraction.WithKind(DateTime::DateTimeKind::Utc));
    const DateTime read = PlayerPrefsHelper::GetDateTime("stamp", DateTime(1999, 1, 1));
    EXPECT_EQ(read, exact);
    EXPECT_EQ(read.Kind(), DateTime::DateTimeKind::Unspecified);

    StoreScrambled("broken", "next tuesday");
    // Unlike the missing entry above, a text that is no date returns the default untouched, with
    // its 0.7 ms still there.
    EXPECT_EQ(PlayerPrefsHelper::GetDateTime("broken", withFraction), withFraction);
}

TEST_F(PlayerPrefsHelperTest, RecordsRoundTripAsJson) {
    const StoredLevelRecord record{"1.50", true, StoredLevelRecord::Kind::Hard, {4, 0, 2}};
    ASSERT_TRUE(PlayerPrefsHelper::SetObject("policeGameLevel", record));
    // The enum is stored as its integer, and "1.50" stays a text, which keeps its trailing zero.
    EXPECT_EQ(StoredText("policeGameLevel"), R"({"level":"1.50","won":true,"kind":1,"picked":[4,0,2]})");

    const auto read = PlayerPrefsHelper::GetObject<StoredLevelRecord>("policeGameLevel");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->level, "1.50");
    EXPECT_EQ(read->kind, StoredLevelRecord::Kind::Hard);
    EXPECT_EQ(read->picked, (std::vector<int>{4, 0, 2}));

    EXPECT_FALSE(PlayerPrefsHelper::GetObject<StoredLevelRecord>("absent"));
    // For a record an empty text counts as missing and yields the fallback, whereas GetString
    // returns an empty text as a value.
    StoreScrambled("empty", "");
    const StoredLevelRecord fallback{"0.00", false, StoredLevelRecord::Kind::Easy, {9}};
    EXPECT_EQ(PlayerPrefsHelper::GetObject("empty", fallback).picked, std::vector<int>{9});
    EXPECT_EQ(PlayerPrefsHelper::GetObject("absent", fallback).level, "0.00");
}

TEST_F(PlayerPrefsHelperTest, DamagedEntriesReadAsMissingAreLoggedOnceAndKept) {
    struct Case {
        const char* name;
        std::string storedValue;  // raw text under E(key)
    };
    // 0xC0 0xAF is an overlong form that UTF-8 forbids, so this passes the Base64 step and fails
    // at the text check.
    const std::string invalidUtf8 = engine::Base64Encode(std::vector<uint8_t>{0xC0, 0xAF, 0x41});
    const Case cases[] = {
        {"not Base64", "W@Jd"},
        {"Base64 of invalid UTF-8", invalidUtf8},
        {"malformed JSON", E("{\"level\":\"1.00\",")},
        {"JSON of the wrong shape", E("[1,2]")},
    };
    const StoredLevelRecord fallback{"fallback", false, StoredLevelRecord::Kind::Easy, {}};
    for (const auto& c : cases) {
        // The cases share one key and each expects a new warning, so the report made for the
        // preceding case must not silence this one.
        PlayerPrefsHelper::DeleteAll();
        Raw().SetString(E("damaged"), c.storedValue);
        const int warnings = engine::Log::WarningCount();
        // Tells the two kinds of damage apart. Broken JSON still unscrambles to a valid text, so
        // only the record read fails there; GetInt would answer 0 and GetString the text itself,
        // which is why the scalar checks are skipped.
        const bool jsonCase = SecurityHelper::Decrypt(c.storedValue).has_value();
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(PlayerPrefsHelper::GetObject("damaged", fallback).level, "fallback") << c.name;
            if (!jsonCase) {
                EXPECT_EQ(PlayerPrefsHelper::GetInt("damaged", 7), 7) << c.name;
                EXPECT_EQ(PlayerPrefsHelper::GetString("damaged", "d"), "d") << c.name;
                EXPECT_TRUE(PlayerPrefsHelper::GetBool("damaged", true)) << c.name;
            }
        }
        // One warning has to cover twelve failed reads in the undecodable cases and three in the
        // JSON ones.
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1) << c.name;
        // Reading must neither delete nor repair the entry: the damaged text stays as it was.
        EXPECT_EQ(Raw().GetString(E("damaged")), c.storedValue) << c.name;
        ASSERT_EQ(Raw().Entries().size(), 1U) << c.name;

        // Once overwritten the entry is readable, and damage after that is reported afresh.
        PlayerPrefsHelper::SetString("damaged", "ok");
        EXPECT_EQ(PlayerPrefsHelper::GetString("damaged"), "ok") << c.name;
        Raw().SetString(E("damaged"), c.storedValue);
        PlayerPrefsHelper::GetObject("damaged", fallback);
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 2) << c.name;
    }
}

// With encryption on, a native int under the scrambled key has the wrong type. It is handled like
// damaged text: default returned, one warning, entry kept.
TEST_F(PlayerPrefsHelperTest, NumberEntryUnderAScrambledKeyIsDamaged) {
    Raw().SetInt(E("sessions"), 5);
    const int warnings = engine::Log::WarningCount();
    EXPECT_EQ(PlayerPrefsHelper::GetInt("sessions", 9), 9);
    EXPECT_EQ(PlayerPrefsHelper::GetInt("sessions", 9), 9);
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
    EXPECT_EQ(Raw().GetInt(E("sessions")), 5);
}

TEST_F(PlayerPrefsHelperTest, NumberCachesReadOnceAndWriteThrough) {
    std::optional<int32_t> cache;
    StoreScrambled("count", "5");
    EXPECT_EQ(PlayerPrefsHelper::GetSetIntProperty(cache, "count", std::nullopt, 1), 5);
    StoreScrambled("count", "6");
    // The first read filled the cache, so a change made behind its back is not seen.
    EXPECT_EQ(PlayerPrefsHelper::GetSetIntProperty(cache, "count", std::nullopt, 1), 5);

    Raw().DeleteAll();
    // The new value equals the cached 5, yet it must still be written, since the store was emptied
    // meanwhile. Skipping equal values would lose it.
    EXPECT_EQ(PlayerPrefsHelper::GetSetIntProperty(cache, "count", 5, 1), 5);
    EXPECT_EQ(StoredText("count"), "5");

    std::optional<float> floatCache;
    EXPECT_EQ(PlayerPrefsHelper::GetSetFloatProperty(floatCache, "volume", std::nullopt, 0.75F), 0.75F);
    // Falling back to the default must not create an entry.
    EXPECT_FALSE(Raw().HasKey(E("volume")));
    EXPECT_EQ(PlayerPrefsHelper::GetSetFloatProperty(floatCache, "volume", 0.5F, 0.75F), 0.5F);
    EXPECT_EQ(StoredText("volume"), "0.5");

    std::optional<bool> boolCache;
    EXPECT_TRUE(PlayerPrefsHelper::GetSetBoolProperty(boolCache, "fog", std::nullopt, true));
    StoreScrambled("fog", "0");
    // The default was cached by the first call, so the "0" stored since then is ignored.
    EXPECT_TRUE(PlayerPrefsHelper::GetSetBoolProperty(boolCache, "fog", std::nullopt, true));
}

// A null result is not cached, so an entry that appears later is still found. A default that is
// not null is cached like a stored value and hides later entries.
TEST_F(PlayerPrefsHelperTest, TextCacheStaysEmptyWhileTheResultIsNull) {
    std::optional<std::string> cache;
    EXPECT_EQ(PlayerPrefsHelper::GetSetStringProperty(cache, "car", std::nullopt, std::nullopt),
              std::nullopt);
    EXPECT_FALSE(cache);
    StoreScrambled("car", "cop");
    EXPECT_EQ(PlayerPrefsHelper::GetSetStringProperty(cache, "car", std::nullopt, std::nullopt), "cop");

    std::optional<std::string> defaulted;
    Raw().DeleteAll();
    EXPECT_EQ(PlayerPrefsHelper::GetSetStringProperty(defaulted, "car", std::nullopt, "none"), "none");
    StoreScrambled("car", "cop");
    EXPECT_EQ(PlayerPrefsHelper::GetSetStringProperty(defaulted, "car", std::nullopt, "none"), "none");
    // An empty text is a value to write, unlike nullopt, which asks for a read.
    EXPECT_EQ(PlayerPrefsHelper::GetSetStringProperty(defaulted, "car", "", "none"), "");
    EXPECT_EQ(StoredText("car"), "");
}

// The default is limited to the range 1970-01-01 to 2050-01-01, and a missing default becomes the
// lower end: 1960 gives 1970, 2060 gives 2050.
TEST_F(PlayerPrefsHelperTest, DateCacheClampsItsDefaultAndKeepsFullPrecision) {
    struct Case {
        const char* name;
        std::optional<DateTime> defaultValue;
        DateTime expected;
    };
    const Case cases[] = {
        {"absent default", std::nullopt, DateTime(1970, 1, 1)},
        {"after the far future", DateTime(2060, 1, 1), DateTime(2050, 1, 1)},
        {"before never", DateTime(1960, 5, 5), DateTime(1970, 1, 1)},
        {"inside", DateTime(2020, 2, 2, 1, 2, 3, 4), DateTime(2020, 2, 2, 1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        std::optional<DateTime> cache;
        EXPECT_EQ(PlayerPrefsHelper::GetSetDateTimeProperty(cache, "gift", std::nullopt, c.defaultValue),
                  c.expected)
            << c.name;
        EXPECT_FALSE(Raw().HasKey(E("gift"))) << c.name;
    }

    std::optional<DateTime> cache;
    const DateTime precise = DateTime(2024, 1, 2, 3, 4, 5, 6).AddTicks(1234);
    EXPECT_EQ(PlayerPrefsHelper::GetSetDateTimeProperty(cache, "gift", precise, std::nullopt), precise);
    // The cache keeps the extra 1234 ticks (0.1234 ms) that the stored text drops, so the value is
    // more precise before the cache is lost than after.
    EXPECT_EQ(PlayerPrefsHelper::GetSetDateTimeProperty(cache, "gift", std::nullopt, std::nullopt), precise);
    EXPECT_EQ(StoredText("gift"), "2024-01-02T03:04:05.006");
}

}  // namespace
}  // namespace game
