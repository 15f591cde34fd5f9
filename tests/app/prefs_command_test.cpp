/*
 * Runs the prefs command in-process against a save store in a temporary folder and checks its exit
 * status, its output and what it leaves on disk. WriteSave fills the store through the game's own
 * persistence classes and detaches it, Run then calls the command with string streams in place of
 * the console, and Listing, ReadAll and EntryCount look at the result from outside. Several checks
 * rest on WriteSave leaving exactly six entries.
 */
#include "app/prefs_command.hpp"

#include "engine/prefs/data_folder_lock.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/persistence/security_helper.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace app {
namespace {

// Reads in binary mode so that two snapshots can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrefsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* root = std::getenv("SIRENLINE_TEST_TMP");
        // An unset or empty variable falls back to /tmp.
        const std::filesystem::path base = root != nullptr && *root != '\0' ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string pattern = (base / "prefs-command-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs the
        // string's own writable buffer and every test gets a folder of its own.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed below " + base.string());
        }
        dataDir = pattern;
        file = dataDir / engine::PrefsStore::kFileName;
    }
    // The store is detached before its folder is deleted, and the static game state is reset so
    // that it does not reach the next test. Removal uses the error_code form, so a failed cleanup
    // does not throw.
    void TearDown() override {
        engine::PlayerPrefs::Use(nullptr);
        game::PlayerPrefsObject::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    /// A save as the game leaves it: scrambled records, the plain credits, one foreign entry.
    void WriteSave() {
        engine::PlayerPrefs::Use(engine::PrefsStore::Open(file));
        game::PlayerPrefsHelper::enableEncryptionMode = true;
        game::PlayerPrefsObject::Reset();
        game::PlayerPrefsObject::sessions(2);
        // The literal is split because a hex escape takes every hex digit that follows: written in
        // one piece, the e of "er" would be read as part of \xA7. The two bytes are one UTF-8
        // letter.
        game::PlayerPrefsObject::selectedCar(
            "Crui\xC3\xA7"
            "er");
        game::PlayerPrefsObject::police_mode_won_count(1);
        game::PlayerPrefsObject::credits(500);
        engine::PlayerPrefs::SetString("not scrambled", "text");
        // The name is scrambled properly but the value is not, so a dump can show the name volume
        // and must mark its value as unreadable.
        engine::PlayerPrefs::SetString(*game::SecurityHelper::Encrypt("volume"), "@@@@");
        engine::PlayerPrefs::Use(nullptr);
    }

    // Clears both outputs first, so checks after a call see that run alone. Input is empty by
    // default, which a prompt meets as end of input.
    int Run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        output.str("");
        errors.str("");
        return RunPrefsCommand(args, output, errors, in);
    }

    // Directory order is unspecified, so the names are sorted to make two listings comparable.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Opens the store itself and does not rely on what the command reported.
    size_t EntryCount() const { return engine::PrefsStore::Open(file)->Entries().size(); }

    std::filesystem::path dataDir;
    std::filesystem::path file;
    std::ostringstream output;
    std::ostringstream errors;
};

TEST_F(PrefsCommandTest, DumpShowsEveryEntryUnderItsPlainName) {
    WriteSave();
    const std::vector<std::string> listing = Listing();
    ASSERT_EQ(Run({"dump", "--data-dir", dataDir.string()}), 0) << errors.str();
    // Reading made no side file: no -wal, no -shm, no lock file.
    EXPECT_EQ(Listing(), listing);
    const auto dump = nlohmann::json::parse(output.str());

    EXPECT_EQ(dump["sessions"], (nlohmann::json{{"value", "2"}, {"scrambled", true}}));
    EXPECT_EQ(dump["selectedCar"]["value"],
              "Crui\xC3\xA7"
              "er");
    // The saved name ends in a space, and a dump has to keep it.
    EXPECT_EQ(dump["police_mode_won_count "]["value"], "1");
    // The plain credits come out as a number, whereas the scrambled records above hold their
    // numbers as text.
    EXPECT_EQ(dump["Totallcoins"], (nlohmann::json{{"value", 500}, {"plain", true}}));
    EXPECT_EQ(dump["not scrambled"], (nlohmann::json{{"value", "text"}, {"unreadable", true}}));
    EXPECT_EQ(dump["volume"]["unreadable"], true);
    EXPECT_EQ(dump["volume"]["raw"], "@@@@");
    // One for each entry WriteSave makes, so nothing was dropped or merged.
    EXPECT_EQ(dump.size(), 6U);
    EXPECT_EQ(EntryCount(), 6U);
}

TEST_F(PrefsCommandTest, ResetAsksFirstUnlessToldYes) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        std::string answer;
        int exitCode;
        size_t entriesLeft;
    };
    const Case cases[] = {
        {"declined", {}, "n\n", 1, 6},
        {"no answer", {}, "", 1, 6},
        {"confirmed", {}, "y\n", 0, 0},
        {"--yes", {"--yes"}, "", 0, 0},
    };
    for (const auto& c : cases) {
        // Refills the store each time, since a confirmed case leaves it empty for the next.
        WriteSave();
        std::vector<std::string> args = {"reset", "--data-dir=" + dataDir.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Run(args, c.answer), c.exitCode) << c.name;
        const bool asked = output.str().find("Delete every saved entry in " + file.string() + "? [y/N]") !=
                           std::string::npos;
        // The question must appear exactly when --yes is missing. End of input counts as no:
        // status 1 and all six entries kept.
        EXPECT_EQ(asked, c.extra.empty()) << c.name;
        EXPECT_EQ(EntryCount(), c.entriesLeft) << c.name;
    }
}

TEST_F(PrefsCommandTest, DumpReportsAStoreItCannotReadAndChangesNothing) {
    struct Case {
        const char* name;
        const char* sql;  ///< run on the saved store; nullptr replaces it with text
        const char* message;
    };
    const Case cases[] = {
        {"not a database", nullptr, "is damaged"},
        {"foreign trigger", "CREATE TRIGGER t BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'x'); END;",
         "is damaged"},
        {"newer version", "PRAGMA user_version = 2", "comes from a newer version of sirenline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty folder, so the damage of one case cannot carry over into the next.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        WriteSave();
        if (c.sql != nullptr) {
            // Goes to SQLite directly to make changes that the store class is not asked to make,
            // and closes the connection before the file is read below.
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
        } else {
            // The temporary stream is destroyed at the end of the statement, which writes the text
            // out before the snapshot is taken.
            std::ofstream(file, std::ios::trunc) << "volume=7\n";
        }
        // The snapshot is taken after the damage, so it shows only what the dump itself changes.
        const std::string bytes = ReadAll(file);
        const std::vector<std::string> listing = Listing();

        EXPECT_EQ(Run({"dump", "--data-dir", dataDir.string()}), 1);
        EXPECT_EQ(output.str(), "");
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
        EXPECT_NE(errors.str().find("left unchanged"), std::string::npos) << errors.str();
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(ReadAll(file) == bytes) << "the store was changed";
        EXPECT_EQ(Listing(), listing);
    }
}

TEST_F(PrefsCommandTest, ResetIsRefusedWhileAGameUsesTheFolderAndDumpStillReads) {
    WriteSave();
    // The result holds the lock until the test ends, standing in for a running game throughout all
    // three commands.
    const auto game = engine::DataFolderLock::Acquire(dataDir);
    ASSERT_NE(game.lock, nullptr) << game.detail;

    EXPECT_EQ(Run({"reset", "--yes", "--data-dir", dataDir.string()}), 1);
    EXPECT_NE(errors.str().find("in use by another sirenline process"), std::string::npos) << errors.str();
    EXPECT_EQ(EntryCount(), 6U);
    // The answer y is waiting, yet the refusal has to come before the question, so nobody confirms
    // a reset that cannot happen.
    EXPECT_EQ(Run({"reset", "--data-dir", dataDir.string()}, "y\n"), 1);
    EXPECT_EQ(output.str().find("Delete every saved entry"), std::string::npos) << "refused before asking";
    EXPECT_EQ(EntryCount(), 6U);

    EXPECT_EQ(Run({"dump", "--data-dir", dataDir.string()}), 0) << errors.str();
    EXPECT_EQ(nlohmann::json::parse(output.str()).size(), 6U);
}

TEST_F(PrefsCommandTest, UsageErrorsPrintTheUsage) {
    // The word prefs may lead the arguments but is no command alone, --data-dir needs a value in
    // both spellings, and --yes belongs to reset and is refused for dump.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"prefs"},
        {"show"},
        {"dump", "--data-dir"},
        {"dump", "--data-dir="},
        {"dump", "--yes", "--data-dir", "x"},
        {"reset", "--force"},
        {"dump", "extra"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), 2) << ::testing::PrintToString(args);
        EXPECT_NE(errors.str().find("usage: sirenline prefs dump"), std::string::npos);
        EXPECT_EQ(output.str(), "");
    }
    EXPECT_EQ(Run({"prefs", "--help"}), 0);
    EXPECT_NE(output.str().find("usage:"), std::string::npos);
}

TEST_F(PrefsCommandTest, MissingStoreIsReportedAndNotCreated) {
    const auto empty = dataDir / "nothing-here";
    // A missing store is an error for dump, which has nothing to show, but a success for reset, as
    // there is nothing left to delete. Neither may create the folder.
    EXPECT_EQ(Run({"dump", "--data-dir", empty.string()}), 1);
    EXPECT_NE(errors.str().find("no save store"), std::string::npos);
    EXPECT_EQ(output.str(), "");
    EXPECT_EQ(Run({"prefs", "reset", "--yes", "--data-dir", empty.string()}), 0);
    EXPECT_FALSE(std::filesystem::exists(empty));
}

}  // namespace
}  // namespace app
