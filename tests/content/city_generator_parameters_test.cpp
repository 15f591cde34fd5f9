/*
 * Checks how JSON text becomes CityGeneratorParameters and how those parameters become a
 * CityLayout. Parsing returns the parameters together with a list of problems, and a refused text
 * leaves the default parameters, so problems and parameters have to be read together. Accepted
 * parameters go on to CityLayout::Generate, and the result is judged by its hash, its navigation
 * cache keys or the number of markers it holds. Most tests parse text directly; a file on disk is
 * read where the shipped data or the path in the message matters.
 */
#include "content/city/city_generator_parameters.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_navigation.hpp"
#include "content/city/city_routes.hpp"
#include "content/city/city_scene.hpp"
#include "content/content_registry.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_cache.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using content::CityGeneratorFile;
using content::CityGeneratorParameters;
using content::CityLayout;

// The shipped file must give the city the navigation cache (and every cached mesh of players
// and tests) was baked for.
TEST(CityGeneratorParametersTest, TheShippedFileGivesTheDefaultCityAndItsCachedMeshes) {
    // The checks follow the data downstream: parameters, then layout hash, then cache keys. The
    // first one to fail shows where a difference from the built-in city enters.
    const CityGeneratorFile file =
        content::LoadCityGenerator(content::ContentOptions::DefaultDataDir() / "city_generator.json");
    // Comparing the text with an empty string, not just testing for success, makes a failure print
    // the problems themselves.
    EXPECT_EQ(file.ProblemText(), "");
    EXPECT_TRUE(file.parameters == CityGeneratorParameters{});
    EXPECT_EQ(file.parameters.seed, content::CityScene::kSeed);
    const CityLayout fromFile = CityLayout::Generate(file.parameters);
    const CityLayout builtIn = CityLayout::Generate(content::CityScene::kSeed);
    EXPECT_EQ(fromFile.Hash(), builtIn.Hash());
    // A key is made from the navigation source and the agent's settings together, so the car and
    // the walker each need their own comparison. A changed key means the stored mesh is no longer
    // found under it.
    for (const engine::NavMeshBuildSettings& settings :
         {engine::NavMeshBuildSettings::Car(), engine::NavMeshBuildSettings::Walker()}) {
        EXPECT_EQ(engine::NavMeshCache::Key(content::CityNavigation::Source(fromFile), settings),
                  engine::NavMeshCache::Key(content::CityNavigation::Source(builtIn), settings))
            << settings.name;
    }
}

TEST(CityGeneratorParametersTest, AFileGivesOnlyWhatItChanges) {
    // The empty routes object is accepted and changes nothing, just like a section that is left
    // out.
    const CityGeneratorFile file =
        content::ParseCityGenerator(R"({"seed": -7, "streets": {"ringHalf": 700}, "routes": {}})");
    ASSERT_EQ(file.ProblemText(), "");
    // Starts from the defaults and changes two fields, so comparing the whole struct also catches
    // a parse that disturbs a field the text does not mention.
    CityGeneratorParameters expected;
    expected.seed = -7;
    expected.streets.ringHalf = 700.0f;
    EXPECT_TRUE(file.parameters == expected);
    const CityLayout city = CityLayout::Generate(file.parameters);
    EXPECT_EQ(city.seed, -7);
    // The outermost street column lies at ringHalf, which shows that the 700 reaches the generated
    // streets and is not merely stored.
    EXPECT_FLOAT_EQ(city.columns.back(), 700.0f);
    // Both cities use seed -7, so the difference in hash can come only from ringHalf.
    EXPECT_NE(city.Hash(), CityLayout::Generate(-7).Hash());
    EXPECT_TRUE(content::ParseCityGenerator("{}").parameters == CityGeneratorParameters{});
}

// Every unusable value is refused with its field named, and the whole file falls back to the
// default city: a city is never built from half a file.
TEST(CityGeneratorParametersTest, UnusableValuesAreNamedAndLeaveTheDefaultCity) {
    struct Case {
        // The problem is matched as a part of the message, so a case may leave out its tail, such
        // as the range after "is outside".
        const char* text;
        const char* problem;
    };
    // Each text holds a single fault, so one problem is expected per case. 3000000000 is whole but
    // does not fit 32 bits, and 1e39 is beyond the largest float (about 3.4e38) yet must be
    // reported as written, not as infinity. Some faults appear only between fields: parks 0.7 and
    // plazas 0.5 share 1.2 of the blocks. Main roads start at 40 m and take 4 widths 10 m apart
    // (40, 50, 60, 70), which gives the 70 m in the message.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[1]", "expected a JSON object"},
        {R"({"seed": 1.5})", "seed: expected a whole number"},
        {R"({"seed": 3000000000})", "seed: 3000000000 is outside -2147483648..2147483647"},
        {R"({"street": {}})", "street: unknown key"},
        {R"({"streets": 5})", "streets: expected an object"},
        {R"({"streets": {"ringhalf": 600}})", "streets.ringhalf: unknown key"},
        {R"({"streets": {"ringHalf": 50}})", "streets.ringHalf: 50 is outside 200..2000 m"},
        {R"({"streets": {"ringHalf": "wide"}})", "streets.ringHalf: expected a number 200..2000 m"},
        {R"({"streets": {"ringHalf": 1e39}})", "streets.ringHalf: 1e+39 is outside"},
        {R"({"streets": {"mainRoadWidthSteps": 2.5}})",
         "streets.mainRoadWidthSteps: expected a whole number"},
        {R"({"streets": {"sideStreetWidthSteps": 0}})", "streets.sideStreetWidthSteps: 0 is outside 1..10"},
        {R"({"streets": {"sidewalk": 0}})", "streets.sidewalk: 0 is outside"},
        {R"({"streets": {"spacingWeightMin": 1.5, "spacingWeightMax": 1}})",
         "streets.spacingWeightMin: 1.5 is above streets.spacingWeightMax (1)"},
        {R"({"streets": {"ringHalf": 200, "mainRoadWidth": 40, "widthStep": 10, "mainRoadWidthSteps": 4}})",
         "streets: main roads up to 70 m wide"},
        {R"({"blocks": {"parkShare": 0.7, "plazaShare": 0.5}})", "blocks.plazaShare: parks and plazas share"},
        {R"({"blocks": {"treeTries": -1}})", "blocks.treeTries: -1 is outside 0..1000"},
        {R"({"buildings": {"plotMin": 0}})", "buildings.plotMin: 0 is outside 1..200 m"},
        {R"({"buildings": {"plotMin": 40, "plotMax": 20}})",
         "buildings.plotMin: 40 is above buildings.plotMax"},
        {R"({"buildings": {"gapMin": 3, "gapMax": 2}})", "buildings.gapMin: 3 is above buildings.gapMax"},
        {R"({"buildings": {"minFloors": true}})", "buildings.minFloors: expected a whole number 1..50"},
        {R"({"furniture": {"lightSpacing": 0}})", "furniture.lightSpacing: 0 is outside 2..1000 m"},
        {R"({"routes": {"pointSpacing": -60}})", "routes.pointSpacing: -60 is outside 5..500 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CityGeneratorFile file = content::ParseCityGenerator(c.text);
        // Stops this test when the count is wrong, because front() on an empty list is undefined.
        // Exactly one also means that a fault sets off no follow-up messages.
        ASSERT_EQ(file.problems.size(), 1u) << file.ProblemText();
        EXPECT_NE(file.problems.front().find(c.problem), std::string::npos) << file.problems.front();
        // Some cases also hold acceptable values, such as plotMax 20 beside plotMin 40, and those
        // must not survive either.
        EXPECT_TRUE(file.parameters == CityGeneratorParameters{});
    }
}

TEST(CityGeneratorParametersTest, AFileThatCannotBeReadIsOneProblemNamingIt) {
    TempDir folder;
    // Nothing has been written to the folder yet, so the path does not exist. The failure comes
    // back as a problem in the result.
    const content::CityGeneratorFile missing = content::LoadCityGenerator(folder / "city_generator.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems.front().find((folder / "city_generator.json").string()), std::string::npos);
    folder.Write("city_generator.json", R"({"routes": {"cornerCut": 80}})");
    const content::CityGeneratorFile bad = content::LoadCityGenerator(folder / "city_generator.json");
    ASSERT_EQ(bad.problems.size(), 1u);
    // The whole message is compared here: a problem found in a loaded file is the parser's text
    // with the path and a colon in front.
    EXPECT_EQ(bad.problems.front(),
              (folder / "city_generator.json").string() + ": routes.cornerCut: 80 is outside 0..50 m");
}

// The edges of the accepted ranges still make a city the modes can play in (and finish).
TEST(CityGeneratorParametersTest, TheEdgesOfTheRangesStillMakeAPlayableCity) {
    // The first text pairs the smallest ring with the narrowest streets, the second the largest
    // ring with the widest. Equal limits, such as both spacing weights at 0.1 or both gaps at 10,
    // are accepted because only a minimum above its maximum is refused. A parkShare of 1 needs
    // plazaShare 0 to keep their sum within 1.
    const char* const files[] = {
        R"({"streets": {"ringHalf": 200, "spacingWeightMin": 0.1, "spacingWeightMax": 0.1, "mainRoadWidth": 6,
            "sideStreetWidth": 4, "widthStep": 0, "diagonalWidth": 40, "sidewalk": 0.5},
            "blocks": {"parkShare": 1, "plazaShare": 0, "minPieceArea": 1, "treeTries": 1000, "treeInset": 0},
            "furniture": {"lightSpacing": 2, "lightJunctionClearance": 0, "crossingDepth": 10, "crossingGap": 20},
            "routes": {"cornerCut": 50, "pointSpacing": 5}})",
        R"({"streets": {"ringHalf": 2000, "mainRoadWidth": 40, "sideStreetWidth": 30,
            "widthStep": 10, "mainRoadWidthSteps": 10, "sideStreetWidthSteps": 10, "sidewalk": 10},
            "blocks": {"parkShare": 0, "plazaShare": 0},
            "buildings": {"setback": 20, "gapMin": 10, "gapMax": 10, "plotMin": 1, "plotMax": 200,
            "plotShortest": 1, "twoRowDepth": 1, "minFloors": 50, "edgeFloorSpread": 100,
            "downtownFloorSpread": 100, "downtownRadius": 1},
            "furniture": {"lightSpacing": 1000, "lightKerbOffset": 10, "lightRoadClearance": 10},
            "routes": {"cornerCut": 0, "pointSpacing": 500}})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        const CityGeneratorFile file = content::ParseCityGenerator(text);
        ASSERT_EQ(file.ProblemText(), "");
        const CityLayout city = CityLayout::Generate(file.parameters);
        // Spawn points, coin groups and circuits must reach their exact counts even in the
        // smallest city. The main route has only a lower limit, since its number of points depends
        // on the street plan and on pointSpacing, which is 5 in one text and 500 in the other.
        EXPECT_EQ(city.spawnPoints.size(), static_cast<std::size_t>(content::CityRoutes::kSpawnPoints));
        EXPECT_EQ(city.coinGroups.size(), static_cast<std::size_t>(content::CityRoutes::kCoinGroups));
        EXPECT_EQ(city.patrolRoutes.size(), static_cast<std::size_t>(content::CityRoutes::kPatrolCircuits));
        EXPECT_GE(city.mainRoute.points.size(),
                  static_cast<std::size_t>(content::CityRoutes::kMinRoutePoints));
    }
}

}  // namespace
