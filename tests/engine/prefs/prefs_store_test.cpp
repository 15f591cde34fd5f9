/*
 * Checks the store's everyday contract: values and odd keys survive reopening, a read of the wrong
 * kind answers the default, deletions persist, and a failed write leaves the old data readable.
 * Tests that need a file use a fixture which opens one in a temporary folder and can reopen it, so
 * they compare what reached the disk; the others use in-memory stores. A raw SQLite connection
 * plants rows and triggers the store would not write, and reads back the format other tools see.
 * The write-failure test runs in a forked child because it changes a limit of the whole process.
 */
#include "engine/prefs/prefs_store.hpp"

#include "engine/core/log.hpp"
#include "tests/engine/prefs/raw_database.hpp"
#include "tests/engine/prefs/file_bytes.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <csignal>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using Kind = PrefsStore::Kind;
using Value = PrefsStore::Value;

// Member order matters: the folder is made first, then the path, then the store, and they are
// destroyed in reverse, so the store closes before its folder goes. Opening can give null, which
// is why the tests assert on `store` before using it.
class PrefsStoreFile : public ::testing::Test {
protected:
    /// Closes and opens the store file again; false when it did not open.
    bool Reopen() {
        // Closing first makes the next reads come from the file; a plain assignment would open the
        // second store while the first was still alive.
        store.reset();
        store = PrefsStore::Open(file);
        return store != nullptr;
    }

    TempDir folder;
    std::filesystem::path file = folder / PrefsStore::kFileName;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(file);
};

// Keys another layer may well produce: blanks, quotes, SQL, non-ASCII, an embedded NUL.
const std::vector<std::string> kOddKeys = {
    "",
    " ",
    "trailing blanks  ",
    "it's \"quoted\"",
    "'; DROP TABLE entries; --",
    "garage.car[2].colour",
    "ключ",
    "鍵🔑",
    std::string("nul\0inside", 10),
    "{} %s \\n",
};

TEST_F(PrefsStoreFile, EveryKindAndOddKeySurvivesReopening) {
    ASSERT_NE(store, nullptr);
    std::map<std::string, Value> expected;
    // The key is repeated inside its value, so the odd bytes pass through both columns. The key
    // with the NUL is given as 10 bytes, 3 + 1 + 6, since a plain literal would end at the NUL.
    for (const std::string& key : kOddKeys) {
        expected[key] = "värde ✓ " + key;
    }
    const std::vector<std::int32_t> ints = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                            std::numeric_limits<std::int32_t>::max()};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        expected["int." + std::to_string(i)] = ints[i];
    }
    // Values that a detour through decimal text or a careless range check would lose: the sign of
    // zero, the smallest denormal, both ends of the range and the infinities. Widening a float to
    // SQLite's double is exact, so all of them can come back unchanged.
    const std::vector<float> floats = {0.1F,
                                       -0.0F,
                                       1.0F / 3.0F,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::epsilon(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < floats.size(); ++i) {
        expected["float." + std::to_string(i)] = floats[i];
    }
    expected["text.empty"] = std::string();
    // The explicit length 3 keeps the NUL and the b behind it.
    expected["text.nul"] = std::string("a\0b", 3);
    expected["text.long"] = std::string(100000, 'x') + "🚓";

    for (const auto& [key, value] : expected) {
        bool ok = false;
        // The alternative held by the variant picks the setter; what is neither integer nor float
        // must be a string.
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            ok = store->SetInt(key, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            ok = store->SetFloat(key, *f);
        } else {
            ok = store->SetString(key, std::get<std::string>(value));
        }
        ASSERT_TRUE(ok) << key;
    }

    ASSERT_TRUE(Reopen());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->HasKey(key));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // The defaults here and below are not among the stored values, so a lost entry cannot
            // pass as a match.
            EXPECT_EQ(store->GetInt(key, 12345), *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // Compares bits because -0.0F == 0.0F is true, so a lost sign would go unnoticed.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(key, 12.5F)),
                      std::bit_cast<std::uint32_t>(*f));
        } else {
            EXPECT_EQ(store->GetString(key, "missing"), std::get<std::string>(value));
        }
    }
    // std::map orders std::string bytewise, the order the store promises.
    const std::vector<PrefsStore::Entry> entries = store->Entries();
    // Fatal, because `want` advances once per entry and would run past the end if the store listed
    // more.
    ASSERT_EQ(entries.size(), expected.size());
    auto want = expected.begin();
    for (const PrefsStore::Entry& entry : entries) {
        EXPECT_EQ(entry.key, want->first);
        // Relies on Kind numbering its values in the order of the variant's alternatives: integer
        // 0, float 1, string 2.
        EXPECT_EQ(static_cast<std::size_t>(entry.kind), want->second.index()) << entry.key;
        EXPECT_EQ(entry.value, want->second) << entry.key;
        ++want;
    }
    EXPECT_EQ(store->Path(), file);
}

// Writes under the one key "k" whatever the kind, so a second call overwrites the first.
bool StoreAs(PrefsStore& store, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return store.SetInt("k", 7);
        case Kind::Float:
            return store.SetFloat("k", 2.5F);
        case Kind::Text:
            return store.SetString("k", "seven");
    }
    return false;
}

TEST(PrefsStore, ReadingAnotherKindAnswersTheDefault) {
    struct Case {
        Kind previous;
        Kind stored;
        std::int32_t wantInt;
        float wantFloat;
        const char* wantText;
    };
    // Every entry first holds another kind, so overwriting must replace the kind as well.
    const Case cases[] = {
        {Kind::Text, Kind::Int, 7, -5.5F, "default"},
        {Kind::Int, Kind::Float, -5, 2.5F, "default"},
        {Kind::Float, Kind::Text, -5, -5.5F, "seven"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        auto store = PrefsStore::OpenInMemory();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(StoreAs(*store, c.previous));
        ASSERT_TRUE(StoreAs(*store, c.stored));
        // For a stored Int, GetInt gives 7 while GetFloat gives -5.5 and not 7.0: the getters do
        // not convert between kinds.
        EXPECT_EQ(store->GetInt("k", -5), c.wantInt);
        EXPECT_EQ(store->GetFloat("k", -5.5F), c.wantFloat);
        EXPECT_EQ(store->GetString("k", "default"), c.wantText);
        EXPECT_TRUE(store->HasKey("k"));
        const std::vector<PrefsStore::Entry> entries = store->Entries();
        // One entry, not two: the key alone identifies a row, and the kind is not part of it.
        ASSERT_EQ(entries.size(), 1U);
        EXPECT_EQ(entries[0].kind, c.stored);
    }
}

TEST_F(PrefsStoreFile, RowsWrittenByOthersThatDoNotFitTheirKindReadAsMissing) {
    ASSERT_NE(store, nullptr);
    store.reset();
    {
        // The enclosing block closes this connection before the store opens the file again.
        test::RawDatabase raw(file);
        // Each helper returns a function that binds one value to a statement parameter. The value
        // is captured by copy because the helper's own argument is gone by the time the function
        // runs.
        const auto integer = [](std::int64_t v) {
            return [v](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, v); };
        };
        const auto real = [](double v) {
            return [v](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, v); };
        };
        const auto text = [](const char* v) {
            return [v](sqlite3_stmt* s, int i) { sqlite3_bind_text(s, i, v, -1, SQLITE_TRANSIENT); };
        };
        // 2^31 is 2147483648, one above the largest 32-bit integer; the next row is one below the
        // smallest, and int.edge is exactly the smallest and still fits.
        raw.InsertRow("int.above", 0, integer(std::int64_t{1} << 31));
        raw.InsertRow("int.below", 0, integer(-(std::int64_t{1} << 31) - 1));
        raw.InsertRow("int.as.text", 0, text("12"));
        raw.InsertRow("int.as.real", 0, real(3.0));
        raw.InsertRow("float.as.text", 1, text("1.5"));
        // A valid double, but far beyond the largest float, about 3.4e38.
        raw.InsertRow("float.too.big", 1, real(1e300));
        raw.InsertRow("text.as.int", 2, integer(5));
        raw.InsertRow("text.as.blob", 2,
                      [](sqlite3_stmt* s, int i) { sqlite3_bind_blob(s, i, "ab", 2, SQLITE_STATIC); });
        raw.InsertRow("kind.unknown", 7, integer(1));
        // A whole number stored as an integer under the float kind is the one mismatch that is
        // accepted; it reads as 3.0F.
        raw.InsertRow("float.as.int", 1, integer(3));
        raw.InsertRow("int.edge", 0, integer(-(std::int64_t{1} << 31)));
    }
    ASSERT_TRUE(Reopen());
    for (const char* key : {"int.above", "int.below", "int.as.text", "int.as.real", "float.as.text",
                            "float.too.big", "text.as.int", "text.as.blob", "kind.unknown"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->GetInt(key, -9), -9);
        EXPECT_EQ(store->GetFloat(key, -9.5F), -9.5F);
        EXPECT_EQ(store->GetString(key, "none"), "none");
        // HasKey asks only whether the row exists, so it answers true even where each getter gives
        // its default and Entries leaves the row out.
        EXPECT_TRUE(store->HasKey(key));
    }
    EXPECT_EQ(store->GetFloat("float.as.int"), 3.0F);
    EXPECT_EQ(store->GetInt("int.edge"), std::numeric_limits<std::int32_t>::min());
    const std::vector<PrefsStore::Entry> entries = store->Entries();
    // Nine of the eleven planted rows are left out.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].key, "float.as.int");
    EXPECT_EQ(entries[1].key, "int.edge");
}

TEST_F(PrefsStoreFile, HasKeyDeleteKeyAndDeleteAllPersist) {
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("a", 1));
    ASSERT_TRUE(store->SetFloat("b", 2.0F));
    ASSERT_TRUE(store->SetString("c", "3"));
    // Keys are compared exactly: case and trailing blanks count.
    EXPECT_FALSE(store->HasKey("A"));
    EXPECT_FALSE(store->HasKey("a "));

    const int warnings = Log::WarningCount();
    store->DeleteKey("b");
    // Deleting a key that does not exist is a quiet no-op, so the warning count must not move.
    store->DeleteKey("never stored");
    EXPECT_EQ(Log::WarningCount(), warnings);
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    EXPECT_EQ(store->GetFloat("b", 9.0F), 9.0F);

    store->DeleteAll();
    store->Save();
    ASSERT_TRUE(Reopen());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_TRUE(store->Entries().empty());
    // The emptied store must still take new entries, including a key that was deleted before.
    ASSERT_TRUE(store->SetInt("a", 5));
    EXPECT_EQ(store->GetInt("a"), 5);
}

TEST_F(PrefsStoreFile, OtherToolsSeeTheFixedFormat) {
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("i", -42));
    ASSERT_TRUE(store->SetFloat("f", 0.5F));
    ASSERT_TRUE(store->SetString("s", "Straße"));

    // Read while the store is still open: every set must already be committed.
    test::RawDatabase raw(file);
    // SQLite keeps the text of the CREATE statement, so this pins its spelling and spacing as well
    // as the columns; changing either in the store breaks the match.
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'entries'"),
              "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "value NOT NULL) WITHOUT ROWID");
    // A single name shows there is no extra table, index, view or trigger.
    EXPECT_EQ(raw.Text("SELECT group_concat(name) FROM sqlite_master"), "entries");
    EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
    // WAL mode is recorded in the database file, which is why a second connection sees it without
    // setting it.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // Joins kind, SQLite storage type and value into one text, so one comparison covers all three:
    // -42 under "i" gives 0|integer|-42.
    const char* row = "SELECT kind || '|' || typeof(value) || '|' || value FROM entries WHERE key = ?1";
    EXPECT_EQ(raw.Text(row, "i"), "0|integer|-42");
    EXPECT_EQ(raw.Text(row, "f"), "1|real|0.5");
    EXPECT_EQ(raw.Text(row, "s"), "2|text|Straße");
}

TEST_F(PrefsStoreFile, TriggersAnotherToolAddsWhileOpenNeverRun) {
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("before", 1));
    // Each would fail every save silently; with a slow body instead, stall it.
    test::RawDatabase(file).Exec(
        "CREATE TRIGGER no_insert BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no saves'); END;"
        "CREATE TRIGGER no_update BEFORE UPDATE ON entries BEGIN SELECT RAISE(ABORT, 'no saves'); END;"
        "CREATE TRIGGER no_delete BEFORE DELETE ON entries BEGIN SELECT RAISE(ABORT, 'no saves'); END;");
    // SQLite notices a changed schema even on a connection that is already open, so these calls
    // succeed only if triggers do not fire on the store's connection. A new key, an overwrite and
    // a delete cover what the three triggers guard.
    EXPECT_TRUE(store->SetInt("after", 2));
    EXPECT_TRUE(store->SetInt("before", 3));
    store->DeleteKey("after");
    EXPECT_FALSE(store->HasKey("after"));
    EXPECT_EQ(store->GetInt("before"), 3);
}

TEST(PrefsStore, NaNIsRefusedAndKeepsTheOldValue) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Path().empty());
    const int warnings = Log::WarningCount();
    // SQLite turns a bound NaN into NULL, which the NOT NULL value column cannot hold, so a NaN
    // has no stored form.
    EXPECT_FALSE(store->SetFloat("fresh", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(store->HasKey("fresh"));
    ASSERT_TRUE(store->SetFloat("kept", 1.5F));
    EXPECT_FALSE(store->SetFloat("kept", -std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store->GetFloat("kept"), 1.5F);
    // One warning for each of the two refused writes.
    EXPECT_EQ(Log::WarningCount(), warnings + 2);
}

TEST(PrefsStore, InMemoryStoresAreSeparate) {
    auto first = PrefsStore::OpenInMemory();
    auto second = PrefsStore::OpenInMemory();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->SetInt("k", 1));
    EXPECT_FALSE(second->HasKey("k"));
}

TEST(PrefsStore, ConcurrentCallersShareOneStore) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    constexpr int kThreads = 4;
    constexpr int kWrites = 200;
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied because the loop changes it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWrites; ++i) {
                const std::string key = std::to_string(t) + "." + std::to_string(i);
                // Keys start with the thread number, as in "2.17", so no other thread writes the
                // key being read back and any difference is the store's doing.
                if (!store->SetInt(key, i) || store->GetInt(key, -1) != i) {
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    // 4 threads with 200 distinct keys each must leave 800 entries.
    EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(kThreads * kWrites));
}

// Exit codes of the child in the write-failure test; 0 means every check held.
enum ChildFailure {
    // The later values count up from here to 15, so each failed check has its own exit status,
    // apart from 0 for success.
    OpenFailed = 10,
    FirstWriteFailed,
    BigWriteSucceeded,
    BigVisible,
    OldValueLost,
    LaterWriteFailed
};

// Meant to run in a child process: it changes signal handling and a process-wide limit, and
// answers with an exit code instead of test assertions.
int WriteBeyondFileSizeLimit(const std::filesystem::path& file) {
    // Writing past the limit raises SIGXFSZ, which ends the process by default; when it is ignored
    // the write fails with an error the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    auto store = PrefsStore::Open(file);
    if (!store) {
        return OpenFailed;
    }
    if (!store->SetInt("before", 1)) {
        return FirstWriteFailed;
    }
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, to 65536 bytes, so the process may raise it again
    // afterwards. The value written next is 1 MiB, 16 times that size, and cannot fit.
    small.rlim_cur = rlim_t{64} * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool bigWritten = store->SetString("big", std::string(std::size_t{1} << 20, 'b'));
    // Restored before any check, so that the final write has room again.
    setrlimit(RLIMIT_FSIZE, &saved);
    if (bigWritten) {
        return BigWriteSucceeded;
    }
    // A failed set must leave no trace, not even in what the same open store answers.
    if (store->HasKey("big")) {
        return BigVisible;
    }
    if (store->GetInt("before") != 1) {
        return OldValueLost;
    }
    return store->SetInt("after", 2) ? 0 : LaterWriteFailed;
}

TEST_F(PrefsStoreFile, FailedWriteReturnsFalseAndTheStoreStaysUsable) {
    // Closed before the fork, because an SQLite connection must not be carried into a child
    // process; the child opens its own.
    store.reset();
    // The file size limit stands in for a full disk; it is set in a child so this process keeps its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends the child here, so it does not return into the test runner and go on with the
        // remaining tests.
        _exit(WriteBeyondFileSizeLimit(file));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only when the child ended by itself, so this is asserted
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const int warnings = Log::WarningCount();
    // Reads the file in the parent, so these checks see what reached the disk and not what the
    // child's store remembered.
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Log::WarningCount(), warnings);
    EXPECT_EQ(store->GetInt("before"), 1);
    EXPECT_EQ(store->GetInt("after"), 2);
    EXPECT_FALSE(store->HasKey("big"));
}

}  // namespace
}  // namespace engine
