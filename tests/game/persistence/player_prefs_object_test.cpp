/*
 * Checks the player's saved records, whose accessors read when called without a value and write
 * when given one. Most records are stored with scrambled keys and texts and cached after the first
 * read, while credits are a plain integer read from the store each time. The tests plant or
 * inspect entries directly in the store, behind the accessors, and call NextRun to drop the caches
 * when a value must be read from the store again. Emptying the store and dropping the caches are
 * separate steps, and a clean start for a cached record needs both.
 */
#include "game/persistence/player_prefs_object.hpp"

#include "engine/core/log.hpp"
#include "tests/game/persistence/prefs_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

using test::PrefsTest;
using DateTime = engine::DateTime;
using P = PlayerPrefsObject;

class PlayerPrefsObjectTest : public PrefsTest {
protected:
    /// A new process: the caches are gone, the store stays.
    static void NextRun() { P::Reset(); }
};

// One row of the record table. The functions hide the value types, so a single loop can test text,
// number, date and switch records. readsDefault is also called after the write and must then be
// false, so each row has to write a value that differs from the record's default.
struct RecordCase {
    const char* key;                     // exact key, blanks included
    std::function<void()> write;         // writes one value through the accessor
    const char* storedText;              // unscrambled text the store then holds
    std::function<bool()> readsDefault;  // on a fresh store
};

std::vector<RecordCase> RecordCases() {
    // The date that the session and share gift records return while nothing is stored.
    const DateTime never(1970, 1, 1);
    // The milliseconds are there to show that the stored text keeps them, as .123.
    const DateTime when(2024, 3, 5, 14, 7, 9, 123);
    // Default of fastestEscape: with nothing stored, any ordinary time compares as faster.
    const float largest = std::numeric_limits<float>::max();
    // The enable switches default to on, so their rows write false and expect "0". The rate-us
    // flag shares its key with the call counter and is stored there as -1. Two police keys end in
    // a blank that belongs to the key. Rows that use the local dates or the float capture them by
    // copy, because the functions run after this one has returned.
    return {
        {"version", [] { P::version("1.2"); }, "1.2", [] { return P::version().empty(); }},
        {"countryCode", [] { P::countryCode("ES"); }, "ES", [] { return P::countryCode().empty(); }},
        {"volume", [] { P::volume(0.5F); }, "0.5", [] { return P::volume() == 1.0F; }},
        {"sessions", [] { P::sessions(3); }, "3", [] { return P::sessions() == 0; }},
        {"lastSession", [=] { P::lastSession(when); }, "2024-03-05T14:07:09.123",
         [=] { return P::lastSession() == never; }},
        {"currentSession", [=] { P::currentSession(when); }, "2024-03-05T14:07:09.123",
         [=] { return P::currentSession() == never; }},
        {"showRateUsCnt", [] { P::rateUsDone(true); }, "-1", [] { return !P::rateUsDone(); }},
        {"enableFog", [] { P::enableFog(false); }, "0", [] { return P::enableFog(); }},
        {"enableShadows", [] { P::enableShadows(false); }, "0", [] { return P::enableShadows(); }},
        {"enableMipmaps", [] { P::enableMipmaps(false); }, "0", [] { return P::enableMipmaps(); }},
        {"enableFX", [] { P::enableFX(false); }, "0", [] { return P::enableFX(); }},
        {"elapsedTime", [] { P::elapsedTime(12.5F); }, "12.5", [] { return P::elapsedTime() == 0.0F; }},
        {"totalDistance", [] { P::totalDistance(1500.25F); }, "1500.25",
         [] { return P::totalDistance() == 0.0F; }},
        {"chaseElapsedTime", [] { P::chaseElapsedTime(1.0F); }, "1",
         [] { return P::chaseElapsedTime() == 0.0F; }},
        {"distanceInChase", [] { P::distanceInChase(2.0F); }, "2",
         [] { return P::distanceInChase() == 0.0F; }},
        {"thief_mode_chase_count", [] { P::thief_mode_chase_count(4); }, "4",
         [] { return P::thief_mode_chase_count() == 0; }},
        {"thief_mode_won_count", [] { P::thief_mode_won_count(5); }, "5",
         [] { return P::thief_mode_won_count() == 0; }},
        {"police_mode_chase_count ", [] { P::police_mode_chase_count(6); }, "6",
         [] { return P::police_mode_chase_count() == 0; }},
        {"police_mode_won_count ", [] { P::police_mode_won_count(7); }, "7",
         [] { return P::police_mode_won_count() == 0; }},
        {"fastestEscape", [] { P::fastestEscape(33.5F); }, "33.5",
         [=] { return P::fastestEscape() == largest; }},
        {"longerChaseTime", [] { P::longerChaseTime(90.0F); }, "90",
         [] { return P::longerChaseTime() == 0.0F; }},
        {"steeringMode", [] { P::steeringMode(1); }, "1", [] { return P::steeringMode() == 0; }},
        {"unit", [] { P::unit(1); }, "1", [] { return P::unit() == 0; }},
        {"selectedCar", [] { P::selectedCar("Interceptor"); }, "Interceptor",
         [] { return P::selectedCar().empty(); }},
        {"selectedCivilCar", [] { P::selectedCivilCar("Hatch"); }, "Hatch",
         [] { return P::selectedCivilCar().empty(); }},
        {"selectedPoliceCar", [] { P::selectedPoliceCar("Cruiser"); }, "Cruiser",
         [] { return P::selectedPoliceCar().empty(); }},
        {"policeModeLevel", [] { P::policeModeLevel(2); }, "2", [] { return P::policeModeLevel() == 0; }},
        {"lastShareGift", [=] { P::lastShareGift(when); }, "2024-03-05T14:07:09.123",
         [=] { return P::lastShareGift() == never; }},
        {"rewardedVideoGiftCarCnt", [] { P::rewardedVideoGiftCarCnt(8); }, "8",
         [] { return P::rewardedVideoGiftCarCnt() == 0; }},
        {"enableMap", [] { P::enableMap(false); }, "0", [] { return P::enableMap(); }},
        {"enableGauge", [] { P::enableGauge(false); }, "0", [] { return P::enableGauge(); }},
        {"tractionControl", [] { P::tractionControl(0.25F); }, "0.25",
         [] { return P::tractionControl() == 1.0F; }},
        {"brakeAssist", [] { P::brakeAssist(0.75F); }, "0.75", [] { return P::brakeAssist() == 1.0F; }},
        {"steeringLimit", [] { P::steeringLimit(0.0F); }, "0", [] { return P::steeringLimit() == 1.0F; }},
        {"steeringAssist", [] { P::steeringAssist(0.5F); }, "0.5",
         [] { return P::steeringAssist() == 1.0F; }},
    };
}

TEST_F(PlayerPrefsObjectTest, EveryRecordDefaultsWithoutWritingAndStoresUnderItsExactKey) {
    for (const auto& c : RecordCases()) {
        // Empties the store and then drops the caches; without the second step a record could
        // answer from memory and the default would not be tested.
        PlayerPrefsHelper::DeleteAll();
        NextRun();
        EXPECT_TRUE(c.readsDefault()) << c.key;
        // Reading a default must not create an entry.
        EXPECT_TRUE(Raw().Entries().empty()) << c.key;

        c.write();
        const auto entries = Raw().Entries();
        // Exactly one entry shows that a write touches no other record and leaves no second copy
        // under another key.
        ASSERT_EQ(entries.size(), 1U) << c.key;
        EXPECT_EQ(entries[0].key, E(c.key)) << c.key;
        EXPECT_EQ(StoredText(c.key), c.storedText) << c.key;

        // Without this the accessor could answer from its cache and the stored text would never be
        // parsed.
        NextRun();
        EXPECT_FALSE(c.readsDefault()) << c.key << " did not read its value back";
    }
}

TEST_F(PlayerPrefsObjectTest, PoliceCountersNeedTheirTrailingBlank) {
    // These keys lack the trailing blank and so are different records: the accessors must neither
    // read nor overwrite them.
    StoreScrambled("police_mode_chase_count", "40");
    StoreScrambled("police_mode_won_count", "41");
    EXPECT_EQ(P::police_mode_chase_count(), 0);
    EXPECT_EQ(P::police_mode_won_count(), 0);

    P::police_mode_chase_count(3);
    EXPECT_EQ(StoredText("police_mode_chase_count "), "3");
    EXPECT_EQ(StoredText("police_mode_chase_count"), "40");
    // Pins the scrambled key as literal text, because a different result would no longer find
    // entries already saved under it.
    EXPECT_EQ(E("police_mode_chase_count "), "G1gBWxQUNFoCVhIuCF8MQRIuCFgYXANR");
}

TEST_F(PlayerPrefsObjectTest, CachedRecordsReadTheStoreOnceAndWriteThrough) {
    StoreScrambled("sessions", "4");
    EXPECT_EQ(P::sessions(), 4);
    // Changes the store behind the cache: the accessor keeps answering 4 until it is written or
    // the caches are dropped.
    StoreScrambled("sessions", "9");
    EXPECT_EQ(P::sessions(), 4);
    EXPECT_EQ(P::sessions(5), 5);
    EXPECT_EQ(StoredText("sessions"), "5");

    // The cache still holds 5 while the entry is gone. Writing 5 again must restore the entry, so
    // a write may not be skipped because the value looks unchanged.
    Raw().DeleteAll();
    EXPECT_EQ(P::sessions(5), 5);
    EXPECT_EQ(StoredText("sessions"), "5");

    EXPECT_TRUE(P::enableFog());
    EXPECT_FALSE(P::enableFog(false));
    EXPECT_FALSE(P::enableFog());
    // After the caches are dropped, false has to come from the store, as the default would be
    // true.
    NextRun();
    EXPECT_FALSE(P::enableFog());
}

TEST_F(PlayerPrefsObjectTest, RateUsCounterSequences) {
    struct Case {
        const char* name;
        int frequency;
        std::vector<bool> expected;
    };
    // With frequency 3 the third and sixth calls answer true, with 1 each call does, and 0
    // switches the question off.
    const Case cases[] = {
        {"every third call", 3, {false, false, true, false, false, true}},
        {"every call", 1, {true, true, true, true}},
        {"never", 0, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // Emptying the store is enough to restart the count here, because the counter is taken
        // from the store and not from a cache.
        PlayerPrefsHelper::DeleteAll();
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(P::showRateUs(c.frequency), c.expected[i]) << c.name << " call " << i + 1;
        }
    }

    PlayerPrefsHelper::DeleteAll();
    EXPECT_FALSE(P::rateUsDone());
    EXPECT_TRUE(P::rateUsDone(true));
    // Once done is set, even frequency 1 never answers true, and the calls leave the -1 as it is.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(P::showRateUs(1));
    }
    EXPECT_TRUE(P::rateUsDone());
    EXPECT_EQ(StoredText("showRateUsCnt"), "-1");

    EXPECT_FALSE(P::rateUsDone(false));
    // Clearing the flag puts the counter at 1, not at 0.
    EXPECT_EQ(StoredText("showRateUsCnt"), "1");
    // With false as second argument the call does not count, so the counter is still 1 afterwards.
    EXPECT_FALSE(P::showRateUs(3, false));
    EXPECT_EQ(StoredText("showRateUsCnt"), "1");

    // The counter stands at the largest int, where adding one would overflow; it starts again at 1
    // instead.
    StoreScrambled("showRateUsCnt", "2147483647");
    EXPECT_FALSE(P::showRateUs(3));
    EXPECT_EQ(StoredText("showRateUsCnt"), "1");
}

TEST_F(PlayerPrefsObjectTest, CreditsArePlainUncachedAndNeverNegative) {
    EXPECT_EQ(P::credits(), 0);
    // The provider supplies the balance only while no valid one is stored, and reading that amount
    // does not save it.
    P::startingCreditsProvider = [] { return 1500; };
    EXPECT_EQ(P::credits(), 1500);
    EXPECT_TRUE(Raw().Entries().empty());

    EXPECT_EQ(P::credits(-50), 0);
    // The default of -1 tells a stored zero from a missing entry, so this proves that the clamped
    // value was written.
    EXPECT_EQ(Raw().GetInt("Totallcoins", -1), 0);
    EXPECT_EQ(P::credits(250), 250);
    EXPECT_EQ(Raw().GetInt("Totallcoins", -1), 250);
    ASSERT_EQ(Raw().Entries().size(), 1U);

    // A direct change in the store is seen at once, without NextRun, since credits have no cache.
    Raw().SetInt("Totallcoins", 999);
    EXPECT_EQ(P::credits(), 999);
}

TEST_F(PlayerPrefsObjectTest, StoredNumbersOutsideTheirRangeReadAsTheDefaultLoggedOnceAndKept) {
    struct Case {
        const char* key;
        const char* stored;  // unscrambled text a damaged or edited save holds
        std::function<bool()> readsDefault;
    };
    const float largest = std::numeric_limits<float>::max();
    // The rows cover texts that are no number, negative values and values above a record's limit;
    // 1e400 does not even fit a double. The result is the record's own default, so a volume of 1.5
    // reads as 1 and a negative fastestEscape as the largest float. Five rows share totalDistance
    // and each must still warn, so one reported text may not silence the next.
    const Case cases[] = {
        {"totalDistance", "NaN", [] { return P::totalDistance() == 0.0; }},
        {"totalDistance", "-250", [] { return P::totalDistance() == 0.0; }},
        {"totalDistance", "3.4028235E+38", [] { return P::totalDistance() == 0.0; }},
        {"totalDistance", "1e400", [] { return P::totalDistance() == 0.0; }},
        {"totalDistance", "far", [] { return P::totalDistance() == 0.0; }},
        {"elapsedTime", "-Infinity", [] { return P::elapsedTime() == 0.0; }},
        {"elapsedTime", "2E+09", [] { return P::elapsedTime() == 0.0; }},
        {"sessions", "-2147483648", [] { return P::sessions() == 0; }},
        {"thief_mode_chase_count", "-3", [] { return P::thief_mode_chase_count() == 0; }},
        {"police_mode_won_count ", "-1", [] { return P::police_mode_won_count() == 0; }},
        {"volume", "1.5", [] { return P::volume() == 1.0F; }},
        {"tractionControl", "NaN", [] { return P::tractionControl() == 1.0F; }},
        {"distanceInChase", "-1", [] { return P::distanceInChase() == 0.0F; }},
        {"fastestEscape", "-4", [=] { return P::fastestEscape() == largest; }},
        {"rewardedVideoGiftCarCnt", "-7", [] { return P::rewardedVideoGiftCarCnt() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        PlayerPrefsHelper::DeleteAll();
        NextRun();
        StoreScrambled(c.key, c.stored);
        // The count is a running total, so it is taken just before the read and only the
        // difference is checked.
        const int warnings = engine::Log::WarningCount();
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
        // Read again in a later run: the entry is kept for inspection and not reported again.
        NextRun();
        EXPECT_TRUE(c.readsDefault());
        // The memory of what was reported has to outlive Reset, or each run of this loop would
        // warn twice.
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
        EXPECT_EQ(StoredText(c.key), c.stored);
    }
}

TEST_F(PlayerPrefsObjectTest, ANegativeStoredBalanceReadsAsMissing) {
    P::startingCreditsProvider = [] { return 1500; };
    Raw().SetInt("Totallcoins", -1000);
    const int warnings = engine::Log::WarningCount();
    // A negative balance gives the starting amount and not zero. Credits are read from the store
    // each time, so the second call meets the bad entry again but must not warn again.
    EXPECT_EQ(P::credits(), 1500);
    EXPECT_EQ(P::credits(), 1500);
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
    EXPECT_EQ(P::credits(40), 40);
    // Zero is a valid balance and must not fall back to the starting 1500.
    Raw().SetInt("Totallcoins", 0);
    EXPECT_EQ(P::credits(), 0);
}

TEST_F(PlayerPrefsObjectTest, TotalsKeepEveryMetreAndReadOldFloatTexts) {
    // 20 000 km and a quarter metre: a float holds only whole multiples of 2 m there.
    P::totalDistance(20000000.25);
    // At 360000 a float moves in steps of 1/32, so the added 1/60 would come back as 1/32; only a
    // double kept through text and back passes the exact comparison.
    P::elapsedTime(360000.0 + 1.0 / 60.0);
    NextRun();
    EXPECT_EQ(P::totalDistance(), 20000000.25);
    EXPECT_EQ(P::elapsedTime(), 360000.0 + 1.0 / 60.0);
    EXPECT_EQ(StoredText("totalDistance"), "20000000.25");

    // Saves written before keep the float's general text, 7 significant digits.
    StoreScrambled("totalDistance", "1.234568E+07");
    StoreScrambled("elapsedTime", "58.83261");
    NextRun();
    // Seven digits are all the old text holds, so 1.234568E+07 reads as exactly 12345680.
    EXPECT_EQ(P::totalDistance(), 12345680.0);
    EXPECT_DOUBLE_EQ(P::elapsedTime(), 58.83261);
}

TEST_F(PlayerPrefsObjectTest, SteeringModeIsClampedBothWays) {
    // The value is clamped to 0 or 1 before it is stored, so both the result and the entry hold
    // the clamped number.
    EXPECT_EQ(P::steeringMode(5), 1);
    EXPECT_EQ(StoredText("steeringMode"), "1");
    EXPECT_EQ(P::steeringMode(-3), 0);
    EXPECT_EQ(StoredText("steeringMode"), "0");

    // Values planted past the setter are clamped on reading as well. NextRun is needed each time
    // because the mode is cached.
    StoreScrambled("steeringMode", "-2");
    NextRun();
    EXPECT_EQ(P::steeringMode(), 0);
    StoreScrambled("steeringMode", "7");
    NextRun();
    EXPECT_EQ(P::steeringMode(), 1);
}

TEST_F(PlayerPrefsObjectTest, VersionAndCountryAreTrimmedAndLowerCasedOnRead) {
    EXPECT_EQ(P::version(" \tV1.2.3-BETA \n"), "v1.2.3-beta");
    // The store keeps the text exactly as given; trimming and lower case apply only to what is
    // returned.
    EXPECT_EQ(StoredText("version"), " \tV1.2.3-BETA \n");
    NextRun();
    EXPECT_EQ(P::version(), "v1.2.3-beta");

    // No NextRun is needed, as the country code has not been read since the last one and so is not
    // cached.
    StoreScrambled("countryCode", "  ES ");
    EXPECT_EQ(P::countryCode(), "es");
    EXPECT_EQ(P::countryCode("   "), "");
}

TEST_F(PlayerPrefsObjectTest, AnEmptyTextIsAValueANullOnlyReads) {
    // An absent text makes the call a plain read, which must not create an entry, whereas the
    // empty text below is written over "Cruiser".
    EXPECT_EQ(P::selectedCar(std::nullopt), "");
    EXPECT_TRUE(Raw().Entries().empty());
    EXPECT_EQ(P::selectedCar("Cruiser"), "Cruiser");
    EXPECT_EQ(P::selectedCar(""), "");
    EXPECT_EQ(StoredText("selectedCar"), "");
    NextRun();
    EXPECT_EQ(P::selectedCar(), "");
}

// A second record type with its own prefix. The prefix is static so that the test can change it
// without holding the object, and FormatKey must pick up the change on its next call.
class PrefixedRecords : public PlayerPrefsObjectBase<PrefixedRecords> {
public:
    std::optional<std::string> GetFormattedPrefix() const override { return prefixText; }
    static inline std::optional<std::string> prefixText = std::string("garage");
};

TEST_F(PlayerPrefsObjectTest, KeysAreFormattedWithTheObjectsPrefix) {
    EXPECT_EQ(P::prefix(), "");
    EXPECT_EQ(P::FormatKey("CollectableGroup_0"), "CollectableGroup_0");

    // Prefix and key are joined by an underscore. An absent and an empty prefix both leave the key
    // bare, with no leading underscore.
    EXPECT_EQ(PrefixedRecords::FormatKey("lastPostId"), "garage_lastPostId");
    PrefixedRecords::prefixText = std::nullopt;
    EXPECT_EQ(PrefixedRecords::FormatKey("lastPostId"), "lastPostId");
    PrefixedRecords::prefixText = std::string();
    EXPECT_EQ(PrefixedRecords::FormatKey("lastPostId"), "lastPostId");
}

TEST_F(PlayerPrefsObjectTest, ResetDropsCachesAndDeleteAllEmptiesTheStore) {
    PlayerPrefsObject& first = P::instance();
    EXPECT_EQ(&P::instance(), &first);
    P::sessions(3);
    EXPECT_TRUE(first._sessions);
    P::Reset();
    // Asks for the instance again because Reset may have replaced the object that first refers to.
    EXPECT_FALSE(P::instance()._sessions);
    // The 3 now comes from the store, which Reset leaves alone.
    EXPECT_EQ(P::sessions(), 3);

    // Adds a plain entry beside the scrambled sessions, so DeleteAll has to remove both kinds.
    P::credits(10);
    P::DeleteAll();
    EXPECT_TRUE(Raw().Entries().empty());
}

}  // namespace
}  // namespace game
