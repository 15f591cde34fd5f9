/*
 * Checks that the steering dropdown takes over the stored mode whenever its component is enabled,
 * and that listeners on the dropdown are told. The preference is written first and the component
 * enabled afterwards, since enabling is what triggers the read.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/steering_mode_ui.hpp"
#include "tests/support/test_world.hpp"

namespace {

class SteeringModeUiTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
    }
    void TearDown() override {
        TestWorld::TearDown();
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }
};

TEST_F(SteeringModeUiTest, ShowsTheStoredModeEachTimeItIsEnabledAndReportsIt) {
    engine::Transform* canvas = engine::UiFactory::CreateCanvas("Canvas")->transform();
    engine::Dropdown* list = engine::UiFactory::CreateDropdown(canvas, "Steering", {"Buttons", "Tilt"});
    int reported = -1;
    list->onValueChanged.Subscribe([&](int index) { reported = index; });
    // The object is inactive while the component is added, so the mode stored below is in place
    // before the component first wakes.
    list->gameObject()->SetActive(false);
    auto* ui = list->gameObject()->AddComponent<game::SteeringModeUI>();
    game::PlayerPrefsObject::steeringMode(1);
    list->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(list->value(), 1);
    // The initial -1 matches no list index, so a 1 proves that a notification arrived.
    EXPECT_EQ(reported, 1) << "the scene's listener hears the stored mode";

    game::PlayerPrefsObject::steeringMode(0);
    ui->SetEnabled(false);
    ui->SetEnabled(true);
    EXPECT_EQ(list->value(), 0);
}

}  // namespace
