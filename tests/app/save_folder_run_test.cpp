/*
 * Starts the game on data folders it has to refuse, one locked by another process and one whose
 * saves carry a newer version number. Each test prepares the folder in its own process, runs the
 * game as a child, then checks for status 1, the reason on stderr and untouched saves.
 */
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/data_folder_lock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/app/sirenline_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using app::test::ReadFile;
using app::test::RunSirenline;

// A complete, valid session command, so that a refusal comes from the state of the folder and not
// from the arguments.
std::vector<std::string> HeadlessRun(const fs::path& dataDir) {
    return {"--headless", "--mode", "thief", "--autopilot", "--seconds", "1", "--seed", "7", "--data-dir",
            dataDir.string()};
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no set order; sorting makes the result comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveFolderRunTest, ASecondGameOnTheSameDataFolderIsRefusedAndTouchesNoSave) {
    TempDir dir;
    const fs::path dataDir = dir / "data";
    fs::create_directories(dataDir);
    // This process stands in for the first game.
    const auto first = engine::DataFolderLock::Acquire(dataDir);
    // `first` holds the lock, so it has to stay in scope until the child has exited.
    ASSERT_NE(first.lock, nullptr) << first.detail;

    const app::test::ProcessResult second = RunSirenline(dir, HeadlessRun(dataDir));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_NE(second.err.find("in use by another sirenline process (pid " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << second.err;
    // The lock file alone may be there: a save store or a log would show that the second game went
    // further.
    EXPECT_EQ(Listing(dataDir), std::vector<std::string>{engine::DataFolderLock::kFileName});
}

TEST(SaveFolderRunTest, SavesFromANewerVersionAreRefusedAndKept) {
    TempDir dir;
    const fs::path dataDir = dir / "data";
    const fs::path file = dataDir / engine::PrefsStore::kFileName;
    {
        // The inner scope destroys the store before SQLite opens the same file directly.
        auto store = engine::PrefsStore::Open(file);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("Totallcoins", 900));
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // SQLite keeps user_version in the database header for the application's own use, so this
    // changes the version and leaves the saved entries alone.
    EXPECT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // Read after the close, so that the bytes include the raised version.
    const std::string bytes = ReadFile(file);

    const app::test::ProcessResult run = RunSirenline(dir, HeadlessRun(dataDir));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("come from a newer version of sirenline; this version cannot use them"),
              std::string::npos)
        << run.err;
    // EXPECT_EQ would print both databases on a failure.
    EXPECT_TRUE(ReadFile(file) == bytes) << "the newer saves were changed";
    for (const std::string& name : Listing(dataDir)) {
        // Newer saves are not corrupt, so no file may be set aside under a damaged name.
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
}

}  // namespace
