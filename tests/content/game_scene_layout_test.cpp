/*
 * Checks that the game's canvas stays readable and clear of the touch controls on screens of many
 * sizes. Tests start a session without physics, change the static screen size, step one frame so
 * the layout follows, and then compare rectangles in screen pixels. An instrument is measured by
 * what it really draws: the clipped rects of its visible graphics are merged into one. The same
 * approach checks that each control's face lies on its button, and a last test measures the texts
 * in each language of the term table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/math/rect.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/app_const.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "tests/content/game_session_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Rect;
using game::AppConst;

// The screens the game is played on, from the smallest window to full HD, 4:3 to 16:9 and a
// wider 21:9 monitor.
const struct Resolution {
    int width;
    int height;
} kResolutions[] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 1024}, {1280, 800},
                    {1280, 720},  {1366, 768},  {1600, 900},  {1920, 1080}, {2560, 1080}};

// One instrument, panel or button of the canvas: its name and the screen rect (pixels) of
// everything it draws, children that overflow it included.
struct Drawn {
    std::string name;
    Rect rect;
};

// The part of `graphic`'s screen rect that its masks (up to `root`) let through.
Rect Clipped(const engine::Graphic& graphic, const GameObject& root) {
    // Starts at the graphic itself and walks up, cutting the rect by each mask found. A graphic
    // from x = 0 to 100 under a mask from 20 to 60 is left with 20 to 60. If the two do not meet,
    // the right edge falls left of the left edge, and DrawnRect drops such a rect.
    Rect r = graphic.rectTransform()->ScreenRect();
    for (const engine::Transform* t = graphic.transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject()->GetComponent<engine::RectMask2D>() != nullptr) {
            const Rect mask = t->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
            r = Rect::MinMaxRect(std::max(r.xMin(), mask.xMin()), std::max(r.yMin(), mask.yMin()),
                                 std::min(r.xMax(), mask.xMax()), std::min(r.yMax(), mask.yMax()));
        }
        // Tested after the mask check, so a mask on the root itself still counts while those above
        // it do not.
        if (t == root.transform()) {
            break;
        }
    }
    return r;
}

// Merges the visible graphics under the root into one bounding rect, or gives nothing if none is
// visible. Gaps are covered too: parts from x = 0 to 10 and from 30 to 50 give 0 to 50, so a
// control in the gap would count as covered.
std::optional<Rect> DrawnRect(const GameObject& root) {
    std::optional<Rect> bounds;
    for (const engine::Graphic* graphic : root.GetComponentsInChildren<engine::Graphic>()) {
        // Disabled or fully transparent graphics take up layout space but draw nothing, so they
        // must not widen the bounds.
        if (!graphic->isActiveAndEnabled() || graphic->color.a <= 0.0f) {
            continue;
        }
        const Rect r = Clipped(*graphic, root);
        if (r.width <= 0.0f || r.height <= 0.0f) {
            continue;
        }
        bounds = bounds ? Rect::MinMaxRect(std::min(bounds->xMin(), r.xMin()), std::min(bounds->yMin(), r.yMin()),
                                           std::max(bounds->xMax(), r.xMax()), std::max(bounds->yMax(), r.yMax()))
                        : r;
    }
    return bounds;
}

// Position and size in whole pixels, for failure messages.
std::string Describe(const Rect& r) { return fmt::format("({:.0f}, {:.0f}) {:.0f} x {:.0f}", r.x, r.y, r.width, r.height); }

class GameSceneLayoutTest : public content::testing::GameSessionTest {
protected:
    GameSceneLayoutTest() : GameSessionTest(WithoutPhysics()) {}

    // Static because it supplies the base class's constructor argument.
    static content::testing::GameSessionOptions WithoutPhysics() {
        content::testing::GameSessionOptions options;
        options.physics = false;
        return options;
    }

    // The screen size and the touch controls are static and outlive the fixture. Without this, the
    // last resolution tried, a forced draw mode or a hidden button would carry over into the next
    // test.
    void TearDown() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        GameSessionTest::TearDown();
        engine::TouchControls::Reset();
    }

    // Opens the game scene in `mode` with the catalogue's first car for it and waits for the start.
    void Start(AppConst::GameMode mode) {
        const bool police = mode == AppConst::GameMode::Police;
        // The lookup may find no car; value() then throws and the test fails here, before a
        // session is loaded without one.
        const auto car = (police ? game::GameSettings::GetFirstPoliceCarSetting(true)
                                 : game::GameSettings::GetFirstCivilCarSetting(true))
                             .value();
        LoadSession(mode, car->name);
    }

    static engine::Canvas* Canvas() {
        GameObject* object = GameObject::Find("GameCanvas");
        return object != nullptr ? object->GetComponent<engine::Canvas>() : nullptr;
    }

    // Every visible part of the canvas except the faces of the controls (they lie on the
    // controls' own rects) and full-screen layers.
    static std::vector<Drawn> Instruments() {
        std::vector<Drawn> parts;
        engine::Transform* canvas = Canvas()->transform();
        const Rect screen(0.0f, 0.0f, static_cast<float>(engine::Screen::width),
                          static_cast<float>(engine::Screen::height));
        for (int i = 0; i < canvas->childCount(); ++i) {
            const GameObject* child = canvas->GetChild(i)->gameObject();
            if (!child->activeInHierarchy() || child->name == "TouchControlFaces") {
                continue;
            }
            const std::optional<Rect> r = DrawnRect(*child);
            // A layer is left out when it fills the screen both ways. At 640x480 a fade of 640 x
            // 480 goes, while a bar of 640 x 40 stays and is checked.
            if (r && !(r->width >= screen.width && r->height >= screen.height)) {
                parts.push_back({child->name, *r});
            }
        }
        return parts;
    }

    // Hidden controls are left out because they claim no space; their rects are read afresh for
    // the current screen size.
    static std::vector<Drawn> Controls() {
        std::vector<Drawn> controls;
        for (const std::string& name : engine::TouchControls::ButtonNames()) {
            if (engine::TouchControls::IsVisible(name)) {
                controls.push_back({name, engine::TouchControls::ButtonRect(name)});
            }
        }
        return controls;
    }

    // At every resolution: the instruments stay on screen and clear of the controls and of
    // each other.
    void ExpectNothingOverlaps(const std::vector<std::string>& expected) {
        for (const Resolution& r : kResolutions) {
            engine::Screen::width = r.width;
            engine::Screen::height = r.height;
            // One frame lets the canvas and the controls lay themselves out for the new size
            // before they are measured.
            Step(1);
            const std::string at = fmt::format("at {}x{}", r.width, r.height);
            const std::vector<Drawn> parts = Instruments();
            const std::vector<Drawn> controls = Controls();
            // Without this the checks below could pass on an empty canvas, since they compare only
            // the parts that were found.
            for (const std::string& name : expected) {
                EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const Drawn& d) { return d.name == name; }))
                    << name << " is shown " << at;
            }
            for (std::size_t a = 0; a < parts.size(); ++a) {
                const Rect& rect = parts[a].rect;
                // Half a pixel of tolerance absorbs rounding from the canvas's scaling.
                EXPECT_TRUE(rect.xMin() >= -0.5f && rect.yMin() >= -0.5f && rect.xMax() <= r.width + 0.5f &&
                            rect.yMax() <= r.height + 0.5f)
                    << parts[a].name << " " << Describe(rect) << " leaves the screen " << at;
                for (const Drawn& control : controls) {
                    EXPECT_FALSE(rect.Overlaps(control.rect))
                        << parts[a].name << " " << Describe(rect) << " covers the control " << control.name << " "
                        << Describe(control.rect) << " " << at;
                }
                // Starting at a + 1 compares each pair once and no part with itself: three parts
                // give 0-1, 0-2 and 1-2.
                for (std::size_t b = a + 1; b < parts.size(); ++b) {
                    EXPECT_FALSE(rect.Overlaps(parts[b].rect))
                        << parts[a].name << " " << Describe(rect) << " overlaps " << parts[b].name << " "
                        << Describe(parts[b].rect) << " " << at;
                }
            }
        }
    }
};

TEST_F(GameSceneLayoutTest, ThiefHudLeavesTheControlsFreeOnEveryScreen) {
    Start(AppConst::GameMode::Thief);
    ExpectNothingOverlaps({"CreditsPanel", "NumbersPanel", "ThiefCountsPanel", "LevelPanel", "AllowedMaxSpeedPanel",
                           "GaugePanel", "CameraButton", "ResetCarButton"});
}

TEST_F(GameSceneLayoutTest, PoliceHudLeavesTheControlsFreeOnEveryScreen) {
    Start(AppConst::GameMode::Police);
    // Switched on by hand so that the siren button takes part in the overlap checks along with the
    // rest of the police instruments.
    session->policeSirenButton->gameObject()->SetActive(true);
    ExpectNothingOverlaps({"CreditsPanel", "NumbersPanel", "PoliceCountsPanel", "LevelPanel", "GaugePanel",
                           "SirenButton", "CameraButton", "ResetCarButton"});
}

// Every on-screen control wears a face on its own rect: an icon, and a caption for all but the
// steering arrows, in place of the controls' plain symbols; a hidden control hides its face.
TEST_F(GameSceneLayoutTest, EveryControlShowsAnIconAndACaption) {
    Start(AppConst::GameMode::Thief);
    EXPECT_FALSE(engine::TouchControls::IconsDrawn());
    Step(1);
    EXPECT_FALSE(engine::TouchControls::IsDrawn()) << "no touch seen yet: no buttons on screen";
    // Faces appear with the buttons, so at this point there must be none to find.
    EXPECT_EQ(GameObject::Find("ThrottleFace"), nullptr);
    // The player's option forces them on, as a first touch would show them.
    engine::TouchControls::SetDrawMode(engine::TouchControls::DrawMode::Always);
    // Entries 0 and 8 are 640x480 and 1920x1080. They are chosen by position, so inserting or
    // reordering resolutions changes what is tested here.
    for (const Resolution& r : {kResolutions[0], kResolutions[8]}) {
        engine::Screen::width = r.width;
        engine::Screen::height = r.height;
        Step(1);
        for (const std::string& name : engine::TouchControls::ButtonNames()) {
            // A face is found by its control's name with "Face" added, for example "ThrottleFace".
            GameObject* face = GameObject::Find(name + "Face");
            ASSERT_NE(face, nullptr) << name;
            ASSERT_TRUE(face->activeInHierarchy()) << name;
            const Rect button = engine::TouchControls::ButtonRect(name);
            const Rect drawn = face->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_NEAR(drawn.x, button.x, 0.5f) << name;
            EXPECT_NEAR(drawn.y, button.y, 0.5f) << name;
            EXPECT_NEAR(drawn.width, button.width, 0.5f) << name;
            EXPECT_NEAR(drawn.height, button.height, 0.5f) << name;
            const engine::Image* icon = face->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>();
            ASSERT_NE(icon, nullptr) << name;
            EXPECT_NE(icon->sprite, nullptr) << name;
            const Rect iconRect = icon->rectTransform()->ScreenRect();
            // The icon must take more than a fifth of the button's width, so on a button 100
            // pixels wide it has to be wider than 20.
            EXPECT_GT(iconRect.width, button.width * 0.2f) << name;
            // The icon has to stay within the button from side to side; vertically it is enough
            // that the two overlap.
            EXPECT_TRUE(button.Overlaps(iconRect) && iconRect.xMin() >= button.xMin() && iconRect.xMax() <= button.xMax())
                << name;
            const bool steering = name == "Left" || name == "Right";
            engine::Transform* caption = face->transform()->Find("Caption");
            // Compares two truths, so it fails both when a caption is missing and when a steering
            // arrow has one.
            EXPECT_EQ(caption != nullptr, !steering) << name;
            if (caption != nullptr) {
                EXPECT_FALSE(caption->gameObject()->GetComponent<engine::Text>()->text.empty()) << name;
            }
        }
    }
    // The pointer is fetched while the face is still showing and kept, so its state can be read
    // after it has been hidden.
    GameObject* left = GameObject::Find("LeftFace");
    ASSERT_NE(left, nullptr);
    engine::TouchControls::ShowButton("Left", false);
    Step(1);
    EXPECT_FALSE(left->activeSelf()) << "tilt steering hides the steering buttons";
    engine::TouchControls::ShowButton("Left", true);
}

// Every text of the screen fits its rectangle, in every language of the term table: a caption
// that is the English text of a term is tried with each translation of it.
TEST_F(GameSceneLayoutTest, TextsFitTheirRectanglesInEveryLanguage) {
    Start(AppConst::GameMode::Thief);
    const engine::TermTable& terms = engine::LocalizationManager::Terms();
    const int english = terms.FindLanguage("en");
    ASSERT_GE(english, 0);
    // Maps an English text back to its term key. If two terms share the same English text, emplace
    // keeps the first, so only that term's translations are tried.
    std::map<std::string, std::string> termOf;
    for (const std::string& key : terms.TermKeys()) {
        // Terms without an English text are skipped, as no caption could be matched to them.
        if (const auto text = terms.Find(key, english)) {
            termOf.emplace(*text, key);
        }
    }
    // Entries 0 and 5 of the table, 640x480 and 1280x720.
    for (const Resolution& r : {kResolutions[0], kResolutions[5]}) {
        engine::Screen::width = r.width;
        engine::Screen::height = r.height;
        Step(1);
        int checked = 0;
        for (engine::Text* text : Canvas()->gameObject()->GetComponentsInChildren<engine::Text>()) {
            if (!text->isActiveAndEnabled() || text->text.empty()) {
                continue;
            }
            const std::string shown = text->text;
            std::vector<std::string> variants{shown};
            // A text that is not a term, such as a number, is measured just as it is shown.
            if (const auto term = termOf.find(shown); term != termOf.end()) {
                for (int language = 0; language < static_cast<int>(terms.Languages().size()); ++language) {
                    if (const auto translated = terms.Find(term->second, language)) {
                        variants.push_back(*translated);
                    }
                }
            }
            // The rectangle in the text's own units, not screen pixels, to match the widths that
            // the layout returns.
            const Rect area = text->rectTransform()->rect();
            for (const std::string& variant : variants) {
                // The variant is put into the component itself because the font size is worked out
                // for the text it holds, and a longer translation may get a smaller one.
                text->text = variant;
                const int size = text->appliedFontSize();
                for (const engine::Text::Line& line : text->LayoutLines(0.0f, size)) {
                    EXPECT_LE(line.width, area.width + 0.5f)
                        << '"' << variant << "\" (" << text->gameObject()->name << ", size " << size << ") is "
                        << line.width << " wide in " << area.width << " at " << r.width << "x" << r.height;
                }
                // Counts variants, not text objects: a caption whose term exists in three
                // languages adds four, the shown text and three translations.
                ++checked;
            }
            // Put back so that the next resolution finds the English caption in termOf again; a
            // translation left in place might match no term.
            text->text = shown;
        }
        // Guards against passing without having measured much, for instance if the canvas's texts
        // were inactive. The count starts again for each resolution.
        EXPECT_GT(checked, 30) << "the instruments' and the controls' texts";
    }
}

}  // namespace
