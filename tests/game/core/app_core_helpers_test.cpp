/*
 * Checks the small helpers around the application core: mode names and constants, build
 * information, fog and shadow switches, the component singleton and the companion that outlives
 * scene changes. The first groups need no world and use plain tests. The singleton and companion
 * tests build on AppCoreTest, because they depend on scene objects, on destruction at the end of a
 * frame and on statics that must be reset between tests.
 */
#include <string>
#include <type_traits>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "game/core/app_const.hpp"
#include "game/core/component_singleton.hpp"
#include "game/core/project_data.hpp"
#include "tests/game/core/app_core_fixture.hpp"

namespace game::test {

// Declared outside the unnamed namespace because a created instance is named after its qualified
// type, and a test below expects exactly "game::test::SoloPanel".
class SoloPanel : public ComponentSingleton<SoloPanel> {};

namespace {

using engine::GameObject;
using GameMode = AppConst::GameMode;

// Fixes the width and the numbers at compile time, so reordering the modes or inserting one in the
// middle breaks the build and does not silently change their values.
static_assert(std::is_same_v<std::underlying_type_t<GameMode>, std::int32_t>);
static_assert(static_cast<int>(GameMode::None) == -1 && static_cast<int>(GameMode::Thief) == 0 &&
              static_cast<int>(GameMode::Police) == 1 && static_cast<int>(GameMode::Challenge) == 2 &&
              static_cast<int>(GameMode::Multiplayer) == 3 && static_cast<int>(GameMode::CarTest) == 4);

TEST(AppConstTest, ConstantsAndModeWords) {
    EXPECT_STREQ(AppConst::citySceneName, "CityScene");
    EXPECT_EQ(AppConst::GetPhotonGameVersionSettings(), "1.0");
    EXPECT_STREQ(ProjectData::versionFormat, "v{0}");

    struct Case {
        const char* word;
        // Empty means the word is not recognised, which differs from None, the result for "" and
        // "none". Letter case is ignored, but spaces are not: "thief " and "car test" are both
        // refused.
        std::optional<GameMode> mode;
    };
    const Case cases[] = {{"thief", GameMode::Thief},       {"POLICE", GameMode::Police},
                          {"Challenge", GameMode::Challenge}, {"multiplayer", GameMode::Multiplayer},
                          {"cartest", GameMode::CarTest},   {"", GameMode::None},
                          {"none", GameMode::None},         {"car test", std::nullopt},
                          {"thief ", std::nullopt},         {"racing", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(AppConst::ParseGameMode(c.word), c.mode) << '"' << c.word << '"';
        // Every real mode must survive the trip to its name and back; None is left out of that
        // check.
        if (c.mode && *c.mode != GameMode::None) {
            EXPECT_EQ(AppConst::ParseGameMode(AppConst::GameModeName(*c.mode)), c.mode);
        }
    }
}

TEST(AppSettingsHelperTest, BuildInformationComesFromTheEngine) {
    // Compared with the engine's values and not with literals, so the test holds whatever the
    // build is called.
    EXPECT_EQ(AppSettingsHelper::productName(), engine::Application::ProductName());
    EXPECT_EQ(AppSettingsHelper::identifier(), engine::Application::Identifier());
    EXPECT_EQ(AppSettingsHelper::version(), engine::Application::Version());
}

TEST(AppSettingsHelperTest, FogAndShadowSwitches) {
    using Shadows = AppSettingsHelper::LightShadows;
    AppSettingsHelper::Reset();
    EXPECT_TRUE(AppSettingsHelper::fog());
    // With an argument the call sets the switch and returns the new state; without one it just
    // reads it.
    EXPECT_FALSE(AppSettingsHelper::fog(false));
    EXPECT_FALSE(AppSettingsHelper::fog());
    EXPECT_TRUE(AppSettingsHelper::fog(true));

    struct Case {
        bool value;
        Shadows requested;
        // Switched off, the result is None whatever was requested; switched on, it is the
        // requested kind.
        Shadows cast;
    };
    const Case cases[] = {{false, Shadows::Hard, Shadows::None}, {false, Shadows::Soft, Shadows::None},
                          {false, Shadows::None, Shadows::None}, {true, Shadows::Soft, Shadows::Soft},
                          {true, Shadows::Hard, Shadows::Hard},  {true, Shadows::None, Shadows::None}};
    for (const Case& c : cases) {
        // Sets the opposite first so that the second call has something to change. For {false,
        // Hard} the state goes to Soft and then has to drop to None; without this step a call that
        // did nothing could pass.
        AppSettingsHelper::SetShadows(!c.value, Shadows::Soft);
        AppSettingsHelper::SetShadows(c.value, c.requested);
        EXPECT_EQ(AppSettingsHelper::shadows(), c.cast) << c.value << ' ' << static_cast<int>(c.requested);
    }
    // A plain TEST has no fixture to clean up after it, so the statics are restored here.
    AppSettingsHelper::Reset();
}

class ComponentSingletonTest : public AppCoreTest {
protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        SoloPanel::ResetSingleton();
    }
    void TearDown() override {
        AppCoreTest::TearDown();
        // Has to follow the base TearDown: destroying a live panel marks the singleton as
        // destroyed, and an earlier reset would let that mark leak into the next test.
        SoloPanel::ResetSingleton();
    }
};

TEST_F(ComponentSingletonTest, MissingInstanceIsReportedOrCreatedOnRequest) {
    MakeObject("First");
    // The counter is shared by the whole process, so the test compares it with its earlier value
    // and not with zero.
    const int warnings = engine::Log::WarningCount();
    EXPECT_EQ(SoloPanel::instance(), nullptr);
    EXPECT_FALSE(SoloPanel::instantiated());
    EXPECT_GT(engine::Log::WarningCount(), warnings);

    SoloPanel* created = SoloPanel::TryAddToScene();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name, "game::test::SoloPanel");
    // "First" holds index 0, so the new object was appended behind it.
    EXPECT_EQ(created->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(SoloPanel::GetInstance(true), created);
    EXPECT_EQ(SoloPanel::instance(), created);
    EXPECT_TRUE(SoloPanel::instantiated());
    // Still two roots after GetInstance(true), so the request to create one reused the panel that
    // was already there.
    EXPECT_EQ(scene().rootCount(), 2);
}

TEST_F(ComponentSingletonTest, FindsThePlacedOneAndForgetsItWhenDestroyed) {
    GameObject* placed = MakeObject("Console");
    auto* panel = placed->AddComponent<SoloPanel>();
    EXPECT_EQ(SoloPanel::GetInstance(true), panel);
    EXPECT_EQ(scene().rootCount(), 1) << "nothing created when one is found";
    EXPECT_FALSE(SoloPanel::isDestroyed());

    engine::Object::Destroy(placed);
    EXPECT_EQ(SoloPanel::instance(), panel) << "reachable until the end of the frame";
    // Destroy takes effect at the end of the frame, and this step completes it.
    Step();
    EXPECT_TRUE(SoloPanel::isDestroyed());
    EXPECT_EQ(SoloPanel::instance(), nullptr);
}

TEST_F(ComponentSingletonTest, DestroyingAnotherCopyKeepsTheInstance) {
    auto* first = MakeObject("A")->AddComponent<SoloPanel>();
    auto* second = MakeObject("B")->AddComponent<SoloPanel>();
    // This lookup settles which copy is the instance before the other is destroyed; the removal of
    // the second must then leave it alone.
    ASSERT_EQ(SoloPanel::instance(), first);
    engine::Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(SoloPanel::instance(), first);
    EXPECT_FALSE(SoloPanel::isDestroyed());
}

using ProjectAppManagerTest = AppCoreTest;

TEST_F(ProjectAppManagerTest, FoundInTheLoadedScenesAndKeptAcrossSceneChanges) {
    // Nothing is created by asking: the companion appears once a Bootstrapper has brought in the
    // template.
    EXPECT_EQ(ProjectAppManager::instance(), nullptr);
    AddBootstrapper();
    ProjectAppManager* companion = ProjectAppManager::instance();
    ASSERT_NE(companion, nullptr);
    // Both components sit on the same object, so keeping one across scenes keeps the other as
    // well.
    EXPECT_EQ(companion->GetComponent<AppManager>(), GameObject::FindObjectOfType<AppManager>());

    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Other");
    // The load was just requested, so the world is stepped before checking that the old companion
    // survived it.
    Step(2);
    EXPECT_EQ(ProjectAppManager::instance(), companion);
    // Surviving is explained by its scene: the object lives in the one that scene loads do not
    // unload.
    EXPECT_EQ(companion->gameObject()->scene(), engine::SceneManager::DontDestroyOnLoadScene());
}

}  // namespace
}  // namespace game::test
