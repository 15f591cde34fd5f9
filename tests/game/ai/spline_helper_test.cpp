// SplineHelper: the first spawn pick of a session, the uniform picks after it, the plain
// "firstitme" entry, and the junction angle with its end-of-spline reversal.

#include "game/ai/spline_helper.hpp"

#include "engine/core/game_object.hpp"
#include "engine/math/random.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "tests/game/ai/spline_walker_fixture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace game::test {
namespace {

using engine::Quaternion;
using engine::Spline;
using engine::SplineControlPoint;
using engine::Vector3;

// Draws control points and measures junction angles on hand-laid splines. Before each test the
// fixture swaps the preferences for an in-memory store, fixes the random seed and resets the
// helper, because the pick tests depend on all three. Those tests start a session by adding a
// Gameplay component, or leave it out, then check the returned point, the "firstitme" entry and
// the spread of later picks. The angle tests use neither session nor store: their expected degrees
// follow from the coordinates.
constexpr int kPicks = 400;

// `count` points 5 m apart along +X.
std::vector<Vector3> Row(int count) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({5.0f * static_cast<float>(i), 0, 0});
    }
    return points;
}

class SplineHelperTest : public SplineWalkerWorld {
protected:
    void SetUp() override {
        SplineWalkerWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        // With scrambling off, a plain key in the store would prove nothing, so the first test
        // needs this switched on.
        PlayerPrefsHelper::enableEncryptionMode = true;
        // The same seed gives the same draws in each run, which keeps the hit-count bounds and the
        // count(0) checks repeatable.
        engine::Random::InitState(1234);
        SplineHelper::Reset();
    }
    void TearDown() override {
        // The helper is reached through static calls, so what it remembers would outlive the test;
        // clearing it here and in SetUp keeps a used-up first pick from leaking into the next one.
        SplineHelper::Reset();
        engine::PlayerPrefs::Use(nullptr);
        SplineWalkerWorld::TearDown();
    }

    static Gameplay* StartSession() { return MakeObject("Gameplay")->AddComponent<Gameplay>(); }

    // Indices of `picks` uniform picks on `spline`; every pick must be one of its points.
    static std::multiset<int> Picks(Spline* spline, int picks) {
        std::multiset<int> indices;
        for (int i = 0; i < picks; ++i) {
            SplineControlPoint* point = SplineHelper::RandomControlPoint(spline);
            EXPECT_NE(point, nullptr);
            if (point == nullptr) {
                break;
            }
            EXPECT_EQ(point->GetSpline(), spline);
            indices.insert(point->ControlPointIndex());
        }
        return indices;
    }

    // The bounds use integer division: 400 picks over 14 points give 28, so 10 to 83 hits pass;
    // over 12 points they give 33, so 12 to 98 pass.
    static void ExpectUniformOver(const std::multiset<int>& indices, int count, int picks) {
        EXPECT_EQ(static_cast<int>(indices.size()), picks);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const auto hits = static_cast<int>(indices.count(i));
            // Expected picks / count each; far outside this band means a biased or narrowed draw.
            EXPECT_GT(hits, picks / count / 3);
            EXPECT_LT(hits, picks / count * 3);
        }
    }
};

TEST_F(SplineHelperTest, FirstPickOfASessionIsTheTwelfthPointThenUniform) {
    StartSession();
    Spline* spline = MakeSpline(Row(14), false, "Spawns");
    SplineControlPoint* first = SplineHelper::RandomControlPoint(spline);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, spline->ControlPointAt(11));

    // Written plain: the literal key holds the integer 1 even with scrambling switched on.
    const std::vector<engine::PrefsStore::Entry> entries = engine::PlayerPrefs::Store().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "firstitme");
    EXPECT_EQ(entries[0].kind, engine::PrefsStore::Kind::Int);
    EXPECT_EQ(entries[0].value, engine::PrefsStore::Value{1});

    // Later picks never write it again, whichever spline they ask.
    engine::PlayerPrefs::DeleteKey("firstitme");
    ExpectUniformOver(Picks(spline, kPicks), 14, kPicks);
    Spline* other = MakeSpline(Row(12), true, "Other");
    ExpectUniformOver(Picks(other, kPicks), 12, kPicks);
    // The entry was deleted before these 800 picks, so a second write would show up as the key
    // being back.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("firstitme"));
}

TEST_F(SplineHelperTest, EachNewSessionStartsAtTheTwelfthPointAgain) {
    Spline* spline = MakeSpline(Row(13), false, "Spawns");
    Gameplay* session = StartSession();
    EXPECT_EQ(SplineHelper::RandomControlPoint(spline), spline->ControlPointAt(11));
    EXPECT_NE(Picks(spline, 40).count(0), 0u);

    engine::Object::Destroy(session->gameObject());
    // Destroy needs a frame to take effect, and the old instance must be gone before the new
    // Gameplay can stand for a new session.
    Step();
    ASSERT_EQ(Gameplay::_instance(), nullptr);
    StartSession();
    // The entry from the first session is still in the store, so it does not decide whether the
    // twelfth point is given.
    EXPECT_EQ(SplineHelper::RandomControlPoint(spline), spline->ControlPointAt(11));
}

TEST_F(SplineHelperTest, WithoutASessionEveryPickIsUniform) {
    Spline* spline = MakeSpline(Row(14), false, "Spawns");
    ExpectUniformOver(Picks(spline, kPicks), 14, kPicks);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("firstitme"));
}

TEST_F(SplineHelperTest, BadSplinesYieldNothingAndKeepTheFirstPick) {
    StartSession();
    engine::GameObject* bare = MakeObject("Bare");
    Spline* empty = bare->AddComponent<Spline>();
    EXPECT_EQ(SplineHelper::RandomControlPoint(nullptr), nullptr);
    EXPECT_EQ(SplineHelper::RandomControlPoint(empty), nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("firstitme"));

    Spline* spline = MakeSpline(Row(12), false, "Spawns");
    // Neither call above used up the first pick, so it is still due here; 12 points are just
    // enough, index 11 being the last.
    EXPECT_EQ(SplineHelper::RandomControlPoint(spline), spline->ControlPointAt(11));
}

TEST_F(SplineHelperTest, FirstPickOnAShortSplineFallsBackToAnyPoint) {
    StartSession();
    Spline* shortSpline = MakeSpline(Row(5), false, "Short");
    SplineControlPoint* point = SplineHelper::RandomControlPoint(shortSpline);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetSpline(), shortSpline);
    // Index 11 does not exist among 5 points, yet the fallback still counts as the session's first
    // pick and writes the entry.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("firstitme"), 1);

    Spline* spline = MakeSpline(Row(14), false, "Spawns");
    EXPECT_NE(Picks(spline, 60).count(0), 0u);
}

TEST_F(SplineHelperTest, AngleToTheStartOfAConnectedSpline) {
    // The route runs along world +X through a junction at (20, 0, 0).
    Spline* route = MakeSpline({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, "Route");
    Spline* ahead = MakeSpline({{20, 0, 0}, {40, 0, 0}}, false, "Ahead");
    Spline* left = MakeSpline({{20, 0, 0}, {20, 0, 20}}, false, "Left");
    Spline* back = MakeSpline({{20, 0, 0}, {0, 0, 0}}, false, "Back");
    Spline* arriving = MakeSpline({{0, 0, 0}, {20, 0, 0}}, false, "Arriving");
    Spline* ring = MakeSpline({{20, 0, 0}, {20, 0, 20}, {0, 0, 20}, {0, 0, 0}}, true, "Ring");
    // Built along local +X but turned a quarter round: its world start runs along -Z.
    Spline* turned =
        MakeSpline({{0, 0, 0}, {20, 0, 0}}, false, "Turned", {20, 0, 0}, Quaternion::Euler(0, 90, 0));
    const int lastOfRing = ring->ControlPointCount() - 1;
    struct Case {
        const char* label;
        const Spline* spline;
        const SplineControlPoint* point;
        int direction;
        float expect;
    };
    // An open spline's tangent is turned round when the direction leads off its end: -1 at the
    // first point, 1 at the last. So "Arriving" runs along +X at its last point, is reversed for
    // direction 1 and gives 180, while -1 leaves it at 0. The closed ring has no end: its last
    // point heads from (0, 0, 0) to (20, 0, 0) and stays at 0. "Turned" would give 0 if local
    // tangents were compared.
    const Case cases[] = {
        {"straight on", route, ahead->ControlPointAt(0), 1, 0.0f},
        {"side branch", route, left->ControlPointAt(0), 1, 90.0f},
        {"branch back", route, back->ControlPointAt(0), 1, 180.0f},
        {"first point travelled against", route, back->ControlPointAt(0), -1, 0.0f},
        {"last point travelled along", route, arriving->ControlPointAt(1), 1, 180.0f},
        {"last point travelled against", route, arriving->ControlPointAt(1), -1, 0.0f},
        {"closed spline's first point is never reversed", route, ring->ControlPointAt(0), -1, 90.0f},
        {"closed spline's last point is never reversed", route, ring->ControlPointAt(lastOfRing), 1, 0.0f},
        {"tangents compared in world space", route, turned->ControlPointAt(0), 1, 90.0f},
        {"no spline", nullptr, ahead->ControlPointAt(0), 1, 0.0f},
        {"no control point", route, nullptr, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(SplineHelper::AngleTo(c.spline, c.point, 0.5f, c.direction), c.expect, 0.01f);
    }
}

TEST_F(SplineHelperTest, AngleToAControlPointOffItsSplineIsZero) {
    Spline* route = MakeSpline({{0, 0, 0}, {20, 0, 0}}, false, "Route");
    engine::GameObject* loose = MakeObject("Loose");
    const SplineControlPoint* point = loose->AddComponent<SplineControlPoint>();
    // The point has no spline above it and so no tangent to compare; the result is exactly 0, as
    // for the two null cases.
    EXPECT_EQ(SplineHelper::AngleTo(route, point, 0.5f, 1), 0.0f);
}

}  // namespace
}  // namespace game::test
