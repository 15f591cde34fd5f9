#pragma once

#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/persistence/security_helper.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace game::test {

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
