/*
 * Feeds JSON text and files to the car tuning parser and checks which rows survive and what is
 * reported about the rest. Bad input comes back as a table holding the accepted cars and a list of
 * problems, so a test looks at both sides: the number of cars kept and the wording of the problem
 * text. Parsing works on a string; loading reads a file and puts its path in front of the
 * problems. The tests share no state.
 */
#include "content/car_tuning.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_registry.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using content::CarTuningTable;
using content::ParseCarTunings;

// A plain substring search, so a case can give just the stable beginning of a message, such as
// "maxSpeed:", and leave its limits free to change.
bool Mentions(const CarTuningTable& table, const std::string& part) {
    return table.ProblemText().find(part) != std::string::npos;
}

TEST(CarTuningTest, TheShippedTableIsSound) {
    const CarTuningTable table =
        content::LoadCarTunings(content::ContentOptions::DefaultDataDir() / "cars.json");
    // Comparing the text instead of a count prints the actual problems when the shipped table
    // fails.
    EXPECT_EQ(table.ProblemText(), "");
    EXPECT_EQ(table.cars.size(), 13u);
}

// A car of mass 0 used to be clamped with a warning and reached 2.8e11 m/s: every number of a
// row outside its physical range refuses the row, naming the car and the field.
TEST(CarTuningTest, ValuesOutsideTheirPhysicalRangeRefuseTheRowByCarAndField) {
    // The first member is a JSON fragment pasted into a row, the second the start of the message
    // expected after the car's name.
    struct Case {
        const char* values;
        const char* field;
    };
    // The rows cover numbers out of range, wrong types, lists of the wrong length, unknown choices
    // and an unknown key. 1e39 is a valid double but above the largest float, about 3.4e38, so it
    // has to be refused before it is narrowed to infinity.
    const Case cases[] = {
        {R"("mass": 0)", "mass: 0 is outside 100..20000 kg"},
        {R"("mass": -1200)", "mass: -1200 is outside"},
        {R"("mass": 1e39)", "mass: 1e+39 is outside"},
        {R"("mass": "heavy")", "mass: expected a number"},
        {R"("maxDriveForce": -4000)", "maxDriveForce:"},
        {R"("maxDriveForce": 1e12)", "maxDriveForce:"},
        {R"("maxSpeed": 0)", "maxSpeed:"},
        {R"("steerAngle": 90)", "steerAngle:"},
        {R"("tireFriction": 0)", "tireFriction:"},
        {R"("tireFriction": null)", "tireFriction: expected a number"},
        {R"("antiRoll": 1.5)", "antiRoll:"},
        {R"("spring": 0)", "spring:"},
        {R"("damper": -1)", "damper:"},
        {R"("travel": 0)", "travel:"},
        {R"("length": 0.2)", "length:"},
        {R"("width": 40)", "width:"},
        {R"("height": -1)", "height:"},
        {R"("color": [2, 0, 0])", "color[0]:"},
        {R"("color": [0.5, 0.5])", "color: expected three numbers"},
        {R"("class": "D")", "class: expected one of \"A\", \"B\", \"C\""},
        {R"("shape": "boat")", "shape: expected one of"},
        {R"("wheelRadius": 0.3)", "wheelRadius: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // For the first case the text becomes {"cars": [{"name": "Van", "mass": 0}, {"name":
        // "Good"}]}.
        const CarTuningTable table = ParseCarTunings(std::string(R"({"cars": [{"name": "Van", )") + c.values +
                                                     R"(}, {"name": "Good"}]})");
        // The sound neighbour stays, so a refusal costs one row and not the table. It also shows
        // that a row with nothing but a name is accepted.
        ASSERT_EQ(table.cars.size(), 1u);
        EXPECT_EQ(table.cars.front().name, "Good");
        // Exactly one problem: a single bad value must not set off follow-up messages.
        ASSERT_EQ(table.problems.size(), 1u) << table.ProblemText();
        EXPECT_TRUE(Mentions(table, std::string("car 'Van': ") + c.field)) << table.ProblemText();
    }
}

TEST(CarTuningTest, MalformedTablesAndRowsAreReportedNotThrown) {
    // The last member is the number of rows that must survive the problem.
    struct Case {
        const char* text;
        const char* problem;
        std::size_t cars;
    };
    // Text that cannot be used as a whole leaves no cars, while a bad row costs only itself. Rows
    // without a usable name are cited by index, as in "cars[0]". Names are compared without regard
    // to case, so "VAN" repeats "Van" and the earlier row wins. A problem in an "ai" block is
    // reported but the car is kept.
    const Case cases[] = {
        {"", "not valid JSON", 0},
        {R"({"cars": [)", "not valid JSON", 0},
        {"[1, 2]", "expected a JSON object", 0},
        {R"({"ai": {}})", "cars: expected a list of cars", 0},
        {R"({"cars": {"name": "A"}})", "cars: expected a list of cars", 0},
        {R"({"car": [], "cars": []})", "car: unknown key", 0},
        {R"({"cars": [3, {"name": "A"}]})", "cars[0]: expected an object", 1},
        {R"({"cars": [{"mass": 1200}, {"name": "A"}]})", "cars[0]: name: expected a non-empty text", 1},
        {R"({"cars": [{"name": ""}]})", "cars[0]: name:", 0},
        {R"({"cars": [{"name": "Van"}, {"name": "VAN"}]})", "car 'VAN': name: an earlier row has this name",
         1},
        {R"({"ai": [1], "cars": [{"name": "A"}]})", "ai: expected an object of class blocks", 1},
        {R"({"ai": {"A": {"minCurveSpeed": 1e39}}, "cars": []})",
         "ai.A: \"minCurveSpeed\" is not a finite number", 0},
        {R"({"cars": [{"name": "A", "ai": {"speedFreeGas": -1}}]})", "car 'A': ai: \"speedFreeGas\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CarTuningTable table = ParseCarTunings(c.text);
        EXPECT_TRUE(Mentions(table, c.problem)) << table.ProblemText();
        EXPECT_EQ(table.cars.size(), c.cars);
    }
}

TEST(CarTuningTest, AFileThatCannotBeReadIsOneProblemWithItsPath) {
    TempDir dir;
    // A folder under the file's name exists but cannot be read as a file, which needs no change of
    // permissions.
    std::filesystem::create_directory(dir / "cars.json");
    const CarTuningTable folder = content::LoadCarTunings(dir / "cars.json");
    EXPECT_TRUE(Mentions(folder, (dir / "cars.json").string() + ": it is a folder")) << folder.ProblemText();
    // Write returns the path of the file it made, which goes straight to the loader. The message
    // then carries the path, the car and the field, in that order.
    const CarTuningTable bad =
        content::LoadCarTunings(dir.Write("bad.json", R"({"cars": [{"name": "A", "mass": 0}]})"));
    EXPECT_TRUE(Mentions(bad, (dir / "bad.json").string() + ": car 'A': mass:")) << bad.ProblemText();
}

}  // namespace
