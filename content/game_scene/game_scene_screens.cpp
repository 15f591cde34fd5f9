/*
 * Builds the session's overlays and right-hand buttons under the game canvas and stores them in
 * Gameplay's fields, through which the session reaches them. Control comes back through
 * subscriptions: clicks and finished fade-ins call methods of Gameplay, CameraSwitch or
 * DebriefPanel. Click handlers hold a Ref and do nothing once their target is gone. The side
 * buttons are also returned in order, because the layout places them again later. The debrief
 * differs in having a controller on a separate object, so that it can work while its screen is
 * hidden.
 */
#include "content/game_scene/game_scene_screens.hpp"

#include <string>
#include <vector>

#include "content/game_scene/camera_switch.hpp"
#include "content/game_scene/game_scene_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/button_shortcut.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "content/game_scene/ui_shapes.hpp"
#include "game/gameplay/chase_debrief.hpp"
#include "game/gameplay/debrief_panel.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/race_hud.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/connection_loading_panel.hpp"
#include "game/ui/fade.hpp"

namespace content {
namespace {

using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;

const Vector2 kCentre{0.5f, 0.5f};
// Middle of the right edge, used as anchor and pivot alike, so a negative x moves an element
// inwards.
const Vector2 kRight{1.0f, 0.5f};

// Seconds a result panel takes to fade in.
constexpr float kPanelFadeSeconds = 0.6f;
// Seconds a splash screen takes to fade in or out.
constexpr float kSplashSeconds = 0.8f;

// A captioned strip slightly above the centre that only fades in. The Fade is returned so that the
// caller can bind the end of the fade and hand the panel to the session.
game::Fade* ResultPanel(engine::Transform* canvas, const std::string& name, const char* term, engine::Color color) {
    engine::Image* panel = GameSceneUi::Image(canvas, name, Palette::shade, kCentre, {0.0f, 60.0f}, {620.0f, 130.0f});
    // Anchored and pivoted at the panel's bottom centre, so the 6-unit stripe lies inside the
    // lower edge.
    GameSceneUi::Image(panel->transform(), "Stripe", color, {0.5f, 0.0f}, {0.0f, 0.0f}, {620.0f, 6.0f});
    GameSceneUi::Label(panel->transform(), "Caption", GameSceneUi::Term(term), 48, color, TextAnchor::MiddleCenter,
                       kCentre, {0.0f, 4.0f}, {600.0f, 100.0f});
    auto* fade = panel->gameObject()->AddComponent<game::Fade>();
    fade->fadeMode = game::Fade::FadeMode::In;
    fade->duration = kPanelFadeSeconds;
    return fade;
}

// A full-screen counterpart to ResultPanel, driven by an AlphaTransition. No handler is bound
// here; the caller only stores the returned component or adds children to its object.
game::AlphaTransition* Splash(engine::Transform* canvas, const std::string& name, const char* term,
                              engine::Color color) {
    engine::RectTransform* screen = GameSceneUi::Stretched(canvas, name);
    auto* shade = screen->gameObject()->AddComponent<engine::Image>();
    shade->color = Palette::shade;
    // The caption's rectangle ends at -35 and this stripe starts at -41, so it underlines the text
    // without touching it.
    GameSceneUi::Image(screen->transform(), "Stripe", color, kCentre, {0.0f, -44.0f}, {520.0f, 6.0f});
    GameSceneUi::Label(screen->transform(), "Caption", GameSceneUi::Term(term), 64, color, TextAnchor::MiddleCenter,
                       kCentre, {0.0f, 20.0f}, {1100.0f, 110.0f});
    auto* splash = screen->gameObject()->AddComponent<game::AlphaTransition>();
    splash->alphaTime = kSplashSeconds;
    return splash;
}

// The colours follow the player's side: being caught is red and escaping green, while for a thief
// being chased it is the reverse, caught green and escaped red.
void BuildResultScreens(engine::Transform* canvas, game::Gameplay& gameplay) {
    game::Fade* caught = ResultPanel(canvas, "CatchingPanel", "CAUGHT", Palette::alert);
    caught->onFinishedFadeIn.Subscribe(&gameplay, &game::Gameplay::CatchingPanel_OnFadeInFinish);
    gameplay.catchingPanel = caught;
    game::Fade* escaped = ResultPanel(canvas, "EscapingPanel", "ESCAPED", Palette::good);
    escaped->onFinishedFadeIn.Subscribe(&gameplay, &game::Gameplay::EscapingPanel_OnFadeInFinish);
    gameplay.escapingPanel = escaped;
    gameplay.thiefCatchedSplashScreen = Splash(canvas, "ThiefCaughtSplashScreen", "THIEF_CAUGHT", Palette::good);
    gameplay.thiefEscapedSplashScreen = Splash(canvas, "ThiefEscapedSplashScreen", "THIEF_ESCAPED", Palette::alert);
    gameplay.carTestEndSplashScreen = Splash(canvas, "CarTestEndSplashScreen", "TEST_DRIVE_OVER", Palette::gold);
    game::AlphaTransition* leftRoom = Splash(canvas, "LeftRoomSplashScreen", "LEFT_ROOM", Palette::label);
    // A child of the splash, so it appears and goes with that screen. It covers -82 to -138, clear
    // of the stripe, which ends at -47.
    engine::Button* tryAgain = GameSceneUi::Button(leftRoom->transform(), "TryAgainButton", GameSceneUi::Term("TRY_AGAIN"),
                                                   kCentre, {0.0f, -110.0f}, {260.0f, 56.0f});
    const engine::Ref<game::Gameplay> session(&gameplay);
    tryAgain->onClick.Subscribe([session] {
        if (game::Gameplay* live = session.Get()) {
            live->OnLeftRoomSplashScreen_TryAgain();
        }
    });
    gameplay.onLeftRoomSplashScreen = leftRoom;
}

void BuildLoadingScreens(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::RectTransform* connection = GameSceneUi::Stretched(canvas, "ConnectionLoadingPanel");
    connection->gameObject()->AddComponent<engine::Image>()->color = Palette::shade;
    auto* panel = connection->gameObject()->AddComponent<game::ConnectionLoadingPanel>();
    panel->labelText = GameSceneUi::Label(connection->transform(), "Label", GameSceneUi::Term("CONNECTING"), 32,
                                          Palette::text, TextAnchor::MiddleCenter, kCentre, {0.0f, 10.0f},
                                          {640.0f, 60.0f});
    // The track and the bar share one rectangle, and the bar is added second, so the track shows
    // wherever the bar is not filled yet. Change the position or size of both together.
    GameSceneUi::Image(connection->transform(), "BarTrack", Palette::track, kCentre, {0.0f, -50.0f}, {480.0f, 14.0f});
    panel->progressBarImage = GameSceneUi::Filled(connection->transform(), "Bar", Palette::gold, kCentre,
                                                  {0.0f, -50.0f}, {480.0f, 14.0f}, engine::Image::FillMethod::Horizontal);
    gameplay.connectionLoadingPanel = panel;

    engine::RectTransform* challenge = GameSceneUi::Stretched(canvas, "ChallengeLoadingPanel");
    challenge->gameObject()->AddComponent<engine::Image>()->color = Palette::shade;
    GameSceneUi::Label(challenge->transform(), "Label", GameSceneUi::Term("LOADING"), 32, Palette::text,
                       TextAnchor::MiddleCenter, kCentre, {0.0f, 0.0f}, {640.0f, 60.0f});
    gameplay.challengeLoadingPanel = challenge->gameObject()->AddComponent<game::ChallengeLoadingPanel>();
    gameplay.raceHUD = GameSceneUi::Stretched(canvas, "RaceHUD")->gameObject()->AddComponent<game::RaceHUD>();
}

// A dark button on the right edge (HudLayout stacks them), `row` steps below the middle.
engine::Button* SideButton(engine::Transform* canvas, const std::string& name, const char* term, int row) {
    // Rows 0, 1 and 2 start at heights 120, 66 and 12; with buttons 44 high that leaves gaps of
    // 10. HudLayout replaces the position but reads the size set here to stack the column.
    engine::Button* button = GameSceneUi::Button(canvas, name, GameSceneUi::Term(term), kRight,
                                                 {-16.0f, 120.0f - 54.0f * static_cast<float>(row)}, {140.0f, 44.0f});
    button->GetComponent<engine::Image>()->color = Palette::panel;
    if (engine::Transform* caption = button->transform()->Find("Text")) {
        auto* text = caption->gameObject()->GetComponent<engine::Text>();
        text->color = Palette::text;
        text->fontSize = 17;
    }
    return button;
}

// Creates the buttons from top to bottom and returns them in that order, which the layout keeps
// when stacking. It skips inactive ones, so camera and reset move up while the siren is hidden.
std::vector<engine::RectTransform*> BuildButtons(engine::Transform* canvas, game::Gameplay& gameplay,
                                                 CameraSwitch& cameraSwitch) {
    const engine::Ref<game::Gameplay> session(&gameplay);
    engine::Button* siren = SideButton(canvas, "SirenButton", "SIREN", 0);
    siren->onClick.Subscribe([session] {
        if (game::Gameplay* live = session.Get()) {
            live->TogglePoliceSiren();
        }
    });
    // H or the gamepad's left shoulder sound it from the keyboard or the pad while driving.
    auto* sirenKeys = siren->gameObject()->AddComponent<engine::ButtonShortcut>();
    sirenKeys->key = engine::KeyCode::H;
    sirenKeys->gamepadButton = engine::GamepadButton::LeftShoulder;
    gameplay.policeSirenButton = siren->GetComponent<engine::RectTransform>();
    // Starts hidden, since only police cars have a siren. The session holds the rectangle in
    // policeSirenButton and can reach the object through it.
    siren->gameObject()->SetActive(false);
    // The camera button acts on the scene's CameraSwitch and not on the session, so it needs a Ref
    // of its own.
    const engine::Ref<CameraSwitch> switcher(&cameraSwitch);
    engine::Button* camera = SideButton(canvas, "CameraButton", "CAMERA", 1);
    camera->onClick.Subscribe([switcher] {
        if (CameraSwitch* live = switcher.Get()) {
            live->Switch();
        }
    });
    engine::Button* reset = SideButton(canvas, "ResetCarButton", "RESET_CAR", 2);
    reset->onClick.Subscribe([session] {
        if (game::Gameplay* live = session.Get()) {
            live->Resetcar();
        }
    });
    return {siren->GetComponent<engine::RectTransform>(), camera->GetComponent<engine::RectTransform>(),
            reset->GetComponent<engine::RectTransform>()};
}

}  // namespace

// The debrief's Keep replay, Watch and Close buttons along its lower right edge.
void DebriefButtons(engine::Transform* screen, game::DebriefPanel* panel) {
    // The anchor is the lower right corner and the pivot as well, so each x offset gives a
    // button's right edge. At 150 wide, -30, -200 and -370 leave gaps of 20 and read Keep, Watch,
    // Close from left to right, unlike the order of creation.
    const engine::Ref<game::DebriefPanel> shown(panel);
    engine::Button* watch = GameSceneUi::Button(screen, "WatchButton", GameSceneUi::Term("WATCH_REPLAY"),
                                                {1.0f, 0.0f}, {-200.0f, 40.0f}, {150.0f, 44.0f});
    watch->onClick.Subscribe([shown] {
        if (game::DebriefPanel* live = shown.Get()) {
            live->Watch();
        }
    });
    engine::Button* keep = GameSceneUi::Button(screen, "KeepButton", GameSceneUi::Term("KEEP_REPLAY"),
                                               {1.0f, 0.0f}, {-370.0f, 40.0f}, {150.0f, 44.0f});
    keep->onClick.Subscribe([shown] {
        if (game::DebriefPanel* live = shown.Get()) {
            live->Keep();
        }
    });
    engine::Button* close = GameSceneUi::Button(screen, "CloseButton",
                                                GameSceneUi::Term("CLOSE_DEBRIEF"), {1.0f, 0.0f}, {-30.0f, 40.0f},
                                                {150.0f, 44.0f});
    close->onClick.Subscribe([shown] {
        if (game::DebriefPanel* live = shown.Get()) {
            live->Close();
        }
    });
}

// The chase debrief over the game: the route map on the left, the marks and the credits beside
// it, the speed and condition graph below, and its Watch and Close buttons. The Debrief button
// that opens it shows after a chase has ended.
void BuildDebrief(engine::Transform* canvas, game::Gameplay& gameplay) {
    // The ChaseDebrief goes on the session's own object, not under the canvas, so it is
    // independent of the screen being shown or hidden. The panel below only refers to it.
    auto* debrief = gameplay.gameObject()->AddComponent<game::ChaseDebrief>();
    debrief->gameplay = &gameplay;
    engine::RectTransform* screen = GameSceneUi::Stretched(canvas, "DebriefPanel");
    screen->gameObject()->AddComponent<engine::Image>()->color = Palette::shade;
    // On an object of its own that stays active, so it can show the Debrief button while shut.
    engine::RectTransform* holder = GameSceneUi::Rect(canvas, "Debrief", kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* panel = holder->gameObject()->AddComponent<game::DebriefPanel>();
    panel->debrief = debrief;
    panel->panel = screen->gameObject();
    // Filled by position, with no sprite in the last entry; reordering the list changes which mark
    // gets which shape.
    panel->markSprites = {UiShapes::Disc(), UiShapes::Ring(), UiShapes::Down(), UiShapes::Arrow(), nullptr};
    panel->dotSprite = UiShapes::Disc();
    // All parts of the left-hand block are anchored at the middle of the left edge. The map covers
    // x 40 to 480, and the summary and the graph start at 510, so widening the map by more than 30
    // would run into them.
    engine::RectTransform* box =
        GameSceneUi::Rect(screen->transform(), "DebriefMap", {0.0f, 0.5f}, {40.0f, 40.0f}, {440.0f, 440.0f});
    // Built by hand because the map needs a RawImage, so the raycast target has to be switched off
    // here too. White leaves the picture's colours as they are, and the alpha of 0.9 lets a little
    // of the shade through.
    auto* picture = box->gameObject()->AddComponent<engine::RawImage>();
    picture->color = engine::Color(1.0f, 1.0f, 1.0f, 0.9f);
    picture->raycastTarget = false;
    panel->map = box;
    panel->mapPicture = picture;
    // Read once, at build time: the session's map must be set before this runs, as a later
    // assignment would not reach the panel.
    panel->cityMap = gameplay.map;
    panel->summary = GameSceneUi::Label(screen->transform(), "DebriefSummary", "", 17, Palette::text,
                                        TextAnchor::UpperLeft, {0.0f, 0.5f}, {510.0f, 80.0f}, {700.0f, 400.0f});
    // The summary ends at -120 and the graph covers -145 to -255, with its text line directly
    // below. Only the rectangle is passed on, as the area to draw in.
    panel->graph = GameSceneUi::Image(screen->transform(), "DebriefGraph", Palette::track, {0.0f, 0.5f},
                                      {510.0f, -200.0f}, {560.0f, 110.0f})
                       ->GetComponent<engine::RectTransform>();
    panel->graphText = GameSceneUi::Label(screen->transform(), "DebriefGraphText", "", 14, Palette::label,
                                          TextAnchor::MiddleLeft, {0.0f, 0.5f}, {510.0f, -270.0f}, {700.0f, 24.0f});
    DebriefButtons(screen->transform(), panel);
    const engine::Ref<game::DebriefPanel> shown(panel);
    // Placed on the canvas and not on the debrief screen, because it has to be clickable while
    // that screen is inactive.
    engine::Button* open = GameSceneUi::Button(canvas, "DebriefButton", GameSceneUi::Term("DEBRIEF"), {0.5f, 1.0f},
                                               {0.0f, -236.0f}, {160.0f, 40.0f});
    open->GetComponent<engine::Image>()->color = Palette::panel;
    if (engine::Transform* caption = open->transform()->Find("Text")) {
        caption->gameObject()->GetComponent<engine::Text>()->color = Palette::text;
    }
    open->onClick.Subscribe([shown] {
        if (game::DebriefPanel* live = shown.Get()) {
            live->Open();
        }
    });
    panel->openButton = open->gameObject();
    // The button and the screen both start hidden, but the holder stays active. The panel has both
    // objects in openButton and `panel`, so it can bring them back.
    open->gameObject()->SetActive(false);
    screen->gameObject()->SetActive(false);
}

std::vector<engine::RectTransform*> GameSceneScreens::Build(engine::Transform* canvas, game::Gameplay& gameplay,
                                                            CameraSwitch& cameraSwitch) {
    // The call order is also the order under the canvas: the side buttons come first, so the
    // full-screen shades built afterwards lie over them. The vector is passed through unchanged,
    // siren first.
    std::vector<engine::RectTransform*> buttons = BuildButtons(canvas, gameplay, cameraSwitch);
    BuildLoadingScreens(canvas, gameplay);
    BuildResultScreens(canvas, gameplay);
    BuildDebrief(canvas, gameplay);
    return buttons;
}

}  // namespace content
