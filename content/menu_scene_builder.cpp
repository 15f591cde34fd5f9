/*
 * Builds the main menu in code: a camera with the city backdrop, one canvas with the buttons and
 * screens, and the game::Menu component that the buttons call. The menu object stays inactive
 * while the helpers create widgets and store in it the references it needs, and is activated once
 * its panels exist. Creation order on the canvas also decides what covers what, so the screens
 * come after the buttons. Register ties Build to the scene name.
 */
#include "content/menu_scene_builder.hpp"

#include <string>
#include <vector>

#include "content/game_scene/game_scene_ui.hpp"
#include "content/menu_backdrop.hpp"
#include "content/menu_screens.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/render/camera.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/menu_scene.hpp"
#include "game/menu/leaderboards_modal_panel.hpp"
#include "game/menu/menu.hpp"
#include "game/menu/replays_screen.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/link_button.hpp"
#include "game/ui/rate_us_button.hpp"
#include "game/ui/rate_us_modal.hpp"
#include "game/ui/menu_help_button.hpp"
#include "game/ui/menu_tooltip.hpp"
#include "game/ui/social_panel.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;

// The backdrop camera circles about 358 m from the city's centre (330 m out, 140 m up), so the far
// plane has to reach well beyond that for the far side of the city to be drawn.
constexpr float kFarClip = 2500.0f;

// One row of the mode column. The caption and tooltip are localisation terms rather than display
// text, and the name also serves as the prefix of the tooltip object's name.
struct ModeButton {
    const char* name;
    const char* caption;
    const char* tooltip;
    void (game::Menu::*handler)();
};

// The order here is the order on screen from top to bottom, and the first row receives the initial
// focus. GoToGarage is overloaded, so the cast is needed to pick the version without arguments.
const ModeButton kModeButtons[] = {
    {"ThiefButton", "THIEF_MODE", "TIP_THIEF_MODE", &game::Menu::PlayThiefMode},
    {"PoliceButton", "POLICE_MODE", "TIP_POLICE_MODE", &game::Menu::PlayPoliceMode},
    {"ChallengeButton", "CHALLENGE_MODE", "TIP_CHALLENGE_MODE", &game::Menu::PlayChallengeMode},
    {"CarTestButton", "CAR_TEST", "TIP_CAR_TEST", &game::Menu::PlayCarTestMode},
    {"MultiplayerButton", "MULTIPLAYER", "TIP_MULTIPLAYER", &game::Menu::PlayMultiplayerMode},
    {"GarageButton", "GARAGE", "TIP_GARAGE", static_cast<void (game::Menu::*)()>(&game::Menu::GoToGarage)},
};

void BuildCamera() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>()->farClipPlane = kFarClip;
    camera->AddComponent<engine::AudioListener>();
    camera->AddComponent<MenuBackdrop>();
}

// Returns the first mode's button.
engine::Button* BuildModeButtons(engine::Transform* canvas, game::Menu& menu) {
    const Vector2 left{0.0f, 0.5f};
    engine::Button* first = nullptr;
    // Six rows with a step of 68 units (56 for the button, 12 for the gap) run from 170 down to
    // 170 - 5 * 68 = -170, which centres the column vertically. Adding a row calls for a new start
    // value.
    float y = 170.0f;
    for (const ModeButton& mode : kModeButtons) {
        engine::Button* button = MenuScreens::TermButton(canvas, mode.name, mode.caption, left, {40.0f, y}, {320.0f, 56.0f});
        button->onClick.Subscribe(&menu, mode.handler);
        if (first == nullptr) {
            first = button;
        }
        // A shade behind the label keeps it readable over the bright city; it goes with the
        // tooltip, whose fades change the label alone.
        engine::Image* shade = GameSceneUi::Image(canvas, std::string(mode.name) + "Tooltip", Palette::panel, left,
                                                  {380.0f, y}, {400.0f, 40.0f});
        engine::Text* tip = GameSceneUi::Label(shade->transform(), "Label", mode.tooltip, 22, Palette::text,
                                               TextAnchor::MiddleLeft, left, {12.0f, 0.0f}, {380.0f, 40.0f});
        // The label takes no part in pointer hit tests, so it cannot catch a click or hover meant
        // for something else.
        tip->raycastTarget = false;
        MenuScreens::Localize(tip, mode.tooltip);
        shade->gameObject()->AddComponent<game::MenuTooltip>()->label = tip;
        y -= 68.0f;
    }
    return first;
}

void BuildTopBar(engine::Transform* canvas, game::Menu& menu) {
    const Vector2 topLeft{0.0f, 1.0f};
    const Vector2 topRight{1.0f, 1.0f};
    GameSceneUi::Label(canvas, "Title", "SIRENLINE", 56, Palette::gold, TextAnchor::MiddleLeft, topLeft,
                       {40.0f, -30.0f}, {520.0f, 70.0f});
    engine::Image* credits = GameSceneUi::Image(canvas, "CreditsPanel", Palette::panel, topRight, {-40.0f, -30.0f},
                                                {260.0f, 56.0f});
    // The menu keeps only the text that changes; "0" is a placeholder until a balance is written.
    menu.creditsText = GameSceneUi::Label(credits->transform(), "CreditsText", "0", 30, Palette::gold,
                                          TextAnchor::MiddleRight, {1.0f, 0.5f}, {-16.0f, 0.0f}, {228.0f, 48.0f});
    engine::Button* help = MenuScreens::Button(canvas, "HelpButton", "?", topRight, {-320.0f, -30.0f}, {56.0f, 56.0f});
    help->gameObject()->AddComponent<game::MenuHelpButton>();
}

void BuildBottomBar(engine::Transform* canvas, game::Menu& menu) {
    const Vector2 bottomRight{1.0f, 0.0f};
    // The bottom row is laid out from the right edge by hand: quit starts at 40 and is 180 wide,
    // leaderboards starts at 230, options at 470, and the replays button added in Build at 670.
    // Changing one width means moving every button to its left.
    engine::Button* quit = MenuScreens::TermButton(canvas, "QuitButton", "QUIT", bottomRight, {-40.0f, 30.0f}, {180.0f, 52.0f});
    quit->onClick.Subscribe(&menu, &game::Menu::Quit);
    engine::Button* boards = MenuScreens::TermButton(canvas, "LeaderboardsButton", "LEADERBOARDS", bottomRight,
                                                 {-230.0f, 30.0f}, {230.0f, 52.0f});
    boards->onClick.Subscribe(&menu, &game::Menu::ShowLeaderboardsPanel);
    engine::Button* options = MenuScreens::TermButton(canvas, "OptionsButton", "OPTIONS", bottomRight, {-470.0f, 30.0f},
                                                  {180.0f, 52.0f});
    options->onClick.Subscribe(&menu, &game::Menu::ShowOptionsPanel);
    engine::Button* update = MenuScreens::Button(canvas, "UpdateVersionButton", "UPDATE", {0.5f, 1.0f}, {0.0f, -30.0f},
                                                 {180.0f, 52.0f});
    update->onClick.Subscribe(&menu, &game::Menu::UpdateVersion);
    // Stored as an object rather than a button so that the menu can switch the whole control on or
    // off.
    menu.updateVersionButton = update->gameObject();
}

// The rate and contact buttons fill the same rectangle, so only one of them can be reached at a
// time. The social panel receives both objects, and each link reports to it through onBeforeClick
// before doing its own action.
void BuildSocial(engine::Transform* canvas) {
    engine::RectTransform* panel = GameSceneUi::Rect(canvas, "SocialPanel", {0.0f, 0.0f}, {40.0f, 30.0f}, {200.0f, 52.0f});
    auto* social = panel->gameObject()->AddComponent<game::SocialPanel>();
    engine::Button* rate = MenuScreens::TermButton(panel->transform(), "RateUsButton", "RATE_US", {0.5f, 0.5f},
                                                   {0.0f, 0.0f}, {200.0f, 52.0f});
    auto* rateLink = rate->gameObject()->AddComponent<game::RateUsButton>();
    rateLink->onBeforeClick.Subscribe(social, &game::SocialPanel::RateUs_OnBeforeClick);
    engine::Button* contact = MenuScreens::TermButton(panel->transform(), "ContactUsButton", "CONTACT_US",
                                                      {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 52.0f});
    auto* contactLink = contact->gameObject()->AddComponent<game::LinkButton>();
    contactLink->url = "mailto:support@sirenline.example";
    contactLink->onBeforeClick.Subscribe(social, &game::SocialPanel::ContactUs_OnBeforeClick);
    social->rateUs = rate->gameObject();
    social->contactUs = contact->gameObject();
}

}  // namespace

void MenuSceneBuilder::Build() {
    // No driving controls on the menu; the game scene draws them again.
    engine::TouchControls::SetDrawn(false);
    // Every scene starts at time scale 1 with the stored volume: a pause left for the menu keeps 0.
    GameObject::Create("Bootstrapper")->AddComponent<game::Bootstrapper>();
    BuildCamera();
    engine::UiFactory::CreateEventSystem();
    engine::Canvas* canvasComponent = engine::UiFactory::CreateCanvas("MenuCanvas");
    engine::Transform* canvas = canvasComponent->transform();
    GameObject* root = GameObject::Create("Menu");
    // The options and leaderboards panels are closed by the menu's creation step: they exist first.
    root->SetActive(false);
    auto* menu = root->AddComponent<game::Menu>();
    BuildTopBar(canvas, *menu);
    engine::Button* firstMode = BuildModeButtons(canvas, *menu);
    BuildBottomBar(canvas, *menu);
    BuildSocial(canvas);
    // Before the screens, which cover it when open.
    engine::Button* openReplays = MenuScreens::TermButton(canvas, "ReplaysButton", "REPLAYS", {1.0f, 0.0f},
                                                          {-670.0f, 30.0f}, {170.0f, 52.0f});
    // The results are stored while the menu is still inactive, because its creation step closes
    // these panels and needs the references by then.
    menu->optionsPanel = MenuScreens::BuildOptions(canvas);
    menu->leaderboardsModalPanel = MenuScreens::BuildLeaderboards(canvas);
    MenuScreens::BuildLeaderboardScreen(canvas);
    menu->rateUsModal = MenuScreens::BuildRateUs(canvas);
    // The button was created before the screens so that they cover it, but it can be connected
    // only now that the replays screen it opens exists.
    openReplays->onClick.Subscribe(MenuScreens::BuildReplaysScreen(canvas), &game::ReplaysScreen::Open);
    // From here the menu's creation step can run, so the references it uses must be set above this
    // line.
    root->SetActive(true);
    // Keys and the gamepad start on the first mode; a panel opened over the menu hands the focus
    // back to the control that opened it. Enabled once `firstSelected` is set, so that it opens there.
    auto* focus = canvasComponent->gameObject()->AddComponent<engine::FocusScope>();
    focus->SetEnabled(false);
    focus->firstSelected = firstMode;
    focus->SetEnabled(true);
}

void MenuSceneBuilder::Register() {
    // Stops the build if the two scene names ever differ. Both are wrapped in string_view because
    // comparing plain character pointers would compare addresses, not text.
    static_assert(std::string_view(kName) == std::string_view(game::MenuScene::SCENE_NAME));
    // The scene argument is ignored: Build creates its objects without naming a scene, relying on
    // the one being built.
    engine::SceneManager::RegisterScene(kName, [](engine::Scene&) { Build(); });
}

}  // namespace content
