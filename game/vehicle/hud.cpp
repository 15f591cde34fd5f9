/*
 * Writes one reading of the player's car or the session into a text or image component. Awake
 * picks the component by type, and updateType decides whether OnEnable or Update calls Refresh.
 * Refresh finds the car, then hands image types to their own code and the rest to RefreshText,
 * where numbers pass through the ShownNumber cache. Limit and chase elements also change colour,
 * fill or visibility.
 */
#include "game/vehicle/hud.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/vehicle/session_view.hpp"
#include "game/util/color_helper.hpp"
#include "game/util/common_helper.hpp"
#include "game/util/math_helper.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Blink period of the speed-limit warning, s (scaled by the time left before the chase).
constexpr float kLimitBlinkInterval = 0.5f;
// Blink period of the chase indicator while a police car sees the player, s.
constexpr float kChaseBlinkInterval = 1.0f;
constexpr float kChaseBlinkCatching = 0.1f;
constexpr float kChaseBlinkSeen = 0.25f;

// The session's speed limit in the display unit.
float DisplayedLimit(const SessionView& session) {
    return session.AllowedMaxSpeed() * MathHelper::ms2kmh * session.SpeedUnitFactor();
}

// ShownNumber compares its pattern with this one to allow matching by rounded value; other
// patterns need an equal float.
constexpr std::string_view kWholeNumber = "{0:0}";

// True when both values show as the same whole number: same sign, same nearest integer, and
// neither close to a half-way point where decimal rounding could go either way.
bool SameWholeNumber(float a, float b) {
    // Infinities and NaN never match, and -0.3 does not match 0.3 although both round to zero,
    // because the sign may show in the text.
    if (!std::isfinite(a) || !std::isfinite(b) || std::signbit(a) != std::signbit(b)) {
        return false;
    }
    constexpr float kHalfMargin = 0.49f;
    // 49.6 and 50.3 both give 50, at distances 0.4 and 0.3, so they match; 50.495 lies 0.495 away,
    // beyond the margin, and is formatted anew.
    const float wholeA = std::floor(a + 0.5f);
    const float wholeB = std::floor(b + 0.5f);
    return wholeA == wholeB && std::fabs(a - wholeA) < kHalfMargin && std::fabs(b - wholeB) < kHalfMargin;
}

}  // namespace

bool HUD::UsesImage(Type type) {
    return type == Type::RPMGauge || type == Type::GameplayMaxSpeedImage || type == Type::GameplayPoliceCap;
}

void HUD::Awake() {
    if (UsesImage(type)) {
        image_ = GetComponent<engine::Image>();
    } else {
        text_ = GetComponent<engine::Text>();
    }
    if (updateType == UpdateType::Interval) {
        // Adds up to a quarter of the period, 2.5 s for the default 10 s, which spreads elements
        // with the same interval over different frames.
        randomOffsetTime = RandomHelper::Range(0.0f, updateInterval * 0.25f);
    }
}

void HUD::OnEnable() {
    if (updateType == UpdateType::OnEnable) {
        Refresh();
    }
}

void HUD::Update() {
    if (updateType == UpdateType::Update) {
        Refresh();
    } else if (updateType == UpdateType::Interval && engine::Time::time >= nextUpdate) {
        // nextUpdate starts at 0, so the first refresh falls on the first frame even at time 0.
        Refresh();
        // Counted from the current time, not from the previous due time, so a long frame causes
        // one refresh and no burst of catching up.
        nextUpdate = engine::Time::time + updateInterval + randomOffsetTime;
    }
}

void HUD::Refresh() {
    const SessionView* session = gameplay.Get();
    // The car may not exist yet when the element starts, so the lookup repeats at each refresh
    // while the reference is empty.
    if (!car_ && session != nullptr) {
        car_ = session->PlayerCar();
    }
    const Car* car = car_.Get();
    if (car == nullptr || session == nullptr) {
        return;
    }
    switch (type) {
        case Type::RPMGauge:
            if (engine::Image* image = image_.Get()) {
                const float top = car->maxEngineRPM();
                image->fillAmount = top > 0.0f ? engine::Mathf::Clamp01(car->engineRPM() / top) : 0.0f;
            }
            break;
        case Type::GameplayMaxSpeedImage:
            RefreshSpeedLimitImage(*session);
            break;
        case Type::GameplayPoliceCap:
            ChaseIndicator(*session);
            break;
        default:
            RefreshText(*car, *session);
            break;
    }
}

void HUD::RefreshText(const Car& car, const SessionView& session) {
    engine::Text* text = text_.Get();
    // ColourByLimit and LimitWarning use text_ unchecked and rely on this test.
    if (text == nullptr) {
        return;
    }
    switch (type) {
        case Type::Gear:
            text->text =
                car.currentGear() < 0.0f ? std::string("R") : ShownNumber(kWholeNumber, car.currentGear(), {});
            break;
        case Type::RPM:
            text->text = ShownNumber(kWholeNumber, car.engineRPM(), {});
            break;
        case Type::Speed:
            text->text = ShownNumber(kWholeNumber, car.speed() * MathHelper::ms2kmh * session.SpeedUnitFactor(), {});
            break;
        case Type::ElapsedTime:
            text->text =
                engine::Format("{0}", CommonHelper::GetFormattedTimeInHours(session.TotalElapsedTime(), false));
            break;
        case Type::TotalDistance:
            // With a length factor of 1, 12345 m becomes 12.345 km and shows as 12.3 followed by
            // the label.
            text->text = ShownNumber("{0:0.0} {1}",
                                     session.TotalDistance() * MathHelper::m2Km * session.LengthUnitFactor(),
                                     session.LengthUnitLabel());
            break;
        case Type::AllowedMaxSpeed:
            text->text = ShownNumber("{0:0} {1}", DisplayedLimit(session), session.SpeedUnitLabel());
            break;
        case Type::GameplayMaxSpeedText:
            text->text = ShownNumber(kWholeNumber, DisplayedLimit(session), {});
            ColourByLimit(car, session);
            LimitWarning(session);
            break;
        // The wording stays as it is; only colour and visibility follow the session.
        case Type::GameplayMaxText:
            ColourByLimit(car, session);
            LimitWarning(session);
            break;
        case Type::SpeedUnit:
            text->text = session.SpeedUnitLabel();
            break;
        case Type::CurrentChaseElapsedTime:
            text->text = engine::Format(
                "{0}", CommonHelper::GetFormattedTimeInMinutes(session.CurrentChaseElapsedTime()));
            break;
        default:
            break;
    }
}

// Returns a reference into the element's single cache entry, which the next call may overwrite, so
// callers copy it at once.
const std::string& HUD::ShownNumber(std::string_view pattern, float value, std::string_view label) {
    const std::string& culture = engine::CultureInfo::Current().name;
    // The stored value is the one last formatted, so small steps cannot add up unnoticed: after
    // 50.0, a reading of 50.3 is skipped and 50.6 rewrites the text as 51.
    const bool sameValue = shown_.value == value || (pattern == kWholeNumber && SameWholeNumber(value, shown_.value));
    if (!shown_.valid || !sameValue || shown_.label != label || shown_.pattern != pattern ||
        shown_.culture != culture) {
        shown_.value = value;
        shown_.label = label;
        const bool labelled = pattern.find("{1}") != std::string_view::npos;
        shown_.text = labelled ? engine::Format(pattern, value, shown_.label) : engine::Format(pattern, value);
        shown_.pattern = pattern;
        shown_.culture = culture;
        shown_.valid = true;
    }
    return shown_.text;
}

void HUD::RefreshSpeedLimitImage(const SessionView& session) {
    engine::Image* image = image_.Get();
    if (image == nullptr) {
        return;
    }
    // Outside Free the image becomes transparent but stays enabled, and its colour is written only
    // when the alpha differs.
    const float alpha = session.ThiefPhase() == SessionView::ThiefModeState::Free ? 1.0f : 0.0f;
    if (image->color.a != alpha) {
        image->color = ColorHelper::SetAlpha(image->color, alpha);
    }
}

void HUD::ColourByLimit(const Car& car, const SessionView& session) {
    // The hex strings are parsed once, on the first call. Both speeds below are in m/s, so no unit
    // factor is needed, and a car exactly at the limit keeps the under colour.
    static const engine::Color over = ColorHelper::HexToColor(kOverLimitHex);
    static const engine::Color under = ColorHelper::HexToColor(kUnderLimitHex);
    text_->color = car.speed() > session.AllowedMaxSpeed() ? over : under;
}

void HUD::LimitWarning(const SessionView& session) {
    engine::Text& text = *text_;
    if (session.ThiefPhase() == SessionView::ThiefModeState::Chase) {
        // Only the text component is switched off, so this element keeps refreshing and can show
        // the text again after the chase.
        text.SetEnabled(false);
    } else if (session.IsInInfringement() && !session.IsRestoringAfterChase()) {
        // Faster blinking as the moment the police start the chase approaches.
        const float factor = session.remainingToReachAllowedMaxSpeedNormalized();
        CommonHelper::Blink(text, kLimitBlinkInterval, factor, blinkTime);
    } else {
        text.SetEnabled(true);
    }
}

void HUD::ChaseIndicator(const SessionView& session) {
    engine::Image* image = image_.Get();
    if (image == nullptr) {
        return;
    }
    if (session.ThiefPhase() == SessionView::ThiefModeState::Free) {
        // Clearing the flag here lets the next chase start with a full image.
        chaseShown_ = false;
        if (image->IsEnabled()) {
            image->SetEnabled(false);
        }
        return;
    }
    // The indicator starts each chase full; the session shows the stamina gauge itself.
    if (!chaseShown_) {
        chaseShown_ = true;
        image->fillAmount = 1.0f;
    }
    if (session.IsEscaping()) {
        // The Free branch may have left the image off, so the escape bar has to switch it on
        // itself.
        if (!image->IsEnabled()) {
            image->SetEnabled(true);
            engine::LogDebug("policethiefmode");
        }
        // A bar that empties until the escape succeeds.
        image->fillAmount = session.remainingToEscapeNormalized();
    } else {
        // The fill is not reset here: if an escape breaks off at 0.4, the image goes on blinking
        // at 0.4 for the rest of that chase or until another escape.
        CommonHelper::Blink(*image, kChaseBlinkInterval,
                            session.IsCatching() ? kChaseBlinkCatching : kChaseBlinkSeen, blinkTime);
    }
}

}  // namespace game
