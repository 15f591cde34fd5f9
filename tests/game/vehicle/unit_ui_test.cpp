/*
 * Checks that the unit toggles mirror the stored unit whenever they are enabled. Two toggles, one
 * per unit, sit under a panel; switching the panel off and on enables both again, and each
 * compares its own unit with the preference. A new value must therefore be stored before the panel
 * is reactivated.
 */
#include "game/vehicle/unit_ui.hpp"

#include "engine/core/game_object.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

class UnitUiTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
    }
    void TearDown() override {
        TestWorld::TearDown();
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    // Builds an inactive toggle with a chosen starting state. The state is set without notifying
    // listeners, and the object is deactivated before UnitUI is added so that the unit is assigned
    // before the component wakes.
    static engine::Toggle* MakeUnitToggle(engine::Transform* parent, MathHelper::Unit unit,
                                          bool initiallyOn) {
        engine::Toggle* toggle = engine::UiFactory::CreateToggle(parent, "Unit");
        toggle->SetIsOnWithoutNotify(initiallyOn);
        toggle->gameObject()->SetActive(false);
        toggle->gameObject()->AddComponent<UnitUI>()->unit = unit;
        return toggle;
    }
};

TEST_F(UnitUiTest, SwitchesOnTheToggleOfTheStoredUnitEachTimeItIsEnabled) {
    engine::Transform* canvas = engine::UiFactory::CreateCanvas("Options")->transform();
    engine::GameObject* panel = MakeObject("UnitPanel", canvas);
    // Both toggles start in the opposite state to the one expected, so neither can pass by being
    // left untouched.
    engine::Toggle* kmh = MakeUnitToggle(panel->transform(), MathHelper::Unit::Kmh, false);
    engine::Toggle* mph = MakeUnitToggle(panel->transform(), MathHelper::Unit::MPH, true);
    int kmhChanges = 0;
    // Subscribed before activation, so the change from off to on made while waking is counted.
    kmh->onValueChanged.Subscribe([&](bool) { ++kmhChanges; });

    kmh->gameObject()->SetActive(true);
    mph->gameObject()->SetActive(true);
    EXPECT_TRUE(kmh->isOn()) << "a fresh installation stores km/h";
    EXPECT_FALSE(mph->isOn());
    EXPECT_EQ(kmhChanges, 1) << "the scene's unit handler hears the change";

    PlayerPrefsObject::unit(static_cast<int>(MathHelper::Unit::MPH));
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FALSE(kmh->isOn());
    EXPECT_TRUE(mph->isOn());

    // 7 is the value of neither unit. Both toggles have to end up off, including the one that was
    // on a moment ago.
    PlayerPrefsObject::unit(7);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FALSE(kmh->isOn());
    EXPECT_FALSE(mph->isOn()) << "a stored value of neither unit matches no toggle";
}

}  // namespace
}  // namespace game
