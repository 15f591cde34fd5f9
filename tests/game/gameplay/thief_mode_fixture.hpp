#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/barricade_sensor.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/fade.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

/// A thief-mode session in a weightless world without ground: cars keep the place and speed a
/// test gives them, so the police see the player exactly when a test puts one within its sensor
/// range. The catalogue holds two civil cars ("CivilA" class A, "CivilC" class C) and two police
/// cars ("PoliceB" class B, "PoliceC" class C); an escape pays 100, a capture costs 50. The
/// player spawns at the origin facing +Z; the two patrol circuits lie 800 m away, out of sight.
class ThiefModeWorld : public CarTest {
public:
    static constexpr const char* kCivilA = "CivilA";
    static constexpr const char* kCivilC = "CivilC";

protected:
    static constexpr int kCreditsByEscaping = 100;
    static constexpr int kCreditsByLose = 50;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        CarTest::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        engine::Physics::gravity = engine::Vector3::zero;
        RegisterThiefCatalogue();
        engine::SceneManager::RegisterScene(AppConst::citySceneName,
                                            [](engine::Scene&) { engine::GameObject::Create("City"); });
        GameScene::gameMode = AppConst::GameMode::Thief;
        spawnPoints.clear();
        circuits.clear();
        for (int i = 0; i < 21; ++i) {
            engine::Transform* point = MakeObject("Spawn" + std::to_string(i))->transform();
            point->SetPosition(i == 20 ? engine::Vector3::zero
                                       : engine::Vector3{-900.0f, 0.0f, 30.0f * static_cast<float>(i)});
            spawnPoints.emplace_back(point);
        }
        circuits.emplace_back(MakeCircuit("Circuit0", {{800, 0, 800}, {820, 0, 800}, {840, 0, 800}}));
        circuits.emplace_back(MakeCircuit("Circuit1", {{800, 0, -800}, {820, 0, -800}, {840, 0, -800}}));
        hud = engine::UiFactory::CreateCanvas("Hud")->transform();
    }

    void TearDown() override {
        GameScene::gameMode = AppConst::GameMode::None;
        CarTest::TearDown();
    }

    static void RegisterThiefCatalogue() {
        GameSettings::DestroyInstance();
        engine::Resources::Register(GameSettings::RESOURCE_NAME, [](const engine::InstantiateContext&) {
            engine::GameObject* root = engine::GameObject::Create("GameSettings");
            auto* settings = root->AddComponent<GameSettings>();
            const auto entry = [settings](const char* name, Car::CarClass carClass, bool police) {
                auto setting = std::make_shared<GameSettings::CarGameSetting>();
                setting->name = name;
                setting->carClass = carClass;
                setting->isPoliceCar = police;
                settings->carSettings.push_back(setting);
            };
            entry(kCivilA, Car::CarClass::A, false);
            entry(kCivilC, Car::CarClass::C, false);
            entry("PoliceB", Car::CarClass::B, true);
            entry("PoliceC", Car::CarClass::C, true);
            settings->_creditsByEscaping = kCreditsByEscaping;
            settings->_creditsByLose = kCreditsByLose;
            return root;
        });
        for (const char* name : {kCivilA, kCivilC, "PoliceB", "PoliceC"}) {
            const bool police = name[0] == 'P';
            engine::Resources::Register(GameSettings::GetCarResourcePath(name),
                                        [name, police](const engine::InstantiateContext&) {
                                            return BuildCar(name, {Car::Mode::None, police, 5});
                                        });
        }
    }

    /// A closed linear spline through `points` (world, m).
    static engine::Spline* MakeCircuit(const std::string& name, const std::vector<engine::Vector3>& points) {
        engine::GameObject* root = MakeObject(name);
        auto* spline = root->AddComponent<engine::Spline>();
        spline->closed = true;
        spline->interpolation = engine::Spline::Interpolation::Linear;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* child = MakeObject(name + "_CP" + std::to_string(i), root->transform());
            child->transform()->SetLocalPosition(points[i]);
            child->AddComponent<engine::SplineControlPoint>();
        }
        spline->Refresh();
        return spline;
    }

    /// A panel with one image and a fader of `seconds` per fade.
    engine::Ref<Fade> MakePanel(const std::string& name, float seconds = 1.0f) {
        engine::RectTransform* rect = engine::UiFactory::CreateRect(hud, name);
        engine::UiFactory::CreateImage(rect->transform(), name + "Image");
        auto* fade = rect->gameObject()->AddComponent<Fade>();
        fade->duration = seconds;
        return engine::Ref<Fade>(fade);
    }

    /// Starts a thief session with the player in `civilCar`: `configure` runs before creation,
    /// then the start sequence runs to its end. The result panels are bound to the session's
    /// handlers, as the game scene binds them.
    Gameplay* StartSession(const char* civilCar, const std::function<void(Gameplay&)>& configure = {}) {
        PlayerPrefsObject::selectedCar(civilCar);
        PlayerPrefsObject::selectedCivilCar(civilCar);
        engine::GameObject* object = MakeObject("Gameplay");
        object->SetActive(false);
        session = object->AddComponent<Gameplay>();
        session->spawnPoints = spawnPoints;
        session->patrolCircuits = circuits;
        session->catchingPanel = MakePanel("CatchingPanel");
        session->escapingPanel = MakePanel("EscapingPanel");
        engine::RectTransform* gauge = engine::UiFactory::CreateRect(hud, "StaminaGauge");
        session->policestaminaimage = engine::UiFactory::CreateImage(gauge->transform(), "Stamina");
        session->creditsInfoText = engine::UiFactory::CreateText(hud, "CreditsInfo");
        session->thiefCountsText = engine::UiFactory::CreateText(hud, "ThiefCounts");
        session->levelText = engine::UiFactory::CreateText(hud, "Level");
        session->levelUp = engine::UiFactory::CreateImage(hud, "LevelUp");
        session->levelDown = engine::UiFactory::CreateImage(hud, "LevelDown");
        if (configure) {
            configure(*session);
        }
        object->SetActive(true);
        session->catchingPanel->onFinishedFadeIn.Subscribe(session, &Gameplay::CatchingPanel_OnFadeInFinish);
        session->escapingPanel->onFinishedFadeIn.Subscribe(session, &Gameplay::EscapingPanel_OnFadeInFinish);
        EXPECT_TRUE(UpdateUntil(120, [this] { return session->gameSceneStarted; }));
        player = session->playerCar.Get();
        EXPECT_NE(player, nullptr);
        return session;
    }

    /// The police car `i` of the session.
    [[nodiscard]] Car* Police(std::size_t i) const { return session->policeCars.at(i).Get(); }

    /// Moves a car to a ground position (y = 0.4 m) facing +Z, at rest.
    static void Place(Car& car, engine::Vector3 position) {
        car.ResetCar({position.x, 0.4f, position.z}, engine::Quaternion::identity);
    }

    /// Puts police car 0 40 m ahead of the player (in sight) or back on its far circuit.
    void SetSeen(bool seen) {
        Place(*Police(0), seen ? engine::Vector3{0.0f, 0.0f, 40.0f} : engine::Vector3{800.0f, 0.0f, 800.0f});
    }

    /// Runs `frames` frames with the player held at the origin, facing +Z at `speed` m/s.
    void Drive(float speed, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Rigidbody* body = player->GetComponent<engine::Rigidbody>();
            body->SetPosition({0.0f, 0.4f, 0.0f});
            body->SetRotation(engine::Quaternion::identity);
            body->SetAngularVelocity(engine::Vector3::zero);
            body->SetVelocity(engine::Vector3{0.0f, 0.0f, speed});
            player->transform()->SetPositionAndRotation({0.0f, 0.4f, 0.0f}, engine::Quaternion::identity);
            Step();
        }
    }

    /// A collision record of `car` as the other side.
    static engine::Collision ContactWith(Car& car) {
        engine::Collision collision;
        collision.collider = car.GetComponent<engine::BoxCollider>();
        collision.gameObject = car.gameObject();
        collision.transform = car.transform();
        return collision;
    }

    /// The player touches police car `i` (its collision-enter report).
    void Touch(std::size_t i) {
        engine::Collision collision = ContactWith(*player);
        Police(i)->OnCollisionEnter(collision);
    }

    /// Runs frames (player at rest) until `predicate` holds, at most `seconds` of game time.
    bool RunUntil(float seconds, const std::function<bool()>& predicate) {
        const int frames = static_cast<int>(seconds * 60.0f) + 1;
        for (int i = 0; i < frames; ++i) {
            if (predicate()) {
                return true;
            }
            Drive(0.0f);
        }
        return predicate();
    }

    /// Active switch of a component's object.
    static bool Active(const engine::Component* component) {
        return component != nullptr && component->gameObject()->activeSelf();
    }

    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::Ref<engine::Spline>> circuits;
    engine::Transform* hud = nullptr;
    Gameplay* session = nullptr;
    Car* player = nullptr;
};

}  // namespace game::testing
