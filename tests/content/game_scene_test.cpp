/*
 * Loads the whole game scene through the session fixture and checks it at two moments: when it
 * wakes, before its first frame, and after the start sequence has run. The wake tests look at
 * references and wiring; the later ones look at the spawned car, the instruments, the speed limit
 * sign and what a chase mode removes. A city generated again from the scene's seed serves as the
 * yardstick for marker positions and for the minimap picture. The minimap and dial needle tests
 * work without a session.
 */
#include "content/game_scene/game_scene_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/city/city_layout.hpp"
#include "content/city/city_marker_set.hpp"
#include "content/city/city_scene.hpp"
#include "content/content_registry.hpp"
#include "content/game_scene/coin_collector.hpp"
#include "content/game_scene/dial_needle.hpp"
#include "content/game_scene/minimap_texture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/texture.hpp"
#include "engine/spline/spline.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/barricade_sensor.hpp"
#include "game/gameplay/collectable_group.hpp"
#include "game/gameplay/collectable_item.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/online/photon_manager.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/race_hud.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/connection_loading_panel.hpp"
#include "game/ui/fade.hpp"
#include "game/ui/map.hpp"
#include "game/ui/map_marker.hpp"
#include "game/ui/radar.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/game_manager.hpp"
#include "game/vehicle/gauge.hpp"
#include "game/vehicle/hud.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "tests/content/game_session_fixture.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::GameObject;
using engine::SceneManager;
using game::AppConst;
using game::Gameplay;

// The game's content registered as the executable registers it, a save store in a fresh
// folder, and one navigation cache for the whole suite so that only the first load bakes.
class GameSceneTest : public content::testing::GameSessionTest {
protected:
    // The options go to the base constructor, so they are fixed before SetUp runs; that is why the
    // function supplying them is static.
    GameSceneTest() : GameSessionTest(OnDiskWithoutPhysics()) {}

    static content::testing::GameSessionOptions OnDiskWithoutPhysics() {
        content::testing::GameSessionOptions options;
        // With physics off no contact is simulated, so a test that needs a trigger calls its
        // handler directly.
        options.physics = false;
        options.prefsOnDisk = true;
        return options;
    }

    // Loads the game scene in `mode`; returns its session once the scene woke (its first frame,
    // the start sequence, has not run yet).
    Gameplay* Load(AppConst::GameMode mode) {
        // The choice is stored before the session opens, so a car of either kind is available
        // whichever mode is asked for.
        SelectFirstCars();
        return OpenSession(mode);
    }

    // The garage's choice on a fresh save: the catalogue's first civil and first police car.
    static void SelectFirstCars() {
        // The empty checks let the first entry of each kind win. With a police car, civil car A
        // and civil car B in that order, the first two are stored and B matches neither branch. A
        // choice that is already stored is kept.
        for (const auto& entry : game::GameSettings::GetCarSettings()) {
            if (entry->isPoliceCar && game::PlayerPrefsObject::selectedPoliceCar().empty()) {
                game::PlayerPrefsObject::selectedPoliceCar(entry->name);
            } else if (!entry->isPoliceCar && game::PlayerPrefsObject::selectedCivilCar().empty()) {
                game::PlayerPrefsObject::selectedCivilCar(entry->name);
                // The current car follows the civil choice, also when the session is then opened
                // in police mode.
                game::PlayerPrefsObject::selectedCar(entry->name);
            }
        }
    }

    // Runs frames until the session started (city loaded, loading panel gone).
    static bool Started(const Gameplay& gameplay) { return gameplay.gameSceneStarted; }
};

// Turns a reference into a plain bool for the tables below. A reference whose object has been
// destroyed also counts as unset, which the removal table relies on.
template <class T>
bool Set(const engine::Ref<T>& ref) {
    return static_cast<bool>(ref);
}

// True when the list has entries and none of them is unset.
template <class T>
bool AllSet(const std::vector<engine::Ref<T>>& refs) {
    // An empty list counts as a failure; otherwise a list that was never wired would pass without
    // a single reference being looked at.
    if (refs.empty()) {
        return false;
    }
    for (const auto& ref : refs) {
        // One unset entry is enough to fail, so a list that keeps its length while its entries are
        // cleared reports false.
        if (!ref) {
            return false;
        }
    }
    return true;
}

TEST_F(GameSceneTest, EveryReferenceOfTheSessionIsSetWhenTheSceneWakes) {
    Gameplay* gameplay = Load(AppConst::GameMode::Thief);
    ASSERT_NE(gameplay, nullptr);
    const Gameplay& g = *gameplay;
    // The values are read once, here, before any frame has run. The start sequence later removes
    // some of these objects, so the table would not hold after it.
    const std::vector<std::pair<const char*, bool>> references = {
        {"thiefmodepanel", Set(g.thiefmodepanel)}, {"policemodepanel", Set(g.policemodepanel)},
        {"cameraController", Set(g.cameraController)}, {"playerCarMarker", Set(g.playerCarMarker)},
        {"driverCarMarker", Set(g.driverCarMarker)}, {"thiefCarMarker", Set(g.thiefCarMarker)},
        {"policeCarMarker", Set(g.policeCarMarker)}, {"challengeRaceMarker", Set(g.challengeRaceMarker)},
        {"policeSirenButton", Set(g.policeSirenButton)}, {"spawnPoints", AllSet(g.spawnPoints)},
        {"creditsText", Set(g.creditsText)}, {"creditsInfoText", Set(g.creditsInfoText)},
        {"creditsAudio", Set(g.creditsAudio)}, {"radar", Set(g.radar)},
        {"collectableGroups", AllSet(g.collectableGroups)}, {"gameManager", Set(g.gameManager)},
        {"input", Set(g.input)}, {"map", Set(g.map)},
        {"allowedMaxSpeedPanel", Set(g.allowedMaxSpeedPanel)}, {"mapPanel", Set(g.mapPanel)},
        {"gaugePanel", Set(g.gaugePanel)}, {"numbersPanel", Set(g.numbersPanel)},
        {"policestaminaimage", Set(g.policestaminaimage)}, {"patrolCircuits", AllSet(g.patrolCircuits)},
        {"catchingPanel", Set(g.catchingPanel)}, {"escapingPanel", Set(g.escapingPanel)},
        {"barricades", AllSet(g.barricades)}, {"thiefCountsPanel", Set(g.thiefCountsPanel)},
        {"thiefCountsText", Set(g.thiefCountsText)}, {"policeCountsPanel", Set(g.policeCountsPanel)},
        {"policeCountsText", Set(g.policeCountsText)}, {"mainSpline", Set(g.mainSpline)},
        {"thiefStaminiaBar", Set(g.thiefStaminiaBar)}, {"thiefCatchedSplashScreen", Set(g.thiefCatchedSplashScreen)},
        {"thiefEscapedSplashScreen", Set(g.thiefEscapedSplashScreen)},
        {"carTestEndSplashScreen", Set(g.carTestEndSplashScreen)},
        {"onLeftRoomSplashScreen", Set(g.onLeftRoomSplashScreen)},
        {"connectionLoadingPanel", Set(g.connectionLoadingPanel)}, {"challengeManager", Set(g.challengeManager)},
        {"raceHUD", Set(g.raceHUD)}, {"challengeLoadingPanel", Set(g.challengeLoadingPanel)},
        {"levelPanel", Set(g.levelPanel)}, {"levelText", Set(g.levelText)}, {"levelUp", Set(g.levelUp)},
        {"levelDown", Set(g.levelDown)}, {"saveFailedPanel", Set(g.saveFailedPanel)},
        {"saveFailedText", Set(g.saveFailedText)},
    };
    // Uses EXPECT rather than ASSERT so that one run names every missing reference.
    for (const auto& [name, set] : references) {
        EXPECT_TRUE(set) << name;
    }
    EXPECT_EQ(g.cameraController->gameObject()->tag, "MainCamera");
    EXPECT_EQ(g.input->cameraController, g.cameraController);
    // The list holds addresses, so the references are not copied. The three must share one type
    // for the braced list to compile.
    for (const auto* marker : {&g.playerCarMarker, &g.policeCarMarker, &g.thiefCarMarker}) {
        EXPECT_TRUE((*marker)->gameObject()->IsTemplate()) << "markers are copied from templates";
    }
    // Scene-bound listeners.
    EXPECT_EQ(g.catchingPanel->onFinishedFadeIn.Count(), 1u);
    // Exactly one listener: with none the end of the fade would go unnoticed, and with two it
    // would be handled twice.
    EXPECT_EQ(g.escapingPanel->onFinishedFadeIn.Count(), 1u);
    EXPECT_FALSE(g.catchingPanel->gameObject()->activeSelf()) << "hidden by the session until a result";
    EXPECT_FALSE(g.thiefmodepanel->activeSelf()) << "shown by the mode start";
    EXPECT_FALSE(g.saveFailedPanel->gameObject()->activeSelf()) << "shown only while saving fails";
    // As a child of the panel, the text shows and hides together with it.
    EXPECT_TRUE(g.saveFailedText->transform()->IsChildOf(g.saveFailedPanel->transform()));
}

TEST_F(GameSceneTest, CityMarkersAreWiredIntoBarricadesAndCoinGroups) {
    Gameplay* gameplay = Load(AppConst::GameMode::Thief);
    ASSERT_NE(gameplay, nullptr);
    // Generation from the same seed gives the same streets, so this separate copy can judge the
    // positions of the markers in the scene.
    const content::CityLayout city = content::CityLayout::Generate(content::CityScene::kSeed);
    // The thief's car starts at index 20, so at least 21 points are needed.
    ASSERT_GE(gameplay->spawnPoints.size(), 21u);
    for (const auto& point : gameplay->spawnPoints) {
        const engine::Vector3 p = point->Position();
        // The layout is flat: its second coordinate is the world's z, and height is left out.
        EXPECT_TRUE(city.IsOnRoad({p.x, p.z})) << point->gameObject()->name;
    }
    for (const auto& barricade : gameplay->barricades) {
        // The back reference must lead to this very session, since a barricade reaches the chase
        // through it.
        EXPECT_EQ(barricade->gameplay, gameplay);
        EXPECT_EQ(barricade->directionTransform, barricade->transform());
        EXPECT_EQ(barricade->objects.size(), 3u);
        // Stops the test here if the collider is missing, because the next line dereferences it.
        ASSERT_TRUE(barricade->coll);
        EXPECT_TRUE(barricade->coll->isTrigger()) << "the volume never blocks a car";
        // The probe is one unit above the barricade's origin, so it lies inside the volume and not
        // on its lower face.
        EXPECT_TRUE(barricade->Contains(barricade->transform()->Position() + engine::Vector3{0.0f, 1.0f, 0.0f}));
        // Passing true includes inactive objects, so the sensor is found even when the barricade
        // is down.
        const auto sensors = barricade->gameObject()->GetComponentsInChildren<game::BarricadeSensor>(true);
        ASSERT_EQ(sensors.size(), 1u);
        EXPECT_EQ(sensors.front()->barricade, barricade);
    }
    ASSERT_EQ(gameplay->collectableGroups.size(), 7u);
    int gold = 0;
    for (std::size_t g = 0; g < gameplay->collectableGroups.size(); ++g) {
        game::CollectableGroup* group = gameplay->collectableGroups[g].Get();
        // A group's id equals its place in the list, so ids run from 0 to 6. Reordering the groups
        // without changing their ids would break this match.
        EXPECT_EQ(static_cast<std::size_t>(group->collectableGroupId), g);
        EXPECT_EQ(group->onPickUp.Count(), 2u) << "credited and stored";
        EXPECT_EQ(group->onDone.Count(), 1u) << "stored";
        EXPECT_TRUE(group->pickupSound);
        const auto items = group->gameObject()->GetComponentsInChildren<game::CollectableItem>(true);
        ASSERT_FALSE(items.empty());
        // A set drops duplicates, so ids 0, 1, 1 would leave two entries for three items and fail
        // the size check below.
        std::set<int> ids;
        for (const game::CollectableItem* item : items) {
            ids.insert(item->id);
            EXPECT_TRUE(item->coll) << "its trigger";
        }
        EXPECT_EQ(ids.size(), items.size()) << "ids unique within the group";
        // A match of rfind at position 0 means the name begins with the prefix. The first coin
        // stands for its whole group, which therefore adds 1 or 0 to the count.
        gold += items.front()->gameObject()->name.rfind("GoldCoin_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(gold, 4) << "gold groups 0, 2, 4, 6; the rest silver";
}

TEST_F(GameSceneTest, ThiefSessionLoadsTheCitySpawnsTheCarAtPointTwentyAndShowsTheHud) {
    Gameplay* gameplay = Load(AppConst::GameMode::Thief);
    ASSERT_NE(gameplay, nullptr);
    // Until the city's ground is in, the first cars stand on a floor at its level.
    GameObject* floor = GameObject::Find("StandInFloor");
    // The floor has to be looked up before any frame runs, since it disappears once the city has
    // loaded.
    ASSERT_NE(floor, nullptr);
    const engine::Bounds ground = floor->GetComponent<engine::Collider>()->bounds();
    // The top face lies at height 0, so a car does not drop or jump when the city's ground takes
    // over.
    EXPECT_NEAR(ground.Max().y, 0.0f, 1e-4f);
    for (const auto& point : gameplay->spawnPoints) {
        const engine::Vector3 p = point->Position();
        // The probe sits 0.1 below the top face, inside the floor's volume. The height of the
        // point itself is ignored, so this tests the floor's width and depth.
        EXPECT_TRUE(ground.Contains({p.x, -0.1f, p.z})) << point->gameObject()->name;
    }
    // Waits for both conditions, as the session's flag and the city scene's loaded state are
    // separate. The frame limit makes a stuck load fail instead of hanging.
    ASSERT_TRUE(UpdateUntil(kStartFrames, [gameplay] {
        return Started(*gameplay) && SceneManager::GetSceneByName(content::CityScene::kName).isLoaded();
    }));
    // Two further frames let work that follows the load finish, such as the removal of the floor.
    Step(2);
    EXPECT_EQ(GameObject::Find("StandInFloor"), nullptr) << "gone once the city is loaded";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), content::GameSceneBuilder::kName) << "the city is additive";
    EXPECT_EQ(GameObject::FindObjectsOfType<content::CityMarkerSet>().size(), 1u)
        << "the city did not build a second set of markers";

    game::Car* car = gameplay->playerCar.Get();
    ASSERT_NE(car, nullptr);
    // An ASSERT, because the distance check below means nothing if the car was assigned another
    // point.
    ASSERT_EQ(gameplay->playerCarSpawnTransform, gameplay->spawnPoints[20]);
    const engine::Vector3 spawn = gameplay->spawnPoints[20]->Position();
    const engine::Vector3 at = car->transform()->Position();
    // Measures distance on the ground and ignores height. An offset of 2 by 2 gives about 2.83 and
    // passes; 2 by 3 gives about 3.61 and fails.
    EXPECT_LT(engine::Vector2(at.x - spawn.x, at.z - spawn.z).Magnitude(), 3.0f);
    // The camera and the input must both follow the car that was just spawned; they were set up
    // before it existed.
    EXPECT_EQ(gameplay->cameraController->target, car->transform());
    EXPECT_EQ(gameplay->input->target, car->controller);
    EXPECT_FALSE(gameplay->policeCars.empty()) << "the police pack patrols";
    EXPECT_FALSE(gameplay->photonManager) << "destroyed at creation outside multiplayer";

    for (const auto& group : gameplay->collectableGroups) {
        // Unset entries are passed over, so the check speaks for the groups that are still there.
        if (group) {
            EXPECT_EQ(group->collector, car->transform()) << "the car collects the coins";
        }
    }
    // A coin touched by the car is credited by its group's kind (0 gold, 1 silver).
    engine::Collider* body = car->gameObject()->GetComponentInChildren<engine::Collider>();
    ASSERT_NE(body, nullptr);
    // The difference is compared, not the total, so credits gained earlier do not matter.
    const int before = gameplay->creditsAccum;
    // Groups 0 and 1 are one of each kind, so a single pass covers both rates. The handler is
    // called by hand with the car's collider, as if the car had touched the coin.
    for (int g = 0; g < 2; ++g) {
        gameplay->collectableGroups[g]->items.front()->OnTriggerEnter(body);
    }
    EXPECT_EQ(gameplay->creditsAccum - before, game::GameSettings::creditsByCollectableItemGold().value() +
                                                   game::GameSettings::creditsByCollectableItemSilver().value());
    ASSERT_TRUE(car->mapMarker);
    EXPECT_TRUE(car->mapMarker->instantiatedMarker) << "the car is on the minimap";
    EXPECT_TRUE(gameplay->mapPanel->gameObject()->activeInHierarchy());
    EXPECT_TRUE(gameplay->gaugePanel->gameObject()->activeInHierarchy());
    EXPECT_TRUE(gameplay->thiefmodepanel->activeInHierarchy());
    // The picture is a component on the same object as the map's rectangle, so it is fetched from
    // there.
    auto* picture = gameplay->map->radarMap->gameObject()->GetComponent<engine::RawImage>();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->texture, nullptr);

    std::set<game::HUD::Type> types;
    // Searches the whole world instead of one panel, so an instrument bound to another session
    // would show up here.
    for (const game::HUD* hud : GameObject::FindObjectsOfType<game::HUD>()) {
        EXPECT_EQ(hud->gameplay, gameplay);
        types.insert(hud->type);
    }
    for (game::HUD::Type type : {game::HUD::Type::Speed, game::HUD::Type::Gear, game::HUD::Type::RPMGauge,
                                 game::HUD::Type::SpeedUnit, game::HUD::Type::ElapsedTime,
                                 game::HUD::Type::TotalDistance, game::HUD::Type::GameplayMaxSpeedText,
                                 game::HUD::Type::GameplayMaxText, game::HUD::Type::GameplayMaxSpeedImage}) {
        // In a set this count is 0 or 1, so it proves that the instrument exists but not that
        // there is just one of it.
        EXPECT_EQ(types.count(type), 1u) << "instrument " << static_cast<int>(type);
    }
    auto* gauge = GameObject::FindObjectOfType<game::Gauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->arrow);
    EXPECT_EQ(gameplay->levelText->text, "5") << "the police level shows before the first chase ends";
}

// Whether `graphic` puts anything on screen.
bool Drawn(const engine::Graphic& graphic) { return graphic.isActiveAndEnabled() && graphic.color.a > 0.0f; }

// Counts the visible parts of the sign while free, in a chase and free again, so a part that stays
// behind or fails to return is noticed.
TEST_F(GameSceneTest, SpeedLimitSignGoesAsAWholeDuringAChase) {
    Gameplay* gameplay = Load(AppConst::GameMode::Thief);
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(UpdateUntil(kStartFrames, [gameplay] { return Started(*gameplay); }));
    engine::RectTransform* sign = gameplay->allowedMaxSpeedPanel.Get();
    ASSERT_NE(sign, nullptr);
    // Returns the drawn count first and the full count second. Inactive parts are included in the
    // full count, so hiding the sign lowers the first number and leaves the second alone.
    const auto parts = [sign] {
        std::vector<engine::Graphic*> drawn;
        std::vector<engine::Graphic*> all = sign->gameObject()->GetComponentsInChildren<engine::Graphic>(true);
        std::copy_if(all.begin(), all.end(), std::back_inserter(drawn), [](auto* g) { return Drawn(*g); });
        return std::pair{drawn.size(), all.size()};
    };
    Step(2);
    const auto [shown, total] = parts();
    // The minimum guards the next comparison, which would also hold for a sign with no parts at
    // all, 0 against 0.
    EXPECT_GE(total, 4u) << "face, limit, unit, caption";
    EXPECT_EQ(shown, total) << "the whole sign while free";

    // The state is set by hand instead of playing out a chase; the session gets two frames to
    // react to it.
    gameplay->thiefModeState = Gameplay::ThiefModeState::Chase;
    Step(2);
    EXPECT_EQ(parts().first, 0u) << "nothing of the sign during a chase";
    gameplay->thiefModeState = Gameplay::ThiefModeState::Free;
    Step(2);
    // Compared with the total taken at the start, so a part destroyed during the chase would also
    // be noticed.
    EXPECT_EQ(parts().first, total) << "back as a whole";
}

// Brightness 0..765 of the map texel under world point (x, z).
int Brightness(const engine::Texture& map, float extent, float x, float z) {
    // World units per texel. The width serves both axes, so the picture is taken to be square.
    const float texel = extent / static_cast<float>(map.width());
    // The map is centred on the world's origin, so half the extent is added first. With an extent
    // of 1000 and a width of 500 a texel covers 2 units, and x = 100 falls in column (100 + 500) /
    // 2 = 300.
    const engine::Color32 c = map.GetPixel(static_cast<int>((x + extent * 0.5f) / texel),
                                           static_cast<int>((z + extent * 0.5f) / texel));
    // The channels are added as int, so the sum does not wrap at 255.
    return c.r + c.g + c.b;
}

TEST(MinimapTextureTest, RoadsAreBrightAndBuildingsDarkWhereTheWorldHasThem) {
    const content::CityLayout city = content::CityLayout::Generate(content::CityScene::kSeed);
    const std::shared_ptr<engine::Texture> map = content::MinimapTexture::Draw(city);
    const float extent = content::MinimapTexture::Extent(city);
    // The map must be wider than the city, or the lookups below could fall outside the picture.
    ASSERT_GT(extent, 2.0f * city.HalfExtent()) << "the whole city fits";
    int darker = 0;
    for (const content::CityBuilding& building : city.buildings) {
        // The centre is a flat vector, so its y holds the world's z. The limit of 400 is an
        // average of about 133 per channel.
        darker += Brightness(*map, extent, building.center.x, building.center.y) < 400 ? 1 : 0;
    }
    // Compares counts, so one line reports how many buildings came out dark, not a failure for
    // each.
    EXPECT_EQ(darker, static_cast<int>(city.buildings.size()));
    for (const content::CityRoad& road : city.roads) {
        // One texel stands for each road, taken halfway between its ends.
        const engine::Vector2 middle = engine::Vector2::Lerp(road.a, road.b, 0.5f);
        // Roads must exceed 480, an average of 160 per channel. The gap from 400 to 480 satisfies
        // neither check, which keeps the two kinds clearly apart.
        EXPECT_GT(Brightness(*map, extent, middle.x, middle.y), 480) << middle.x << ", " << middle.y;
    }
}

// Adds nothing to the test world; it gives the needle test a suite name of its own.
class DialNeedleTest : public TestWorld {};

TEST_F(DialNeedleTest, DotsFollowTheNeedlesTurnCounterClockwiseFromUp) {
    GameObject* dial = engine::UiFactory::CreateRect(nullptr, "Dial", 100.0f, 100.0f)->gameObject();
    GameObject* arrow = MakeObject("Arrow", dial->transform());
    auto* needle = dial->AddComponent<content::DialNeedle>();
    needle->arrow = arrow->transform();
    needle->radius = 40.0f;
    // The dots run from this radius out to the full one. With two dots the first sits halfway at
    // 30, which is 0.75 of 40, and the second at the tip.
    needle->innerRadius = 20.0f;
    for (int d = 0; d < 2; ++d) {
        needle->dots.emplace_back(engine::UiFactory::CreateRect(dial->transform(), "Dot", 4.0f, 4.0f));
    }
    // A turn of a degrees counter-clockwise puts the tip at (-40 sin a, 40 cos a). For 90 that is
    // (-40, 0); for -75 it is (38.637, 10.353), to the right and slightly up.
    const struct {
        float angle;
        engine::Vector2 tip;
    } cases[] = {{0.0f, {0.0f, 40.0f}}, {90.0f, {-40.0f, 0.0f}}, {-75.0f, {38.637f, 10.353f}}};
    for (const auto& c : cases) {
        arrow->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, c.angle));
        // The dots are placed during a frame, so the new rotation shows in their positions only
        // after this step.
        Step(1);
        const engine::Vector2 tip = needle->dots[1]->anchoredPosition;
        EXPECT_NEAR(tip.x, c.tip.x, 1e-2f) << c.angle;
        EXPECT_NEAR(tip.y, c.tip.y, 1e-2f) << c.angle;
        // At 90 degrees the tip's x is -40, so this dot is expected at -30.
        EXPECT_NEAR(needle->dots[0]->anchoredPosition.x, c.tip.x * 0.75f, 1e-2f) << "between the start and the tip";
    }
}

// The session's removal table, for the two chase modes: each row names a reference and
// whether it survives the mode start.
struct RemovalCase {
    const char* name;
    // A function rather than a value, because the reference has to be read after the mode has
    // started.
    std::function<bool(const Gameplay&)> alive;
    // What the function must return in thief mode; the next field holds the same for police mode.
    bool thief;
    bool police;
};

const std::vector<RemovalCase>& RemovalCases() {
    // Built on the first call and shared by both modes, which is why a reference can be returned.
    // A row ending in true, false, such as catchingPanel, is kept for the thief and gone for the
    // police.
    static const std::vector<RemovalCase> cases = {
        {"catchingPanel", [](const Gameplay& g) { return Set(g.catchingPanel); }, true, false},
        {"escapingPanel", [](const Gameplay& g) { return Set(g.escapingPanel); }, true, false},
        {"patrolCircuits", [](const Gameplay& g) { return !g.patrolCircuits.empty(); }, true, false},
        {"thiefCatchedSplashScreen", [](const Gameplay& g) { return Set(g.thiefCatchedSplashScreen); }, false, true},
        {"thiefEscapedSplashScreen", [](const Gameplay& g) { return Set(g.thiefEscapedSplashScreen); }, false, true},
        {"carTestEndSplashScreen", [](const Gameplay& g) { return Set(g.carTestEndSplashScreen); }, false, false},
        {"thiefStaminiaBar", [](const Gameplay& g) { return Set(g.thiefStaminiaBar); }, false, true},
        {"mainSpline", [](const Gameplay& g) { return Set(g.mainSpline); }, false, true},
        {"onLeftRoomSplashScreen", [](const Gameplay& g) { return Set(g.onLeftRoomSplashScreen); }, false, false},
        {"challengeManager", [](const Gameplay& g) { return Set(g.challengeManager); }, false, false},
        {"raceHUD", [](const Gameplay& g) { return Set(g.raceHUD); }, true, true},
        {"allowedMaxSpeedPanel", [](const Gameplay& g) { return Set(g.allowedMaxSpeedPanel); }, true, false},
        {"barricades", [](const Gameplay& g) { return AllSet(g.barricades); }, true, false},
    };
    return cases;
}

// Joins the session fixture with gtest's parameter support, so the test body runs once per mode,
// each time with a freshly loaded scene.
class GameSceneModeTest : public GameSceneTest, public ::testing::WithParamInterface<AppConst::GameMode> {};

TEST_P(GameSceneModeTest, ModeStartRemovesWhatTheModeDoesNotUse) {
    const AppConst::GameMode mode = GetParam();
    Gameplay* gameplay = Load(mode);
    ASSERT_NE(gameplay, nullptr);
    // Taken before the start sequence, which does the removing, so the length can be compared
    // afterwards.
    const std::size_t barricades = gameplay->barricades.size();
    ASSERT_TRUE(UpdateUntil(kStartFrames, [gameplay] { return Started(*gameplay); }));
    const bool thief = mode == AppConst::GameMode::Thief;
    for (const RemovalCase& row : RemovalCases()) {
        // The conditional picks the column of the current mode, and the row's name tells which
        // reference failed.
        EXPECT_EQ(row.alive(*gameplay), thief ? row.thief : row.police) << row.name;
    }
    // The entries are cleared in police mode but their slots stay, so code that indexes the array
    // must expect unset references.
    EXPECT_EQ(gameplay->barricades.size(), barricades) << "removal keeps the array's length";
    EXPECT_TRUE(gameplay->levelPanel) << "kept in both chase modes";
    EXPECT_NE(gameplay->numbersPanel->transform()->Find("CHASE_TIMEValue"), nullptr) << "a chase mode";
    if (thief) {
        // Dereferences the barricades, which is possible in this branch alone: in police mode the
        // same entries are unset.
        for (const auto& barricade : gameplay->barricades) {
            EXPECT_FALSE(barricade->gameObject()->activeSelf()) << "down until a chase";
        }
    } else {
        EXPECT_TRUE(gameplay->thiefCar) << "the thief to hunt";
        EXPECT_TRUE(gameplay->policeSirenButton->gameObject()->activeSelf()) << "the player drives a police car";
    }
}

// Each run is named after its mode. gtest needs these names to be unique and made of letters,
// digits or underscores, so a further mode's name must fit that too.
INSTANTIATE_TEST_SUITE_P(ChaseModes, GameSceneModeTest,
                         ::testing::Values(AppConst::GameMode::Thief, AppConst::GameMode::Police),
                         [](const auto& info) { return std::string(AppConst::GameModeName(info.param)); });

}  // namespace
