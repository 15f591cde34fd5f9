/*
 * Builds a self-running demo scene in code and keeps it moving. BuildTestView creates the city,
 * camera, sound and UI, then hands the sound and the frame-rate label to TestViewDirector as Refs.
 * Each frame Update moves the main camera along its circle, changes the engine pitch and counts
 * frames. It looks up the camera, sound and label again before using them, so a missing one only
 * skips its own step.
 */
#include "content/test_view.hpp"

#include "content/city/city_navigation.hpp"
#include "content/city/city_scene.hpp"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/camera.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace content {
namespace {

// Anchors and pivot share one point, so `position` is the offset between that point of the canvas
// and the same point of the box. With anchor {0, 1} and position {16, -16}, the box's top-left
// corner sits 16 units right of and 16 below the canvas's top-left corner.
engine::Text* AddLabel(engine::Transform* canvas, const std::string& name, const std::string& text, int size,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 box) {
    engine::Text* label = engine::UiFactory::CreateText(canvas, name, text, size);
    auto* rect = label->GetComponent<engine::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = box;
    label->color = engine::Color::white;
    return label;
}

}  // namespace

void TestViewDirector::Update() {
    // Scaled time drives the turn, so it stops when deltaTime is 0. At 90 seconds per turn the
    // angle grows 4 degrees a second, and Repeat wraps it at 360.
    angle_ = engine::Mathf::Repeat(angle_ + 360.0f * engine::Time::deltaTime / turnSeconds, 360.0f);
    if (engine::Camera* camera = engine::Camera::main()) {
        const float radians = angle_ * engine::Mathf::Deg2Rad;
        engine::Transform* t = camera->transform();
        // Angle 0 puts the camera on the -Z side of the centre, and 90 puts it on the +X side.
        t->SetPosition(centre + engine::Vector3{radius * std::sin(radians), height, -radius * std::cos(radians)});
        t->LookAt(centre, engine::Vector3::up);
    }
    // The sine is mapped to 0..1, so the pitch swings between 1.0 and 1.25, once in about 7.9
    // seconds.
    if (engine::AudioSource* sound = engineSound.Get()) {
        // A slow rev so the loop is recognisably an engine.
        sound->pitch = 1.0f + 0.25f * (0.5f + 0.5f * std::sin(engine::Time::time * 0.8f));
    }
    // Unscaled time keeps the rate true when game time is slowed or stopped. Dividing by the time
    // really elapsed, not by 0.5, allows for the last frame's overshoot: 33 frames in 0.55 s show
    // 60.
    fpsTimer_ += engine::Time::unscaledDeltaTime;
    ++fpsFrames_;
    if (fpsTimer_ >= 0.5f) {
        if (engine::Text* label = fpsLabel.Get()) {
            label->text = engine::Format("{0:0} FPS", static_cast<float>(fpsFrames_) / fpsTimer_);
        }
        // Reset even without a label, so that the next average covers only its own interval.
        fpsTimer_ = 0.0f;
        fpsFrames_ = 0;
    }
}

void BuildTestView() {
    // Nothing to drive here: the on-screen pedals stay hidden.
    engine::TouchControls::SetDrawn(false);
    // The city every mode plays in, seen from above.
    CityScene::Build(CityScene::kSeed, CityNavigation::DefaultCacheFolder());
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // With the radius and height set below, the camera is about 405 units from the centre, which
    // leaves roughly 1,095 units of view behind it.
    camera->farClipPlane = 1500.0f;

    engine::GameObject* director = engine::GameObject::Create("TestView");
    auto* view = director->AddComponent<TestViewDirector>();
    view->radius = 380.0f;
    view->height = 140.0f;
    view->turnSeconds = 90.0f;
    auto* sound = director->AddComponent<engine::AudioSource>();
    sound->clip = engine::ClipSynth::Get(engine::ClipSynth::Sound::EngineLoop);
    sound->loop = true;
    sound->volume = 0.35f;
    sound->Play();
    view->engineSound = sound;

    engine::UiFactory::CreateEventSystem();
    engine::Transform* canvas = engine::UiFactory::CreateCanvas("TestViewCanvas")->transform();
    AddLabel(canvas, "Title", "Sirenline", 48, {0.5f, 1.0f}, {0.0f, -30.0f}, {600.0f, 70.0f})->alignment =
        engine::TextAnchor::UpperCenter;
    AddLabel(canvas, "Hint", "Start a mode with --mode thief | police | challenge | cartest | multiplayer", 18,
             {0.5f, 0.0f}, {0.0f, 24.0f}, {900.0f, 30.0f})
        ->alignment = engine::TextAnchor::LowerCenter;
    view->fpsLabel = AddLabel(canvas, "Fps", "", 16, {0.0f, 1.0f}, {16.0f, -16.0f}, {200.0f, 24.0f});

    engine::Button* horn = engine::UiFactory::CreateButton(canvas, "SirenButton", "Siren");
    auto* hornRect = horn->GetComponent<engine::RectTransform>();
    hornRect->anchorMin = hornRect->anchorMax = hornRect->pivot = {1.0f, 0.0f};
    hornRect->anchoredPosition = {-24.0f, 24.0f};
    hornRect->sizeDelta = {180.0f, 56.0f};
    engine::Ref<engine::AudioSource> source = sound;
    // The lambda holds a Ref and checks it at each click, so it does not depend on the source
    // outliving the button. The siren plays over the engine loop at 0.6 of the source's 0.35
    // volume, about 0.21.
    horn->onClick.Subscribe([source] {
        if (engine::AudioSource* s = source.Get()) {
            s->PlayOneShot(engine::ClipSynth::Get(engine::ClipSynth::Sound::Siren), 0.6f);
        }
    });
}

}  // namespace content
