#pragma once

#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/persistence/security_helper.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace game::test {

/// A fresh folder below $SIRENLINE_TEST_TMP (or /tmp), removed with its contents at scope end.
class TempDir {
public:
    TempDir() {
        const char* root = std::getenv("SIRENLINE_TEST_TMP");
        const std::filesystem::path base = root != nullptr && *root != '\0' ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string pattern = (base / "persistence-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed below " + base.string());
        }
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Writes `text` to `name` inside the folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const auto file = path / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path path;
};

/// Every test starts on an empty in-memory store, encryption on, the default pass phrase and a
/// fresh record object without a starting-credits hook.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsHelper::enableEncryptionMode = true;
        PlayerPrefsHelper::DeleteAll();
        PlayerPrefsObject::Reset();
        PlayerPrefsObject::startingCreditsProvider = nullptr;
    }
    void TearDown() override {
        PlayerPrefsHelper::enableEncryptionMode = true;
        SecurityHelper::SetPassPhrase(SecurityHelper::DEFAULT_PASS_PHRASE);
        PlayerPrefsObject::startingCreditsProvider = nullptr;
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    static engine::PrefsStore& Raw() { return engine::PlayerPrefs::Store(); }

    /// E(text) with the current pass phrase.
    static std::string E(const std::string& text) { return SecurityHelper::Encrypt(text).value(); }

    /// The unscrambled stored value of the record `key`; nullopt when no entry exists.
    static std::optional<std::string> StoredText(const std::string& key) {
        if (!Raw().HasKey(E(key))) {
            return std::nullopt;
        }
        return SecurityHelper::Decrypt(Raw().GetString(E(key), "<not text>"));
    }

    /// Stores `plain` scrambled under the record `key`, bypassing the helper.
    static void StoreScrambled(const std::string& key, const std::string& plain) {
        Raw().SetString(E(key), E(plain));
    }
};

}  // namespace game::test
