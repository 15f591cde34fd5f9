/*
 * Runs one parameterised check over a table of prefs files in different states. Each row builds
 * its file, then the test snapshots the bytes and the folder listing, opens the file read-only and
 * compares both the outcome and the snapshots. What a row's `make` returns is held until the test
 * body ends, so a writer can stay open across the read. Rows that expect a store also check its
 * entry count and that a write is refused.
 */
#include "engine/prefs/prefs_store.hpp"

#include "tests/engine/prefs/file_bytes.hpp"
#include "tests/engine/prefs/raw_database.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Failure = PrefsStore::Failure;

struct ReadCase {
    const char* name;
    /// Leaves the file to read; returns what must stay alive while it is read.
    std::function<std::shared_ptr<void>(const fs::path&)> make;
    Failure failure;
    int entries;  ///< entries the store lists; unused on failure
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// Leaves two entries, the count ClosedStore expects. A caller that drops the result closes the
// store at the end of that statement.
std::unique_ptr<PrefsStore> SavedStore(const fs::path& file) {
    auto store = PrefsStore::Open(file);
    EXPECT_NE(store, nullptr);
    if (store) {
        EXPECT_TRUE(store->SetInt("sessions", 7));
        EXPECT_TRUE(store->SetString("car", "Hatchback"));
    }
    return store;
}

std::shared_ptr<void> Nothing() {
    return nullptr;
}

class ReadOnlyOpen : public ::testing::TestWithParam<ReadCase> {};

// Reading a store, in whatever state, changes no byte of it and makes, moves or removes no file.
TEST_P(ReadOnlyOpen, ReportsWhatItFindsAndChangesNothing) {
    const ReadCase& c = GetParam();
    TempDir folder;
    const fs::path file = folder / PrefsStore::kFileName;
    // Taken before the snapshots and held past the comparisons: releasing a live writer in between
    // would close it, and SQLite normally folds in and deletes the WAL on the last close.
    const std::shared_ptr<void> holder = c.make(file);
    const std::string original = test::ReadBytes(file);
    const std::vector<std::string> listing = test::ListFolder(folder.path());

    const PrefsStore::Opening opening = PrefsStore::TryOpen(file, PrefsStore::Access::ReadOnly);
    EXPECT_EQ(static_cast<int>(opening.failure), static_cast<int>(c.failure)) << opening.detail;
    // Compares two bools, so a store returned with a failure and a missing store without one both
    // stop the test.
    ASSERT_EQ(opening.store != nullptr, c.failure == Failure::None);
    EXPECT_TRUE(opening.movedAside.empty());
    if (opening.store) {
        EXPECT_EQ(static_cast<int>(opening.store->Entries().size()), c.entries);
        EXPECT_FALSE(opening.store->SetInt("written", 1));
    }
    EXPECT_TRUE(test::ReadBytes(file) == original) << "the file was changed";
    EXPECT_EQ(test::ListFolder(folder.path()), listing);
}

const ReadCase kReadCases[] = {
    {"ClosedStore", [](const fs::path& f) { SavedStore(f); return Nothing(); }, Failure::None, 2},
    // The writer's last entry is only in its WAL; reading must see it.
    {"StoreOfARunningGame",
     [](const fs::path& f) {
         std::shared_ptr<PrefsStore> writer = SavedStore(f);
         EXPECT_TRUE(writer->SetInt("latest", 3));
         return std::shared_ptr<void>(writer);
     },
     Failure::None, 3},
    {"EmptyFile", [](const fs::path& f) { test::WriteBytes(f, ""); return Nothing(); }, Failure::None, 0},
    {"Missing", [](const fs::path&) { return Nothing(); }, Failure::Unavailable, 0},
    {"TextFile", [](const fs::path& f) { test::WriteBytes(f, "volume=7\n"); return Nothing(); }, Failure::Damaged, 0},
    {"ForeignTrigger",
     [](const fs::path& f) {
         SavedStore(f);
         test::RawDatabase(f).Exec("CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM entries; END;");
         return Nothing();
     },
     Failure::Damaged, 0},
    {"NewerVersion",
     [](const fs::path& f) {
         SavedStore(f);
         // One above the version 1 that the store itself writes.
         test::RawDatabase(f).Exec("PRAGMA user_version = 2");
         return Nothing();
     },
     Failure::NewerVersion, 0},
};

INSTANTIATE_TEST_SUITE_P(PrefsReadOnly, ReadOnlyOpen, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
