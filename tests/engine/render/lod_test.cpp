/*
 * Checks which of a group's three detail levels is drawn as the group moves away from a camera at
 * the origin. The fixture gives the levels one shared box mesh, so the tests tell them apart by
 * renderer visibility alone, read after a rendered frame. Tests move the group, render, and
 * compare the drawn renderer with the level its screen height calls for, then look at removed,
 * disabled and forced levels.
 */
#include <gtest/gtest.h>

#include "engine/render/lod_group.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;

namespace {

// A 10 m object seen through a 60° field of view spans 10 / (1.1547 d) of the screen height at d metres.
class LodTest : public RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        camera = MakeCamera(Vector3::zero, Vector3::forward);
        auto big = MeshBuilder::Box({10, 10, 10});
        groupObject = MakeObject("Lod");
        for (int i = 0; i < 3; ++i) {
            GameObject* child = MakeObject("Level", groupObject->transform());
            levels[i] = child->AddComponent<MeshRenderer>();
            levels[i]->mesh = big;
            levels[i]->material = grey;
        }
        group = groupObject->AddComponent<LODGroup>();
        // A level holds down to its own height, so with 8.66 / d as the height the three end at
        // 17.3 m, 43.3 m and 173.2 m.
        group->SetLODs({{0.5f, {Ref<MeshRenderer>(levels[0])}},
                        {0.2f, {Ref<MeshRenderer>(levels[1])}},
                        {0.05f, {Ref<MeshRenderer>(levels[2])}}});
    }

    void PlaceAt(float distance) { groupObject->transform()->SetPosition({0, 0, distance}); }

    // Returns an index into levels, not into the group; the two differ once a level has been
    // removed. Visibility comes from the last frame, so one is rendered first, and -1 means
    // nothing was drawn.
    int DrawnLevel() {
        renderer->RenderFrame(Screen::width, Screen::height);
        int drawn = -1;
        for (int i = 0; i < 3; ++i) {
            if (levels[i]->isVisible()) {
                EXPECT_EQ(drawn, -1) << "only one level is drawn";
                drawn = i;
            }
        }
        return drawn;
    }

    Camera* camera = nullptr;
    GameObject* groupObject = nullptr;
    LODGroup* group = nullptr;
    MeshRenderer* levels[3] = {};
};

TEST_F(LodTest, LevelFollowsScreenHeightAndIsCulledBelowTheLast) {
    const struct {
        float distance;
        int level;
    } cases[] = {{10, 0}, {17, 0}, {18, 1}, {30, 1}, {43, 1}, {44, 2}, {100, 2}, {172, 2}, {174, -1}, {300, -1}};
    for (const auto& c : cases) {
        PlaceAt(c.distance);
        EXPECT_EQ(group->SelectLevel(*camera), c.level) << c.distance << " m";
        EXPECT_EQ(DrawnLevel(), c.level) << c.distance << " m";
        // A culled case has level -1, which cannot be an index, so level 0 stands in and must be
        // hidden.
        EXPECT_EQ(renderer->IsVisible(*levels[std::max(c.level, 0)], *camera), c.level >= 0) << c.distance << " m";
    }
}

TEST_F(LodTest, RemoveLevelShiftsLevelsAndHidesTheRemovedRenderers) {
    group->RemoveLevel(0);
    ASSERT_EQ(group->lodCount(), 2);
    PlaceAt(10);
    EXPECT_EQ(DrawnLevel(), 1) << "the old level 1 now covers the closest range";
    PlaceAt(100);
    EXPECT_EQ(DrawnLevel(), 2);
    group->RemoveLevel(7);
    EXPECT_EQ(group->lodCount(), 2);
    // This leaves the 0.2 level alone; at 100 m the height is 0.087, below it, so nothing is
    // drawn.
    group->RemoveLevel(1);
    PlaceAt(100);
    EXPECT_EQ(DrawnLevel(), -1) << "removing the last level culls where it was shown";
}

TEST_F(LodTest, DisabledGroupDrawsEveryRendererAndExtraLevelsAreDropped) {
    PlaceAt(30);
    // At 30 m an enabled group would show level 1 alone.
    group->SetEnabled(false);
    renderer->RenderFrame(Screen::width, Screen::height);
    for (MeshRenderer* r : levels) {
        EXPECT_TRUE(r->isVisible());
    }
    std::vector<LODGroup::LOD> six(6, LODGroup::LOD{0.1f, {}});
    group->SetLODs(six);
    EXPECT_EQ(group->lodCount(), LODGroup::kMaxLevels);
}

TEST_F(LodTest, ForcedLevelHoldsAtAnyDistanceUntilReleased) {
    // Forcing overrides culling too: at 300 m the height rule would give -1.
    group->ForceLOD(1);
    for (float distance : {10.0f, 100.0f, 300.0f}) {
        PlaceAt(distance);
        EXPECT_EQ(DrawnLevel(), 1) << distance << " m";
    }
    group->ForceLOD(9);
    EXPECT_EQ(DrawnLevel(), 2) << "a level past the last is clamped to it";
    group->ForceLOD(-1);
    PlaceAt(10);
    EXPECT_EQ(DrawnLevel(), 0) << "released, the level follows the screen height again";
}

}  // namespace
