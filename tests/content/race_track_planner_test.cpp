/*
 * Builds race track plans for generated cities and puts them through the planner's own checks. One
 * test sweeps several seeds and expects no complaints, one compares repeated plans point by point,
 * and one damages good plans to prove that the checks notice. The checks report problems as plain
 * text, so the damage test looks for a telling fragment of the message. An expected fragment
 * therefore has to change together with the planner's wording.
 */
#include "content/race/race_track_planner.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_scene.hpp"
#include "engine/math/vector3.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Vector3;
using Character = RaceTrackPlan::Character;

// Matches a fragment anywhere in a problem; an empty list gives false, so an undetected fault
// fails the test.
bool Mentions(const std::vector<std::string>& problems, const std::string& word) {
    return std::any_of(problems.begin(), problems.end(),
                       [&word](const std::string& p) { return p.find(word) != std::string::npos; });
}

TEST(RaceTrackPlannerTest, EveryRaceOfSeveralCitiesPassesItsChecks) {
    for (int seed : {CityScene::kSeed, 7, 42, 2024}) {
        SCOPED_TRACE(seed);
        const CityLayout city = CityLayout::Generate(seed);
        // Tally for one city, indexed by the numeric value of the character. Each index adds one,
        // so the expected 5 + 4 + 4 also ties kTracks to 13.
        std::vector<int> characters(3, 0);
        for (int index = 0; index < RaceTrackPlanner::kTracks; ++index) {
            SCOPED_TRACE(index);
            const std::optional<RaceTrackPlan> plan = RaceTrackPlanner::Plan(city, index);
            ASSERT_TRUE(plan.has_value());
            const std::vector<std::string> problems = RaceTrackPlanner::Check(*plan, city);
            // The streamed front() is evaluated only when the expectation fails, which is when the
            // list has an entry.
            EXPECT_TRUE(problems.empty()) << problems.front();
            ++characters[static_cast<std::size_t>(plan->character)];
            switch (plan->character) {
                case Character::Technical:
                    EXPECT_GT(plan->length, 700.0f);
                    EXPECT_LT(plan->length, 1400.0f);
                    break;
                case Character::Fast:
                    EXPECT_GT(plan->length, 2700.0f);
                    EXPECT_LT(plan->length, 4100.0f);
                    break;
                case Character::FigureEight:
                    EXPECT_GT(plan->length, 1000.0f);
                    break;
            }
            EXPECT_GE(plan->tightestTurn, RaceTrackPlanner::kMinTurnRadius);
        }
        EXPECT_EQ(characters, (std::vector<int>{5, 4, 4}));
    }
}

TEST(RaceTrackPlannerTest, APlanIsTheSameForTheSameCityAndIndex) {
    const CityLayout city = CityLayout::Generate(CityScene::kSeed);
    const CityLayout other = CityLayout::Generate(CityScene::kSeed + 1);
    int differ = 0;
    for (int index = 0; index < RaceTrackPlanner::kTracks; ++index) {
        const auto a = RaceTrackPlanner::Plan(city, index);
        const auto b = RaceTrackPlanner::Plan(city, index);
        ASSERT_TRUE(a && b);
        // Fatal on a mismatch, because the loop below indexes both lines by the size of the first.
        ASSERT_EQ(a->line.size(), b->line.size());
        for (std::size_t p = 0; p < a->line.size(); ++p) {
            EXPECT_EQ(a->line[p], b->line[p]);
        }
        EXPECT_EQ(a->gateDistances, b->gateDistances);
        const auto c = RaceTrackPlanner::Plan(other, index);
        // A track counts as different when its point count or its starting point differs. With 13
        // tracks the limit is 13 / 2 = 6, so at least 7 must differ.
        differ += c->line.size() != a->line.size() || c->line.front() != a->line.front() ? 1 : 0;
    }
    EXPECT_GT(differ, RaceTrackPlanner::kTracks / 2) << "another seed lays other tracks";
}

TEST(RaceTrackPlannerTest, AFaultyPlanIsNamedAndDropped) {
    const CityLayout city = CityLayout::Generate(CityScene::kSeed);
    struct Case {
        const char* name;
        std::function<void(RaceTrackPlan&)> spoil;
        const char* word;
    };
    const std::vector<Case> cases{
        {"gates swapped", [](RaceTrackPlan& p) { std::swap(p.gateDistances[1], p.gateDistances[2]); }, "out of order"},
        {"a gate moved onto another leg",
         [](RaceTrackPlan& p) { p.gates[1].position = p.gates[2].position; }, "another part"},
        {"a grid slot on the pavement",
         [](RaceTrackPlan& p) { p.grid[3].position = p.grid[3].position + Vector3{30.0f, 0.0f, 30.0f}; },
         "grid slot 4"},
        {"a hairpin", [](RaceTrackPlan& p) {
             // Two points added after point 4 make a sharp kink: from a to (0.5, 0.5) and back
             // down to (1, 0) in x and z. The circle through the three has a radius of only 0.5.
             // The alternative list gains two entries at the same index to stay in step with the
             // line.
             const Vector3 a = p.line[4];
             p.line.insert(p.line.begin() + 5, {a + Vector3{0.5f, 0.0f, 0.5f}, a + Vector3{1.0f, 0.0f, 0.0f}});
             p.alternative.insert(p.alternative.begin() + 5, 2, p.alternative[4]);
         }, "tighter"},
        {"the line through the buildings",
         [](RaceTrackPlan& p) { p.line[3] = p.line[3] + Vector3{40.0f, 0.0f, 40.0f}; }, "race line leaves"},
        {"no line", [](RaceTrackPlan& p) { p.line.clear(); }, "points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh plan of the same track, so no damage carries over to the next.
        std::optional<RaceTrackPlan> plan = RaceTrackPlanner::Plan(city, 1);
        ASSERT_TRUE(plan.has_value());
        c.spoil(*plan);
        const std::vector<std::string> problems = RaceTrackPlanner::Check(*plan, city);
        EXPECT_TRUE(Mentions(problems, c.word)) << (problems.empty() ? "no problem found" : problems.front());
    }
    // The first index past the end and the one before the start both yield no plan.
    EXPECT_FALSE(RaceTrackPlanner::PlanChecked(city, RaceTrackPlanner::kTracks).has_value());
    EXPECT_FALSE(RaceTrackPlanner::PlanChecked(city, -1).has_value());
}

}  // namespace
}  // namespace content
