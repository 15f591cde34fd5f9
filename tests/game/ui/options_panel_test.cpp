/*
 * Checks the options menu, its help tooltips and the social panel against the saved player
 * settings. A changed control raises onValueChanged, and the panel's handler stores the value and,
 * for fog and shadows, updates the render settings. In the other direction, the panel fills its
 * controls from the saved values when it becomes active. PlayerPrefsObject and AppSettingsHelper
 * hold static state on top of the shared store, so the fixture resets them around each test, and
 * panels are wired while inactive.
 */
#include "game/ui/options_panel.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/menu_help_button.hpp"
#include "game/ui/menu_tooltip.hpp"
#include "game/ui/social_panel.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;

class OptionsPanelTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        // The resets follow the store swap, so values cached from an earlier store cannot leak
        // into the test.
        PlayerPrefsObject::Reset();
        AppSettingsHelper::Reset();
    }
    void TearDown() override {
        // The world is torn down while the settings its components use are still available; the
        // store is detached last.
        TestWorld::TearDown();
        AppSettingsHelper::Reset();
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    engine::Toggle* MakeToggle(const char* name, engine::ToggleGroup* group = nullptr) {
        auto* toggle = MakeObject(name)->AddComponent<engine::Toggle>();
        if (group != nullptr) {
            toggle->SetGroup(group);
        }
        return toggle;
    }

    // A panel wired to its controls, as the menu scene wires it.
    OptionsPanel* MakePanel() {
        GameObject* object = MakeObject("Options");
        // The object stays inactive until the controls are assigned and subscribed, because
        // activation is when the panel reads the records into them.
        object->SetActive(false);
        auto* panel = object->AddComponent<OptionsPanel>();
        panel->fogToggle = fog = MakeToggle("Fog");
        panel->shadowsToggle = shadows = MakeToggle("Shadows");
        panel->mipmapsToggle = mipmaps = MakeToggle("Mipmaps");
        panel->fxToggle = fx = MakeToggle("Fx");
        auto* group = MakeObject("Units")->AddComponent<engine::ToggleGroup>();
        panel->kmhToggle = kmh = MakeToggle("Kmh", group);
        panel->mphToggle = mph = MakeToggle("Mph", group);
        panel->volumeSlider = volume = MakeObject("Volume")->AddComponent<engine::Slider>();
        // A range up to 2 lets a test push the slider past 1, the largest volume that is stored.
        volume->maxValue = 2.0f;
        panel->graphicsQualityToggleTooltip = quality = MakeObject("Quality")->AddComponent<engine::Text>();
        // The mipmaps and fx toggles get no handler here; the tests change them through
        // ToggleQualityGraphics.
        fog->onValueChanged.Subscribe(panel, &OptionsPanel::SetFog);
        shadows->onValueChanged.Subscribe(panel, &OptionsPanel::SetShadows);
        kmh->onValueChanged.Subscribe(panel, &OptionsPanel::KmhUnitToggle);
        mph->onValueChanged.Subscribe(panel, &OptionsPanel::MPHUnitToggle);
        volume->onValueChanged.Subscribe(panel, &OptionsPanel::OnVolumeSliderChangeValue);
        object->SetActive(true);
        return panel;
    }

    engine::Toggle* fog = nullptr;
    engine::Toggle* shadows = nullptr;
    engine::Toggle* mipmaps = nullptr;
    engine::Toggle* fx = nullptr;
    engine::Toggle* kmh = nullptr;
    engine::Toggle* mph = nullptr;
    engine::Slider* volume = nullptr;
    engine::Text* quality = nullptr;
};

TEST_F(OptionsPanelTest, ControlsStartFromTheRecordsAndChangesPersist) {
    // These records are written before the panel exists, as it picks them up on activation. Unit 1
    // stands for mph and 0 for km/h.
    PlayerPrefsObject::enableFog(false);
    PlayerPrefsObject::unit(1);
    OptionsPanel* panel = MakePanel();
    EXPECT_FALSE(fog->isOn());
    // Nothing was stored for shadows, so this is the default. The quality still reads HIGH below
    // although fog is off.
    EXPECT_TRUE(shadows->isOn());
    EXPECT_TRUE(mph->isOn());
    EXPECT_FALSE(kmh->isOn());
    EXPECT_EQ(quality->text, "HIGH");

    fog->SetIsOn(true);
    shadows->SetIsOn(false);
    EXPECT_TRUE(AppSettingsHelper::fog()) << "the render switch follows at once";
    EXPECT_EQ(AppSettingsHelper::shadows(), AppSettingsHelper::LightShadows::None);
    volume->SetValue(1.3f);
    panel->SetSteeringMode(1);
    // The records are read back from the store, not from the caches.
    PlayerPrefsObject::Reset();
    EXPECT_TRUE(PlayerPrefsObject::enableFog());
    EXPECT_FALSE(PlayerPrefsObject::enableShadows());
    EXPECT_FLOAT_EQ(PlayerPrefsObject::volume(), 1.0f) << "1.3 from a wider slider is stored as 1";
    EXPECT_EQ(PlayerPrefsObject::steeringMode(), 1);
}

// In a group, turning mph on turns km/h off: only the toggle going on stores.
TEST_F(OptionsPanelTest, TheSpeedUnitIsStoredOnce) {
    MakePanel();
    int writes = 0;
    // This counts change events on the km/h toggle, not stores. The one event is the group
    // switching it off, and the unit staying at 1 shows that the panel's handler ignored it.
    kmh->onValueChanged.Subscribe([&](bool) { ++writes; });
    mph->SetIsOn(true);
    EXPECT_FALSE(kmh->isOn());
    EXPECT_EQ(PlayerPrefsObject::unit(), 1);
    EXPECT_EQ(writes, 1) << "km/h went off and stored nothing";
    kmh->SetIsOn(true);
    EXPECT_EQ(PlayerPrefsObject::unit(), 0);
}

TEST_F(OptionsPanelTest, ToggleQualityGraphicsTwiceComesBackAndLeavesFog) {
    // The quality label sums up mipmaps, shadows and fx: with the three off it reads LOW, and one
    // call turns them on together. Fog starts off as well, as the setting that must not move.
    PlayerPrefsObject::enableMipmaps(false);
    PlayerPrefsObject::enableShadows(false);
    PlayerPrefsObject::enableFX(false);
    PlayerPrefsObject::enableFog(false);
    OptionsPanel* panel = MakePanel();
    EXPECT_EQ(quality->text, "LOW");
    panel->ToggleQualityGraphics();
    EXPECT_EQ(quality->text, "HIGH");
    EXPECT_TRUE(shadows->isOn() && fx->isOn() && mipmaps->isOn());
    panel->ToggleQualityGraphics();
    EXPECT_EQ(quality->text, "LOW");
    EXPECT_FALSE(PlayerPrefsObject::enableShadows() || PlayerPrefsObject::enableFX() || PlayerPrefsObject::enableMipmaps());
    EXPECT_FALSE(PlayerPrefsObject::enableFog()) << "fog is not part of the quality";
    EXPECT_FALSE(fog->isOn());
}

// Deriving from the panel fixture reuses its in-memory settings and teardown under a separate
// suite name.
class MenuTooltipTest : public OptionsPanelTest {};

TEST_F(MenuTooltipTest, TooltipsFadeInStayAndFadeOutAndTheHelpButtonRestartsThem) {
    auto* label = MakeObject("Tip")->AddComponent<engine::Text>();
    // The label's own alpha is the ceiling of the fade. The tooltip caches it, so 0.8 and not 1 is
    // what full means in this test.
    label->color.a = 0.8f;
    auto* tip = label->gameObject()->AddComponent<MenuTooltip>();
    auto* help = MakeObject("Help")->AddComponent<MenuHelpButton>();
    // The first steps let the tooltip cache its alpha and the help button collect the tooltips,
    // which the test does not assign.
    Step(2);
    EXPECT_EQ(help->tooltips.size(), 1u);
    EXPECT_FLOAT_EQ(tip->alphaCache, 0.8f);
    // After a quarter of a second the alpha is near the middle of the range from 0 to 0.8. The
    // wide bounds leave room for the length of a frame.
    StepSeconds(0.25f);
    EXPECT_GT(label->color.a, 0.2f);
    EXPECT_LT(label->color.a, 0.6f);
    StepSeconds(0.3f);
    EXPECT_EQ(tip->stage, MenuTooltip::Stage::Opaque);
    // This brings the total to about 4.15 seconds, by which time the opaque stage is over.
    StepSeconds(3.6f);
    EXPECT_EQ(tip->stage, MenuTooltip::Stage::FadeOut);
    StepSeconds(0.5f);
    ASSERT_TRUE(tip->gameObject()->activeSelf());
    const float halfWay = label->color.a;
    EXPECT_LT(halfWay, 0.6f);
    // Still fading out, so still active: the click restarts the fade-out from full alpha.
    help->OnClick();
    Step(1);
    EXPECT_EQ(tip->stage, MenuTooltip::Stage::FadeOut);
    EXPECT_FLOAT_EQ(label->color.a, 0.8f);
    // The restarted fade-out ends within this time, and the tooltip then deactivates its own
    // object.
    StepSeconds(1.1f);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    // On an inactive tooltip the same click acts differently: it activates the object and starts
    // from the fade-in, with opaqueTime set to 5.
    help->OnClick();
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(tip->stage, MenuTooltip::Stage::FadeIn);
    EXPECT_FLOAT_EQ(tip->opaqueTime, 5.0f);
}

TEST_F(MenuTooltipTest, TheSocialPanelSwapsRateForContactOnceRated) {
    for (const bool rated : {false, true}) {
        // The flag is written before the panel is activated, because the panel chooses between the
        // two buttons at that moment.
        PlayerPrefsObject::rateUsDone(rated);
        GameObject* object = MakeObject("Social");
        object->SetActive(false);
        auto* social = object->AddComponent<SocialPanel>();
        social->rateUs = MakeObject("Rate");
        social->contactUs = MakeObject("Contact");
        object->SetActive(true);
        EXPECT_EQ(social->rateUs.Get()->activeSelf(), !rated);
        EXPECT_EQ(social->contactUs.Get()->activeSelf(), rated);
        if (!rated) {
            // The click alone counts as rated: the handler stores the flag without waiting for any
            // result.
            social->RateUs_OnBeforeClick();
            EXPECT_TRUE(PlayerPrefsObject::rateUsDone());
        }
    }
}

}  // namespace
}  // namespace game
