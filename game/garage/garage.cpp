/*
 * Shows one car at a time on a display floor and lets the player browse the others in a carousel.
 * Awake reads the scene parameters and finds out whether the garage is the active scene or lies on
 * top of another; Start then shows the first car and, in the first case, builds the carousel. A
 * later choice goes through SelectItem, which swaps the car, moves the mark, scrolls and calls
 * SetControls to bring buttons, prices and indicators up to date. Entry i of garageItems belongs
 * to entry i of carSettings, so both must keep the same order.
 */
#include "game/garage/garage.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/number_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/loading_panel.hpp"
#include "game/garage/garage_carousel_item.hpp"
#include "game/online/advertising.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/random_helper.hpp"

namespace game {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can become. Works byte by byte, so it suits
    // plain ASCII names.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

template <class T>
void SetActive(const engine::Ref<T>& ref, bool active) {
    // A reference without an object is skipped, so callers need not test optional widgets. The
    // object is touched only when its own flag differs.
    if (T* target = ref.Get()) {
        engine::GameObject* object = target->gameObject();
        if (object->activeSelf() != active) {
            object->SetActive(active);
        }
    }
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* object = ref.Get(); object != nullptr && object->activeSelf() != active) {
        object->SetActive(active);
    }
}

void SetInteractable(const engine::Ref<engine::Button>& ref, bool interactable) {
    if (engine::Button* button = ref.Get()) {
        button->interactable = interactable;
    }
}

std::shared_ptr<GameSettings::CarGameSetting> ValueOr(const GameSettings::CarSettingResult& result,
                                                      std::shared_ptr<GameSettings::CarGameSetting> fallback) {
    // Two things can be missing: the lookup may have failed, or it may hold an empty pointer.
    // Either one gives the fallback, which can be empty itself.
    return result && *result ? *result : std::move(fallback);
}

}  // namespace

Garage* Garage::instance() { return instance_.Get(); }

bool Garage::IsUnlocked(const GameSettings::CarGameSetting& car) {
    // The unlock record is stored under the car's plain name. A car without an entry reads 0 and
    // is locked, and any value other than 1 counts as locked too.
    return engine::PlayerPrefs::GetInt(car.name, 0) == 1;
}

bool Garage::CanShare() {
    const engine::DateTime last = PlayerPrefsObject::lastShareGift();
    // The comparison is strict and uses fractions of an hour: with hoursBetweenShares at 24,
    // sharing is still closed at exactly 24 hours and open just after.
    return (AppManager::now() - last).TotalHours() > static_cast<double>(hoursBetweenShares);
}

std::vector<std::shared_ptr<GameSettings::CarGameSetting>> Garage::CarsFor(GarageMode mode) {
    std::vector<std::shared_ptr<GameSettings::CarGameSetting>> shown;
    for (const auto& car : GameSettings::GetCarSettings()) {
        // Normal mode takes civil and police cars alike, but a car that is not selectable is left
        // out in every mode. The catalogue order is kept and becomes the order of the carousel.
        const bool fits = mode == GarageMode::Civil    ? !car->isPoliceCar
                          : mode == GarageMode::Police ? car->isPoliceCar
                                                       : true;
        if (car->selectable && fits) {
            shown.push_back(car);
        }
    }
    return shown;
}

void Garage::Awake() {
    // The first garage to wake up keeps the place; a later one does not replace it while it is
    // still there.
    if (!instance_) {
        instance_ = this;
    }
    // Something set before Awake is kept; the default only fills the gap.
    if (!advertising) {
        advertising = Advertising::Default();
    }
    SetActive(eventSystem, false);
    const GarageScene& params = AppConst::garageScene();
    // The parameters are copied before the car list is built and before Start, because CarsFor,
    // ChooseFirstCar and the gift lookups work from these copies.
    garageMode = params.garageMode;
    play = params.play;
    gameMode = params.gameMode;
    SetActive(selectButton, !play);
    SetActive(playButton, play);
    // If the garage's own scene is the active one, it was opened by itself. Otherwise it was
    // loaded over another scene, and the rest of Awake adapts to that scene.
    loadSceneMode = engine::SceneManager::GetActiveScene() == gameObject()->scene() ? engine::LoadSceneMode::Single
                                                                                    : engine::LoadSceneMode::Additive;
    if (loadSceneMode == engine::LoadSceneMode::Single) {
        carSettings = CarsFor(garageMode);
        SetActive(eventSystem, true);
    } else {
        for (const auto& object : objectToSwitchAboutMode) {
            SetActive(object, false);
        }
        // The touchpad and the input object move to a canvas found in the loaded scenes, the
        // touchpad as its first child and the input as its last. Without a canvas both stay where
        // they are.
        if (engine::Canvas* canvas = engine::GameObject::FindObjectOfType<engine::Canvas>()) {
            SetActive(eventSystem, false);
            if (engine::GameObject* pad = touchpad.Get()) {
                pad->transform()->SetParent(canvas->transform(), false);
                pad->transform()->SetSiblingIndex(0);
            }
            if (engine::GameObject* in = input.Get()) {
                in->transform()->SetParent(canvas->transform(), false);
                in->transform()->SetAsLastSibling();
            }
        }
    }
    // The template is only the source for the copies made in InitCarousel, which are activated one
    // by one. The display cars are hidden too, so that SetCurrentSelectedCar has just one to show.
    SetActive(garageCarouselItemTemplate, false);
    SetActive(noticeText, false);
    for (const auto& car : cars) {
        SetActive(car, false);
    }
}

std::shared_ptr<GameSettings::CarGameSetting> Garage::ChooseFirstCar() {
    const GarageScene& params = AppConst::garageScene();
    const auto selected = GameSettings::GetSelectedCarSetting();
    // Coming back from a test drive, the tested car is shown again even if it does not fit the
    // garage mode; the checks below are skipped.
    if (params.fromTestCar) {
        return params.selectedCarSetting ? params.selectedCarSetting : selected;
    }
    auto chosen = selected;
    if (params.toGift) {
        // The gift has to be looked up here because SetControls, which normally does it, runs only
        // after the first car is chosen.
        SetRewardedVideoCarSettings(PlayerPrefsObject::credits());
        chosen = rewardedVideoGiftCarSetting ? rewardedVideoGiftCarSetting : selected;
    }
    switch (garageMode) {
        case GarageMode::Civil:
            // A chosen car of the wrong kind is replaced by the first one that fits. If there is
            // none, the stored selection is used after all, so the result may still be of the
            // other kind or empty.
            if (!chosen || chosen->isPoliceCar) {
                chosen = ValueOr(GameSettings::GetFirstCivilCarSetting(true), selected);
            }
            break;
        case GarageMode::Police:
            if (!chosen || !chosen->isPoliceCar) {
                chosen = ValueOr(GameSettings::GetFirstPoliceCarSetting(true), selected);
            }
            break;
        case GarageMode::Normal:
            if (!chosen) {
                // Over another scene a random car is taken, in the garage's own scene the first
                // one. The stored selection is empty or was already passed over at this point, so
                // the result may be empty.
                chosen = loadSceneMode == engine::LoadSceneMode::Additive
                             ? GameSettings::GetRandomCarSetting(true)
                             : ValueOr(GameSettings::GetFirstCarSetting(true), selected);
                if (!chosen) {
                    chosen = selected;
                }
            }
            break;
    }
    return chosen;
}

void Garage::Start() {
    // The first choice waits for the first frame, when every object of the scene is awake.
    LoadingPanel::Hide();
    const auto first = ChooseFirstCar();
    if (first) {
        // The car is set before InitCarousel, which marks the item whose name matches
        // selectedCarSetting.
        SetCurrentSelectedCar(first->name);
    } else {
        engine::LogWarn("garage: no car to show in mode {}", static_cast<int>(garageMode));
    }
    // Over another scene neither carousel nor controls are set up here; the garage then only
    // displays the car.
    if (loadSceneMode == engine::LoadSceneMode::Single) {
        InitCarousel();
        SetControls();
        if (engine::EventSystem* events = OwnEventSystem()) {
            // Left and right step the carousel (ReadKeys); up and down move the focus among the buttons.
            events->horizontalNavigation = false;
        }
        KeepFocus();
    }
    firstFrameDone_ = true;
}

void Garage::SetCurrentSelectedCar(std::string_view name) {
    // The old car is hidden before the search, so an unknown name leaves the floor empty instead
    // of showing a car that no longer matches the selection.
    SetActive(currentCar, false);
    currentCar.Reset();
    selectedCarSetting = GameSettings::GetCarSetting(name);
    for (const auto& ref : cars) {
        engine::GameObject* car = ref.Get();
        // Display objects are tied to the catalogue by name alone, and the match is
        // case-sensitive. The first match wins.
        if (car == nullptr || car->name != name) {
            continue;
        }
        // The garage turns the shown car itself; a body left to physics would fight the turn.
        if (auto* body = car->GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(true);
        }
        if (const engine::Transform* spot = spawnTransform.Get()) {
            const engine::Vector3 at = spot->Position();
            // The height goes back to 0 on each showing, and StandOnFloor lifts the car from
            // there. Without the reset, the lift would be measured from wherever the car stood
            // before.
            car->transform()->SetPositionAndRotation({at.x, 0.0f, at.z}, spot->Rotation());
        }
        car->SetActive(true);
        StandOnFloor(*car);
        currentCar = car;
        break;
    }
    if (!currentCar) {
        engine::LogWarn("garage: no display object for car '{}'", name);
    }
    if (engine::Text* label = carNameText.Get(); label != nullptr && selectedCarSetting) {
        label->text = selectedCarSetting->name;
    }
}

void Garage::StandOnFloor(engine::GameObject& car) {
    // A car's origin is not its lowest point: lift it until its lowest drawn part (the tyres)
    // touches the display floor at height 0.
    float lowest = 0.0f;
    bool any = false;
    for (const engine::MeshRenderer* renderer : car.GetComponentsInChildren<engine::MeshRenderer>()) {
        // World bounds include the car's position and rotation, so the car must already be in
        // place when it is measured.
        const float bottom = renderer->WorldBounds().Min().y;
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    // Only lifts, never lowers: a lowest point at -0.3 raises the car by 0.3, while a car that
    // hangs above the floor stays there. Without any renderer there is nothing to measure and the
    // car is not moved.
    if (any && lowest < 0.0f) {
        car.transform()->SetPosition(car.transform()->Position() + engine::Vector3{0.0f, -lowest, 0.0f});
    }
}

void Garage::InitCarousel() {
    GarageCarouselItem* item = garageCarouselItemTemplate.Get();
    engine::ScrollRect* scroll = carouselScrollRect.Get();
    engine::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (item == nullptr || content == nullptr) {
        engine::LogWarn("garage: no carousel template or scroll content; no carousel");
        return;
    }
    source = GarageCarThumbs::LoadAll();
    const float w = item->width();
    const int n = static_cast<int>(carSettings.size());
    // The view falls back to the scroll object's own rectangle when no viewport is set. Its width
    // is needed to centre an item; 0 is used if neither is found.
    const auto* view = scroll->viewport ? scroll->viewport.Get() : scroll->GetComponent<engine::RectTransform>();
    const float viewWidth = view != nullptr ? view->rect().width : 0.0f;
    // The content is exactly as wide as its items: 6 items of width 200 make 1200, and item 3 is
    // placed at 600.
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w * static_cast<float>(n));
    garageItems.clear();
    for (int i = 0; i < n; ++i) {
        const std::string& carName = carSettings[static_cast<std::size_t>(i)]->name;
        engine::GameObject* copy = engine::Instantiate(item->gameObject(), content->transform(), false);
        // The copy carries the catalogue name because SelectItem reads the car's name back from
        // the object.
        copy->name = carName;
        auto* made = copy->GetComponent<GarageCarouselItem>();
        auto* rect = copy->GetComponent<engine::RectTransform>();
        rect->anchoredPosition = {w * static_cast<float>(i), 0.0f};
        copy->SetActive(true);
        engine::LogDebug("CARNAME{}", Lower(carName));
        // Thumbnails are matched without regard to case, unlike the display objects. If there is
        // none, the picture is switched off and the name label remains.
        const auto thumb = std::find_if(source.begin(), source.end(),
                                        [&](const GarageCarThumb& t) { return Lower(t.name) == Lower(carName); });
        if (engine::Image* picture = made->thumbnail.Get()) {
            picture->sprite = thumb != source.end() ? thumb->sprite : nullptr;
            picture->gameObject()->SetActive(thumb != source.end());
        }
        if (engine::Text* label = made->nameText.Get()) {
            label->text = carName;
        }
        made->index = i;
        made->position = GarageCarouselItem::CentredPosition(i, w, viewWidth);
        made->normalizedPosition = GarageCarouselItem::NormalizedPosition(made->position, n, w, viewWidth);
        made->SetSelected(selectedCarSetting && selectedCarSetting->name == carName);
        // The click handler holds a reference it tests first, not a bare pointer, so a click that
        // arrives after the garage is gone does nothing.
        engine::Ref<Garage> self(this);
        made->onClick.Subscribe([self, i] {
            if (Garage* garage = self.Get()) {
                garage->SelectItem(i);
            }
        });
        garageItems.emplace_back(made);
    }
    int marked = MarkedItem();
    // If the shown car has no item in the list, the first item gets the mark, which gives the
    // scroll a target. This moves only the mark, not the shown car. With an empty list the index
    // stays -1 and ScrollTo ignores it.
    if (marked < 0 && !garageItems.empty()) {
        marked = 0;
        garageItems.front()->SetSelected(true);
    }
    ScrollTo(marked);
}

int Garage::MarkedItem() const {
    for (std::size_t i = 0; i < garageItems.size(); ++i) {
        const GarageCarouselItem* item = garageItems[i].Get();
        // A disabled item does not count even if it still carries the mark.
        if (item != nullptr && item->IsEnabled() && item->selected()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Garage::ScrollTo(int index) {
    engine::ScrollRect* scroll = carouselScrollRect.Get();
    if (scroll == nullptr || index < 0 || index >= static_cast<int>(garageItems.size())) {
        return;
    }
    if (const GarageCarouselItem* item = garageItems[static_cast<std::size_t>(index)].Get()) {
        // Movement left over from a drag is stopped first, as it would carry the content away from
        // the position set next.
        scroll->StopMovement();
        scroll->SetHorizontalNormalizedPosition(item->normalizedPosition);
    }
}

void Garage::SelectItem(int index) {
    if (index < 0 || index >= static_cast<int>(garageItems.size())) {
        return;
    }
    GarageCarouselItem* item = garageItems[static_cast<std::size_t>(index)].Get();
    if (item == nullptr) {
        return;
    }
    // The car is changed before SetControls runs, since that reads selectedCarSetting for buttons
    // and price. An index without a live item returns earlier and leaves everything as it was.
    SetCurrentSelectedCar(item->gameObject()->name);
    for (const auto& other : garageItems) {
        if (GarageCarouselItem* each = other.Get()) {
            each->SetSelected(each == item);
        }
    }
    ScrollTo(index);
    SetControls();
}

void Garage::StepCarousel(int delta) {
    const int count = static_cast<int>(garageItems.size());
    if (count == 0) {
        return;
    }
    // With no item marked, stepping counts from the first one.
    const int from = std::max(0, MarkedItem());
    // Wraps at both ends. In C++ the remainder of a negative number is not positive, so the count
    // is added and the remainder taken again: with 5 items, one step left from 0 gives -1, then 4.
    SelectItem(((from + delta) % count + count) % count);
}

void Garage::SlideCarouselToIndexFromBack(int cnt) {
    // Counts from the end, so 1 is the last item; of 8 items, 3 means index 5. A count of 0 or one
    // larger than the list falls outside and ScrollTo ignores it. Only the view moves, not the
    // selection.
    ScrollTo(static_cast<int>(garageItems.size()) - cnt);
}

void Garage::SetControls() {
    const int c = PlayerPrefsObject::credits();
    // Both gift cars are worked out before the items are updated, because the indicators and the
    // video button below depend on them.
    SetRewardedVideoCarSettings(c);
    SetShareGiftCarSettings(c);
    UpdateGarageCarouselItem(c);
    if (engine::Text* balance = creditsText.Get()) {
        balance->text = engine::FormatValue(c, "N0", LocalizationHelper::cultureInfo());
    }
    // Without a car nothing can be chosen, played, tested or unlocked. The balance and the
    // carousel are already up to date by then.
    if (!selectedCarSetting) {
        SetInteractable(selectButton, false);
        SetInteractable(playButton, false);
        SetInteractable(testCarButton, false);
        SetActive(unlockButton, false);
        return;
    }
    const GameSettings::CarGameSetting& car = *selectedCarSetting;
    engine::LogDebug("Carstate{}", static_cast<int>(car.currentState));
    // The unlock entry is read again on each call, so a car unlocked in the meantime changes the
    // buttons the next time this runs.
    flag = !IsUnlocked(car);
    currentState = flag ? CarGameState::Locked : CarGameState::Unlocked;
    mustShowGiftButton = !rewardedVideoGiftCarSetting || rewardedVideoGiftCarSetting->name != car.name;
    SetActive(unlockButton, false);
    SetActive(giftShareButton, false);
    // The shown car is the one videos can win: its button offers the video.
    SetActive(giftRewardedVideoButton, flag && !mustShowGiftButton);
    engine::LogDebug("selectcar{}", car.name);
    if (flag) {
        engine::LogDebug("Totallscore{}", c);
        // The unlock button appears only when the balance covers the price, and an exact match is
        // enough: 5000 credits buy a car that costs 5000.
        SetActive(unlockButton, c >= car.credits);
        if (engine::Text* price = carCredits.Get()) {
            price->text = engine::FormatValue(car.credits, "N0", LocalizationHelper::cultureInfo());
        }
    }
    // The test drive is offered for locked cars only, while selecting and playing need an unlocked
    // one, so the two groups are never enabled together.
    SetInteractable(testCarButton, flag);
    SetActive(carPricePanel, flag);
    SetInteractable(selectButton, !flag);
    SetInteractable(playButton, !flag);
}

void Garage::UpdateGarageCarouselItem(int credits) {
    const bool canShare = CanShare();
    const std::string selectedName = PlayerPrefsObject::selectedCar();
    bool shareGiftSeen = false;
    // Both lists are bounded because an item and its setting are paired by index.
    for (std::size_t i = 0; i < garageItems.size() && i < carSettings.size(); ++i) {
        const GameSettings::CarGameSetting& car = *carSettings[i];
        const CarGameState state = IsUnlocked(car) ? CarGameState::Unlocked : CarGameState::Locked;
        // A car with a forced unlock mode can be the video gift only while sharing is closed. A
        // car without one does not depend on the sharing time.
        const bool isVideoGift = rewardedVideoGiftCarSetting && rewardedVideoGiftCarSetting->name == car.name &&
                                 (car.forcedUnlockMode == GameSettings::ForcedUnlockMode::None || !canShare);
        const bool isShareGift = shareGiftCarSetting && shareGiftCarSetting->name == car.name &&
                                 car.forcedUnlockMode == GameSettings::ForcedUnlockMode::ShareLink && canShare;
        // A stored selection that points to a locked car is dropped, together with the civil and
        // police records, so that it is not taken up again as the player's choice.
        if (state == CarGameState::Locked && !selectedName.empty() && selectedName == car.name) {
            engine::LogInfo("garage: the selected car '{}' is locked; clearing the selection records", car.name);
            PlayerPrefsObject::selectedCar(std::string());
            PlayerPrefsObject::selectedCivilCar(std::string());
            PlayerPrefsObject::selectedPoliceCar(std::string());
        }
        // Once an item has been marked as the share gift, it and the items after it no longer get
        // the video mark. Items before it keep theirs, so the result depends on the list order.
        shareGiftSeen = shareGiftSeen || isShareGift;
        if (GarageCarouselItem* item = garageItems[i].Get()) {
            item->SetIndicators(state, credits >= car.credits, isVideoGift && !shareGiftSeen, isShareGift);
        }
    }
}

void Garage::SetRewardedVideoCarSettings(int currCredits) {
    // Cleared first, so that reaching the gift limit leaves no offer from an earlier call.
    rewardedVideoGiftCarSetting.reset();
    if (PlayerPrefsObject::rewardedVideoGiftCarCnt() < rewardedVideoGiftCarLimit) {
        // Police mode looks for police cars only, Thief mode for civil cars only; any other mode
        // accepts both kinds.
        const bool civil = gameMode != AppConst::GameMode::Police;
        const bool police = gameMode != AppConst::GameMode::Thief;
        rewardedVideoGiftCarSetting = GameSettings::GetNextLockCarSettings(civil, police, currCredits, 0);
    }
}

void Garage::SetShareGiftCarSettings(int currCredits) {
    shareGiftCarSetting.reset();
    if (!CanShare()) {
        // The clock is refreshed when sharing is closed, but this pass ends without a share gift
        // either way. A later call tests the time again.
        AppManager::RefreshNow();
        return;
    }
    const bool civil = gameMode != AppConst::GameMode::Police;
    const bool police = gameMode != AppConst::GameMode::Thief;
    shareGiftCarSetting = GameSettings::GetNextLockCarSettings(civil, police, currCredits, 0,
                                                               GameSettings::ForcedUnlockMode::ShareLink);
}

}  // namespace game
