#include "engine/prefs/prefs_store.hpp"

#include "tests/engine/prefs/file_bytes.hpp"
#include "tests/engine/prefs/raw_database.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Failure = PrefsStore::Failure;
using Holder = std::unique_ptr<test::RawDatabase>;

constexpr int kSavedEntries = 3;

// A closed store as a session leaves it.
void WriteSavedStore(const fs::path& file) {
    auto store = PrefsStore::Open(file);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("sessions", 7));
    ASSERT_TRUE(store->SetFloat("distance", 1234.5F));
    ASSERT_TRUE(store->SetString("car", "Hatchback"));
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// What one open did, as seen by the process that ran it.
struct Outcome {
    Failure failure = Failure::None;
    bool movedAside = false;
    int entries = -1;  ///< entries of the opened store; -1 when none opened
    bool skipped = false;
};

Outcome OpenHere(const fs::path& file) {
    const PrefsStore::Opening opening = PrefsStore::TryOpen(file);
    Outcome outcome;
    outcome.failure = opening.failure;
    outcome.movedAside = !opening.movedAside.empty();
    outcome.entries = opening.store ? static_cast<int>(opening.store->Entries().size()) : -1;
    EXPECT_EQ(opening.store != nullptr, opening.failure == Failure::None);
    return outcome;
}

// Exit code of the child that could not give up root.
constexpr int kCannotDropRoot = 100;
// The unprivileged account of most systems.
constexpr uid_t kNobody = 65534;

// Opens in a child that has no permission override: file modes bind root too, so the child gives
// it up first. The child reports the failure, whether it moved a file, and whether a store opened.
Outcome OpenUnprivileged(const fs::path& file) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(kCannotDropRoot);
        }
        const PrefsStore::Opening opening = PrefsStore::TryOpen(file);
        _exit(static_cast<int>(opening.failure) | (opening.movedAside.empty() ? 0 : 8) | (opening.store ? 16 : 0));
    }
    Outcome outcome;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    outcome.skipped = code == kCannotDropRoot;
    outcome.failure = static_cast<Failure>(code & 7);
    outcome.movedAside = (code & 8) != 0;
    outcome.entries = (code & 16) != 0 ? 0 : -1;
    return outcome;
}

struct OpenCase {
    const char* name;
    /// Alters the saved store; returns a connection that must stay open during the open.
    std::function<Holder(const fs::path&)> make;
    Failure failure;
    bool movedAside;
    bool unprivileged = false;
};

void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << c.name;
}

Holder Hold(const fs::path& file, const char* sql) {
    auto holder = std::make_unique<test::RawDatabase>(file);
    holder->Exec(sql);
    return holder;
}

// Changes the store through a connection that is closed again.
Holder Altered(const fs::path& file, const char* sql) {
    test::RawDatabase(file).Exec(sql);
    return nullptr;
}

Holder WithMode(const fs::path& file, fs::perms mode) {
    // The unprivileged child may make the -wal and -shm files; only the store itself refuses it.
    fs::permissions(file.parent_path(), fs::perms::all);
    fs::permissions(file, mode);
    return nullptr;
}

class StoreOpen : public ::testing::TestWithParam<OpenCase> {};

// Whatever keeps a file from being used (a lock, a permission, a newer format) leaves every saved
// entry in place; only a file that is not a store of this format is moved aside for a fresh one.
TEST_P(StoreOpen, LeavesAFileItCannotUseInPlaceAndMovesOnlyDamagedOnes) {
    const OpenCase& c = GetParam();
    TempDir folder;
    const fs::path file = folder / PrefsStore::kFileName;
    ASSERT_NO_FATAL_FAILURE(WriteSavedStore(file));
    Holder holder = c.make(file);
    const std::string original = test::ReadBytes(file);

    const Outcome outcome = c.unprivileged ? OpenUnprivileged(file) : OpenHere(file);
    if (outcome.skipped) {
        GTEST_SKIP() << "running as root and cannot switch to uid " << kNobody
                     << ", so file modes cannot refuse the open";
    }
    EXPECT_EQ(static_cast<int>(outcome.failure), static_cast<int>(c.failure));
    EXPECT_EQ(outcome.movedAside, c.movedAside);
    const std::vector<fs::path> moved = MovedAside(folder.path());
    ASSERT_EQ(moved.size(), c.movedAside ? 1U : 0U);
    holder.reset();
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    if (c.movedAside) {
        EXPECT_EQ(outcome.entries, 0) << "a fresh store replaces the damaged one";
        EXPECT_TRUE(test::ReadBytes(moved[0]) == original) << "the moved copy differs from the file";
        return;
    }
    EXPECT_TRUE(test::ReadBytes(file) == original) << "the file was changed";
    EXPECT_EQ(test::RawDatabase(file).Text("SELECT count(*) FROM entries"), std::to_string(kSavedEntries));
    if (c.failure != Failure::NewerVersion) {
        auto reopened = PrefsStore::Open(file);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetInt("sessions"), 7);
        EXPECT_EQ(reopened->GetString("car"), "Hatchback");
    }
}

const OpenCase kOpenCases[] = {
    // Writers are kept out for the busy wait, then the open gives up.
    {"HeldInAWriteTransaction", [](const fs::path& f) { return Hold(f, "BEGIN EXCLUSIVE"); }, Failure::Unavailable,
     false},
    // Readers too: an exclusive locking mode never lets the lock go.
    {"HeldInExclusiveLockingMode",
     [](const fs::path& f) { return Hold(f, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"); },
     Failure::Unavailable, false},
    {"NoReadPermission", [](const fs::path& f) { return WithMode(f, fs::perms::none); }, Failure::Unavailable, false,
     true},
    {"NoWritePermission", [](const fs::path& f) { return WithMode(f, fs::perms::owner_read | fs::perms::others_read); },
     Failure::Unavailable, false, true},
    {"NewerVersion", [](const fs::path& f) { return Altered(f, "PRAGMA user_version = 2"); }, Failure::NewerVersion,
     false},
    {"GarbageFile",
     [](const fs::path& f) {
         std::mt19937 random(5);
         std::string bytes(8192, '\0');
         for (char& b : bytes) {
             b = static_cast<char>(random());
         }
         test::WriteBytes(f, bytes);
         return Holder();
     },
     Failure::None, true},
    {"ForeignTrigger",
     [](const fs::path& f) {
         return Altered(f, "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no saves'); END;");
     },
     Failure::None, true},
};

INSTANTIATE_TEST_SUITE_P(PrefsOpen, StoreOpen, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsOpen, ANewerFormatThisSQLiteCannotParseIsLeftAlone) {
    TempDir folder;
    const fs::path file = folder / PrefsStore::kFileName;
    ASSERT_NO_FATAL_FAILURE(WriteSavedStore(file));
    {
        // A later game may declare its table with syntax this SQLite does not know.
        test::RawDatabase raw(file);
        raw.Exec(
            "PRAGMA user_version = 5; PRAGMA writable_schema = ON;"
            "UPDATE sqlite_master SET sql = 'CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, "
            "kind INTEGER NOT NULL, value NOT NULL, origin FUTURE (SYNTAX)) WITHOUT ROWID' WHERE name = 'entries';");
    }
    const std::string original = test::ReadBytes(file);
    const PrefsStore::Opening opening = PrefsStore::TryOpen(file);
    EXPECT_EQ(opening.store, nullptr);
    EXPECT_EQ(static_cast<int>(opening.failure), static_cast<int>(Failure::NewerVersion)) << opening.detail;
    EXPECT_NE(opening.detail.find("5"), std::string::npos) << opening.detail;
    EXPECT_TRUE(MovedAside(folder.path()).empty());
    EXPECT_TRUE(test::ReadBytes(file) == original) << "the file was changed";
}

}  // namespace
}  // namespace engine
