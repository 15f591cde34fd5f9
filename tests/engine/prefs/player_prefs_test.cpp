/*
 * Exercises the static PlayerPrefs calls and the PrefsStore they forward to, including replacing
 * the store, running without one and choosing the default folder. The installed store is shared by
 * the whole process, so the fixture removes it after each test. The folder test depends on
 * environment variables instead and changes them through a scoped guard that puts the old values
 * back.
 */
#include "engine/prefs/player_prefs.hpp"

#include "engine/core/log.hpp"
#include "tests/engine/prefs/file_bytes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Stops a store installed by one test from being seen by the next.
    void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, ForwardsToTheInstalledStore) {
    PlayerPrefs::Use(PrefsStore::OpenInMemory());
    PrefsStore& installed = PlayerPrefs::Store();
    EXPECT_TRUE(PlayerPrefs::SetInt("coins", 120));
    EXPECT_TRUE(PlayerPrefs::SetFloat("volume", 0.75F));
    EXPECT_TRUE(PlayerPrefs::SetString("car", "interceptor"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75F);
    EXPECT_EQ(PlayerPrefs::GetString("car"), "interceptor");
    // "car" holds a string, so reading it as an integer yields the given default.
    EXPECT_EQ(PlayerPrefs::GetInt("car", 4), 4);
    EXPECT_EQ(installed.GetInt("coins"), 120);
    EXPECT_EQ(&PlayerPrefs::Store(), &installed);

    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::HasKey("car"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("car"));
    // NaN is refused, which the false return reports.
    EXPECT_FALSE(PlayerPrefs::SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
}

TEST_F(PlayerPrefsTest, ReplacingTheStoreClosesTheOldFile) {
    TempDir folder;
    const auto file = folder / PrefsStore::kFileName;
    PlayerPrefs::Use(PrefsStore::Open(file));
    ASSERT_TRUE(PlayerPrefs::SetString("name", "Ada"));
    PlayerPrefs::Use(PrefsStore::OpenInMemory());
    // The memory store starts empty, so the name can later come back only from the reopened file.
    // No Save call is made before the swap.
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    PlayerPrefs::Use(PrefsStore::Open(file));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
    EXPECT_EQ(PlayerPrefs::Store().Path(), file);
}

TEST_F(PlayerPrefsTest, WithoutAStoreUsesMemoryAndWarnsOnce) {
    PlayerPrefs::Use(nullptr);
    const int warnings = Log::WarningCount();
    // The first use without a store sets up one in memory and logs the warning; later calls reuse
    // it, so the count stays at one more and the value set below can be read back.
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_TRUE(PlayerPrefs::SetInt("k", 4));
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
    EXPECT_TRUE(PlayerPrefs::Store().Path().empty());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
}

// Sets or clears an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : variable_(name) {
        if (const char* old = std::getenv(name)) {
            // Copies the text, because the pointer from getenv may no longer be valid once the
            // variable is changed.
            saved_ = old;
        }
        Apply(value);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { Apply(saved_ ? saved_->c_str() : nullptr); }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const char* value) {
        if (value != nullptr) {
            setenv(variable_, value, 1);
        } else {
            unsetenv(variable_);
        }
    }

    // Only the pointer is kept, so the name must outlive the guard; the test passes literals.
    const char* variable_;
    std::optional<std::string> saved_;
};

TEST(PrefsStoreDefaultFolder, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    // XDG_DATA_HOME counts only when it is an absolute path. Unset, empty and relative values fall
    // back to .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/ada", "/data/xdg/sirenline/"},
        {nullptr, "/home/ada", "/home/ada/.local/share/sirenline/"},
        {"", "/home/ada", "/home/ada/.local/share/sirenline/"},
        {"relative/dir", "/home/ada", "/home/ada/.local/share/sirenline/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg != nullptr ? c.xdg : "(unset)");
        // Both guards end with the iteration, so each case starts from the real environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PrefsStore::DefaultFolder(), std::filesystem::path(c.want));
    }
}

}  // namespace
}  // namespace engine
