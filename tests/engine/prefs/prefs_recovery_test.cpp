/*
 * Checks what opening a prefs store does with files it cannot use, files it can, places it cannot
 * write to, and a store whose writer was killed. The damage table feeds one test that expects the
 * old bytes under a moved-aside name and an empty working store in their place. Warning counts
 * taken before and after each open tell a quiet open from a recovery. The kill test forks a child
 * that reports each finished write through a pipe, then compares the reopened store with those
 * reports.
 */
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_file_check.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/prefs/raw_database.hpp"
#include "tests/engine/prefs/file_bytes.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// True for `prefs.sqlite.damaged-<yyyyMMddTHHmmss>[-n]`, the name of a moved-aside store file
// (its -wal/-shm companions do not match).
bool IsMovedAsideName(const std::string& name) {
    const std::string prefix = "prefs.sqlite.damaged-";
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (name.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string stamp = name.substr(prefix.size());
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The length check comes first because the later tests index into the stamp. For
    // 20260102T030405 that is 8 digits, the T at index 8 and 6 digits from index 9, 15 characters
    // in all.
    if (stamp.size() < 15 || !digits(std::string_view(stamp).substr(0, 8)) || stamp[8] != 'T' ||
        !digits(std::string_view(stamp).substr(9, 6))) {
        return false;
    }
    // A suffix needs at least one digit, since `digits` rejects empty text: "-1" passes, while
    // "-", "-wal" and "-1-shm" fail.
    return stamp.size() == 15 || (stamp[15] == '-' && digits(std::string_view(stamp).substr(16)));
}

// Moved-aside store files in `folder`.
std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (IsMovedAsideName(entry.path().filename().string())) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Looser than MovedAside on purpose of the check it serves: a companion file or a badly formed
// stamp counts too, so a false result means nothing with "damaged" in its name is there.
bool AnyDamagedName(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find("damaged") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The standard fixes the output of mt19937 for a given seed, so a failing case sees the same bytes
// on every run.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// A closed store with enough entries to span many pages.
void WriteRealStore(const fs::path& file) {
    auto store = PrefsStore::Open(file);
    ASSERT_NE(store, nullptr);
    // The values alone take 400 * 200 = 80000 bytes, about 19 pages of 4096, which leaves room
    // above the 8 pages that TruncatedStore requires.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(store->SetString("entry." + std::to_string(i), std::string(200, 'v')));
    }
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    TempDir folder;
    const fs::path file = folder / PrefsStore::kFileName;
    // A fatal assertion inside `make` only returns from that function; this wrapper is what stops
    // the test when the setup failed.
    ASSERT_NO_FATAL_FAILURE(GetParam().make(file));
    const std::string original = test::ReadBytes(file);
    const std::string originalWal = test::ReadBytes(file.string() + "-wal");
    // The -shm file is only checked for existence, not content: SQLite treats it as an index it
    // can rebuild from the WAL.
    const bool hadShm = fs::exists(file.string() + "-shm");
    // A zero-length file counts as usable, so a case that left one would not exercise recovery at
    // all.
    ASSERT_FALSE(original.empty());

    const int warnings = Log::WarningCount();
    auto store = PrefsStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_GT(Log::WarningCount(), warnings);
    EXPECT_TRUE(store->Entries().empty());
    // Shows the replacement accepts writes, and leaves a value to look for after the second open.
    ASSERT_TRUE(store->SetInt("after", 3));

    const auto moved = MovedAside(folder.path());
    // Fatal, because the lines below index the first element.
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(test::ReadBytes(moved[0]), original);
    EXPECT_EQ(test::ReadBytes(moved[0].string() + "-wal"), originalWal);
    EXPECT_TRUE(!hadShm || fs::exists(moved[0].string() + "-shm"));

    // Closes the store before opening it again; assigning directly would open the second one while
    // the first still held the file. This second open must find an ordinary store, so neither the
    // warning count nor the number of moved-aside files may grow.
    store.reset();
    const int before = Log::WarningCount();
    store = PrefsStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Log::WarningCount(), before);
    EXPECT_EQ(store->GetInt("after"), 3);
    EXPECT_EQ(MovedAside(folder.path()).size(), 1U);
}

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const fs::path& f) { test::WriteBytes(f, RandomBytes(4096, 7)); }},
    {"RandomBytesWithCompanions",
     [](const fs::path& f) {
         test::WriteBytes(f, RandomBytes(8192, 1));
         test::WriteBytes(f.string() + "-wal", RandomBytes(5000, 2));
         test::WriteBytes(f.string() + "-shm", RandomBytes(32768, 3));
     }},
    {"TextFile", [](const fs::path& f) { test::WriteBytes(f, "volume=7\nname=player\n"); }},
    {"TruncatedStore",
     [](const fs::path& f) {
         WriteRealStore(f);
         const std::string bytes = test::ReadBytes(f);
         // More than 8 pages means the half that is kept is longer than 4 pages, so the file
         // header survives and the damage lies in the missing tail.
         ASSERT_GT(bytes.size(), 8U * 4096U);
         test::WriteBytes(f, bytes.substr(0, bytes.size() / 2));
     }},
    {"ForeignDatabase",
     [](const fs::path& f) {
         test::RawDatabase raw(f);
         raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
     }},
    {"ForeignDatabaseWithLiveWal",
     [](const fs::path& f) {
         // Copies the files while their writer is still open, as a crash would leave them.
         const fs::path scratch = f.string() + ".scratch";
         test::RawDatabase raw(scratch);
         // With automatic checkpoints off, the table and its row stay in the WAL, so the main file
         // alone does not show what the database holds.
         raw.Exec(
             "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
             "CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('only in the wal');");
         // Nothing writes between the two copies, so the main file and the WAL belong to the same
         // state.
         test::WriteBytes(f, test::ReadBytes(scratch));
         test::WriteBytes(f.string() + "-wal", test::ReadBytes(scratch.string() + "-wal"));
         ASSERT_FALSE(test::ReadBytes(f.string() + "-wal").empty());
     }},
    {"EntriesWithOtherColumns",
     [](const fs::path& f) {
         test::RawDatabase raw(f);
         // The table name and version match the store's own, but there is no kind column, so only
         // a look at the columns can tell.
         raw.Exec("CREATE TABLE entries(key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version = 1;");
     }},
    {"UnknownUserVersion",
     [](const fs::path& f) {
         WriteRealStore(f);
         test::RawDatabase raw(f);
         // SQLite keeps user_version as a signed number, so -1 is stored as given; it is neither
         // the unset 0 nor the store's 1.
         raw.Exec("PRAGMA user_version = -1;");
     }},
    {"ExtraColumnWithoutDefault",
     [](const fs::path& f) {
         test::RawDatabase raw(f);
         // An insert that names only key, kind and value would break the NOT NULL on origin, so no
         // save could succeed. The ExtraColumns case further down differs only in that its added
         // columns may be null or have a default.
         raw.Exec(
             "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL, "
             "origin TEXT NOT NULL) WITHOUT ROWID; PRAGMA user_version = 1;");
     }},
    // Objects this format never makes: they could abort or stall every save, or hide what is read.
    {"AbortingTrigger",
     [](const fs::path& f) {
         WriteRealStore(f);
         test::RawDatabase(f).Exec(
             "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no saves'); END;");
     }},
    {"SlowTrigger",
     [](const fs::path& f) {
         WriteRealStore(f);
         // The recursion counts to 100 million for each updated row, so a save would not fail but
         // would take very long.
         test::RawDatabase(f).Exec(
             "CREATE TRIGGER stall AFTER UPDATE ON entries BEGIN "
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000000) "
             "SELECT count(*) FROM n; END;");
     }},
    {"View",
     [](const fs::path& f) {
         WriteRealStore(f);
         test::RawDatabase(f).Exec("CREATE VIEW everything AS SELECT * FROM entries;");
     }},
    {"ExtraTable",
     [](const fs::path& f) {
         WriteRealStore(f);
         test::RawDatabase(f).Exec("CREATE TABLE notes(text TEXT);");
     }},
    {"ForeignIndex",
     [](const fs::path& f) {
         WriteRealStore(f);
         test::RawDatabase(f).Exec("CREATE INDEX by_value ON entries(value);");
     }},
};

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(PrefsRecovery, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsRecovery, RepeatedDamageWithinOneSecondKeepsEveryCopy) {
    TempDir folder;
    const fs::path file = folder / "prefs.sqlite";
    std::string error;
    std::vector<fs::path> moved;
    for (int round = 0; round < 3; ++round) {
        test::WriteBytes(file, "copy " + std::to_string(round));
        if (round == 1) {
            test::WriteBytes(file.string() + "-wal", "wal 1");
        }
        // The stamp is passed in rather than taken from a clock, so all three rounds are sure to
        // collide and must end up with no suffix, then -1, then -2.
        moved.push_back(PrefsFileCheck::MoveAside(file, "20260102T030405", error));
        ASSERT_FALSE(moved.back().empty()) << error;
    }
    EXPECT_EQ(moved[0], folder / "prefs.sqlite.damaged-20260102T030405");
    EXPECT_EQ(moved[1], folder / "prefs.sqlite.damaged-20260102T030405-1");
    EXPECT_EQ(moved[2], folder / "prefs.sqlite.damaged-20260102T030405-2");
    // Each copy has its own text, so a later move that overwrote an earlier one would show here.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(test::ReadBytes(moved[round]), "copy " + std::to_string(round));
    }
    // The WAL has to carry the same suffix as its main file, because SQLite finds it by appending
    // "-wal" to the database name.
    EXPECT_EQ(test::ReadBytes(moved[1].string() + "-wal"), "wal 1");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));

    // A name is taken when any of its companions exists, not only the main file.
    test::WriteBytes(file, "copy 3");
    // Suffix 3 would be the next free one for the main file, but this stray companion blocks it.
    // Taking it would pair the moved database with a -shm file that was never its own.
    test::WriteBytes(folder / "prefs.sqlite.damaged-20260102T030405-3-shm", "stray");
    EXPECT_EQ(PrefsFileCheck::MoveAside(file, "20260102T030405", error),
              folder / "prefs.sqlite.damaged-20260102T030405-4");
}

TEST(PrefsRecovery, UsableFilesAreNotMovedAside) {
    struct Case {
        const char* name;
        const char* setup;
    };
    // An empty file, a store someone made with the right table but no version yet, one that a
    // later game of the same format grew by columns it can leave out, and one ANALYZE ran on.
    const Case cases[] = {
        {"ZeroLength", nullptr},
        {"UnversionedStore",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) "
         "WITHOUT ROWID; INSERT INTO entries VALUES('kept', 0, 11);"},
        {"ExtraColumns",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL, "
         "origin TEXT, revision INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID; PRAGMA user_version = 1;"
         "INSERT INTO entries VALUES('kept', 0, 11, 'cloud', 4);"},
        {"RowidTableWithAutoindex",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
         "PRAGMA user_version = 1; INSERT INTO entries VALUES('kept', 0, 11);"},
        {"Analyzed",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) "
         "WITHOUT ROWID; PRAGMA user_version = 1; INSERT INTO entries VALUES('kept', 0, 11); ANALYZE;"},
    };
    // The rowid table brings SQLite's own index for its text key, and ANALYZE adds a statistics
    // table. Both are SQLite's internal objects and must be told apart from the ForeignIndex and
    // ExtraTable cases, which count as damage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const fs::path file = folder / PrefsStore::kFileName;
        // SQLite reads a zero-length file as an empty database, so this serves both as the
        // ZeroLength case and as the base for the setup SQL.
        test::WriteBytes(file, "");
        if (c.setup != nullptr) {
            // The temporary connection is gone at the end of this statement, before the store
            // opens the file.
            test::RawDatabase(file).Exec(c.setup);
        }
        const int warnings = Log::WarningCount();
        auto store = PrefsStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(Log::WarningCount(), warnings);
        EXPECT_FALSE(AnyDamagedName(folder.path()));
        // The default -1 tells a lost row from the stored 11; only ZeroLength has no row to keep.
        EXPECT_EQ(store->GetInt("kept", -1), c.setup != nullptr ? 11 : -1);
        ASSERT_TRUE(store->SetInt("new", 1));
        // ZeroLength and UnversionedStore begin at 0, so this shows the version was stamped by the
        // time the first write returned.
        EXPECT_EQ(test::RawDatabase(file).Text("PRAGMA user_version"), "1");
    }
}

TEST(PrefsRecovery, UnusableLocationGivesNullAndTouchesNothing) {
    TempDir folder;
    test::WriteBytes(folder / "plain-file", "not a folder");
    fs::create_directories(folder / "a-folder");
    // The empty path matters because SQLite accepts an empty name and opens a temporary database,
    // which would look like success while keeping nothing.
    std::vector<fs::path> targets = {folder / "plain-file" / "prefs.sqlite",
                                     folder / "plain-file" / "deeper" / "prefs.sqlite", folder / "a-folder",
                                     folder / "a-folder" / "", fs::path()};
    // Permissions do not bind root, so the read-only folder case only runs for other users.
    const fs::path locked = folder / "locked";
    if (geteuid() != 0) {
        fs::create_directories(locked);
        // Read and execute still allow entering and listing the folder, so what fails is creating
        // the file in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        targets.push_back(locked / "prefs.sqlite");
    }
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        const int warnings = Log::WarningCount();
        EXPECT_EQ(PrefsStore::Open(target), nullptr);
        EXPECT_GT(Log::WarningCount(), warnings);
    }
    EXPECT_EQ(test::ReadBytes(folder / "plain-file"), "not a folder");
    EXPECT_TRUE(fs::is_directory(folder / "a-folder"));
    // The folder exists only when the test did not run as root. The loop above uses non-fatal
    // checks, so this is reached even after a target failed.
    if (fs::exists(locked)) {
        fs::permissions(locked, fs::perms::owner_all);
    }
}

// Child side: writes "k<i>" = i in order, reporting each index once its set has returned true.
[[noreturn]] void WriteAndReport(const fs::path& file, int reportFd) {
    auto store = PrefsStore::Open(file);
    constexpr std::int32_t kMaxWrites = 1000000;
    // A store that did not open skips the loop, and the cap keeps the child finite if nobody kills
    // it.
    for (std::int32_t i = 0; store && i < kMaxWrites; ++i) {
        // The order carries the test: the index is sent only after the set returned true, so the
        // parent never hears of a write the store had not yet accepted.
        if (!store->SetInt("k" + std::to_string(i), i) ||
            write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            break;
        }
    }
    // Leaves without running the exit handlers and test runner state copied by the fork. It is
    // reached only when the loop ended by itself, which the parent recognises because the child
    // was then not killed by a signal.
    _exit(1);
}

TEST(PrefsRecovery, KilledWriterLosesNoReportedWrite) {
    TempDir folder;
    const fs::path file = folder / PrefsStore::kFileName;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With this copy of the read end closed, the child's writes fail once the parent is gone
        // instead of blocking on a full pipe.
        close(fds[0]);
        WriteAndReport(file, fds[1]);
    }
    // The parent must drop its write end, or a child that died early would never show as end of
    // file and the read below would wait forever.
    close(fds[1]);
    constexpr int kReports = 300;
    int reported = 0;
    for (std::int32_t index = 0; reported < kReports; ++reported) {
        if (read(fds[0], &index, sizeof index) != static_cast<ssize_t>(sizeof index)) {
            break;
        }
        // Reports arrive from 0 upwards without gaps, so the count alone names the keys that must
        // survive: 300 reports mean k0 to k299.
        ASSERT_EQ(index, reported);
    }
    // SIGKILL cannot be caught, so the store gets no chance to close or checkpoint. It is sent
    // even after too few reports, so that the child can be reaped before the count is checked.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_EQ(reported, kReports) << "the writer stopped early";
    ASSERT_TRUE(WIFSIGNALED(status));

    // A WAL left by a killed writer is normal for SQLite to recover, so this open must neither
    // warn nor move the file aside.
    const int warnings = Log::WarningCount();
    auto store = PrefsStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Log::WarningCount(), warnings);
    for (int i = 0; i < kReports; ++i) {
        ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i);
    }
    // Writes after the last report may or may not have landed, but never half.
    for (const PrefsStore::Entry& entry : store->Entries()) {
        // Each key repeats its value, so a row can be checked without knowing how far the writer
        // got: k305 must hold 305.
        EXPECT_EQ(entry.key, "k" + std::to_string(std::get<std::int32_t>(entry.value)));
    }
}

}  // namespace
}  // namespace engine
