#pragma once

#include "engine/core/ref.hpp"
#include "game/online/ad_unit.hpp"
#include "game/online/house_ad_view.hpp"

#include <memory>

namespace game {

/// One ad of the game's own house provider. Loading picks the next selectable catalogue car to
/// promote, in turn (a load fails when the catalogue has none); showing builds its HouseAdView. A banner stays on screen
/// until hidden or destroyed; an interstitial until the player closes it; a rewarded video until
/// it ran `HouseAdView::videoSeconds` (then onRewarded with `reward`, then onClosed) or the player
/// closed it (onClosed only).
class HouseAdUnit final : public AdUnit, public std::enable_shared_from_this<HouseAdUnit> {
public:
    /// The amount a watched house video reports, credits (the caller decides what it grants).
    static constexpr int reward = 1000;

    HouseAdUnit(AdKind kind, std::string adUnitId) : AdUnit(kind, std::move(adUnitId)) {}
    ~HouseAdUnit() override;

    void Load() override;
    [[nodiscard]] bool IsReady() const override { return loaded_ && !destroyed_ && !IsShowing(); }
    void Show() override;
    void Hide() override;
    void Destroy() override;
    [[nodiscard]] bool IsShowing() const override;

    /// The view on screen, when one is.
    [[nodiscard]] HouseAdView* view() const { return view_.Get(); }
    /// What the loaded ad shows.
    [[nodiscard]] const HouseAdContent& content() const { return content_; }

private:
    void Close(bool watched);
    void DropView();

    HouseAdContent content_;
    engine::Ref<HouseAdView> view_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace game
