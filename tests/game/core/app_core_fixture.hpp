/*
 * Gives tests of the game core a clean start: preferences kept in memory, statics reset, and a
 * registered template from which the lifecycle object can be made without the real resource. The
 * template puts AppManager, its companion and a CallbackProbe on one object, and the probe counts
 * the messages that the manager sends by name. SetUp installs the store before resetting the
 * statics, and TearDown undoes the work with the world first and the store last.
 */
#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/project_app_manager.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "tests/support/test_world.hpp"

namespace game::test {

/// Counts the lifecycle object's two callback messages.
class CallbackProbe : public engine::Behaviour {
public:
    CallbackProbe() {
        // These strings must equal the callback names the template assigns to the manager; a
        // mismatch would leave the counters at 0.
        RegisterMessage("OnAppManagerInitialized", &CallbackProbe::OnInitialized);
        RegisterMessage("OnServerTime", &CallbackProbe::OnServerTime);
    }
    void OnInitialized() { ++initializedCalls; }
    void OnServerTime() {
        ++serverTimeCalls;
        // Sampled while the message is being handled, because reading the flag after the test's
        // steps could no longer show the order of the two events.
        initializedBeforeServerTime = AppManager::initialized();
    }

    int initializedCalls = 0;
    int serverTimeCalls = 0;
    bool initializedBeforeServerTime = false;
};

/// TestWorld with an empty in-memory preference store, every game-core static at its start-up
/// value and a "Core/AppManager" template like the game's (lifecycle object, companion, probe).
class AppCoreTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        ResetGameCore();
        // The function builds a new object on every instantiation, so tests do not share a
        // manager.
        engine::Resources::Register(AppManager::RESOURCE_NAME, [](const engine::InstantiateContext&) {
            engine::GameObject* root = engine::GameObject::Create("AppManager");
            auto* manager = root->AddComponent<AppManager>();
            manager->_contactUsAddress = "help@example.org";
            manager->_contactUsSubjectLocalizationKey = "CONTACT_US_SUBJECT";
            manager->_contactUsBodyLocalizationKey = "CONTACT_US_BODY";
            manager->onInitializedCallback = "OnAppManagerInitialized";
            manager->onReceiveServerTimeCallback = "OnServerTime";
            root->AddComponent<ProjectAppManager>();
            root->AddComponent<CallbackProbe>();
            return root;
        });
    }

    void TearDown() override {
        // The world goes first, so that objects being destroyed still find the statics and the
        // store in place.
        TestWorld::TearDown();
        ResetGameCore();
        engine::PlayerPrefs::Use(nullptr);
    }

    static void ResetGameCore() {
        AppManager::Reset();
        // Static, so a value left true would carry over into the next test's Bootstrapper.
        Bootstrapper::initializedOnce = false;
        AppSettingsHelper::Reset();
        PlayerPrefsHelper::enableEncryptionMode = true;
        PlayerPrefsObject::Reset();
    }

public:
    /// A new root object carrying a Bootstrapper (awake at once in the active scene).
    static Bootstrapper* AddBootstrapper() {
        return engine::GameObject::Create("Bootstrapper")->AddComponent<Bootstrapper>();
    }

    static int CountAppManagers() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<AppManager>().size());
    }
};

}  // namespace game::test
