/*
 * Builds the menu's panels in code: the options, leaderboards and rate-us windows, the local
 * leaderboard screen and the replays screen. Modal makes the frame they share and returns the
 * plate for their contents, together with the close button and the root object. Each builder then
 * adds its game component, subscribes that component's methods to the controls and stores the
 * controls in its fields, so the component must exist before the controls are wired. The windows
 * carry their component on the modal's root. The two screens carry it on a holder around the
 * modal, which lets them switch the root off while the component's own object stays active.
 */
#include "content/menu_screens.hpp"

#include <utility>
#include <vector>

#include "content/game_scene/game_scene_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/cancel_shortcut.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/menu/leaderboard_button.hpp"
#include "game/menu/leaderboard_screen.hpp"
#include "game/menu/leaderboards_modal_panel.hpp"
#include "game/menu/replays_screen.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/ui/language_selector.hpp"
#include "game/ui/localized_text.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/rate_us_button.hpp"
#include "game/ui/rate_us_modal.hpp"
#include "game/ui/set_language.hpp"

namespace content {
namespace {

using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;
using Mode = game::LeaderboardsHelper::Mode;

// Anchors are fractions of the parent with y up, so offsets from a top anchor go down with
// negative y: {30, -20} from kTopLeft is 30 to the right and 20 below the corner.
const Vector2 kCentre{0.5f, 0.5f};
const Vector2 kTop{0.5f, 1.0f};
const Vector2 kTopLeft{0.0f, 1.0f};
const Vector2 kTopRight{1.0f, 1.0f};
// Button gives this colour to its plates, and the replays screen receives it as its row colour, so
// the two stay equal.
constexpr engine::Color kPlate{0.1f, 0.13f, 0.2f, 0.92f};
// Left edges of the options' controls, plate units.
constexpr float kColumn = 260.0f;
// The switches are 250 wide: the left one runs from 260 to 510, which leaves 10 before this
// column, and the right one ends at 770 on the 800-wide options plate.
constexpr float kColumn2 = 520.0f;
constexpr engine::Color kModal{0.04f, 0.05f, 0.08f, 1.0f};
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kBox{0.22f, 0.26f, 0.34f, 1.0f};

// A modal: a shade over the whole screen that takes every click (`name`, returned in `root`)
// holding a plate of `size` in its centre with a title and a close button at its top.
engine::Image* Modal(engine::Transform* canvas, const std::string& name, const char* title, Vector2 size,
                     engine::Button*& close, engine::GameObject*& root) {
    // The plate is a child of the shade's object, so the shade covers the canvas behind it and the
    // two are shown and hidden together.
    engine::RectTransform* screen = GameSceneUi::Stretched(canvas, name);
    auto* shade = screen->gameObject()->AddComponent<engine::Image>();
    shade->color = kShade;
    // The root is the shade's object, not the plate: switching it off hides the shade, the plate
    // and all the contents at once.
    root = screen->gameObject();
    engine::Image* plate = GameSceneUi::Image(screen->transform(), "Plate", kModal, kCentre, {0.0f, 0.0f}, size);
    plate->raycastTarget = true;
    // The title's width leaves room for the close button. On an 800-wide plate it is 560, so the
    // title ends at 590 while the button, 160 wide and 20 from the right edge, begins at 620.
    engine::Text* heading = GameSceneUi::Label(plate->transform(), "Title", title, 36, Palette::gold,
                                               TextAnchor::MiddleLeft, kTopLeft, {30.0f, -20.0f}, {size.x - 240.0f, 50.0f});
    // With an empty title no LocalizedText is added here, so a caller can localize the heading
    // with its own term without putting two such components on one text.
    if (title[0] != '\0') {
        MenuScreens::Localize(heading, title, true);
    }
    close = MenuScreens::TermButton(plate->transform(), "CloseButton", "CLOSE", kTopRight, {-20.0f, -20.0f},
                                    {160.0f, 50.0f});
    // Keys and the gamepad stay inside the open modal, starting on its close button (a panel may
    // name another first control), and Escape or B press that button.
    root->AddComponent<engine::FocusScope>()->firstSelected = close;
    root->AddComponent<engine::CancelShortcut>()->button = close;
    return plate;
}

// The control a modal built by Modal focuses when it opens, instead of its close button.
void FirstFocus(engine::GameObject& root, engine::Selectable* first) {
    // Relies on the FocusScope that Modal adds to the root, so `root` must come from Modal. The
    // last call wins, as it simply replaces the earlier control.
    root.GetComponent<engine::FocusScope>()->firstSelected = first;
}

// A drop-down list of `options`, 260 x 40 plate units, its top left at `position`.
engine::Dropdown* Dropdown(engine::Transform* p, const std::string& name, std::vector<std::string> options,
                           Vector2 position) {
    engine::Dropdown* list = engine::UiFactory::CreateDropdown(p, name, std::move(options));
    auto* rect = list->GetComponent<engine::RectTransform>();
    rect->Anchor(kTopLeft, kTopLeft);
    rect->anchoredPosition = position;
    rect->sizeDelta = {260.0f, 40.0f};
    // The caption is styled only when the list has one; the list itself is returned either way.
    if (engine::Text* caption = list->captionText.Get()) {
        caption->fontSize = 22;
    }
    return list;
}

// A caption translated from `term`.
engine::Text* Caption(engine::Transform* parent, const std::string& name, const char* term, Vector2 position,
                      float width) {
    // The raw term is just the first content of the label; Localize replaces it straight away.
    engine::Text* text = GameSceneUi::Label(parent, name, term, 20, Palette::label, TextAnchor::MiddleLeft, kTopLeft,
                                            position, {width, 40.0f});
    MenuScreens::Localize(text, term);
    return text;
}

// One toggle per language of the localization table, side by side in a row at height `y` of the
// plate. The toggles are children of the list's rectangle, so their x counts from kColumn.
void BuildLanguages(engine::Transform* plate, float y) {
    Caption(plate, "LanguageCaption", "LANGUAGE", {30.0f, y}, 225.0f);
    engine::RectTransform* list = GameSceneUi::Rect(plate, "Languages", kTopLeft, {kColumn, y}, {510.0f, 40.0f});
    list->gameObject()->AddComponent<game::LanguageSelector>();
    auto* group = list->gameObject()->AddComponent<engine::ToggleGroup>();
    float x = 0.0f;
    for (const engine::TermTable::Language& language : engine::LocalizationManager::Languages()) {
        // Room for three toggles: they start at 0, 172 and 344, and the last ends at 509 of the
        // 510 available. The next x would be 516, so the loop stops and further languages get no
        // toggle.
        if (x > 360.0f) {
            break;
        }
        // The caption is the language's name from the table and is not localized, so it reads the
        // same whatever the current language is.
        engine::Toggle* toggle =
            MenuScreens::Toggle(list->transform(), "Language_" + language.code, language.name, {x, 0.0f}, 165.0f);
        toggle->SetGroup(group);
        // The code travels with the toggle: SetLanguage sits on the same object and holds the
        // language that this toggle stands for.
        toggle->gameObject()->AddComponent<game::SetLanguage>()->_Language = language.code;
        x += 172.0f;
    }
}

void BuildVolume(engine::Transform* p, game::OptionsPanel& panel) {
    Caption(p, "VolumeCaption", "VOLUME", {30.0f, -90.0f}, 225.0f);
    engine::Slider* volume = engine::UiFactory::CreateSlider(p, "VolumeSlider");
    auto* volumeRect = volume->GetComponent<engine::RectTransform>();
    volumeRect->Anchor(kTopLeft, kTopLeft);
    // The slider is 24 high and its caption 40, so it starts 8 lower to share the caption's middle
    // line: -98 - 12 and -90 - 20 are both -110.
    volumeRect->anchoredPosition = {kColumn, -98.0f};
    volumeRect->sizeDelta = {400.0f, 24.0f};
    // The subscription holds the panel's address, so the panel component has to be created before
    // this function runs.
    volume->onValueChanged.Subscribe(&panel, &game::OptionsPanel::OnVolumeSliderChangeValue);
    panel.volumeSlider = volume;
}

// The quality button and the four switches below it.
void BuildGraphics(engine::Transform* p, game::OptionsPanel& panel) {
    Caption(p, "GraphicsCaption", "GRAPHICS_QUALITY", {30.0f, -150.0f}, 225.0f);
    // One row of the table below. The two member pointers name the panel method that handles a
    // change and the panel field that keeps the toggle, which lets a single loop wire all the
    // switches.
    struct Switch {
        const char* name;
        const char* caption;
        Vector2 position;
        void (game::OptionsPanel::*handler)(bool);
        engine::Ref<engine::Toggle> game::OptionsPanel::*field;
    };
    // The switches form two columns and two rows, 50 apart. A further switch needs a row here with
    // its own free position; the loop does the rest.
    const Switch switches[] = {
        {"FogToggle", "FOG", {kColumn, -210.0f}, &game::OptionsPanel::SetFog, &game::OptionsPanel::fogToggle},
        {"ShadowsToggle", "SHADOWS", {kColumn2, -210.0f}, &game::OptionsPanel::SetShadows, &game::OptionsPanel::shadowsToggle},
        {"MipmapsToggle", "MIPMAPS", {kColumn, -260.0f}, &game::OptionsPanel::SetMipmaps, &game::OptionsPanel::mipmapsToggle},
        {"FxToggle", "EFFECTS", {kColumn2, -260.0f}, &game::OptionsPanel::SetFX, &game::OptionsPanel::fxToggle},
    };
    for (const Switch& s : switches) {
        engine::Toggle* toggle = MenuScreens::Toggle(p, s.name, s.caption, s.position, 250.0f);
        // The toggle is created with the raw term as its caption, and the translation is put on
        // the label found beneath it.
        MenuScreens::Localize(toggle->GetComponentInChildren<engine::Text>(), s.caption);
        toggle->onValueChanged.Subscribe(&panel, s.handler);
        // The dot binds tighter than the member pointer operator, so this is the panel's field
        // selected by s.field.
        panel.*s.field = toggle;
    }
    // Made with Button instead of TermButton, so no LocalizedText is attached to a caption that is
    // handed to the panel below. At 50 high it starts 5 above the 40-high caption, which puts both
    // middles at -170.
    engine::Button* quality = MenuScreens::Button(p, "QualityButton", "QUALITY", kTopLeft, {kColumn, -145.0f}, {170.0f, 50.0f});
    quality->onClick.Subscribe(&panel, &game::OptionsPanel::ToggleQualityGraphics);
    panel.graphicsQualityToggleTooltip = quality->GetComponentInChildren<engine::Text>();
}

void BuildUnitAndSteering(engine::Transform* p, game::OptionsPanel& panel) {
    Caption(p, "UnitCaption", "SPEED_UNIT", {30.0f, -330.0f}, 225.0f);
    // The group is also the parent of both unit toggles, so their positions count from its upper
    // left corner at kColumn.
    auto* unitGroup = GameSceneUi::Rect(p, "UnitGroup", kTopLeft, {kColumn, -330.0f}, {510.0f, 40.0f})
                          ->gameObject()->AddComponent<engine::ToggleGroup>();
    engine::Toggle* kmh = MenuScreens::Toggle(unitGroup->transform(), "KmhToggle", "KMH", {0.0f, 0.0f}, 200.0f);
    // The offset is relative to the group: 520 - 260 = 260 places this toggle at 520 on the plate,
    // in line with the right column of switches.
    engine::Toggle* mph =
        MenuScreens::Toggle(unitGroup->transform(), "MphToggle", "MPH", {kColumn2 - kColumn, 0.0f}, 200.0f);
    MenuScreens::Localize(kmh->GetComponentInChildren<engine::Text>(), "KMH");
    MenuScreens::Localize(mph->GetComponentInChildren<engine::Text>(), "MPH");
    kmh->SetGroup(unitGroup);
    mph->SetGroup(unitGroup);
    // Subscribed after the toggles have joined their group, so a change raised while grouping them
    // could not reach the panel before its fields are set.
    kmh->onValueChanged.Subscribe(&panel, &game::OptionsPanel::KmhUnitToggle);
    mph->onValueChanged.Subscribe(&panel, &game::OptionsPanel::MPHUnitToggle);
    panel.kmhToggle = kmh;
    panel.mphToggle = mph;

    Caption(p, "SteeringCaption", "STEERING_MODE", {30.0f, -400.0f}, 225.0f);
    engine::Dropdown* steering =
        Dropdown(p, "SteeringDropdown",
                 {GameSceneUi::Term("STEERING_BUTTONS"), GameSceneUi::Term("STEERING_ACCELEROMETER")}, {kColumn, -400.0f});
    steering->onValueChanged.Subscribe(&panel, &game::OptionsPanel::SetSteeringMode);
    panel.steeringDropdown = steering;
}

// The lowest row of the options plate: it starts at 530 and is 40 high, so it ends at 570 of the
// plate's 600.
void BuildTouchControls(engine::Transform* p, game::OptionsPanel& panel) {
    Caption(p, "TouchControlsCaption", "TOUCH_CONTROLS", {30.0f, -530.0f}, 225.0f);
    // Entries in the order of the record's values.
    engine::Dropdown* touch = Dropdown(p, "TouchControlsDropdown",
                                       {GameSceneUi::Term("TOUCH_AFTER_FIRST"), GameSceneUi::Term("TOUCH_ALWAYS"),
                                        GameSceneUi::Term("TOUCH_NEVER")},
                                       {kColumn, -530.0f});
    touch->onValueChanged.Subscribe(&panel, &game::OptionsPanel::SetTouchControls);
    panel.touchControlsDropdown = touch;
}

}  // namespace

// Takes the button made by GameSceneUi and restyles it. The plate and the caption are each looked
// up and left alone when absent, but callers that go on to use the caption count on it being
// there.
engine::Button* MenuScreens::Button(engine::Transform* parent, const std::string& name, const std::string& caption,
                                    Vector2 anchor, Vector2 position, Vector2 size) {
    engine::Button* button = GameSceneUi::Button(parent, name, caption, anchor, position, size);
    if (auto* plate = button->GetComponent<engine::Image>()) {
        plate->color = kPlate;
    }
    if (auto* text = button->GetComponentInChildren<engine::Text>()) {
        text->color = Palette::text;
        // The caption's size follows the height: the 50-high close button gets 24 units, a 48-high
        // leaderboard button gets 20.
        text->fontSize = size.y >= 50.0f ? 24 : 20;
        text->rectTransform()->Stretch(6.0f, 2.0f, 6.0f, 2.0f);
    }
    return button;
}

// Adds a component on every call, so it is meant to be called once per text. The term and the case
// are set before Apply, which then fills in the text at once.
void MenuScreens::Localize(engine::Text* text, const char* term, bool upperCase) {
    auto* localized = text->gameObject()->AddComponent<game::LocalizedText>();
    localized->term = term;
    localized->upperCase = upperCase;
    localized->Apply();
}

// The caption starts as the raw term and is translated immediately; its font size still comes from
// the height rule in Button. Use Button itself when other code is to write the caption.
engine::Button* MenuScreens::TermButton(engine::Transform* parent, const std::string& name, const char* term,
                                        Vector2 anchor, Vector2 position, Vector2 size) {
    engine::Button* button = Button(parent, name, term, anchor, position, size);
    Localize(button->GetComponentInChildren<engine::Text>(), term, true);
    return button;
}

engine::Toggle* MenuScreens::Toggle(engine::Transform* parent, const std::string& name, const std::string& caption,
                                    Vector2 position, float width) {
    engine::Toggle* toggle = engine::UiFactory::CreateToggle(parent, name, caption);
    auto* rect = toggle->GetComponent<engine::RectTransform>();
    rect->Anchor(kTopLeft, kTopLeft);
    rect->anchoredPosition = position;
    rect->sizeDelta = {width, 40.0f};
    // The box is found by its child name, so it keeps its default look if the factory's toggle has
    // no child called "Background".
    if (engine::Transform* box = toggle->transform()->Find("Background")) {
        box->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {30.0f, 30.0f};
        box->gameObject()->GetComponent<engine::Image>()->color = kBox;
    }
    if (engine::Graphic* check = toggle->graphic.Get()) {
        check->color = Palette::gold;
    }
    if (auto* label = toggle->GetComponentInChildren<engine::Text>()) {
        label->color = Palette::text;
        label->fontSize = 20;
        // The label fills the toggle except for 40 units on the left, which keeps the text clear
        // of the 30-unit box.
        label->rectTransform()->Stretch(40.0f, 0.0f, 0.0f, 0.0f);
    }
    return toggle;
}

// The rows are placed by hand, from the volume at -90 down to the touch controls at -530. A new
// row needs a free height, or a taller plate together with moved rows.
game::OptionsPanel* MenuScreens::BuildOptions(engine::Transform* canvas) {
    engine::Button* close = nullptr;
    engine::GameObject* root = nullptr;
    engine::Image* plate = Modal(canvas, "OptionsPanel", "OPTIONS", {800.0f, 600.0f}, close, root);
    engine::Transform* p = plate->transform();
    // Created before the rows because each of the Build functions that takes the panel subscribes
    // its methods and fills its fields.
    auto* panel = root->AddComponent<game::OptionsPanel>();
    close->onClick.Subscribe(panel, &game::OptionsPanel::Close);
    BuildVolume(p, *panel);
    BuildGraphics(p, *panel);
    BuildUnitAndSteering(p, *panel);
    BuildLanguages(p, -470.0f);
    BuildTouchControls(p, *panel);
    // Has to follow BuildVolume, which sets volumeSlider; before that the field holds no slider to
    // focus.
    FirstFocus(*root, panel->volumeSlider.Get());
    return panel;
}

game::LeaderboardsModalPanel* MenuScreens::BuildLeaderboards(engine::Transform* canvas) {
    engine::Button* close = nullptr;
    engine::GameObject* root = nullptr;
    engine::Image* plate = Modal(canvas, "LeaderboardsPanel", "LEADERBOARDS", {800.0f, 560.0f}, close, root);
    engine::Transform* p = plate->transform();
    auto* panel = root->AddComponent<game::LeaderboardsModalPanel>();
    close->onClick.Subscribe(panel, &game::LeaderboardsModalPanel::Close);
    const game::LeaderboardIds& ids = game::LeaderboardIds::Current();
    // Boards fill two columns from the top, even indices on the left and odd ones on the right.
    // Index 3 gives x = 410 and y = -100 - 70 = -170, the right button of the second row.
    for (int mode = 0; mode < game::LeaderboardIds::kFirstChallengeBoard; ++mode) {
        const float x = mode % 2 == 0 ? 30.0f : 410.0f;
        const float y = -100.0f - 70.0f * static_cast<float>(mode / 2);
        engine::Button* button = Button(p, "Leaderboard_" + ids.boards()[static_cast<std::size_t>(mode)].mode,
                                        ids.boards()[static_cast<std::size_t>(mode)].title, kTopLeft, {x, y},
                                        {360.0f, 48.0f});
        // The board's index is cast directly to the mode, so the boards' order and the values of
        // Mode must agree, or a button would open another board.
        button->gameObject()->AddComponent<game::LeaderboardButton>()->mode = static_cast<Mode>(mode);
        // The first board takes the focus when the panel opens, in place of the close button set
        // by Modal.
        if (mode == 0) {
            FirstFocus(*root, button);
        }
    }
    // This position is the one the loop would give to index 7 (x = 410, y = -100 - 210), so the
    // loop has to end before that index for the place to stay free.
    engine::Button* all = TermButton(p, "Leaderboard_All", "ALL_LEADERBOARDS", kTopLeft, {410.0f, -310.0f}, {360.0f, 48.0f});
    all->gameObject()->AddComponent<game::LeaderboardButton>()->mode = Mode::All;
    // Anchored to the middle of the lower edge, 30 above it, so it keeps that place if the plate's
    // height changes.
    engine::Button* report = TermButton(p, "ReportButton", "REPORT_SCORES", {0.5f, 0.0f}, {0.0f, 30.0f}, {360.0f, 56.0f});
    report->onClick.Subscribe(panel, &game::LeaderboardsModalPanel::Report);
    return panel;
}

game::RateUsModal* MenuScreens::BuildRateUs(engine::Transform* canvas) {
    engine::Button* close = nullptr;
    engine::GameObject* root = nullptr;
    engine::Image* plate = Modal(canvas, "RateUsModal", "", {800.0f, 320.0f}, close, root);
    engine::Transform* p = plate->transform();
    auto* modal = root->AddComponent<game::RateUsModal>();
    modal->closeButton = close;
    // The heading is fetched by the name Modal gives it; renaming "Title" there would break this
    // lookup.
    modal->titleText = p->Find("Title")->gameObject()->GetComponent<engine::Text>();
    // Localized here without capitals, unlike the headings that Modal localizes itself.
    Localize(modal->titleText.Get(), "RATE_US");
    modal->messageText = GameSceneUi::Label(p, "Message", "", 20, Palette::text, TextAnchor::MiddleCenter, kCentre,
                                            {0.0f, 10.0f}, {760.0f, 100.0f});
    Localize(modal->messageText.Get(), "RATE_US_MESSAGE");
    engine::Button* rate = TermButton(p, "RateButton", "RATE_US", {0.5f, 0.0f}, {0.0f, 30.0f}, {260.0f, 56.0f});
    // The RateUsButton is added to the object that already carries the button, and the modal keeps
    // this component, not the button.
    modal->rateUsButton = rate->gameObject()->AddComponent<game::RateUsButton>();
    close->onClick.Subscribe(modal, &game::RateUsModal::Close);
    return modal;
}

void MenuScreens::BuildLeaderboardScreen(engine::Transform* canvas) {
    // The component lives on this holder and the modal is its child. The root can therefore be
    // switched off at the end without deactivating the screen component's object.
    engine::RectTransform* holder = GameSceneUi::Stretched(canvas, "LeaderboardScreen");
    auto* screen = holder->gameObject()->AddComponent<game::LeaderboardScreen>();
    engine::Button* close = nullptr;
    engine::GameObject* root = nullptr;
    engine::Image* plate =
        Modal(holder->transform(), "LeaderboardScreenPanel", "MY_RECORDS", {1080.0f, 660.0f}, close, root);
    close->onClick.Subscribe(screen, &game::LeaderboardScreen::Close);
    // The screen gets the modal's root as its panel, the same object that is switched off below.
    screen->panel = root;
    engine::Transform* p = plate->transform();

    engine::ScrollRect* scroll = engine::UiFactory::CreateScrollView(p, "Boards");
    auto* scrollRect = scroll->GetComponent<engine::RectTransform>();
    scrollRect->Anchor(kTopLeft, kTopLeft);
    scrollRect->anchoredPosition = {20.0f, -90.0f};
    scrollRect->sizeDelta = {640.0f, 550.0f};
    scroll->GetComponent<engine::Image>()->color = {1.0f, 1.0f, 1.0f, 0.06f};
    engine::RectTransform* content = scroll->content.Get();
    constexpr float kRow = 44.0f;
    // The content is as tall as all the rows together, 44 units each, so the last board can be
    // scrolled into view.
    content->sizeDelta = {0.0f, kRow * game::LeaderboardIds::kBoards};
    for (int mode = 0; mode < game::LeaderboardIds::kBoards; ++mode) {
        // Rows are 44 apart and 40 high, which leaves a gap of 4. Board 2 starts at -2 - 88 = -90.
        engine::Button* row = Button(content->transform(), "Board_" + std::to_string(mode), "", kTopLeft,
                                     {4.0f, -2.0f - kRow * static_cast<float>(mode)}, {620.0f, kRow - 4.0f});
        // The button's own caption is hidden because three labels take its place. This comes
        // before those labels are added, so the lookup can't find one of them instead.
        row->GetComponentInChildren<engine::Text>()->gameObject()->SetActive(false);
        engine::Transform* r = row->transform();
        game::LeaderboardScreen::Row line;
        line.button = row;
        // Three columns with gaps of 10 on the 620-wide row: the title from 10 to 270, the best
        // from 280 to 430, and the date from 440 to 610, measured from the right edge.
        line.title = GameSceneUi::Label(r, "Title", "", 20, Palette::text, TextAnchor::MiddleLeft, {0.0f, 0.5f},
                                        {10.0f, 0.0f}, {260.0f, 36.0f});
        line.best = GameSceneUi::Label(r, "Best", "", 20, Palette::gold, TextAnchor::MiddleRight, {0.0f, 0.5f},
                                       {280.0f, 0.0f}, {150.0f, 36.0f});
        line.date = GameSceneUi::Label(r, "Date", "", 18, Palette::label, TextAnchor::MiddleRight, {1.0f, 0.5f},
                                       {-10.0f, 0.0f}, {170.0f, 36.0f});
        // Rows are appended in board order, so the index in `rows` is the board's index.
        screen->rows.push_back(line);
    }
    // The history takes the space right of the list: the list ends at 660, and this 380-wide
    // column runs from 680 to 1060 on the 1080-wide plate.
    screen->historyTitle = GameSceneUi::Label(p, "HistoryTitle", "", 24, Palette::gold, TextAnchor::MiddleLeft,
                                              kTopRight, {-20.0f, -90.0f}, {380.0f, 40.0f});
    // Twelve lines fit below the history title: the last starts at -140 - 440 = -580 and ends at
    // -616, inside the 660-high plate. The index in `history` counts from the top.
    for (int i = 0; i < 12; ++i) {
        const float y = -140.0f - 40.0f * static_cast<float>(i);
        game::LeaderboardScreen::HistoryRow line;
        line.date = GameSceneUi::Label(p, "HistoryDate_" + std::to_string(i), "", 18, Palette::label,
                                       TextAnchor::MiddleLeft, kTopRight, {-220.0f, y}, {180.0f, 36.0f});
        line.value = GameSceneUi::Label(p, "HistoryValue_" + std::to_string(i), "", 20, Palette::text,
                                        TextAnchor::MiddleRight, kTopRight, {-20.0f, y}, {190.0f, 36.0f});
        screen->history.push_back(line);
    }
    // Hidden only once everything is built and stored. The holder stays active.
    root->SetActive(false);
}

namespace {

// Rows the replays screen shows: every retained session and a few kept ones.
constexpr int kReplayRows = 30;

// Creates a fixed set of empty rows once and hands them to the screen, each with its button and
// four labels. No replay data is read here.
void BuildReplayRows(engine::Transform* plate, game::ReplaysScreen& screen) {
    engine::ScrollRect* scroll = engine::UiFactory::CreateScrollView(plate, "Replays");
    auto* scrollRect = scroll->GetComponent<engine::RectTransform>();
    scrollRect->Anchor(kTopLeft, kTopLeft);
    scrollRect->anchoredPosition = {20.0f, -90.0f};
    scrollRect->sizeDelta = {640.0f, 470.0f};
    scroll->GetComponent<engine::Image>()->color = {1.0f, 1.0f, 1.0f, 0.06f};
    engine::RectTransform* content = scroll->content.Get();
    constexpr float kRow = 44.0f;
    // 30 rows of 44 make the content 1320 high in a view of 470, so the list scrolls.
    content->sizeDelta = {0.0f, kRow * kReplayRows};
    for (int i = 0; i < kReplayRows; ++i) {
        engine::Button* row = MenuScreens::Button(content->transform(), "Replay_" + std::to_string(i), "", kTopLeft,
                                                  {4.0f, -2.0f - kRow * static_cast<float>(i)}, {620.0f, kRow - 4.0f});
        // Hides the button's caption before the row's labels exist, while the lookup can't return
        // one of them.
        row->GetComponentInChildren<engine::Text>()->gameObject()->SetActive(false);
        engine::Transform* r = row->transform();
        const Vector2 left{0.0f, 0.5f};
        game::ReplaysScreen::Row line;
        line.button = row;
        // The four columns leave gaps of 10: the mode from 10 to 160, the date from 170 to 370,
        // the length from 380 to 460 and the kept mark from 470 to 610.
        line.mode = GameSceneUi::Label(r, "Mode", "", 20, Palette::text, TextAnchor::MiddleLeft, left, {10.0f, 0.0f},
                                       {150.0f, 36.0f});
        line.date = GameSceneUi::Label(r, "Date", "", 18, Palette::label, TextAnchor::MiddleLeft, left,
                                       {170.0f, 0.0f}, {200.0f, 36.0f});
        line.length = GameSceneUi::Label(r, "Length", "", 20, Palette::text, TextAnchor::MiddleRight, left,
                                         {380.0f, 0.0f}, {80.0f, 36.0f});
        line.kept = GameSceneUi::Label(r, "Kept", "", 18, Palette::gold, TextAnchor::MiddleRight, left,
                                       {470.0f, 0.0f}, {140.0f, 36.0f});
        screen.rows.push_back(line);
    }
    // A child of the plate and not of the scrolled content, so it stays in place over the list's
    // area.
    screen.emptyText = GameSceneUi::Label(plate, "NoReplays", "NO_REPLAYS_YET", 24, Palette::label,
                                          TextAnchor::MiddleCenter, kTopLeft, {40.0f, -260.0f}, {600.0f, 60.0f});
    MenuScreens::Localize(screen.emptyText.Get(), "NO_REPLAYS_YET");
}

}  // namespace

game::ReplaysScreen* MenuScreens::BuildReplaysScreen(engine::Transform* canvas) {
    engine::RectTransform* holder = GameSceneUi::Stretched(canvas, "ReplaysScreen");
    auto* screen = holder->gameObject()->AddComponent<game::ReplaysScreen>();
    // Rows get this colour from Button as well, so the screen knows the colour they start with.
    screen->rowColor = kPlate;
    engine::Button* close = nullptr;
    engine::GameObject* root = nullptr;
    engine::Image* plate = Modal(holder->transform(), "ReplaysScreenPanel", "REPLAYS", {1000.0f, 580.0f}, close, root);
    close->onClick.Subscribe(screen, &game::ReplaysScreen::Close);
    screen->panel = root;
    engine::Transform* p = plate->transform();
    // The rows and the empty text are filled in through the screen's fields, so the component is
    // created first.
    BuildReplayRows(p, *screen);
    screen->chosenText = GameSceneUi::Label(p, "Chosen", "", 20, Palette::gold, TextAnchor::MiddleLeft, kTopRight,
                                            {-20.0f, -90.0f}, {300.0f, 40.0f});
    engine::Button* watch = TermButton(p, "WatchButton", "WATCH_REPLAY", kTopRight, {-20.0f, -150.0f}, {300.0f, 56.0f});
    watch->onClick.Subscribe(screen, &game::ReplaysScreen::Watch);
    screen->watchButton = watch;
    // Without a term, because the caption is handed to the screen as keepText; a LocalizedText
    // here would write to the same text.
    engine::Button* keep = Button(p, "KeepButton", "", kTopRight, {-20.0f, -220.0f}, {300.0f, 56.0f});
    keep->onClick.Subscribe(screen, &game::ReplaysScreen::ToggleKeep);
    screen->keepButton = keep;
    screen->keepText = keep->GetComponentInChildren<engine::Text>();
    // The focus starts on the watch button, replacing the close button that Modal chose.
    FirstFocus(*root, watch);
    // Only the modal is switched off; the returned screen sits on the holder, which remains
    // active.
    root->SetActive(false);
    return screen;
}

}  // namespace content
