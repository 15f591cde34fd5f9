/*
 * Equips a driving session for challenge mode: it places the race starts in the city and fills in
 * the screens around them. Build takes the manager, loading panel and race screen from the
 * session, so these must exist before it runs. Usable race plans become challenge objects under
 * the manager, then the challenge panel is made and linked to it. The race screen comes last
 * because its exit button calls that panel. Texts that change during play are created empty and
 * stored in fields of the component that shows them.
 */
#include "content/game_scene/game_scene_challenges.hpp"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/city/city_layout.hpp"
#include "content/game_scene/game_scene_ui.hpp"
#include "content/race/race_scene.hpp"
#include "content/race/race_track_plan.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/online/banner_clearance.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_panel.hpp"
#include "game/race/challenge_race.hpp"
#include "game/race/challenge_trigger.hpp"
#include "game/race/race_hud.hpp"
#include "game/ui/fade.hpp"
#include "game/ui/map_marker.hpp"

namespace content {
namespace {

using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;

// Anchors are fractions of the parent's rectangle, with (0, 0) at the bottom left and (1, 1) at
// the top right. Offsets from a top anchor therefore need a negative y to move down into the
// parent, and offsets from the right edge a negative x.
const Vector2 kCentre{0.5f, 0.5f};
const Vector2 kTop{0.5f, 1.0f};
const Vector2 kTopLeft{0.0f, 1.0f};
const Vector2 kTopRight{1.0f, 1.0f};

// Seconds the panels take to fade.
constexpr float kFadeSeconds = 0.4f;

// Characters without a case of their own are charged the technical price.
int PriceOf(RaceTrackPlan::Character character) {
    switch (character) {
        case RaceTrackPlan::Character::Fast:
            return GameSceneChallenges::kFastPrice;
        case RaceTrackPlan::Character::FigureEight:
            return GameSceneChallenges::kFigureEightPrice;
        default:
            return GameSceneChallenges::kTechnicalPrice;
    }
}

// Needs a plan with at least one gate, which Build checks first. The object stands at the first
// gate and faces along it, so its child volume inherits both position and heading.
game::ChallengeRace* BuildChallenge(const RaceTrackPlan& plan, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(fmt::format("ChallengeRace_{:02}", plan.index), parent);
    const RaceTrackPose& start = plan.gates.front();
    object->transform()->SetPosition(start.position);
    object->transform()->SetRotation(engine::Quaternion::LookRotation(start.forward, {0.0f, 1.0f, 0.0f}));
    auto* challenge = object->AddComponent<game::ChallengeRace>();
    // Scene name and object name both come from the plan's own index, not from the position in the
    // manager's list, so they stay right when other plans are skipped.
    challenge->sceneName = RaceScene::Name(plan.index);
    challenge->price = PriceOf(plan.character);
    challenge->laps = GameSceneChallenges::kLaps;
    challenge->direction = plan.direction;
    challenge->mapMarker = object->AddComponent<game::MapMarker>();

    engine::GameObject* volume = engine::GameObject::Create("Trigger", object->transform());
    // Raised by half its height so that the box stands on the gate's ground instead of being half
    // buried: a box 6 high would have its centre at 3 and reach from 0 to 6.
    volume->transform()->SetLocalPosition({0.0f, 0.5f * GameSceneChallenges::kTriggerHeight, 0.0f});
    auto* box = volume->AddComponent<engine::BoxCollider>();
    // In the gate's frame x runs across the road and z along it, so the width spans the road and
    // the depth is the stretch a car drives through.
    box->SetSize({GameSceneChallenges::kTriggerWidth, GameSceneChallenges::kTriggerHeight,
                  GameSceneChallenges::kTriggerDepth});
    // As a trigger the box reports cars without blocking the road.
    box->SetIsTrigger(true);
    auto* trigger = volume->AddComponent<game::ChallengeTrigger>();
    trigger->trigger = box;
    challenge->trigger = trigger;
    return challenge;
}

// For texts that are filled in later, hence the empty string. Fixed captions such as PRICE go
// straight to GameSceneUi::Label with their term.
engine::Text* PanelLabel(engine::Transform* parent, const std::string& name, int size, engine::Color color,
                         Vector2 position, Vector2 extent = {520.0f, 40.0f}) {
    return GameSceneUi::Label(parent, name, "", size, color, TextAnchor::MiddleCenter, kTop, position, extent);
}

// A button in `color` with a light caption.
void Style(engine::Button& button, engine::Color color) {
    // The button must carry an Image on its own object, as the result is used unchecked. The
    // caption is optional: without a child called "Text" just the background is coloured.
    button.GetComponent<engine::Image>()->color = color;
    if (engine::Transform* caption = button.transform()->Find("Text")) {
        auto* text = caption->gameObject()->GetComponent<engine::Text>();
        text->color = Palette::text;
        text->fontSize = 18;
    }
}

// A template so that a lambda with captures can be passed straight on to the click event. The
// caption is looked up from a term, so callers pass a key and not the finished text.
template <class Handler>
engine::Button* PanelButton(engine::Transform* parent, const std::string& name, const char* term, Vector2 position,
                            engine::Color color, Handler handler) {
    engine::Button* button = GameSceneUi::Button(parent, name, GameSceneUi::Term(term), kTop, position, {250.0f, 48.0f});
    Style(*button, color);
    button->onClick.Subscribe(handler);
    return button;
}

// Builds the panel in two columns centred 130 units left and right of the middle. Buttons 250 wide
// then reach from 5 to 255 on either side, which leaves a gap of 10 between them and fits the
// backdrop's half width of 280.
game::ChallengePanel* BuildPanel(engine::Transform* canvas) {
    engine::Image* backdrop =
        GameSceneUi::Image(canvas, "ChallengePanel", Palette::shade, kCentre, {0.0f, 20.0f}, {560.0f, 400.0f});
    engine::Transform* root = backdrop->transform();
    auto* panel = backdrop->gameObject()->AddComponent<game::ChallengePanel>();
    auto* fade = backdrop->gameObject()->AddComponent<game::Fade>();
    fade->fadeMode = game::Fade::FadeMode::In;
    fade->duration = kFadeSeconds;
    panel->titleText = PanelLabel(root, "Title", 34, Palette::gold, {0.0f, -20.0f});
    panel->numberText = PanelLabel(root, "Number", 20, Palette::label, {0.0f, -62.0f});
    GameSceneUi::Label(root, "PriceLabel", GameSceneUi::Term("PRICE"), 20, Palette::label, TextAnchor::MiddleCenter,
                       kTop, {-130.0f, -100.0f}, {240.0f, 30.0f});
    GameSceneUi::Label(root, "RewardLabel", GameSceneUi::Term("REWARD"), 20, Palette::label, TextAnchor::MiddleCenter,
                       kTop, {130.0f, -100.0f}, {240.0f, 30.0f});
    panel->priceText = PanelLabel(root, "Price", 30, Palette::text, {-130.0f, -130.0f}, {240.0f, 40.0f});
    panel->rewardText = PanelLabel(root, "Reward", 30, Palette::gold, {130.0f, -130.0f}, {240.0f, 40.0f});
    panel->bestLapTimeText = PanelLabel(root, "BestLap", 22, Palette::text, {-130.0f, -180.0f}, {240.0f, 34.0f});
    panel->bestRaceTimeText = PanelLabel(root, "BestRace", 22, Palette::text, {130.0f, -180.0f}, {240.0f, 34.0f});
    // The click handlers capture this reference instead of the raw pointer, so a click that
    // arrives after the panel is destroyed finds nothing and does nothing.
    const engine::Ref<game::ChallengePanel> self(panel);
    panel->creditsButton = PanelButton(root, "CompeteButton", "COMPETE", {-130.0f, -240.0f}, Palette::police, [self] {
        if (game::ChallengePanel* live = self.Get()) {
            live->CreditsButton_OnClick();
        }
    });
    panel->rewardedVideoButton = PanelButton(root, "VideoButton", "WATCH_VIDEO", {130.0f, -240.0f}, Palette::panel, [self] {
        if (game::ChallengePanel* live = self.Get()) {
            live->RewardedVideoButton_OnClick();
        }
    });
    panel->practiceButton = PanelButton(root, "PracticeButton", "PRACTICE", {-130.0f, -310.0f}, Palette::panel, [self] {
        if (game::ChallengePanel* live = self.Get()) {
            live->PracticeButton_OnClick();
        }
    });
    // Unlike the other three, this button is not stored in a panel field; its handler is all that
    // ties it to the panel.
    PanelButton(root, "CloseButton", "CLOSE", {130.0f, -310.0f}, Palette::panel, [self] {
        if (game::ChallengePanel* live = self.Get()) {
            live->Hide(true);
        }
    });
    // Keys and the gamepad reach its buttons while it is up (they drive otherwise).
    backdrop->gameObject()->AddComponent<engine::FocusScope>()->firstSelected = panel->creditsButton;
    return panel;
}

// Adds the contents to a loading panel that already exists. The track is created before the fill,
// at the same place and size, so that the fill is drawn over it.
void FillLoadingPanel(game::ChallengeLoadingPanel& loading) {
    engine::Transform* root = loading.transform();
    GameSceneUi::Image(root, "BarTrack", Palette::track, kCentre, {0.0f, -50.0f}, {480.0f, 14.0f});
    loading.progressBarImage = GameSceneUi::Filled(root, "Bar", Palette::gold, kCentre, {0.0f, -50.0f},
                                                   {480.0f, 14.0f}, engine::Image::FillMethod::Horizontal);
    auto* fade = loading.gameObject()->AddComponent<game::Fade>();
    fade->fadeMode = game::Fade::FadeMode::In;
    fade->duration = kFadeSeconds;
    // The panel is given its fade explicitly, so the component has to be added and configured
    // first.
    loading.fade = fade;
}

// Like PanelLabel, but with a free anchor and alignment, since the race screen places texts both
// at a corner of its box and at the screen's centre.
engine::Text* HudLabel(engine::Transform* parent, const std::string& name, int size, engine::Color color,
                       TextAnchor alignment, Vector2 anchor, Vector2 position, Vector2 extent) {
    return GameSceneUi::Label(parent, name, "", size, color, alignment, anchor, position, extent);
}

// Fills the existing race screen. Lap and time texts are children of the box and measured from its
// top-left corner, so they move with it; the message, finish panel, reward and exit button hang
// from the screen's root.
void FillRaceHud(game::RaceHUD& hud, const engine::Ref<game::ChallengePanel>& panel) {
    engine::Transform* root = hud.transform();
    engine::Image* box = GameSceneUi::Image(root, "RaceBox", Palette::panel, kTop, {0.0f, -84.0f}, {300.0f, 150.0f});
    box->gameObject()->AddComponent<game::BannerClearance>();
    engine::Transform* left = box->transform();
    hud.playerPositionText = HudLabel(left, "Position", 46, Palette::gold, TextAnchor::MiddleLeft, kTopLeft,
                                      {14.0f, -8.0f}, {140.0f, 56.0f});
    hud.playerElapsedLapsText = HudLabel(left, "PlayerLaps", 28, Palette::text, TextAnchor::MiddleLeft, kTopLeft,
                                         {150.0f, -14.0f}, {90.0f, 44.0f});
    hud.raceLapsText = HudLabel(left, "RaceLaps", 28, Palette::label, TextAnchor::MiddleLeft, kTopLeft,
                                {236.0f, -14.0f}, {60.0f, 44.0f});
    hud.raceElapsedLapsText = HudLabel(left, "RaceLap", 18, Palette::label, TextAnchor::MiddleLeft, kTopLeft,
                                       {150.0f, -54.0f}, {140.0f, 24.0f});
    hud.lapTimeText = HudLabel(left, "LapTime", 24, Palette::text, TextAnchor::MiddleLeft, kTopLeft,
                               {14.0f, -78.0f}, {220.0f, 32.0f});
    // The lowest row: it starts 112 below the box's top and is 32 high, so it ends at 144 and just
    // fits the box's 150.
    hud.raceTimeText = HudLabel(left, "RaceTime", 24, Palette::label, TextAnchor::MiddleLeft, kTopLeft,
                                {14.0f, -112.0f}, {220.0f, 32.0f});
    // Both markers take the same square, starting at 240, just past the lap time text that ends at
    // 14 + 220 = 234. They are meant as alternatives: with both shown, the later one would cover
    // the other.
    engine::Image* up = GameSceneUi::Image(left, "LapTimeUp", Palette::good, kTopLeft, {240.0f, -82.0f}, {24.0f, 24.0f});
    engine::Image* down = GameSceneUi::Image(left, "LapTimeDown", Palette::alert, kTopLeft, {240.0f, -82.0f}, {24.0f, 24.0f});
    hud.lapTimeUpImage = up;
    hud.lapTimeDownImage = down;
    hud.messageText = HudLabel(root, "Message", 120, Palette::gold, TextAnchor::MiddleCenter, kCentre, {0.0f, 80.0f},
                               {400.0f, 160.0f});
    engine::Image* finish =
        GameSceneUi::Image(root, "FinishPanel", Palette::shade, kCentre, {0.0f, -30.0f}, {520.0f, 160.0f});
    GameSceneUi::Label(finish->transform(), "Caption", GameSceneUi::Term("FINISH"), 48, Palette::gold,
                       TextAnchor::MiddleCenter, kTop, {0.0f, -16.0f}, {500.0f, 70.0f});
    hud.finishPanel = finish->gameObject();
    // Starts hidden together with its caption, which is a child. The field holds the whole object,
    // so one switch shows or hides both.
    finish->gameObject()->SetActive(false);
    // A child of the root, not of the finish panel, so its visibility is separate. It still lands
    // inside the panel: the panel covers y from 50 to -110, its caption 34 to -36, and this text
    // -38 to -82. Being created later, it is drawn on top.
    hud.finalRewardText = HudLabel(root, "FinalReward", 30, Palette::text, TextAnchor::MiddleCenter, kCentre,
                                   {0.0f, -60.0f}, {720.0f, 44.0f});
    // Below the column of side buttons, clear of the race box and the finish panel.
    engine::Button* exit = GameSceneUi::Button(root, "ExitRaceButton", GameSceneUi::Term("EXIT"), kTopRight,
                                               {-36.0f, -300.0f}, {140.0f, 44.0f});
    Style(*exit, Palette::panel);
    // Leaving a race is handled by the challenge panel, not by this screen, which is why the panel
    // reference is passed in and captured.
    exit->onClick.Subscribe([panel] {
        if (game::ChallengePanel* live = panel.Get()) {
            live->ExitButton_OnClick();
        }
    });
}

}  // namespace

void GameSceneChallenges::Build(engine::Transform* canvas, game::Gameplay& gameplay, const CityLayout& city) {
    game::ChallengeManager* manager = gameplay.challengeManager.Get();
    game::ChallengeLoadingPanel* loading = gameplay.challengeLoadingPanel.Get();
    game::RaceHUD* hud = gameplay.raceHUD.Get();
    // Checked before anything is created, so a missing part leaves the session without challenges
    // but not with half-built ones.
    if (manager == nullptr || loading == nullptr || hud == nullptr) {
        engine::LogError("game scene: the challenges need their manager, loading panel and race screen");
        return;
    }
    int offered = 0;
    for (const std::optional<RaceTrackPlan>& plan : PlanRaces(city)) {
        // A plan may be absent or have no gates, and BuildChallenge reads the first gate. Of four
        // entries with one absent and one without gates, two are offered.
        if (plan && !plan->gates.empty()) {
            manager->challenges.emplace_back(BuildChallenge(*plan, manager->transform()));
            ++offered;
        }
    }
    // Built even when no race is offered, so the manager has its panel in either case. It must
    // precede FillRaceHud, which needs the reference for the exit button.
    game::ChallengePanel* panel = BuildPanel(canvas);
    manager->panel = panel;
    manager->loadingPanel = loading;
    FillLoadingPanel(*loading);
    FillRaceHud(*hud, engine::Ref<game::ChallengePanel>(panel));
    engine::LogInfo("game scene: {} challenge races offered", offered);
}

}  // namespace content
