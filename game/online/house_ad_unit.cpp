/*
 * Runs one house ad from loading to closing. Load copies a car's details into content_, Show
 * builds a view from them, and the view's two callbacks lead to Close, which removes the view and
 * then tells the listeners. A full-screen ad uses up its load when shown and needs another Load
 * before the next Show, while a banner stays loaded.
 */
#include "game/online/house_ad_unit.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/settings/car_enums.hpp"
#include "game/settings/game_settings.hpp"

#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {

// The catalogue's selectable cars in turn. Not drawn at random: the game's one generator must
// give a seeded run the same numbers whatever ads loaded before.
std::shared_ptr<GameSettings::CarGameSetting> NextPromotedCar() {
    // The turn is shared by all units: with three selectable cars the picks are 0, 1, 2, 0. It
    // does not advance when the list is empty.
    static std::size_t turn = 0;
    std::vector<std::shared_ptr<GameSettings::CarGameSetting>> selectable;
    for (const auto& car : GameSettings::GetCarSettings()) {
        if (car && car->selectable) {
            selectable.push_back(car);
        }
    }
    if (selectable.empty()) {
        return nullptr;
    }
    return selectable[turn++ % selectable.size()];
}

}  // namespace

HouseAdUnit::~HouseAdUnit() {
    DropView();
}

void HouseAdUnit::Load() {
    if (destroyed_) {
        return;
    }
    const std::shared_ptr<GameSettings::CarGameSetting> car = NextPromotedCar();
    if (!car) {
        loaded_ = false;
        onLoadFailed.Invoke("the catalogue has no car to promote");
        return;
    }
    content_ = {kind(), car->name, car->credits, std::string(CarClassName(car->carClass))};
    loaded_ = true;
    onLoaded.Invoke();
}

void HouseAdUnit::Show() {
    if (kind() == AdKind::Banner && loaded_ && !destroyed_) {
        // A banner whose view still exists is only switched back on; no second view is built and
        // onDisplayed is not raised.
        if (HouseAdView* shown = view_.Get()) {
            shown->gameObject()->SetActive(true);
            return;
        }
    }
    if (!IsReady()) {
        return;
    }
    HouseAdView* built = HouseAdView::Build(content_);
    view_ = built;
    // The view holds these callbacks, so a shared pointer in them would keep the unit alive as
    // long as the view.
    const std::weak_ptr<HouseAdUnit> self = weak_from_this();
    built->onCloseRequested = [self] {
        if (const auto unit = self.lock()) {
            unit->Close(false);
        }
    };
    built->onWatched = [self] {
        if (const auto unit = self.lock()) {
            unit->Close(true);
        }
    };
    if (kind() != AdKind::Banner) {
        loaded_ = false;
    }
    onDisplayed.Invoke();
}

void HouseAdUnit::Hide() {
    if (kind() != AdKind::Banner) {
        return;
    }
    if (HouseAdView* shown = view_.Get()) {
        shown->gameObject()->SetActive(false);
    }
}

// A hidden banner keeps its view but does not count as showing.
bool HouseAdUnit::IsShowing() const {
    const HouseAdView* shown = view_.Get();
    return shown != nullptr && shown->gameObject()->activeInHierarchy();
}

void HouseAdUnit::Destroy() {
    // Nothing resets this flag, so later loads return at once and Show does nothing.
    destroyed_ = true;
    loaded_ = false;
    DropView();
}

void HouseAdUnit::Close(bool watched) {
    // Keeps itself alive through the listeners, which may drop their reference.
    const std::shared_ptr<HouseAdUnit> keep = shared_from_this();
    // The view goes first, so listeners find IsShowing() false and may load and show again.
    DropView();
    if (watched) {
        onRewarded.Invoke(reward);
    }
    onClosed.Invoke();
}

void HouseAdUnit::DropView() {
    if (HouseAdView* shown = view_.Get()) {
        shown->onCloseRequested = {};
        shown->onWatched = {};
        engine::Object::Destroy(shown->gameObject());
    }
    view_.Reset();
}

}  // namespace game
