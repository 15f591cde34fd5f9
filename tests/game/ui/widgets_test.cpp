/*
 * Exercises small interface widgets in a simulated world: the rate-us window and its counter, link
 * buttons, progress panels and a number label. The fixture gives the engine an empty in-memory
 * preference store and resets the player records and the language manager, which are shared by the
 * whole process. Tests press buttons directly, step frames to let time pass, and toggle the
 * application's pause state to imitate a visit to the store. Results are read from component
 * fields, the stored records and the last opened URL.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/connection_loading_panel.hpp"
#include "game/ui/fill_amount.hpp"
#include "game/ui/format_number.hpp"
#include "game/ui/link_button.hpp"
#include "game/ui/rate_us_button.hpp"
#include "game/ui/rate_us_modal.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/component_extensions.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;

constexpr int kFramesPerSecond = 60;

// The engine with an empty in-memory preference store and fresh player records.
class WidgetTest : public TestWorld {
protected:
    // The world is set up first because the closing Step needs it. The store is swapped before the
    // player records are reset, so nothing read afterwards comes from an earlier test.
    void SetUp() override {
        TestWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        engine::LocalizationManager::Reset();
        Step();
    }
    // The world is torn down while the store is still in place; the store is detached last, after
    // the objects and records that may use it.
    void TearDown() override {
        TestWorld::TearDown();
        engine::LocalizationManager::Reset();
        PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    // An inactive rate-us window with its close and rate buttons.
    RateUsModal* MakeModal() {
        GameObject* window = MakeObject("RateUs");
        window->SetActive(false);
        auto* modal = window->AddComponent<RateUsModal>();
        GameObject* close = MakeObject("Close", window->transform());
        modal->closeButton = close->AddComponent<engine::Button>();
        GameObject* rate = MakeObject("Rate", window->transform());
        // The Button is added before RateUsButton on the same object; the tests later press it
        // through rateUsButton->button.
        rate->AddComponent<engine::Button>();
        modal->rateUsButton = rate->AddComponent<RateUsButton>();
        return modal;
    }
};

TEST_F(WidgetTest, RateUsCounterShowsEveryFifthVisitUntilRated) {
    // Eleven visits cover two full rounds, with the window due on visits 5 and 10.
    for (int visit = 1; visit <= 11; ++visit) {
        EXPECT_EQ(PlayerPrefsObject::showRateUs(5), visit % 5 == 0) << "visit " << visit;
    }
    PlayerPrefsObject::rateUsDone(true);
    // Six calls are more than one period of five, so at least one would have been due if the rated
    // flag did not suppress it.
    for (int visit = 0; visit < 6; ++visit) {
        EXPECT_FALSE(PlayerPrefsObject::showRateUs(5));
    }
    // Clearing the flag also restarts the counter, so the next call is not a multiple of five and
    // the window is not due at once.
    PlayerPrefsObject::rateUsDone(false);
    EXPECT_FALSE(PlayerPrefsObject::rateUsDone());
    EXPECT_FALSE(PlayerPrefsObject::showRateUs(5)) << "the counter restarted at 1 and now reads 2";
}

TEST_F(WidgetTest, RateUsCloseButtonShowsThreeSecondsAfterOpening) {
    RateUsModal* modal = MakeModal();
    GameObject* close = modal->closeButton->gameObject();
    modal->Show();
    EXPECT_FALSE(close->activeSelf());
    // 174 frames are 2.9 seconds, just short of the delay; the 8 that follow make 182 frames, or
    // about 3.03 seconds, just past it. The margins absorb rounding of the frame time.
    Step(3 * kFramesPerSecond - 6);
    EXPECT_FALSE(close->activeSelf());
    Step(8);
    EXPECT_TRUE(close->activeSelf());
    modal->closeButton->Press();
    EXPECT_FALSE(modal->gameObject()->activeSelf());

    // Without the delay the close button must be there immediately, so no frame is stepped before
    // the check.
    modal->delayShowCloseButton = false;
    modal->Show();
    EXPECT_TRUE(close->activeSelf());
}

TEST_F(WidgetTest, RateUsCountsAsRatedOnlyAfterALongStayInTheStore) {
    engine::Application::SetPaused(false);
    RateUsModal* modal = MakeModal();
    int rated = 0;
    modal->onRateUs.Subscribe([&rated] { ++rated; });
    PlayerPrefsObject::showRateUs(5);
    modal->Show();

    // One trip out of the application: how long it lasted, whether the rate button was pressed
    // before it, and whether it should count as a rating.
    struct Visit {
        float awaySeconds;
        bool clicked;
        bool counts;
    };
    // A click with 5 seconds away is too short, 12 seconds without a click lacks the intent, and
    // 12 seconds after a click counts. The counting visit must come last because it closes the
    // window and sets the stored flag.
    for (const Visit visit : {Visit{5.0f, true, false}, Visit{12.0f, false, false}, Visit{12.0f, true, true}}) {
        if (visit.clicked) {
            modal->rateUsButton->button->Press();
        }
        // Pausing starts the time away and resuming evaluates it, so the steps must lie between
        // the two calls.
        engine::Application::SetPaused(true);
        StepSeconds(visit.awaySeconds);
        engine::Application::SetPaused(false);
        EXPECT_EQ(PlayerPrefsObject::rateUsDone(), visit.counts) << visit.awaySeconds;
        EXPECT_EQ(modal->gameObject()->activeSelf(), !visit.counts);
        EXPECT_EQ(rated, visit.counts ? 1 : 0);
        // The click flag and the time away are cleared on each return, whether or not the visit
        // counted; otherwise the first visit's click would make the second one count.
        EXPECT_FALSE(modal->clickRateUs);
        EXPECT_FLOAT_EQ(modal->pausedTime, 0.0f);
    }
}

TEST_F(WidgetTest, LinkButtonPrefersTheDeepLinkAndFiresAroundTheClick) {
    GameObject* object = MakeObject("Link");
    auto* button = object->AddComponent<engine::Button>();
    auto* link = object->AddComponent<LinkButton>();
    std::string order;
    link->onBeforeClick.Subscribe([&order] { order += "before;"; });
    link->onAfterClick.Subscribe([&order] { order += "after;"; });

    button->Press();
    EXPECT_EQ(order, "before;after;") << "nothing to open, both events still fire";
    link->url = "https://example.org/page";
    button->Press();
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "https://example.org/page");
    // The url from the previous step is still set, so this shows the deep link winning over it
    // rather than merely filling a gap.
    link->deepLink = "market://details?id=x";
    button->Press();
    EXPECT_EQ(engine::Application::LastOpenedUrl(), "market://details?id=x");

    // A handler that was not removed on disable would be added a second time on enable, and one
    // press would then record the pair twice.
    object->SetActive(false);
    object->SetActive(true);
    order.clear();
    button->Press();
    EXPECT_EQ(order, "before;after;") << "one subscription per enable";

    GameObject* rateObject = MakeObject("Rate");
    rateObject->AddComponent<engine::Button>();
    auto* rate = rateObject->AddComponent<RateUsButton>();
    // RateUsButton fills in both addresses itself when it is added; the test assigns neither.
    EXPECT_EQ(rate->url, CommonHelper::googlePlayStoreAppLink());
    EXPECT_EQ(rate->deepLink, CommonHelper::googlePlayStoreAppDeepLink());
}

TEST_F(WidgetTest, ProgressPanelsFillAndRectTransformLookUp) {
    GameObject* object = MakeObject("Connection");
    auto* bar = MakeObject("Bar", object->transform())->AddComponent<engine::Image>();
    auto* panel = object->AddComponent<ConnectionLoadingPanel>();
    EXPECT_FLOAT_EQ(panel->progressBarValue(), 1.0f) << "no bar yet";
    panel->progressBarImage = bar;
    // The image keeps the raw 1.5, while progressBarValue limits its result to 1.
    panel->Show(1.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.5f);
    EXPECT_FLOAT_EQ(panel->progressBarValue(1.5f), 1.0f);
    // The bar is lowered first so that the effect of FillAmount is visible; its object is active,
    // so adding the component enables it at once.
    bar->fillAmount = 0.25f;
    bar->gameObject()->AddComponent<FillAmount>();
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f) << "filled when enabled";
    panel->Hide();
    EXPECT_FALSE(object->activeSelf());

    EXPECT_EQ(ComponentExtensions::rectTransform(*bar->transform()), bar->rectTransform());
    // An object without a rectangle gives null, so callers have to check the result.
    EXPECT_EQ(ComponentExtensions::rectTransform(*MakeObject("Plain")->transform()), nullptr);
}

TEST_F(WidgetTest, FormatNumberGroupsInTheDisplayCulture) {
    // The single term is there just to declare the languages, since a language must exist in the
    // table before it can be selected.
    ASSERT_TRUE(engine::LocalizationManager::LoadTermsFromText("key,en,pt,fr\nHELLO,hello,olá,salut\n"));
    struct Case {
        const char* language;
        const char* format;
        const char* expected;
    };
    // Portuguese groups with a dot and puts a comma before decimals, so 1500 as N2 reads
    // "1.500,00"; French uses the en-us style.
    for (const Case c : {Case{"pt", "N0", "1.500"}, Case{"fr", "N0", "1,500"}, Case{"pt", "N2", "1.500,00"}}) {
        ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage(c.language));
        GameObject* object = MakeObject("Reward");
        auto* label = object->AddComponent<engine::Text>();
        auto* number = object->AddComponent<FormatNumber>();
        number->number = 1500;
        number->format = c.format;
        // The number and format are assigned after the component was added, so a frame has to run
        // before the label shows them.
        Step();
        EXPECT_EQ(label->text, c.expected) << c.language << " " << c.format;
    }
}

}  // namespace
}  // namespace game
