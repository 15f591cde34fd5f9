#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/online/ad_unit.hpp"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// What a house advertisement shows: its kind and the car it promotes.
struct HouseAdContent {
    AdKind kind = AdKind::Banner;
    /// Catalogue name of the promoted car.
    std::string carName;
    /// Its price, credits (0 = free).
    int carPrice = 0;
    /// Its class letter, "A".."C".
    std::string carClass;
};

/// The screen of one house advertisement, on a canvas of its own above every game screen (in the
/// survive-scene-changes scene). Counts real time, since the game's time stands still while an
/// interstitial or a video shows: the interstitial's close button appears after
/// `closeButtonDelay` seconds; the video counts `videoSeconds` down, then reports it was watched
/// and closes; its close button ends it at once without the reward. The banner never covers a
/// control of the screens below it: where it would (a narrow screen's top corners), its strip
/// stays hidden until the screen changes.
class HouseAdView : public engine::Behaviour {
public:
    /// Seconds of real time before the interstitial can be closed.
    static constexpr float closeButtonDelay = 3.0f;
    /// Seconds of real time a rewarded video lasts.
    static constexpr float videoSeconds = 5.0f;
    /// Canvas order of banners; interstitials and videos draw above them.
    static constexpr int bannerSortingOrder = 900;
    static constexpr int fullScreenSortingOrder = 950;
    /// Top inset of the screen's safe area, canvas units (the banner keeps below it).
    static inline float safeAreaTop = 0.0f;

    /// The button that closes the ad (interstitial and video).
    engine::Ref<engine::Button> closeButton;
    /// The video's countdown label.
    engine::Ref<engine::Text> countdownText;
    /// Called when the player closes the ad.
    std::function<void()> onCloseRequested;
    /// Called when a video ran to its end.
    std::function<void()> onWatched;

    /// Builds the view of `content` on a new canvas object; the view is its root component.
    static HouseAdView* Build(const HouseAdContent& content);

    /// Seconds of real time since the view appeared.
    [[nodiscard]] float elapsed() const;
    /// The kind it shows.
    [[nodiscard]] AdKind kind() const { return kind_; }

    void OnEnable() override;
    void Update() override;

    /// Seconds of real time between the banner's checks that it covers no control.
    static constexpr float bannerCheckSeconds = 0.5f;

private:
    void Close();
    void Refresh();
    void KeepBannerOffControls();

    AdKind kind_ = AdKind::Banner;
    engine::Ref<engine::GameObject> strip_;
    float nextBannerCheck_ = 0.0f;
    float shownAt_ = 0.0f;
    bool finished_ = false;
};

}  // namespace game
