#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <string>
#include <string_view>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Car;
class SessionView;

/// One instrument element of the game scene: shows one value of the player's car or of the
/// session in the text (or, for the gauge, limit and chase types, the image) on its object.
/// Speeds are converted from m/s to km/h and then by the session's unit factor; lengths from
/// metres to km and then by the unit length factor. Types without a rule leave the element as
/// the scene made it.
class HUD : public engine::Behaviour {
public:
    /// What the element shows.
    enum class Type {
        Gear = 0,
        RPM = 1,
        Speed = 2,
        ElapsedTime = 3,
        TotalDistance = 4,
        AverangeSpeed = 5,
        AllowedMaxSpeed = 6,
        RPMGauge = 7,
        GameplayMaxSpeedImage = 8,
        GameplayMaxSpeedText = 9,
        GameplayMaxText = 10,
        GameplayPoliceCap = 11,
        AllowedSpeedTotalDistance = 12,
        AllowedSpeedElapsedTime = 13,
        NotAllowedSpeedTotalDistance = 14,
        NotAllowedSpeedElapsedTime = 15,
        ChaseTotalDistance = 16,
        ChaseElapsedTime = 17,
        ChaseCounts = 18,
        GameplayStats = 19,
        SpeedUnit = 20,
        FastestEscape = 21,
        LongerChase = 22,
        CurrentChaseElapsedTime = 23,
        CurrentChaseDistance = 24,
        EscapesCount = 25,
    };

    /// When the element refreshes.
    enum class UpdateType {
        /// Every frame.
        Update = 0,
        /// Once each time the element is enabled.
        OnEnable = 1,
        /// Every `updateInterval` seconds (plus a fixed random offset per element).
        Interval = 2,
    };

    /// Text colour of the speed-limit elements while the car is faster than the limit ("C65D5A").
    static constexpr const char* kOverLimitHex = "C65D5AFF";
    /// Text colour of the speed-limit elements otherwise ("4F5D73").
    static constexpr const char* kUnderLimitHex = "4F5D73FF";

    /// The session the values come from.
    engine::Ref<SessionView> gameplay;
    /// What this element shows.
    Type type = Type::Gear;
    /// When it refreshes.
    UpdateType updateType = UpdateType::Update;
    /// Refresh period of `Interval` elements, s of game time (> 0).
    float updateInterval = 10.0f;

    /// Writes the current value into the element (nothing without a player car).
    void Refresh();

    /// True for the types shown through the image on the object rather than its text.
    static bool UsesImage(Type type);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void RefreshText(const Car& car, const SessionView& session);
    // The text for `value` (and `label` as argument {1} when not empty), formatted again only when an
    // input differs from the last call, so a steady reading costs no formatting each frame.
    const std::string& ShownNumber(std::string_view pattern, float value, std::string_view label);
    void RefreshSpeedLimitImage(const SessionView& session);
    void ColourByLimit(const Car& car, const SessionView& session);
    void LimitWarning(const SessionView& session);
    void ChaseIndicator(const SessionView& session);

    engine::Ref<Car> car_;
    engine::Ref<engine::Text> text_;
    engine::Ref<engine::Image> image_;
    struct ShownText {
        bool valid = false;
        float value = 0.0f;
        std::string label;
        std::string pattern;
        std::string culture;
        std::string text;
    };
    ShownText shown_;
    float blinkTime = 0.0f;
    // The chase indicator has started the running chase full.
    bool chaseShown_ = false;
    float nextUpdate = 0.0f;
    float randomOffsetTime = 0.0f;
};

}  // namespace game
