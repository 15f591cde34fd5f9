/*
 * Builds the driving HUD in code as a tree of panels, labels and bars. Control runs from
 * GameSceneHud::Build through one builder per block; each makes its elements under the canvas and
 * leaves pointers to them in Gameplay or in a component on the block, or registers them with
 * GameSceneUi::Instrument under a HUD type. The values set here are starting values, and later
 * updates go through those pointers and registrations. The game mode has to be chosen before
 * Build, because it decides how many rows the driving numbers get and so where the notice below
 * them sits.
 */
#include "content/game_scene/game_scene_hud.hpp"

#include <string>

#include <fmt/format.h>

#include "content/game_scene/dial_needle.hpp"
#include "content/game_scene/game_scene_ui.hpp"
#include "content/game_scene/graphic_follower.hpp"
#include "content/game_scene/ui_shapes.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/online/banner_clearance.hpp"
#include "game/gameplay/sight_panel.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/vehicle/gauge.hpp"
#include "game/vehicle/hud.hpp"

namespace content {
namespace {

using engine::TextAnchor;
using engine::Vector2;
using game::HUD;
using Palette = GameSceneUi::Palette;
using Fill = engine::Image::FillMethod;

// Anchors are fractions of the parent, with y growing upwards, so an offset into the canvas is
// negative from the top or right edge and positive from the left or bottom.
const Vector2 kTopLeft{0.0f, 1.0f};
const Vector2 kTop{0.5f, 1.0f};
const Vector2 kTopRight{1.0f, 1.0f};
const Vector2 kBottom{0.5f, 0.0f};
const Vector2 kLeft{0.0f, 0.5f};
const Vector2 kRight{1.0f, 0.5f};
const Vector2 kCentre{0.5f, 0.5f};

engine::Transform* Panel(engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                         Vector2 size) {
    return GameSceneUi::Image(parent, name, Palette::panel, anchor, position, size)->transform();
}

void BuildCredits(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::Transform* panel = Panel(canvas, "CreditsPanel", kTopLeft, {16.0f, -16.0f}, {260.0f, 52.0f});
    engine::Image* coin = GameSceneUi::Image(panel, "Coin", Palette::gold, kLeft, {12.0f, 0.0f}, {30.0f, 30.0f});
    coin->sprite = UiShapes::Disc();
    // The balance and the message line fill the same rectangle, so the two can't be read together:
    // the balance starts at 0 and the message starts empty.
    gameplay.creditsText = GameSceneUi::Label(panel, "CreditsText", "0", 30, Palette::gold, TextAnchor::MiddleLeft,
                                              kLeft, {54.0f, 0.0f}, {196.0f, 44.0f});
    gameplay.creditsInfoText = GameSceneUi::Label(panel, "CreditsInfoText", "", 22, Palette::text,
                                                  TextAnchor::MiddleLeft, kLeft, {54.0f, 0.0f}, {196.0f, 44.0f});
    auto* sound = panel->gameObject()->AddComponent<engine::AudioSource>();
    sound->clip = engine::ClipSynth::Get(engine::ClipSynth::Sound::Credits);
    sound->playOnAwake = false;
    sound->volume = 0.6f;
    gameplay.creditsAudio = sound;
    gameplay.creditsPositiveColor = Palette::good;
    gameplay.creditsNegativeColor = Palette::alert;
}

// A caption over a value: the chase counters and the opponent level.
engine::Text* CaptionedValue(engine::Transform* panel, const char* term, const char* value) {
    // Both lines fit the 52-unit panels exactly: 3 of margin, 18 of caption, 28 of value and 3 of
    // margin. Only the value is handed back for updating.
    GameSceneUi::Label(panel, "Caption", GameSceneUi::Term(term), 14, Palette::label, TextAnchor::UpperCenter, kTop,
                       {0.0f, -3.0f}, {190.0f, 18.0f});
    return GameSceneUi::Label(panel, "Value", value, 22, Palette::text, TextAnchor::LowerCenter, kBottom,
                              {0.0f, 3.0f}, {190.0f, 28.0f});
}

// Thief and police counters share one place left of the centre, so only one of the two can be read
// at a time. Centred at -110 with a width of 200, they run from -210 to -10 and leave a gap of 20
// to the level panel, which starts at 10.
void BuildCounters(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::Transform* thief = Panel(canvas, "ThiefCountsPanel", kTop, {-110.0f, -14.0f}, {200.0f, 52.0f});
    thief->gameObject()->AddComponent<game::BannerClearance>();
    gameplay.thiefCountsPanel = thief->gameObject()->GetComponent<engine::RectTransform>();
    gameplay.thiefCountsText = CaptionedValue(thief, "ESCAPES", "0/0(0%)");
    engine::Transform* police = Panel(canvas, "PoliceCountsPanel", kTop, {-110.0f, -14.0f}, {200.0f, 52.0f});
    police->gameObject()->AddComponent<game::BannerClearance>();
    gameplay.policeCountsPanel = police->gameObject()->GetComponent<engine::RectTransform>();
    gameplay.policeCountsText = CaptionedValue(police, "ARRESTS", "0/0(0%)");
}

void BuildLevelPanel(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::Transform* panel = Panel(canvas, "LevelPanel", kTop, {110.0f, -14.0f}, {200.0f, 52.0f});
    panel->gameObject()->AddComponent<game::BannerClearance>();
    gameplay.levelPanel = panel->gameObject()->GetComponent<engine::RectTransform>();
    gameplay.levelText = CaptionedValue(panel, "LEVEL", "-");
    // The two arrows lie on the same spot, so at most one should be active at a time.
    engine::Image* up = GameSceneUi::Image(panel, "LevelUp", Palette::good, kRight, {-14.0f, -6.0f}, {22.0f, 22.0f});
    up->sprite = UiShapes::Arrow();
    engine::Image* down =
        GameSceneUi::Image(panel, "LevelDown", Palette::alert, kRight, {-14.0f, -6.0f}, {22.0f, 22.0f});
    down->sprite = UiShapes::Down();
    // Both objects start inactive. The session gets the images, and enabling an image alone would
    // not show it while its object is inactive.
    up->gameObject()->SetActive(false);
    down->gameObject()->SetActive(false);
    gameplay.levelUp = up;
    gameplay.levelDown = down;
}

// The round sign with the limit in the session's unit and the caption below it, which warns
// while the car speeds in sight of the police. The instruments hide the face (one image, ring
// included) and both texts during a chase; the unit and the caption's plate follow the face,
// so that the sign goes as a whole.
void BuildSpeedLimit(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::RectTransform* panel =
        GameSceneUi::Rect(canvas, "AllowedMaxSpeedPanel", kTopRight, {-16.0f, -110.0f}, {130.0f, 130.0f});
    gameplay.allowedMaxSpeedPanel = panel;
    engine::Transform* root = panel->transform();
    engine::Image* face = GameSceneUi::Image(root, "Face", engine::Color::white, kTop, {0.0f, 0.0f}, {96.0f, 96.0f});
    face->sprite = UiShapes::SpeedSign();
    GameSceneUi::Instrument(face->transform(), gameplay, HUD::Type::GameplayMaxSpeedImage);
    const auto follow = [face](engine::Graphic* part) {
        part->gameObject()->AddComponent<GraphicFollower>()->leader = face;
    };
    engine::Text* limit = GameSceneUi::Label(root, "Limit", "80", 34, Palette::text, TextAnchor::MiddleCenter, kTop,
                                             {0.0f, -26.0f}, {90.0f, 40.0f});
    GameSceneUi::Instrument(limit->transform(), gameplay, HUD::Type::GameplayMaxSpeedText);
    engine::Text* unit = GameSceneUi::Label(root, "Unit", "", 13, Palette::text, TextAnchor::MiddleCenter, kTop,
                                            {0.0f, -62.0f}, {90.0f, 18.0f});
    unit->color = engine::Color(0.31f, 0.36f, 0.45f, 1.0f);
    GameSceneUi::Instrument(unit->transform(), gameplay, HUD::Type::SpeedUnit);
    follow(unit);
    // The warning's colours are made for a light plate.
    engine::Image* plate = GameSceneUi::Image(root, "WarningPlate", engine::Color(0.93f, 0.94f, 0.96f, 0.9f), kBottom,
                                              {0.0f, 0.0f}, {130.0f, 26.0f});
    follow(plate);
    engine::Text* warning = GameSceneUi::Label(plate->transform(), "Warning", GameSceneUi::Term("SPEED_LIMIT"), 16,
                                               Palette::text, TextAnchor::MiddleCenter, kCentre, {0.0f, 0.0f},
                                               {130.0f, 26.0f});
    // Longer translations shrink to the plate.
    warning->resizeTextForBestFit = true;
    // The upper bound equals the size given to Label, so a short caption keeps its 16 and only a
    // long one goes down, to 10 at the least.
    warning->resizeTextMinSize = 10;
    warning->resizeTextMaxSize = 16;
    GameSceneUi::Instrument(warning->transform(), gameplay, HUD::Type::GameplayMaxText);
}

// A captioned bar: a track and its filled image, returned.
engine::Image* Bar(engine::Transform* parent, const char* term, engine::Color color) {
    // Track and fill have the same rectangle, and the fill is made second so that it lies on top.
    // In the 280-wide plates that use it, the caption ends at 90 and the track begins at 280 - 10
    // - 170 = 100, so they stay 10 apart.
    GameSceneUi::Label(parent, "Caption", GameSceneUi::Term(term), 14, Palette::label, TextAnchor::MiddleLeft, kLeft,
                       {10.0f, 0.0f}, {80.0f, 20.0f});
    GameSceneUi::Image(parent, "Track", Palette::track, kRight, {-10.0f, 0.0f}, {170.0f, 12.0f});
    return GameSceneUi::Filled(parent, "Fill", color, kRight, {-10.0f, 0.0f}, {170.0f, 12.0f}, Fill::Horizontal);
}

// The top-centre blocks are stacked by hand: this panel runs from -76 to -152, the sight timer's
// root from -160 to -220, and the police panel starts at -226. A change of one height means moving
// the blocks below it.
void BuildThiefPanel(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::RectTransform* panel = GameSceneUi::Rect(canvas, "ThiefModePanel", kTop, {0.0f, -76.0f}, {300.0f, 76.0f});
    panel->gameObject()->AddComponent<game::BannerClearance>();
    engine::Image* cap = GameSceneUi::Filled(panel->transform(), "ChaseIndicator", Palette::police, kTop,
                                             {0.0f, 0.0f}, {30.0f, 30.0f}, Fill::Radial360);
    cap->sprite = UiShapes::Disc();
    cap->SetEnabled(false);
    GameSceneUi::Instrument(cap->transform(), gameplay, HUD::Type::GameplayPoliceCap);
    engine::Transform* stamina = Panel(panel->transform(), "StaminaGauge", kBottom, {0.0f, 0.0f}, {280.0f, 30.0f});
    gameplay.policestaminaimage = Bar(stamina, "STAMINA", Palette::good);
    // The gauge has its own switch under the panel's, so activating the panel alone does not show
    // the stamina; the gauge's object has to be activated too.
    stamina->gameObject()->SetActive(false);
    gameplay.thiefmodepanel = panel->gameObject();
    panel->gameObject()->SetActive(false);
}

void BuildPolicePanel(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::RectTransform* panel =
        GameSceneUi::Rect(canvas, "PoliceModePanel", kTop, {0.0f, -226.0f}, {300.0f, 30.0f});
    panel->gameObject()->AddComponent<game::BannerClearance>();
    engine::Transform* health = Panel(panel->transform(), "ThiefHealthBar", kBottom, {0.0f, 0.0f}, {280.0f, 30.0f});
    auto* bar = health->gameObject()->AddComponent<game::StaminiaBar>();
    bar->fillImage = Bar(health, "HEALTH", Palette::alert);
    gameplay.thiefStaminiaBar = bar;
    gameplay.policemodepanel = panel->gameObject();
    panel->gameObject()->SetActive(false);
}

// The engine-speed dial: a ring, a needle turned by game::Gauge and drawn by DialNeedle, the
// road speed and its unit in the middle, the gear above its right edge and the engine-speed
// bar below. It sits right of the bottom centre, where the chase camera leaves the road free
// between the player's car and the pedals.
void BuildGauge(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::RectTransform* panel = GameSceneUi::Rect(canvas, "GaugePanel", kBottom, {200.0f, 16.0f}, {160.0f, 170.0f});
    gameplay.gaugePanel = panel;
    engine::Transform* root = panel->transform();
    engine::Image* face = GameSceneUi::Image(root, "Dial", Palette::panel, kTop, {0.0f, 0.0f}, {140.0f, 140.0f});
    face->sprite = UiShapes::Disc();
    engine::Transform* dial = face->transform();
    GameSceneUi::Image(dial, "Ring", Palette::track, kCentre, {0.0f, 0.0f}, {136.0f, 136.0f})->sprite =
        UiShapes::Ring();
    // The needle is a bare rectangle with no image. Gauge and DialNeedle share its transform: the
    // first turns it and the second draws the dots from it, so both must be given the same one.
    engine::RectTransform* needle = GameSceneUi::Rect(dial, "Needle", kCentre, {0.0f, 0.0f}, {4.0f, 4.0f});
    auto* gauge = root->gameObject()->AddComponent<game::Gauge>();
    gauge->gameplay = &gameplay;
    gauge->arrow = needle->transform();
    auto* drawn = root->gameObject()->AddComponent<DialNeedle>();
    drawn->arrow = needle->transform();
    // The dots stay inside the ring: its outer radius is 136 / 2 = 68, and even the largest dot, 9
    // across, reaches only 66.5 when centred at 62.
    drawn->radius = 62.0f;
    drawn->innerRadius = 40.0f;
    constexpr int kDots = 4;
    for (int d = 0; d < kDots; ++d) {
        // Sizes fall from 9 to 6 in the order in which the dots are added to DialNeedle, so that
        // order decides how the needle tapers. kDots must stay below 10, since the tenth dot would
        // have size 0.
        const float size = 9.0f - static_cast<float>(d);
        engine::Image* dot = GameSceneUi::Image(dial, fmt::format("NeedleDot_{}", d), Palette::alert, kCentre,
                                                {0.0f, 0.0f}, {size, size});
        dot->sprite = UiShapes::Disc();
        drawn->dots.emplace_back(dot->GetComponent<engine::RectTransform>());
    }
    engine::Text* speed = GameSceneUi::Label(dial, "Speed", "0", 40, Palette::text, TextAnchor::MiddleCenter, kCentre,
                                             {0.0f, 6.0f}, {110.0f, 46.0f});
    GameSceneUi::Instrument(speed->transform(), gameplay, HUD::Type::Speed);
    engine::Text* unit = GameSceneUi::Label(dial, "Unit", "", 14, Palette::label, TextAnchor::MiddleCenter, kCentre,
                                            {0.0f, -24.0f}, {100.0f, 20.0f});
    GameSceneUi::Instrument(unit->transform(), gameplay, HUD::Type::SpeedUnit);
    engine::Transform* gearBox = Panel(root, "GearBox", kTopRight, {0.0f, 0.0f}, {34.0f, 34.0f});
    engine::Text* gear = GameSceneUi::Label(gearBox, "Gear", "1", 22, Palette::gold, TextAnchor::MiddleCenter, kCentre,
                                            {0.0f, 0.0f}, {34.0f, 34.0f});
    GameSceneUi::Instrument(gear->transform(), gameplay, HUD::Type::Gear);
    GameSceneUi::Image(root, "RpmTrack", Palette::track, kBottom, {0.0f, 6.0f}, {140.0f, 8.0f});
    engine::Image* rpm =
        GameSceneUi::Filled(root, "RpmBar", Palette::gold, kBottom, {0.0f, 6.0f}, {140.0f, 8.0f}, Fill::Horizontal);
    rpm->fillAmount = 0.0f;
    GameSceneUi::Instrument(rpm->transform(), gameplay, HUD::Type::RPMGauge);
}

// Both the numbers panel and the save notice are placed from these two values, so moving the block
// or changing the row height keeps the notice under the numbers.
constexpr float kNumbersTop = -308.0f;
constexpr float kNumberRowHeight = 24.0f;

// The term serves both as translation key and as the start of the child names, so a different term
// per row keeps the names apart. Row 0 begins 8 below the panel's top and row 2 at -8 - 24 * 2 =
// -56.
void NumberRow(engine::Transform* panel, int row, const char* term, game::Gameplay& gameplay, HUD::Type type) {
    const float y = -8.0f - kNumberRowHeight * static_cast<float>(row);
    GameSceneUi::Label(panel, fmt::format("{}Caption", term), GameSceneUi::Term(term), 15, Palette::label,
                       TextAnchor::MiddleLeft, kTopLeft, {10.0f, y}, {100.0f, 22.0f});
    engine::Text* value = GameSceneUi::Label(panel, fmt::format("{}Value", term), "", 17, Palette::text,
                                             TextAnchor::MiddleRight, kTopRight, {-10.0f, y}, {120.0f, 22.0f});
    GameSceneUi::Instrument(value->transform(), gameplay, type);
}

// Only the chase modes have a chase whose time the last row shows.
bool ShowsChaseTime() {
    // The mode is read while the HUD is being built, so a later change neither adds nor removes
    // the row.
    const game::AppConst::GameMode mode = game::GameScene::gameMode;
    return mode == game::AppConst::GameMode::Thief || mode == game::AppConst::GameMode::Police;
}

// Has to match the rows BuildNumbers makes, since the panel's height and the notice's position are
// worked out from it.
int NumberRows() { return ShowsChaseTime() ? 3 : 2; }

void BuildNumbers(engine::Transform* canvas, game::Gameplay& gameplay) {
    const float height = 16.0f + kNumberRowHeight * static_cast<float>(NumberRows());
    engine::Transform* panel = Panel(canvas, "NumbersPanel", kTopLeft, {16.0f, kNumbersTop}, {230.0f, height});
    gameplay.numbersPanel = panel->gameObject()->GetComponent<engine::RectTransform>();
    NumberRow(panel, 0, "TIME", gameplay, HUD::Type::ElapsedTime);
    NumberRow(panel, 1, "DISTANCE", gameplay, HUD::Type::TotalDistance);
    if (ShowsChaseTime()) {
        NumberRow(panel, 2, "CHASE_TIME", gameplay, HUD::Type::CurrentChaseElapsedTime);
    }
}

// Under the driving numbers, whose totals it is about; hidden until a save fails.
void BuildSaveFailed(engine::Transform* canvas, game::Gameplay& gameplay) {
    // The 22 is the panel's 16 of margin plus a gap of 6. With three rows the numbers end at -308
    // - 88 = -396 and the notice starts at -308 - 22 - 72 = -402; with two rows it starts at -378.
    const float top = kNumbersTop - 22.0f - kNumberRowHeight * static_cast<float>(NumberRows());
    engine::Transform* panel = Panel(canvas, "SaveFailedPanel", kTopLeft, {16.0f, top}, {300.0f, 30.0f});
    gameplay.saveFailedPanel = panel->gameObject()->GetComponent<engine::RectTransform>();
    const std::string notice = GameSceneUi::Term(game::Gameplay::saveFailedTerm);
    gameplay.saveFailedText = GameSceneUi::Label(panel, "SaveFailedText", notice, 16, Palette::alert,
                                                 TextAnchor::MiddleCenter, kCentre, {0.0f, 0.0f}, {290.0f, 26.0f});
    panel->gameObject()->SetActive(false);
}

}  // namespace

// The line of sight: the out-of-sight timer against its need while a chase runs (a bar and its
// words), and the opponent level with its recent moves under the level panel.
void BuildSightPanel(engine::Transform* canvas, game::Gameplay& gameplay) {
    engine::RectTransform* root = GameSceneUi::Rect(canvas, "SightPanel", kTop, {0.0f, -160.0f}, {420.0f, 60.0f});
    root->gameObject()->AddComponent<game::BannerClearance>();
    // SightPanel sits on the root, which stays active, and is given the plate below as the part to
    // show and hide. If the root were switched off instead, the component would stop with it and
    // could not bring the timer back.
    auto* sight = root->gameObject()->AddComponent<game::SightPanel>();
    sight->gameplay = &gameplay;
    engine::Transform* plate = Panel(root->transform(), "SightTimer", kTop, {0.0f, 0.0f}, {420.0f, 56.0f});
    sight->text = GameSceneUi::Label(plate, "SightText", "", 18, Palette::text, TextAnchor::MiddleCenter, kTop,
                                     {0.0f, -4.0f}, {400.0f, 26.0f});
    GameSceneUi::Image(plate, "SightTrack", Palette::track, kBottom, {0.0f, 10.0f}, {380.0f, 10.0f});
    sight->fill = GameSceneUi::Filled(plate, "SightFill", Palette::good, kBottom, {0.0f, 10.0f}, {380.0f, 10.0f},
                                      Fill::Horizontal);
    sight->plate = plate->gameObject();
    plate->gameObject()->SetActive(false);
    // Parented to the canvas and not to the plate, so the level's moves can show while the timer
    // is hidden. The level panel ends at -14 - 52 = -66, which leaves 6 above this line, and both
    // end at 210 on the right.
    sight->levelText = GameSceneUi::Label(canvas, "LevelMoves", "", 16, Palette::label, TextAnchor::MiddleLeft, kTop,
                                          {130.0f, -72.0f}, {160.0f, 20.0f});
    sight->levelText->gameObject()->AddComponent<game::BannerClearance>();
}

// Each builder depends only on the canvas, the session, the game mode and shared constants, not on
// another's result, so the order matters just for siblings that overlap, where the later one lies
// on top. A second call would add a second set and leave the session's pointers on the new one.
void GameSceneHud::Build(engine::Transform* canvas, game::Gameplay& gameplay) {
    BuildCredits(canvas, gameplay);
    BuildNumbers(canvas, gameplay);
    BuildSaveFailed(canvas, gameplay);
    BuildCounters(canvas, gameplay);
    BuildLevelPanel(canvas, gameplay);
    BuildThiefPanel(canvas, gameplay);
    BuildPolicePanel(canvas, gameplay);
    BuildSpeedLimit(canvas, gameplay);
    BuildGauge(canvas, gameplay);
    BuildSightPanel(canvas, gameplay);
}

}  // namespace content
