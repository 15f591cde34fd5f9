// SpawnPointPicker: the first spawn pick of a session, the uniform picks after it and the plain
// "firstitme" entry.

#include "game/gameplay/spawn_point_picker.hpp"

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

using engine::Spline;
using engine::SplineControlPoint;
using engine::Vector3;

// Enough draws for each point to expect about 28 hits on 14 points or 33 on 12, which keeps the
// bounds in ExpectUniformOver wide next to ordinary scatter.
constexpr int kPicks = 400;

// `count` points 5 m apart along +X.
std::vector<Vector3> Row(int count) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({5.0f * static_cast<float>(i), 0, 0});
    }
    return points;
}

// Gives each test an in-memory preference store, a fixed random seed and a reset picker, on top of
// the spline world.
class SpawnPointPickerTest : public SplineWalkerWorld {
protected:
    void SetUp() override {
        SplineWalkerWorld::SetUp();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsHelper::enableEncryptionMode = true;
        // The checks on random picks count hits, so a fixed seed keeps their outcome repeatable.
        engine::Random::InitState(1234);
        // The picker's state is static and outlives a fixture, so it is reset here and again in
        // TearDown.
        SpawnPointPicker::Reset();
    }
    void TearDown() override {
        SpawnPointPicker::Reset();
        engine::PlayerPrefs::Use(nullptr);
        SplineWalkerWorld::TearDown();
    }

    static Gameplay* StartSession() { return MakeObject("Gameplay")->AddComponent<Gameplay>(); }

    // Indices of `picks` uniform picks on `spline`; every pick must be one of its points.
    static std::multiset<int> Picks(Spline* spline, int picks) {
        // A multiset keeps repeats, so count(i) is the number of times point i was picked.
        std::multiset<int> indices;
        for (int i = 0; i < picks; ++i) {
            SplineControlPoint* point = SpawnPointPicker::RandomControlPoint(spline);
            EXPECT_NE(point, nullptr);
            // EXPECT_NE does not stop the function, so the loop has to leave before the null point
            // is used. The shorter result then fails the size check in ExpectUniformOver.
            if (point == nullptr) {
                break;
            }
            EXPECT_EQ(point->GetSpline(), spline);
            indices.insert(point->ControlPointIndex());
        }
        return indices;
    }

    // The divisions are on integers. With 400 picks over 14 points, picks / count is 28, so each
    // index needs more than 9 and fewer than 84 hits.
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

TEST_F(SpawnPointPickerTest, FirstPickOfASessionIsTheTwelfthPointThenUniform) {
    StartSession();
    Spline* spline = MakeSpline(Row(14), false, "Spawns");
    SplineControlPoint* first = SpawnPointPicker::RandomControlPoint(spline);
    ASSERT_NE(first, nullptr);
    // Indices start at 0, so the twelfth point is index 11.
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
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("firstitme"));
}

TEST_F(SpawnPointPickerTest, EachNewSessionStartsAtTheTwelfthPointAgain) {
    Spline* spline = MakeSpline(Row(13), false, "Spawns");
    Gameplay* session = StartSession();
    EXPECT_EQ(SpawnPointPicker::RandomControlPoint(spline), spline->ControlPointAt(11));
    // Index 0 turning up among 40 picks shows that the draw is no longer held at index 11.
    EXPECT_NE(Picks(spline, 40).count(0), 0u);

    // The old session must be gone before the next one is made. Its removal is checked after a
    // step, through the null _instance().
    engine::Object::Destroy(session->gameObject());
    Step();
    ASSERT_EQ(Gameplay::_instance(), nullptr);
    StartSession();
    // The first session's pick has already stored "firstitme" and nothing deleted it, so a stored
    // 1 must not stop a new session from starting at index 11.
    EXPECT_EQ(SpawnPointPicker::RandomControlPoint(spline), spline->ControlPointAt(11));
}

// The twelfth-point rule needs a live session. Without one, even the very first pick is an
// ordinary draw and no key is written.
TEST_F(SpawnPointPickerTest, WithoutASessionEveryPickIsUniform) {
    Spline* spline = MakeSpline(Row(14), false, "Spawns");
    ExpectUniformOver(Picks(spline, kPicks), 14, kPicks);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("firstitme"));
}

// A null spline and one without points both give null, and neither uses up the session's first
// pick: the key stays unwritten and the next usable spline still gives index 11.
TEST_F(SpawnPointPickerTest, BadSplinesYieldNothingAndKeepTheFirstPick) {
    StartSession();
    engine::GameObject* bare = MakeObject("Bare");
    Spline* empty = bare->AddComponent<Spline>();
    EXPECT_EQ(SpawnPointPicker::RandomControlPoint(nullptr), nullptr);
    EXPECT_EQ(SpawnPointPicker::RandomControlPoint(empty), nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("firstitme"));

    // Twelve points is the shortest row that has an index 11.
    Spline* spline = MakeSpline(Row(12), false, "Spawns");
    EXPECT_EQ(SpawnPointPicker::RandomControlPoint(spline), spline->ControlPointAt(11));
}

// Five points have no index 11, so any of them may come back. Unlike a failed pick, this one
// counts as the first: it writes the key, and later picks on a long spline are uniform.
TEST_F(SpawnPointPickerTest, FirstPickOnAShortSplineFallsBackToAnyPoint) {
    StartSession();
    Spline* shortSpline = MakeSpline(Row(5), false, "Short");
    SplineControlPoint* point = SpawnPointPicker::RandomControlPoint(shortSpline);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetSpline(), shortSpline);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("firstitme"), 1);

    Spline* spline = MakeSpline(Row(14), false, "Spawns");
    // If the first pick were still pending, only one of these 60 would be forced to index 11, so
    // this check shows just that the later draws reach other points.
    EXPECT_NE(Picks(spline, 60).count(0), 0u);
}

}  // namespace
}  // namespace game::test
