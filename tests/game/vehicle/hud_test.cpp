/*
 * Runs HUD elements through stepped frames and compares the text, colour, fill and visibility they
 * end up with against expected values. The usual path is to make the player car, make elements
 * bound to the session, change session fields or the car's speed, step the world and read the Text
 * or Image on the element's own object. Elements poll, so a changed field shows only after a step,
 * or after enabling for the OnEnable kind. The car has to exist before Drive is called, since
 * Drive writes to the body that MakePlayerCar stores. Two derived fixtures add a flip counter and
 * a chase setup with a hidden stamina panel.
 */
#include "engine/core/time.hpp"
#include "game/util/color_helper.hpp"
#include "tests/game/vehicle/hud_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace game::testing {
namespace {

using Type = HUD::Type;
using Unit = MathHelper::Unit;
using State = Gameplay::ThiefModeState;

class HudTest : public HudWorld {};

// One row of the unit table: the display unit and car speed go in, and the four texts are what the
// elements must show. The name becomes the test's suffix, so it has to be unique and made of
// letters and digits.
struct UnitCase {
    const char* name;
    Unit unit;
    float speed;  // m/s, negative backwards
    const char* speedText;
    const char* distanceText;
    const char* limitText;
    const char* speedLabel;
};

class HudUnits : public HudTest, public ::testing::WithParamInterface<UnitCase> {};

// The elements are made before Drive so that its three steps both let the controller report the
// new speed and refresh the texts.
TEST_P(HudUnits, ConvertsSpeedsAndLengthsWithTheSessionUnit) {
    const UnitCase& c = GetParam();
    MakePlayerCar();
    SetUnit(c.unit);
    session->totalDistance = 12345.0f;
    HUD* speed = MakeHud(Type::Speed);
    HUD* distance = MakeHud(Type::TotalDistance);
    HUD* limit = MakeHud(Type::AllowedMaxSpeed);
    HUD* label = MakeHud(Type::SpeedUnit);
    Drive(c.speed);
    EXPECT_EQ(TextOf(*speed).text, c.speedText);
    EXPECT_EQ(TextOf(*distance).text, c.distanceText);
    EXPECT_EQ(TextOf(*limit).text, c.limitText);
    EXPECT_EQ(TextOf(*label).text, c.speedLabel);
}

// 25 m/s is 25 * 3.6 = 90 km/h, and 90 * 0.621 = 55.9 shows as 56 MPH. The distance is held in
// metres: 12345 m gives 12.3 Km, or 7.67 rounded to 7.7 Mi. The 80 Km/h limit is 49.7, shown as 50
// MPH. The third row has a negative speed and still expects 90, so the sign must be dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudUnits,
    ::testing::Values(UnitCase{"Kmh", Unit::Kmh, 25.0f, "90", "12.3 Km", "80 Km/h", "Km/h"},
                      UnitCase{"Mph", Unit::MPH, 25.0f, "56", "7.7 Mi", "50 MPH", "MPH"},
                      UnitCase{"KmhRollingBack", Unit::Kmh, -25.0f, "90", "12.3 Km", "80 Km/h", "Km/h"}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

// The gear is a signed number and a value below zero is shown as R. The ASSERT on the car's gear
// comes before each text check, so a gearbox that did not shift stops the test instead of looking
// like a display error.
TEST_F(HudTest, GearShowsRWhileReversingAndTheGearNumberOtherwise) {
    Car* car = MakePlayerCar();
    HUD* gear = MakeHud(Type::Gear);
    HUD* rpm = MakeHud(Type::RPM);
    Step(3);
    ASSERT_EQ(car->currentGear(), 1.0f);
    EXPECT_EQ(TextOf(*gear).text, "1");
    EXPECT_EQ(TextOf(*rpm).text, "800") << "idle engine speed";

    // Full negative throttle on a standing car puts it in reverse within three frames.
    controller->throttleInput = -1.0f;
    Step(3);
    ASSERT_LT(car->currentGear(), 0.0f);
    EXPECT_EQ(TextOf(*gear).text, "R");
}

// 3723 s is 1 * 3600 + 2 * 60 + 3, hence 01:02:03. The chase time uses another format, minutes and
// seconds with milliseconds: 75.5 s is 60 + 15.5, hence 01:15.500.
TEST_F(HudTest, ShowsSessionTimes) {
    MakePlayerCar();
    session->elapsedTime = 3723.0f;
    session->currentChaseElapsedTime = 75.5f;
    HUD* elapsed = MakeHud(Type::ElapsedTime);
    HUD* chase = MakeHud(Type::CurrentChaseElapsedTime);
    Step();
    EXPECT_EQ(TextOf(*elapsed).text, "01:02:03");
    EXPECT_EQ(TextOf(*chase).text, "01:15.500");
}

// A view that is no session: the instruments need nothing of the session but what the view
// answers.
class FixedView : public SessionView {
public:
    // Empty until the test assigns it. The other answers are constants that differ from what the
    // session holds, so a text built from the wrong source would not match.
    engine::Ref<Car> car;
    [[nodiscard]] engine::Ref<Car> PlayerCar() const override { return car; }
    [[nodiscard]] ThiefModeState ThiefPhase() const override { return ThiefModeState::Free; }
    [[nodiscard]] bool IsInInfringement() const override { return false; }
    [[nodiscard]] bool IsRestoringAfterChase() const override { return false; }
    [[nodiscard]] bool IsEscaping() const override { return false; }
    [[nodiscard]] bool IsCatching() const override { return false; }
    [[nodiscard]] float remainingToReachAllowedMaxSpeedNormalized() const override { return 1.0f; }
    [[nodiscard]] float remainingToEscapeNormalized() const override { return 1.0f; }
    // In metres per second: 25 * 3.6 * 1.0 gives the 90 Km/h expected below.
    [[nodiscard]] float AllowedMaxSpeed() const override { return 25.0f; }
    [[nodiscard]] double TotalElapsedTime() const override { return 3723.0; }
    [[nodiscard]] double TotalDistance() const override { return 5000.0; }
    [[nodiscard]] float CurrentChaseElapsedTime() const override { return 75.5f; }
    [[nodiscard]] float SpeedUnitFactor() const override { return 1.0f; }
    [[nodiscard]] std::string_view SpeedUnitLabel() const override { return "Km/h"; }
    [[nodiscard]] float LengthUnitFactor() const override { return 1.0f; }
    [[nodiscard]] std::string_view LengthUnitLabel() const override { return "Km"; }
};

TEST_F(HudTest, ReadsTheSessionThroughItsReadOnlyViewAlone) {
    auto* view = MakeObject("View")->AddComponent<FixedView>();
    view->car = MakePlayerCar();
    // The session loses its car, so an element that went back to the session for it would find
    // none and keep its scene text.
    session->playerCar.Reset();
    HUD* limit = MakeHud(Type::AllowedMaxSpeed);
    HUD* elapsed = MakeHud(Type::ElapsedTime);
    HUD* distance = MakeHud(Type::TotalDistance);
    HUD* chase = MakeHud(Type::CurrentChaseElapsedTime);
    // MakeHud has already bound the elements to the session and woken them. Swapping the view
    // afterwards works only because an element reads through its gameplay pointer when it
    // refreshes.
    for (HUD* hud : {limit, elapsed, distance, chase}) {
        hud->gameplay = view;
    }
    Step();
    EXPECT_EQ(TextOf(*limit).text, "90 Km/h");
    EXPECT_EQ(TextOf(*elapsed).text, "01:02:03");
    EXPECT_EQ(TextOf(*distance).text, "5.0 Km");
    EXPECT_EQ(TextOf(*chase).text, "01:15.500");
}

// The scene text is the fallback: an element that has nothing to write must leave it alone and not
// clear it.
TEST_F(HudTest, ElementsWithoutARuleOrWithoutAPlayerCarKeepTheSceneText) {
    HUD* speed = MakeHud(Type::Speed, HUD::UpdateType::Update, "--");
    Step(2);
    EXPECT_EQ(TextOf(*speed).text, "--") << "no player car yet";

    MakePlayerCar();
    // These two are made after the car exists, so a missing car cannot be the reason their texts
    // stay. The speed element made earlier does change, to 10 * 3.6 = 36.
    HUD* counts = MakeHud(Type::ChaseCounts, HUD::UpdateType::Update, "3/5");
    HUD* average = MakeHud(Type::AverangeSpeed, HUD::UpdateType::Update, "avg");
    Drive(10.0f);
    EXPECT_EQ(TextOf(*counts).text, "3/5");
    EXPECT_EQ(TextOf(*average).text, "avg");
    EXPECT_EQ(TextOf(*speed).text, "36") << "the car is taken once the session has one";
}

// MakeHud activates the object as its last act, which already triggers the first refresh. The car
// and elapsedTime must therefore be set before it, and no step is needed before the first check.
TEST_F(HudTest, OnEnableElementRefreshesOnlyWhenEnabled) {
    MakePlayerCar();
    session->elapsedTime = 1.0f;
    HUD* hud = MakeHud(Type::ElapsedTime, HUD::UpdateType::OnEnable);
    EXPECT_EQ(TextOf(*hud).text, "00:00:01");
    session->elapsedTime = 2.0f;
    Step(5);
    EXPECT_EQ(TextOf(*hud).text, "00:00:01");
    // Switching the component off and on is the second trigger. It picks up the value 2 that the
    // five frames before it left unread.
    hud->SetEnabled(false);
    hud->SetEnabled(true);
    EXPECT_EQ(TextOf(*hud).text, "00:00:02");
}

// The wait between refreshes varies from 10 to 12.5 s, so the test measures the gap between two
// refreshes instead of expecting a fixed time.
TEST_F(HudTest, IntervalElementRefreshesOnItsFirstFrameThenEveryTenToTwelveAndAHalfSeconds) {
    MakePlayerCar();
    session->elapsedTime = 1.0f;
    HUD* hud = MakeHud(Type::ElapsedTime, HUD::UpdateType::Interval);
    Step();
    ASSERT_EQ(engine::Time::time, 0.0f);
    EXPECT_EQ(TextOf(*hud).text, "00:00:01") << "first frame, at game time 0";

    for (int refresh = 2; refresh <= 3; ++refresh) {
        // Taken right after a refresh was seen, so it marks the start of the next wait. The
        // session value changes at once, and the moment the text follows it marks the end.
        const float previous = engine::Time::time;
        session->elapsedTime = static_cast<float>(refresh);
        const std::string expected = "00:00:0" + std::to_string(refresh);
        // 14 * 60 frames are 14 s at 60 frames per second, longer than the longest wait, so
        // running out means that the refresh did not come.
        ASSERT_TRUE(UpdateUntil(14 * 60, [&] { return TextOf(*hud).text == expected; }));
        const float gap = engine::Time::time - previous;
        EXPECT_GE(gap, 10.0f);
        // The two extra frames allow for a refresh landing on the first frame after its due time;
        // the lower bound has no such slack.
        EXPECT_LE(gap, 12.5f + 2.0f / 60.0f);
    }
}

// The limit is 80 km/h. 22 m/s is 79.2 and stays blue, 23 m/s is 82.8 and turns red. Showing the
// limit in MPH must not move that threshold. The caption takes the colour but keeps its own words.
TEST_F(HudTest, SpeedLimitTextsTurnRedAboveTheLimit) {
    MakePlayerCar();
    SetUnit(Unit::MPH);
    HUD* limit = MakeHud(Type::GameplayMaxSpeedText);
    HUD* caption = MakeHud(Type::GameplayMaxText, HUD::UpdateType::Update, "LIMIT");
    const engine::Color red = ColorHelper::HexToColor("C65D5A");
    const engine::Color blue = ColorHelper::HexToColor("4F5D73");

    Drive(22.0f);
    EXPECT_EQ(TextOf(*limit).text, "50");
    EXPECT_EQ(TextOf(*limit).color, blue);
    EXPECT_EQ(TextOf(*caption).color, blue);
    EXPECT_EQ(TextOf(*caption).text, "LIMIT");

    Drive(23.0f);
    EXPECT_EQ(TextOf(*limit).color, red);
    EXPECT_EQ(TextOf(*caption).color, red);
}

class LimitWarning : public HudTest {
protected:
    // Steps the given number of frames and counts how often the text's enabled state changed from
    // one frame to the next. The state before the first step is the baseline, so a change on the
    // first frame counts too.
    int Flips(const engine::Text& text, int frames) {
        int flips = 0;
        bool last = text.IsEnabled();
        for (int i = 0; i < frames; ++i) {
            Step();
            if (text.IsEnabled() != last) {
                ++flips;
                last = text.IsEnabled();
            }
        }
        return flips;
    }
};

TEST_F(LimitWarning, HiddenInAChaseShownWhenFreeAndBlinkingFasterAsTheChaseNears) {
    MakePlayerCar();
    HUD* hud = MakeHud(Type::GameplayMaxSpeedText);
    engine::Text& text = TextOf(*hud);

    session->thiefModeState = State::Chase;
    Step();
    EXPECT_FALSE(text.IsEnabled());
    session->thiefModeState = State::Free;
    Step();
    EXPECT_TRUE(text.IsEnabled());

    // An infringement alone would make the text blink; the restoring flag must hold it steady,
    // which is why both are set here.
    session->isInInfregement = true;
    session->restoringAfterChase = true;
    EXPECT_EQ(Flips(text, 60), 0) << "no warning while the police are being restored";

    session->restoringAfterChase = false;
    // The timeout is an absolute game time, not a duration. 45 frames are 0.75 s, room for one
    // flip at 0.5 s and a second if the blink was already due.
    session->timeToReachAllowedMaxSpeedTimeout = engine::Time::time + 2.0f;
    const int early = Flips(text, 45);
    EXPECT_GE(early, 1);
    EXPECT_LE(early, 2) << "about one flip per 0.5 s with the full grace time left";

    // A timeout equal to the current time leaves nothing remaining. 20 of 30 frames is a loose
    // lower bound for a flip on each frame.
    session->timeToReachAllowedMaxSpeedTimeout = engine::Time::time;
    EXPECT_GE(Flips(text, 30), 20) << "no grace time left: a flip every frame";

    // The blink may have stopped on a hidden frame, so ending the infringement has to switch the
    // text back on.
    session->isInInfregement = false;
    Step();
    EXPECT_TRUE(text.IsEnabled());
}

TEST_F(HudTest, SpeedLimitImageFadesOutDuringAChaseKeepingItsColour) {
    MakePlayerCar();
    HUD* hud = MakeHud(Type::GameplayMaxSpeedImage);
    engine::Image& image = ImageOf(*hud);
    image.color = {0.2f, 0.4f, 0.6f, 0.5f};
    Step();
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
    session->thiefModeState = State::Chase;
    Step();
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

class ChaseIndicator : public HudTest {
protected:
    // The base SetUp comes first because it creates the canvas and session used here. The panel is
    // switched off so that a test can tell whether the indicator turned it on.
    void SetUp() override {
        HudTest::SetUp();
        MakePlayerCar();
        staminaPanel = MakeObject("StaminaPanel", canvas);
        session->policestaminaimage = engine::UiFactory::CreateImage(staminaPanel->transform(), "Stamina");
        staminaPanel->SetActive(false);
        hud = MakeHud(Type::GameplayPoliceCap);
    }

    engine::Image& image() { return ImageOf(*hud); }

    engine::GameObject* staminaPanel = nullptr;
    HUD* hud = nullptr;
};

TEST_F(ChaseIndicator, HiddenWhileFreeAndStartsEachChaseFullWithoutTouchingTheSession) {
    Step();
    EXPECT_FALSE(image().IsEnabled());

    session->thiefModeState = State::Chase;
    // 0.3 is a marker no rule produces. It is overwritten with 1 on the first chase frame and must
    // survive the second, which shows that the refill happens on entering the chase.
    image().fillAmount = 0.3f;
    Step();
    EXPECT_EQ(image().fillAmount, 1.0f);
    EXPECT_FALSE(session->spawnimagebool) << "the session's flag is the thief rules' own";
    EXPECT_FALSE(staminaPanel->activeSelf()) << "the thief rules show the gauge when the chase starts";

    image().fillAmount = 0.3f;
    Step();
    EXPECT_EQ(image().fillAmount, 0.3f) << "full on the first frame of a chase only";

    // Leaving the chase rearms the refill, so the marker is overwritten again on the next entry.
    session->thiefModeState = State::Free;
    Step();
    EXPECT_FALSE(image().IsEnabled());
    session->thiefModeState = State::Chase;
    image().fillAmount = 0.3f;
    Step();
    EXPECT_EQ(image().fillAmount, 1.0f) << "the next chase starts full again";
}

TEST_F(ChaseIndicator, EmptiesWhileEscapingAndBlinksWhileSeen) {
    Step();
    session->thiefModeState = State::Chase;
    session->isEscaping = true;
    // This is also the first frame of the chase, so the expected 0.5 shows that the escape
    // countdown takes precedence over starting full.
    session->timeToEscapeTimeout = engine::Time::time + 1.0f / 60.0f + 5.0f;  // 5 s left next frame
    Step();
    EXPECT_TRUE(image().IsEnabled());
    EXPECT_NEAR(image().fillAmount, 0.5f, 1e-4f);
    // With no timeout set there is no time remaining, and the fill is 0 rather than full.
    session->timeToEscapeTimeout.reset();
    Step();
    EXPECT_EQ(image().fillAmount, 0.0f);

    // Flips in one second: every 0.25 s while seen, every 0.1 s while catching (a frame late
    // at 60 frames per second).
    struct Case {
        bool catching;
        int minFlips;
        int maxFlips;
    };
    // 60 frames are one second. At 0.25 s a flip takes 15 or 16 frames, giving 3 or 4; at 0.1 s it
    // takes 6 or 7, giving 8 to 10, with one to spare below.
    for (const Case c : {Case{false, 3, 4}, Case{true, 7, 10}}) {
        SCOPED_TRACE(c.catching ? "catching" : "seen");
        session->isEscaping = false;
        session->isCatching = c.catching;
        int flips = 0;
        bool last = image().IsEnabled();
        for (int i = 0; i < 60; ++i) {
            Step();
            flips += image().IsEnabled() != last ? 1 : 0;
            last = image().IsEnabled();
        }
        EXPECT_GE(flips, c.minFlips);
        EXPECT_LE(flips, c.maxFlips);
    }
}

}  // namespace
}  // namespace game::testing
