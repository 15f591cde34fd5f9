/*
 * Two targets exercise the player's stored data. The first loads the input as an in-memory SQLite
 * database, runs the store check on it and, on a Good verdict, steps through the rows. The second
 * writes one entry to an in-memory preferences store, under a key picked by the first input byte,
 * and reads it back through the game's accessors; the JSON records must also survive a round trip.
 * That store is shared by all inputs of a process, so each run overwrites an entry before reading
 * it.
 */
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_file_check.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/persistence/security_helper.hpp"
#include "game/settings/game_settings.hpp"
#include "game/settings/game_settings_json.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes of a small database (512-byte pages) that `sql` builds.
std::string DatabaseBytes(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // SQLite takes a new page size only while the database is still empty, so this has to run
    // before `sql`.
    sqlite3_exec(db, "PRAGMA page_size = 512", nullptr, nullptr, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_int64 size = 0;
    // With flags 0 the result is a copy owned by the caller, hence the sqlite3_free below. A null
    // result counts as length 0 and gives an empty string.
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    std::string out(reinterpret_cast<const char*>(bytes),
                    static_cast<std::size_t>(bytes != nullptr ? size : 0));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return out;
}

std::vector<std::string> StoreFileSeeds() {
    const std::string table = std::string("CREATE TABLE ") + engine::PrefsFileCheck::kTable + ";";
    return {
        DatabaseBytes((table +
                       "PRAGMA user_version = 1; INSERT INTO entries VALUES ('Totallcoins', 0, 5000), "
                       "('GFIeQR4eBUQ=', 2, 'WQJd'), ('volume', 1, 0.5);")
                          .c_str()),
        DatabaseBytes(table.c_str()),
        DatabaseBytes("CREATE TABLE entries(key, value); PRAGMA user_version = 7;"),
        DatabaseBytes(""),
        "SQLite format 3",
    };
}

// A record as the store keeps it: first byte picks the record (bit 7: the bytes are stored as they
// stand, a damaged entry; otherwise scrambled as the game writes), the rest is its text.
std::vector<std::string> RecordSeeds() {
    const auto seed = [](char record, std::string_view text) {
        return std::string(1, record) + std::string(text);
    };
    // The last two seeds set bit 7: 0x84 picks record 4 and 0x80 picks record 0, and both have
    // their text stored as given.
    return {seed(0, "12"),
            seed(1, "0.5"),
            seed(2, "2024-03-05T14:07:09.123"),
            seed(3, "Hatchback"),
            seed(4, R"({"carSettings":[{"name":"Hatchback","state":0},{"name":"Van","state":1}]})"),
            seed(5, R"({"level":"0.30","won":true})"),
            seed(5, R"({"level":"NaN","won":false})"),
            seed(static_cast<char>(0x84), "G1gBWxQUNFoCVhIuCF8MQRIuCFgYXANR"),
            seed(static_cast<char>(0x80), "****")};
}

// Reading back what was read must give the same text: the record loses nothing on the way.
template <class T>
void CheckRoundTrip(const std::optional<T>& record) {
    // An empty record passes, since refusing a damaged text is a valid outcome. The comparison is
    // between texts, so T needs no equality operator.
    if (record) {
        const std::string text = game::JSONSerialize(*record);
        const std::optional<T> again = game::JSONDeserialize<T>(text);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(game::JSONSerialize(*again) == text);
    }
}

}  // namespace

// The store file check over arbitrary database bytes; a file it passes must read back whole.
SIRENLINE_FUZZ_TARGET_SEEDED(PrefsFileInspect, StoreFileSeeds) {
    sqlite3* db = nullptr;
    FUZZ_CHECK(sqlite3_open(":memory:", &db) == SQLITE_OK);
    // An empty input skips the load, because a zero-byte allocation would return null; the check
    // then sees a fresh, empty database.
    if (size > 0) {
        // The buffer must come from SQLite's allocator: FREEONCLOSE hands it over to SQLite, which
        // frees it itself, and RESIZEABLE lets SQLite reallocate it. It must not be freed here.
        auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
        FUZZ_CHECK(bytes != nullptr);
        std::memcpy(bytes, data, size);
        sqlite3_deserialize(db, "main", bytes, static_cast<sqlite3_int64>(size),
                            static_cast<sqlite3_int64>(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    }
    const engine::PrefsFileCheck::Result result = engine::PrefsFileCheck::Inspect(db);
    if (result.verdict == engine::PrefsFileCheck::Verdict::Good) {
        sqlite3_stmt* rows = nullptr;
        FUZZ_CHECK(sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries", -1, &rows, nullptr) ==
                   SQLITE_OK);
        int rc = SQLITE_ROW;
        // The bound keeps the loop finite. A table of 99999 rows reaches SQLITE_DONE on the last
        // step allowed; a longer one still stands at SQLITE_ROW and fails the check below.
        for (int guard = 0; rc == SQLITE_ROW && guard < 100000; ++guard) {
            rc = sqlite3_step(rows);
        }
        // The statement is finalized before the close, because sqlite3_close refuses to close a
        // connection with open statements.
        sqlite3_finalize(rows);
        FUZZ_CHECK(rc == SQLITE_DONE);
    }
    sqlite3_close(db);
}

// The player's records read from a damaged or edited store: numbers, dates, texts, JSON records,
// and the opponent level a stored game level gives the physics.
SIRENLINE_FUZZ_TARGET_SEEDED(StoredRecordRead, RecordSeeds) {
    // Runs on the first input only; later inputs find the logging off and the same store in use.
    static const bool ready = [] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return;
    }
    static const char* const kKeys[] = {"sessions",    "volume",       "lastSession",
                                        "selectedCar", "gameSettings", "policeGameLevel"};
    const std::uint8_t selector = data[0];
    // A selector of 0x87, for example, gives 7 % 6 = 1, the volume, and its bit 7 has the text
    // stored unscrambled.
    const int record = (selector & 0x7f) % 6;
    const std::string_view text = AsText(data + 1, size - 1);
    const std::optional<std::string> key = game::SecurityHelper::Encrypt(kKeys[record]);
    FUZZ_CHECK(key.has_value());
    const std::optional<std::string> scrambled = game::SecurityHelper::Encrypt(text);
    // The raw text is also stored when bit 7 is clear but Encrypt gives no value for it.
    const std::string stored = (selector & 0x80) != 0 || !scrambled ? std::string(text) : *scrambled;
    engine::PlayerPrefs::SetString(*key, stored);
    // PlayerPrefsObject has served earlier inputs, so it is reset between the write and the read.
    game::PlayerPrefsObject::Reset();
    switch (record) {
        case 0:
            (void)game::PlayerPrefsObject::sessions();
            break;
        case 1:
            (void)game::PlayerPrefsObject::volume();
            break;
        case 2:
            (void)game::PlayerPrefsObject::lastSession();
            break;
        case 3:
            (void)game::PlayerPrefsObject::selectedCar();
            break;
        case 4:
            CheckRoundTrip(
                game::PlayerPrefsHelper::GetObject<game::GameSettings::PlayerPrefsGameSettings>(kKeys[4]));
            break;
        default: {
            const auto level = game::PlayerPrefsHelper::GetObject<game::GameSettings::GameLevel>(kKeys[5]);
            CheckRoundTrip(level);
            float opponent = 0.0f;
            float friction = 0.0f;
            float shape = 0.0f;
            game::GameSettings::GetLevel(level, 10, 3.0f, 1.0f, 2.0f, 0.2f, 0.8f, opponent, friction, shape);
            // The bounds are the limits passed to GetLevel, and they must hold even for an empty
            // level. A NaN fails too, since every comparison with it is false.
            FUZZ_CHECK(opponent >= 0.0f && opponent <= 1.0f);
            FUZZ_CHECK(friction >= 1.0f && friction <= 2.0f && shape >= 0.2f && shape <= 0.8f);
        }
    }
}
