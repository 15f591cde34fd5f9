/*
 * Builds the canvas of a house ad and runs its clock. Build picks one of three layouts by kind,
 * wires the close button if there is one, and gives full-screen ads hold of the input. From then
 * on Update drives the view: it repaints, keeps a banner clear of the game's controls and notices
 * when a video has run its time. The view only reports its end through onCloseRequested or
 * onWatched; removing it is left to its owner. Times are unscaled, so an ad keeps running while
 * the game's time scale is zero.
 */
#include "game/online/house_ad_view.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/cancel_shortcut.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/ui/localization_helper.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;

// The banner lets a little of the game through at 0.94 alpha, while the full-screen backdrop is
// opaque and hides it.
const Color kBannerColor{0.07f, 0.12f, 0.22f, 0.94f};
const Color kAccent{1.0f, 0.78f, 0.18f, 1.0f};
const Color kBackdrop{0.02f, 0.03f, 0.06f, 1.0f};
const Color kCard{0.09f, 0.14f, 0.25f, 1.0f};
const Color kLight{0.93f, 0.95f, 1.0f, 1.0f};
const Color kDim{0.62f, 0.68f, 0.8f, 1.0f};

// The banner strip, canvas units: wide enough for its two lines, low enough to leave the HUD room.
const Vector2 kBannerSize{520.0f, 80.0f};

// Uses one point as both anchors and the pivot, so the position is the offset between that point
// on the parent and the same point on the element. With anchor (1, 1) and position (-40, -40) the
// element's top right corner sits 40 units in from the parent's. Equal anchors also make sizeDelta
// the plain size.
engine::RectTransform* Place(engine::Component& component, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = component.GetComponent<engine::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// With the anchors on opposite corners, sizeDelta is the difference from the parent's size, so
// zero fills the parent.
void Stretch(engine::Component& component) {
    auto* rect = component.GetComponent<engine::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->anchoredPosition = {};
    rect->sizeDelta = {};
}

engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& value, int size,
                    Color color, Vector2 anchor, Vector2 position, Vector2 box,
                    TextAnchor alignment = TextAnchor::MiddleCenter) {
    engine::Text* text = engine::UiFactory::CreateText(parent, name, value, size);
    text->color = color;
    text->alignment = alignment;
    // Keeps the text from catching clicks meant for what lies beneath it.
    text->raycastTarget = false;
    Place(*text, anchor, position, box);
    return text;
}

engine::Button* CloseButton(engine::Transform* parent, const std::string& caption, Vector2 anchor, Vector2 position,
                            Vector2 size) {
    engine::Button* button = engine::UiFactory::CreateButton(parent, "AdCloseButton", caption);
    Place(*button, anchor, position, size);
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = kLight;
    }
    if (auto* text = button->GetComponentInChildren<engine::Text>()) {
        text->fontSize = 24;
        text->color = kBackdrop;
    }
    return button;
}

std::string Price(int credits) {
    return engine::FormatValue(static_cast<std::int64_t>(credits), "N0", LocalizationHelper::cultureInfo());
}

// Returns the strip rather than the root, so that KeepBannerOffControls can hide the strip while
// the root stays active and goes on updating. The images and labels take no raycasts, which lets
// clicks through to the game.
engine::GameObject* BuildBanner(engine::Transform* root, const HouseAdContent& content) {
    engine::Image* strip = engine::UiFactory::CreateImage(root, "BannerStrip", kBannerColor);
    // Hangs from the top centre of the screen; the negative offset moves it down by the safe area.
    Place(*strip, {0.5f, 1.0f}, {0.0f, -HouseAdView::safeAreaTop}, kBannerSize);
    strip->raycastTarget = false;
    engine::Image* mark = engine::UiFactory::CreateImage(strip->transform(), "Accent", kAccent);
    Place(*mark, {0.0f, 0.5f}, {0.0f, 0.0f}, {12.0f, kBannerSize.y});
    mark->raycastTarget = false;
    Label(strip->transform(), "Title", "SIRENLINE GARAGE", 20, kAccent, {0.0f, 1.0f}, {28.0f, -6.0f}, {440.0f, 32.0f},
          TextAnchor::MiddleLeft);
    Label(strip->transform(), "Message", engine::Format("Drive the {0} - now in the garage", content.carName), 18,
          kLight, {0.0f, 0.0f}, {28.0f, 8.0f}, {470.0f, 32.0f}, TextAnchor::MiddleLeft);
    Label(strip->transform(), "AdMark", "AD", 14, kDim, {1.0f, 1.0f}, {-8.0f, -6.0f}, {40.0f, 20.0f},
          TextAnchor::UpperRight);
    return strip->gameObject();
}

void BuildInterstitial(HouseAdView& view, engine::Transform* root, const HouseAdContent& content) {
    engine::Image* backdrop = engine::UiFactory::CreateImage(root, "Backdrop", kBackdrop);
    Stretch(*backdrop);
    engine::Transform* back = backdrop->transform();
    Label(back, "Kicker", "NEW IN THE GARAGE", 30, kAccent, {0.5f, 1.0f}, {0.0f, -120.0f}, {900.0f, 50.0f});
    engine::Image* card = engine::UiFactory::CreateImage(back, "Card", kCard);
    Place(*card, {0.5f, 0.5f}, {0.0f, 10.0f}, {760.0f, 300.0f});
    card->raycastTarget = false;
    engine::Image* stripe = engine::UiFactory::CreateImage(card->transform(), "Stripe", kAccent);
    Place(*stripe, {0.5f, 1.0f}, {0.0f, 0.0f}, {760.0f, 10.0f});
    stripe->raycastTarget = false;
    Label(card->transform(), "CarName", content.carName, 64, kLight, {0.5f, 0.5f}, {0.0f, 50.0f}, {720.0f, 90.0f});
    // A price of zero or less reads as free: 45000 gives "45,000 credits" in an English culture, 0
    // gives "free to drive".
    const std::string details =
        content.carPrice > 0 ? engine::Format("Class {0}  -  {1} credits", content.carClass, Price(content.carPrice))
                             : engine::Format("Class {0}  -  free to drive", content.carClass);
    Label(card->transform(), "Details", details, 30, kDim, {0.5f, 0.5f}, {0.0f, -30.0f}, {720.0f, 50.0f});
    Label(card->transform(), "Call", "Open the garage and take it for a test drive", 24, kLight, {0.5f, 0.5f},
          {0.0f, -100.0f}, {720.0f, 40.0f});
    Label(back, "AdMark", "House advertisement", 18, kDim, {0.5f, 0.0f}, {0.0f, 40.0f}, {600.0f, 30.0f});
    engine::Button* close = CloseButton(back, "X", {1.0f, 1.0f}, {-40.0f, -40.0f}, {80.0f, 80.0f});
    // Starts hidden; Refresh switches it on once closeButtonDelay has passed.
    close->gameObject()->SetActive(false);
    view.closeButton = close;
}

void BuildVideo(HouseAdView& view, engine::Transform* root, const HouseAdContent& content) {
    engine::Image* backdrop = engine::UiFactory::CreateImage(root, "Backdrop", kBackdrop);
    Stretch(*backdrop);
    engine::Image* panel = engine::UiFactory::CreateImage(backdrop->transform(), "VideoPanel", kCard);
    Place(*panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 420.0f});
    engine::Transform* box = panel->transform();
    Label(box, "Title", "REWARDED VIDEO", 30, kAccent, {0.5f, 1.0f}, {0.0f, -30.0f}, {680.0f, 50.0f});
    Label(box, "Promoted", engine::Format("Featuring the {0}", content.carName), 28, kLight, {0.5f, 1.0f},
          {0.0f, -90.0f}, {680.0f, 44.0f});
    // The "5" is only a first text, which Refresh replaces with the seconds left.
    view.countdownText = Label(box, "Countdown", "5", 110, kLight, {0.5f, 0.5f}, {0.0f, -10.0f}, {300.0f, 140.0f});
    Label(box, "Hint", "Watch to the end to earn the reward", 22, kDim, {0.5f, 0.0f}, {0.0f, 90.0f},
          {680.0f, 36.0f});
    // Usable from the start, unlike the interstitial's; pressing it early ends the video through
    // onCloseRequested, without onWatched.
    view.closeButton = CloseButton(box, "Close", {0.5f, 0.0f}, {0.0f, 24.0f}, {200.0f, 50.0f});
}

}  // namespace

HouseAdView* HouseAdView::Build(const HouseAdContent& content) {
    const bool banner = content.kind == AdKind::Banner;
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(engine::Format("HouseAd{0}", AdKindName(content.kind)),
                                                             banner ? bannerSortingOrder : fullScreenSortingOrder);
    engine::GameObject* root = canvas->gameObject();
    // The ad survives a scene change, so it stays until its owner destroys it.
    engine::SceneManager::DontDestroyOnLoad(root);
    engine::UiFactory::CreateEventSystem();
    auto* view = root->AddComponent<HouseAdView>();
    view->kind_ = content.kind;
    switch (content.kind) {
        case AdKind::Banner:
            view->strip_ = BuildBanner(root->transform(), content);
            break;
        case AdKind::Interstitial:
            BuildInterstitial(*view, root->transform(), content);
            break;
        case AdKind::RewardedVideo:
            BuildVideo(*view, root->transform(), content);
            break;
    }
    // A banner has no close button, so its Ref is empty and nothing is wired.
    if (engine::Button* close = view->closeButton.Get()) {
        const engine::Ref<HouseAdView> self(view);
        close->onClick.Subscribe([self] {
            if (HouseAdView* live = self.Get()) {
                live->Close();
            }
        });
    }
    // The close delay and the video length both count from this moment.
    view->shownAt_ = engine::Time::unscaledTime;
    if (!banner) {
        // A full-screen ad holds the keys and the gamepad until it closes: the focus waits on
        // its close button (shown after the delay), and Escape or B press it.
        root->SetActive(false);
        // The root is inactive while these two are added, so their button is set before they are
        // enabled. Switching it back on also runs OnEnable, which repaints with the clock already
        // started.
        root->AddComponent<engine::FocusScope>()->firstSelected = view->closeButton;
        root->AddComponent<engine::CancelShortcut>()->button = view->closeButton;
        root->SetActive(true);
    }
    return view;
}

float HouseAdView::elapsed() const {
    return engine::Time::unscaledTime - shownAt_;
}

void HouseAdView::OnEnable() {
    Refresh();
}

void HouseAdView::Update() {
    Refresh();
    // Looking through all selectables is costly, so it is done once per bannerCheckSeconds and not
    // on each frame.
    if (kind_ == AdKind::Banner && engine::Time::unscaledTime >= nextBannerCheck_) {
        nextBannerCheck_ = engine::Time::unscaledTime + bannerCheckSeconds;
        KeepBannerOffControls();
    }
    if (kind_ == AdKind::RewardedVideo && !finished_ && elapsed() >= videoSeconds) {
        // Set before the callback, so that a video is reported as watched only once.
        finished_ = true;
        if (onWatched) {
            onWatched();
        }
    }
}

// Hides the strip while it overlaps a usable control and brings it back when the place is free.
// Only the strip is switched, so this does not undo a HouseAdUnit::Hide, which switches the root.
void HouseAdView::KeepBannerOffControls() {
    engine::GameObject* strip = strip_.Get();
    if (strip == nullptr) {
        return;
    }
    // Measured whether the strip is shown or hidden, since a hidden one must find out when it may
    // return.
    const engine::Rect area = strip->GetComponent<engine::RectTransform>()->ScreenRect();
    bool covers = false;
    for (const engine::Selectable* control : engine::GameObject::FindObjectsOfType<engine::Selectable>()) {
        // Controls inside the ad itself and those that cannot be used now do not push the banner
        // away.
        if (control->transform()->IsChildOf(transform()) || !control->IsInteractable()) {
            continue;
        }
        const auto* rect = control->GetComponent<engine::RectTransform>();
        if (rect != nullptr && rect->ScreenRect().Overlaps(area)) {
            covers = true;
            break;
        }
    }
    // Equal values mean the strip is in the wrong state: shown while covering a control, or hidden
    // while covering none. Otherwise nothing is switched.
    if (strip->activeSelf() == covers) {
        strip->SetActive(!covers);
    }
}

void HouseAdView::Refresh() {
    if (kind_ == AdKind::Interstitial) {
        if (engine::Button* close = closeButton.Get(); close != nullptr && elapsed() >= closeButtonDelay) {
            close->gameObject()->SetActive(true);
        }
    }
    // Only the video layout sets this text, so other kinds skip the countdown.
    if (engine::Text* countdown = countdownText.Get()) {
        const float left = std::max(0.0f, videoSeconds - elapsed());
        // Rounds up, so 4.2 seconds left reads 5 and 0.3 reads 1; 0 appears only when the time is
        // over. The clamp above stops the count from going below zero.
        countdown->text = engine::Format("{0}", static_cast<int>(std::ceil(left)));
    }
}

void HouseAdView::Close() {
    // A video that has already ended ignores the button, so one viewing cannot be reported as both
    // watched and closed.
    if (finished_ && kind_ == AdKind::RewardedVideo) {
        return;
    }
    // Also stops Update from reporting a closed video as watched if the view lives on past its
    // full time.
    finished_ = true;
    if (onCloseRequested) {
        onCloseRequested();
    }
}

}  // namespace game
