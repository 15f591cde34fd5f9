/*
 * Builds the garage scene in code and registers the factories it depends on. Build creates a
 * game::Garage on an inactive root, lets the helpers fill that component's references with the
 * studio, the display cars, the canvas widgets and the sounds, and activates the root last. The
 * helpers share no state except the garage they are given, so their order matters only where one
 * reads what another stored, as BindButtons does with the buttons from BuildButtons.
 * RegisterGarageScene must run before the scene is loaded, because the carousel finds its item
 * template through the resource key registered there.
 */
#include "content/garage/garage_scene_builder.hpp"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include "content/car_templates.hpp"
#include "content/game_scene/game_scene_ui.hpp"
#include "content/garage/garage_carousel_template.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/application.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/loading_panel.hpp"
#include "game/garage/garage.hpp"
#include "game/garage/garage_car_thumbs.hpp"
#include "game/garage/garage_carousel_item.hpp"
#include "game/garage/garage_thumb_studio.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"
#include "game/world/rotate.hpp"

namespace content {
namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using Palette = GameSceneUi::Palette;

// Anchors are fractions of the parent rectangle, x from the left and y from the bottom. Offsets
// passed with them are added to that point, so elements on the right or top edge need negative
// values to move inwards: {-20, -18} on kTopRight is 20 units left and 18 down.
const Vector2 kTopLeft{0.0f, 1.0f};
const Vector2 kTopRight{1.0f, 1.0f};
const Vector2 kTop{0.5f, 1.0f};
const Vector2 kBottom{0.5f, 0.0f};
const Vector2 kBottomLeft{0.0f, 0.0f};
const Vector2 kBottomRight{1.0f, 0.0f};
const Vector2 kRight{1.0f, 0.5f};
const Vector2 kCentre{0.5f, 0.5f};

// The display spot, metres; the turntable's radius, metres, and its turn, degrees per second.
constexpr Vector3 kSpot{0.0f, 0.0f, 0.0f};
// The rim is 0.25 m wider and the lamps stand 0.5 m further out, both derived from this value, so
// a new radius moves them along with the disc.
constexpr float kTurntableRadius = 3.4f;
// At 18 degrees per second a full turn takes 360 / 18 = 20 seconds. The disc and the garage both
// receive this one constant, which keeps their speeds equal.
constexpr float kTurnSpeed = 18.0f;
// Lamps around the turntable.
constexpr int kLamps = 12;
// Height of the carousel strip, canvas units.
constexpr float kCarouselHeight = 140.0f;

const Color kButtonGreen{0.16f, 0.62f, 0.3f, 1.0f};
const Color kButtonBlue{0.16f, 0.36f, 0.78f, 1.0f};
const Color kButtonGold{0.85f, 0.6f, 0.12f, 1.0f};
const Color kButtonGrey{0.22f, 0.25f, 0.31f, 1.0f};

// The mesh pointer is taken by value and moved into the renderer, so a caller can pass a freshly
// built mesh without keeping a reference of its own.
engine::MeshRenderer* AddMesh(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh, Color color,
                              const std::string& material) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = engine::Material::Create(color, true, material);
    return renderer;
}

// The floor the cars stand on, the turntable disc with its lamps, the sun and the camera.
engine::Transform* BuildStudio() {
    // Parent of everything in the studio except the camera, which is created at the root of the
    // scene.
    engine::GameObject* studio = engine::GameObject::Create("Studio");
    engine::GameObject* floor = engine::GameObject::Create("Floor", studio->transform());
    // The collider is 1 m thick and centred half a metre down, which puts its top face at y = -0.5
    // + 0.5 = 0, the height of kSpot where the cars are placed.
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    engine::GameObject* floorLook = engine::GameObject::Create("FloorSurface", studio->transform());
    // The visible floor lies 6 cm below the collider's top, which leaves room for the thin disc
    // and rim to show above it while the cars still rest at y = 0.
    floorLook->transform()->SetPosition({0.0f, -0.06f, 0.0f});
    AddMesh(floorLook, engine::MeshBuilder::Plane({60.0f, 60.0f}, 4), Color(0.12f, 0.13f, 0.16f, 1.0f), "GarageFloor");

    engine::GameObject* turntable = engine::GameObject::Create("Turntable", studio->transform());
    // The disc is placed 0.01 m higher than the rim and is 0.02 m thicker, so their top faces
    // never share a plane. Coplanar faces would flicker where the two overlap.
    turntable->transform()->SetPosition({kSpot.x, -0.04f, kSpot.z});
    AddMesh(turntable, engine::MeshBuilder::Cylinder(kTurntableRadius, 0.08f, 48), Color(0.34f, 0.36f, 0.42f, 1.0f),
            "Turntable");
    turntable->AddComponent<game::Rotate>()->speed = {0.0f, kTurnSpeed, 0.0f};
    engine::GameObject* rim = engine::GameObject::Create("TurntableRim", studio->transform());
    rim->transform()->SetPosition({kSpot.x, -0.05f, kSpot.z});
    AddMesh(rim, engine::MeshBuilder::Cylinder(kTurntableRadius + 0.25f, 0.06f, 48), Color(0.95f, 0.7f, 0.2f, 1.0f),
            "TurntableRim");
    for (int i = 0; i < kLamps; ++i) {
        // Splits a full turn, in radians, evenly between the lamps: with 12 lamps the step is 30
        // degrees. Lamp 0 is at +x, 3.4 + 0.5 = 3.9 m from the spot, and lamp 3 is at +z. Dividing
        // by kLamps rather than kLamps - 1 keeps the last lamp from landing on the first.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(kLamps);
        engine::GameObject* lamp = engine::GameObject::Create("Lamp", studio->transform());
        lamp->transform()->SetPosition(
            {kSpot.x + std::cos(angle) * (kTurntableRadius + 0.5f), 0.05f, kSpot.z + std::sin(angle) * (kTurntableRadius + 0.5f)});
        auto* glow = lamp->AddComponent<engine::GlowSprite>();
        glow->color = Color(1.0f, 0.82f, 0.45f, 1.0f);
        glow->size = 0.7f;
        glow->brightness = 1.2f;
    }

    engine::GameObject* sun = engine::GameObject::Create("Sun", studio->transform());
    sun->transform()->SetRotation(engine::Quaternion::Euler(55.0f, -35.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.15f;
    light->shadowStrength = 0.6f;

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    const Vector3 eye{0.0f, 2.3f, -8.2f};
    const Vector3 target{0.0f, -0.1f, 0.0f};
    // The rotation is derived from the two points, so moving either one keeps the target centred.
    // The line of sight is (0, -2.4, 8.2), which is about 8.5 m long and tilts down by roughly 16
    // degrees.
    camera->transform()->SetPositionAndRotation(eye, engine::Quaternion::LookRotation(target - eye));
    auto* view = camera->AddComponent<engine::Camera>();
    view->fieldOfView = 42.0f;
    view->clearFlags = engine::Camera::ClearFlags::SolidColor;
    view->backgroundColor = Color(0.05f, 0.06f, 0.09f, 1.0f);
    view->farClipPlane = 120.0f;
    camera->AddComponent<engine::AudioListener>();

    // A sibling of the turntable, not its child, so this transform stays still while the disc
    // rotates. Build hands it to the garage as the spawn transform.
    engine::GameObject* spot = engine::GameObject::Create("DisplaySpot", studio->transform());
    spot->transform()->SetPositionAndRotation(kSpot, engine::Quaternion::Euler(0.0f, 150.0f, 0.0f));
    return spot->transform();
}

// One display copy per car the garage can show, in the Garage role, inactive.
void BuildDisplayCars(game::Garage& garage) {
    // Walks the catalogue in order and appends to garage.cars. Entries that are skipped leave no
    // gap, so an index into garage.cars is not an index into the catalogue; the object's name is
    // what ties a copy to its entry.
    engine::GameObject* holder = engine::GameObject::Create("DisplayCars");
    for (const auto& entry : game::GameSettings::GetCarSettings()) {
        if (!entry->selectable) {
            continue;
        }
        const game::Car* carTemplate = game::CarPrefabs::GetCarPrefab(entry->name);
        // A car without a template is logged and left out, and the scene is still built with the
        // remaining cars.
        if (carTemplate == nullptr) {
            engine::LogWarn("garage: no car template for '{}'; it cannot be shown", entry->name);
            continue;
        }
        game::Car* car = game::Car::InstantiateCar(carTemplate, game::Car::Mode::Garage, kSpot,
                                                   engine::Quaternion::identity, holder->transform());
        if (car == nullptr) {
            continue;
        }
        car->gameObject()->name = entry->name;
        // Every copy is created at kSpot, so they would all stand inside one another if they
        // stayed active.
        car->gameObject()->SetActive(false);
        garage.cars.emplace_back(car->gameObject());
    }
}

// Creates the button through GameSceneUi and then recolours it. The face and the label are looked
// up afterwards, and either one may be absent: the button then keeps the look it was created with.
// The label is found by the child name "Text", so renaming that child would silently drop the font
// size and colour set here.
engine::Button* StyledButton(engine::Transform* parent, const std::string& name, const char* term, Vector2 anchor,
                             Vector2 position, Vector2 size, Color color, int fontSize = 24) {
    engine::Button* button = GameSceneUi::Button(parent, name, GameSceneUi::Term(term), anchor, position, size);
    if (auto* face = button->GetComponent<engine::Image>()) {
        face->color = color;
    }
    if (engine::Transform* label = button->transform()->Find("Text"); label != nullptr) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->fontSize = fontSize;
            text->color = Palette::text;
        }
    }
    return button;
}

engine::GameObject* BuildCarousel(engine::Transform* canvas, game::Garage& garage) {
    engine::ScrollRect* scroll = engine::UiFactory::CreateScrollView(canvas, "Carousel");
    auto* rect = scroll->GetComponent<engine::RectTransform>();
    // The anchors span the full canvas width, so sizeDelta.x is a difference from that width: on a
    // canvas 1280 units wide the strip is 1280 - 16 = 1264 wide, with 8 units free on each side.
    // Vertically both anchors sit on the bottom edge, so sizeDelta.y is the height itself and the
    // strip covers y = 8 to 148.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0.0f, 8.0f};
    rect->sizeDelta = {-16.0f, kCarouselHeight};
    scroll->GetComponent<engine::Image>()->color = Palette::panel;
    scroll->vertical = false;
    scroll->horizontal = true;
    scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    engine::RectTransform* content = scroll->content.Get();
    // The content is pinned to the left edge and stretched over the full height. With its pivot on
    // the left and a starting width of zero, any width given later extends to the right and leaves
    // the first item in place.
    content->anchorMin = {0.0f, 0.0f};
    content->anchorMax = {0.0f, 1.0f};
    content->pivot = {0.0f, 0.5f};
    content->anchoredPosition = Vector2::zero;
    content->sizeDelta = {0.0f, 0.0f};
    garage.carouselScrollRect = scroll;
    // The key resolves to the factory registered in RegisterGarageScene. The copy lives inside the
    // scroll content, and if none could be made the garage's template reference is left unset.
    engine::GameObject* itemTemplate =
        engine::Instantiate(engine::Resources::Load(GarageSceneBuilder::kCarouselItemTemplate), content->transform(), false);
    if (itemTemplate != nullptr) {
        itemTemplate->name = "CarouselItemTemplate";
        garage.garageCarouselItemTemplate = itemTemplate->GetComponent<game::GarageCarouselItem>();
    }
    return scroll->gameObject();
}

// Creates the texts with placeholder values and stores in the garage those that change at run
// time; fixed captions are not stored.
void BuildHeader(engine::Transform* canvas, game::Garage& garage) {
    GameSceneUi::Label(canvas, "Title", GameSceneUi::Term("GARAGE"), 40, Palette::gold, TextAnchor::MiddleLeft, kTopLeft,
                       {28.0f, -18.0f}, {320.0f, 56.0f});
    engine::Image* credits = GameSceneUi::Image(canvas, "CreditsPanel", Palette::panel, kTopRight, {-20.0f, -18.0f},
                                                {300.0f, 64.0f});
    GameSceneUi::Label(credits->transform(), "Caption", GameSceneUi::Term("CREDITS"), 18, Palette::label,
                       TextAnchor::MiddleLeft, {0.0f, 0.5f}, {16.0f, 0.0f}, {120.0f, 40.0f});
    garage.creditsText = GameSceneUi::Label(credits->transform(), "Value", "0", 32, Palette::gold, TextAnchor::MiddleRight,
                                            {1.0f, 0.5f}, {-16.0f, 0.0f}, {200.0f, 48.0f});
    garage.carNameText = GameSceneUi::Label(canvas, "CarName", "", 44, Palette::text, TextAnchor::MiddleCenter, kTop,
                                            {0.0f, -20.0f}, {600.0f, 60.0f});
    engine::Image* price = GameSceneUi::Image(canvas, "CarPricePanel", Palette::panel, kTop, {0.0f, -86.0f},
                                              {300.0f, 48.0f});
    GameSceneUi::Label(price->transform(), "Locked", GameSceneUi::Term("LOCKED"), 18, Palette::alert,
                       TextAnchor::MiddleLeft, {0.0f, 0.5f}, {14.0f, 0.0f}, {110.0f, 36.0f});
    garage.carCredits = GameSceneUi::Label(price->transform(), "Price", "0", 28, Palette::gold, TextAnchor::MiddleRight,
                                           {1.0f, 0.5f}, {-14.0f, 0.0f}, {170.0f, 40.0f});
    // The "Locked" caption and the price are children of this panel, so switching the one object
    // shows or hides both.
    garage.carPricePanel = price->gameObject();
    garage.noticeText = GameSceneUi::Label(canvas, "Notice", "", 26, Palette::text, TextAnchor::MiddleCenter, kCentre,
                                           {0.0f, 150.0f}, {900.0f, 48.0f});
}

void BuildButtons(engine::Transform* canvas, game::Garage& garage) {
    // The strip ends at 8 + 140 = 148 units, and 140 + 24 = 164 puts the lower buttons 16 units
    // above it. Deriving the value keeps that gap when the carousel height changes.
    const float aboveCarousel = kCarouselHeight + 24.0f;
    const Vector2 side{230.0f, 56.0f};
    // The four buttons on the right edge form a column with a step of 68 units (120, 52, -16,
    // -84): 56 for the button and 12 for the gap.
    garage.unlockButton = StyledButton(canvas, "UnlockButton", "UNLOCK", kRight, {-20.0f, 120.0f}, side, kButtonGreen);
    garage.testCarButton = StyledButton(canvas, "TestCarButton", "TEST_DRIVE", kRight, {-20.0f, 52.0f}, side, kButtonBlue);
    garage.giftButton = StyledButton(canvas, "GiftButton", "GIFT", kRight, {-20.0f, -16.0f}, side, kButtonGold);
    garage.giftRewardedVideoButton =
        StyledButton(canvas, "GiftVideoButton", "WATCH_VIDEO", kRight, {-20.0f, -84.0f}, side, kButtonGold, 20);
    garage.creditsRewardedVideoButton = StyledButton(canvas, "CreditsVideoButton", "FREE_CREDITS", kTopRight,
                                                     {-20.0f, -92.0f}, {300.0f, 44.0f}, kButtonGrey, 20);
    garage.selectButton = StyledButton(canvas, "SelectButton", "SELECT", kBottomRight, {-20.0f, aboveCarousel},
                                       {260.0f, 68.0f}, kButtonGreen, 30);
    // Takes exactly the same rectangle as the select button, so the two are meant for different
    // states of the shown car and would cover each other if both were active.
    garage.playButton = StyledButton(canvas, "PlayButton", "PLAY", kBottomRight, {-20.0f, aboveCarousel},
                                     {260.0f, 68.0f}, kButtonGreen, 30);
    garage.cancelButton = StyledButton(canvas, "CancelButton", "BACK", kBottomLeft, {20.0f, aboveCarousel},
                                       {200.0f, 60.0f}, kButtonGrey, 26);
    garage.giftShareButton = StyledButton(canvas, "GiftShareButton", "SHARE_TO_UNLOCK", kBottom,
                                          {0.0f, aboveCarousel}, {420.0f, 52.0f}, kButtonGrey, 20);
}

// Connects a click to a garage method without arguments. The handler captures a Ref instead of a
// raw pointer and resolves it on each click, so a click that finds no garage does nothing. An
// unset button is skipped without a message.
void Bind(engine::Ref<engine::Button> button, engine::Ref<game::Garage> garage, void (game::Garage::*action)()) {
    if (engine::Button* target = button.Get()) {
        target->onClick.Subscribe([garage, action] {
            if (game::Garage* g = garage.Get()) {
                (g->*action)();
            }
        });
    }
}

// Has to run after BuildButtons: Bind ignores references that are still unset, so calling it
// earlier would leave the buttons dead with no error.
void BindButtons(game::Garage& garage) {
    const engine::Ref<game::Garage> self(&garage);
    Bind(garage.selectButton, self, &game::Garage::SelectCar);
    // Play and select run the same method, so any difference between the two cases has to be
    // decided inside SelectCar.
    Bind(garage.playButton, self, &game::Garage::SelectCar);
    Bind(garage.cancelButton, self, &game::Garage::Cancel);
    Bind(garage.unlockButton, self, &game::Garage::Unlock);
    Bind(garage.testCarButton, self, &game::Garage::TestCar_OnClick);
    Bind(garage.giftButton, self, &game::Garage::OnClickGiftButton);
    Bind(garage.giftRewardedVideoButton, self, &game::Garage::WatchGiftVideo);
    Bind(garage.creditsRewardedVideoButton, self, &game::Garage::WatchCreditsVideo);
    Bind(garage.giftShareButton, self, &game::Garage::ShareToUnlock);
}

// Creates a child object with its own source, so each sound can play without cutting off another.
// Playing on awake is turned off while the owner is still inactive, otherwise the clip could start
// as soon as Build activates the root.
engine::AudioSource* Sound(engine::GameObject* owner, const std::string& name, engine::ClipSynth::Sound sound) {
    engine::GameObject* object = engine::GameObject::Create(name, owner->transform());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = engine::ClipSynth::Get(sound);
    return source;
}

}  // namespace

game::Garage* GarageSceneBuilder::Build() {
    // A steady clock is not affected by changes to the system time. The end is read after the root
    // is activated, so the logged duration includes the garage's own start-up work.
    const auto start = std::chrono::steady_clock::now();
    // Created before BuildDisplayCars, which reads the car catalogue.
    engine::GameObject::Create("Bootstrapper")->AddComponent<game::Bootstrapper>();
    // The garage is driven by its own buttons and keys: no driving controls on screen.
    engine::TouchControls::SetDrawn(false);
    engine::GameObject* root = engine::GameObject::Create("Garage");
    // While the root is inactive the garage's start-up callbacks do not run. They would otherwise
    // see the component with its spawn transform, cars, buttons and sounds still unset.
    root->SetActive(false);
    auto* garage = root->AddComponent<game::Garage>();
    garage->turnSpeed = kTurnSpeed;
    garage->spawnTransform = BuildStudio();
    BuildDisplayCars(*garage);

    garage->eventSystem = engine::UiFactory::CreateEventSystem()->gameObject();
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("GarageCanvas");
    canvas->gameObject()->tag = game::LoadingPanel::canvasTag;
    BuildHeader(canvas->transform(), *garage);
    BuildCarousel(canvas->transform(), *garage);
    BuildButtons(canvas->transform(), *garage);
    BindButtons(*garage);
    garage->creditsSound = Sound(root, "CreditsSound", engine::ClipSynth::Sound::Credits);
    garage->unlockSound = Sound(root, "UnlockSound", engine::ClipSynth::Sound::UnlockFanfare);
    // Must stay after the last assignment to the garage, since its start-up callbacks can run from
    // here on.
    root->SetActive(true);
    engine::LogInfo("garage: scene built in {:.0f} ms with {} display cars",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                    garage->cars.size());
    return garage;
}

// Only stores factories; nothing is built, loaded or rendered until the scene, the template or the
// thumbnails are first asked for.
void RegisterGarageScene() {
    engine::Resources::Register(GarageSceneBuilder::kCarouselItemTemplate, BuildCarouselItemTemplate);
    // Rendered (or read from the data folder) on the first visit, then kept for the run.
    auto made = std::make_shared<std::vector<game::GarageCarThumb>>();
    // The lambda holds the vector through a shared pointer, so the result outlives this function
    // and copies of the lambda share one cache.
    game::GarageCarThumbs::Register([made] {
        // An empty vector stands for "not made yet", so a result without any thumbnails is not
        // remembered and the work is tried again on the next request.
        if (made->empty()) {
            std::vector<std::string> names;
            for (const auto& entry : game::GameSettings::GetCarSettings()) {
                // The same filter as in BuildDisplayCars, so cars that cannot be selected get no
                // thumbnail either.
                if (entry->selectable) {
                    names.push_back(entry->name);
                }
            }
            const std::string& data = engine::Application::PersistentDataPath();
            // Without a data folder the path stays empty. Joining the file name to an empty folder
            // would instead give a relative path, which resolves against the current working
            // directory.
            const std::filesystem::path cache =
                data.empty() ? std::filesystem::path() : std::filesystem::path(data) / game::GarageThumbStudio::kCacheFileName;
            *made = game::GarageThumbStudio::LoadOrRender(names, cache);
        }
        return *made;
    });
    engine::SceneManager::RegisterScene(GarageSceneBuilder::kName, [](engine::Scene&) { GarageSceneBuilder::Build(); });
}

}  // namespace content
