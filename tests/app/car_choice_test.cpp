/*
 * Checks how a requested car name is matched against a catalogue and a game mode, and how that
 * catalogue is read from JSON. ChooseCar runs over a small fixed list, while ReadCatalogueCars
 * gets files written to a temporary folder. Both report trouble as text, so the tests look at the
 * wording as well as the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/car_choice.hpp"
#include "tests/support/temp_dir.hpp"

namespace app {
namespace {

// Two civil cars and one police car let the refusals show that the suggested names are filtered by
// kind.
const std::vector<CatalogueCar> kCars{{"Hatchback", false}, {"PatrolCompact", true}, {"Supercar", false}};

struct ChoiceCase {
    const char* requested;
    const char* mode;
    const char* name;       // expected catalogue spelling; empty when refused
    const char* mentioned;  // a text the refusal must contain
};

TEST(CarChoiceTest, AcceptsKnownCarsOfTheModesKindAndNamesTheOthers) {
    // An empty request yields neither a name nor an error. Letter case is ignored, but a shortened
    // name such as "Hatchbac" is refused.
    const ChoiceCase cases[] = {
        {"", "thief", "", ""},
        {"hatchBACK", "thief", "Hatchback", ""},
        {"PatrolCompact", "police", "PatrolCompact", ""},
        {"PatrolCompact", "challenge", "PatrolCompact", ""},
        {"Supercar", "", "Supercar", ""},
        {"Falcon", "thief", "", "unknown car 'Falcon'; the cars are: Hatchback, PatrolCompact, Supercar"},
        {"Hatchbac", "", "", "unknown car"},
        {"PatrolCompact", "thief", "", "civil cars: Hatchback, Supercar"},
        {"Supercar", "police", "", "police cars: PatrolCompact"},
    };
    for (const ChoiceCase& c : cases) {
        const CarChoice choice = ChooseCar(kCars, c.requested, c.mode);
        EXPECT_EQ(choice.name, c.name) << c.requested << " in " << c.mode;
        EXPECT_EQ(choice.error.empty(), std::string(c.mentioned).empty()) << c.requested << " in " << c.mode;
        // Searching for an empty text succeeds at position 0, so this line constrains just the
        // refused rows; the line above covers the accepted ones.
        EXPECT_NE(choice.error.find(c.mentioned), std::string::npos) << choice.error;
    }
}

TEST(CarChoiceTest, ReadsTheCatalogueAndRefusesABrokenOne) {
    TempDir dir;
    std::string error;
    const auto cars = ReadCatalogueCars(
        dir.Write("good.json", R"({"carSettings": [{"name": "Van", "isPoliceCar": false}, {"name": 3},
                                                   {"name": "Cruiser", "isPoliceCar": true}, {"name": "Cab"}]})"),
        error);
    ASSERT_TRUE(cars.has_value()) << error;
    // Four entries give three cars: the one whose name is the number 3 is skipped, which moves
    // "Cruiser" to index 1. "Cab" has no isPoliceCar and counts as civil.
    ASSERT_EQ(cars->size(), 3U);
    EXPECT_EQ((*cars)[1].name, "Cruiser");
    EXPECT_TRUE((*cars)[1].police);
    EXPECT_FALSE((*cars)[2].police);

    for (const char* bad : {"{", "[]", R"({"carSettings": 5})"}) {
        // Cleared before each read so that an earlier message cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(ReadCatalogueCars(dir.Write("bad.json", bad), error).has_value()) << bad;
        EXPECT_NE(error.find("carSettings"), std::string::npos) << bad;
    }
    error.clear();
    EXPECT_FALSE(ReadCatalogueCars(dir / "missing.json", error).has_value());
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    std::filesystem::create_directory(dir / "folder.json");
    error.clear();
    EXPECT_FALSE(ReadCatalogueCars(dir / "folder.json", error).has_value()) << "a folder is refused, not thrown";
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
