/*
 * Checks the reader of the mode tuning JSON against the defaults built into game::ModeTuning.
 * Parse takes text and Load takes a path, and both give back a tuning together with a list of
 * problems. The tests read the two as a pair: with no problems the given values lie over the
 * defaults, and with a problem the tuning is still the defaults alone. SameTuning and SameCurve
 * make that comparison, with a freshly constructed ModeTuning as the reference.
 */
#include "content/mode_tuning_file.hpp"

#include "content/content_registry.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using content::ModeTuningFile;

// A field added to LevelCurve needs a term here as well, or a difference in it passes unnoticed
// for both the police and the thief curve.
bool SameCurve(const game::LevelCurve& a, const game::LevelCurve& b) {
    return a.levels == b.levels && a.startingLevel == b.startingLevel &&
           a.minTireFriction == b.minTireFriction && a.maxTireFriction == b.maxTireFriction &&
           a.minForceCurveShape == b.minForceCurveShape && a.maxForceCurveShape == b.maxForceCurveShape;
}

// Bit for bit: the balance of the shipped game must not move by a rounding.
bool SameTuning(const game::ModeTuning& a, const game::ModeTuning& b) {
    // Every test that claims "the defaults" rests on this list of terms, so a new ModeTuning field
    // that is missing here could hold anything without a failure.
    return a.policeCarsNum == b.policeCarsNum && a.restorePoliceTime == b.restorePoliceTime &&
           a.timeToReachAllowedMaxSpeed == b.timeToReachAllowedMaxSpeed &&
           a.minChaseDuration == b.minChaseDuration && a.timeToEscape == b.timeToEscape &&
           SameCurve(a.policeLevel, b.policeLevel) && a.thiefCatchingRadius == b.thiefCatchingRadius &&
           a.thiefTimeToEscape == b.thiefTimeToEscape && a.ramDamagePerSpeed == b.ramDamagePerSpeed &&
           a.pushDamagePerSecond == b.pushDamagePerSecond && SameCurve(a.thiefLevel, b.thiefLevel);
}

TEST(ModeTuningFileTest, TheShippedFileHoldsExactlyTheDefaults) {
    // The numbers live twice, in the JSON and in the struct's initial values. Changing one side
    // alone fails here, so the two have to be edited together.
    const ModeTuningFile file =
        ModeTuningFile::Load(content::ContentOptions::DefaultDataDir() / "mode_tuning.json");
    // This has to come first: a refused file leaves the defaults in place, and the comparison
    // below would then pass without one value having been taken.
    ASSERT_TRUE(file.problems.empty()) << file.ProblemText();
    EXPECT_TRUE(SameTuning(file.tuning, game::ModeTuning{}));
}

TEST(ModeTuningFileTest, ValuesGivenAreTakenAndValuesLeftOutKeepTheirDefaults) {
    // The three values sit at different places: directly in a section, in a curve nested inside
    // it, and in the other section.
    const ModeTuningFile file = ModeTuningFile::Parse(
        R"({"thief": {"policeCarsNum": 3, "policeLevel": {"startingLevel": 8}}, "police": {"ramDamagePerSpeed": 0.01}})");
    ASSERT_TRUE(file.problems.empty()) << file.ProblemText();
    EXPECT_EQ(file.tuning.policeCarsNum, 3);
    EXPECT_FLOAT_EQ(file.tuning.policeLevel.startingLevel, 8.0f);
    EXPECT_FLOAT_EQ(file.tuning.ramDamagePerSpeed, 0.01f);
    // timeToEscape is left out of a section that is present, while thiefLevel is a whole curve
    // left out of the police section. Both must come through untouched.
    EXPECT_FLOAT_EQ(file.tuning.timeToEscape, game::ModeTuning{}.timeToEscape);
    EXPECT_FLOAT_EQ(file.tuning.thiefLevel.startingLevel, 3.0f);
    EXPECT_TRUE(ModeTuningFile::Parse("{}").problems.empty());
}

TEST(ModeTuningFileTest, EveryBadValueIsNamedAndTheDefaultsStay) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each text breaks one rule only. Several sit just past a limit, such as 51 cars where 50 is
    // the most, or level 21 where 20 is. A minTireFriction of 3 is refused although no maximum is
    // given, so the order of the pair is checked against the default maximum too. In the 0.9 and
    // 0.6 pair each number is within 0..1 and only their order is wrong.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"thief\": ", "not a JSON object"},
        {R"({"thef": {}})", "thef: unknown key"},
        {R"({"thief": 5})", "thief: expected an object"},
        {R"({"thief": {"policeCars": 5}})", "thief.policeCars: unknown key"},
        {R"({"thief": {"policeCarsNum": 2.5}})", "thief.policeCarsNum: expected a whole number 0..50"},
        {R"({"thief": {"policeCarsNum": 51}})", "thief.policeCarsNum: expected a whole number 0..50"},
        {R"({"thief": {"policeCarsNum": "5"}})", "thief.policeCarsNum: expected a whole number"},
        {R"({"thief": {"timeToEscape": 0}})", "thief.timeToEscape: 0 is outside 0.1..600 s"},
        {R"({"thief": {"restorePoliceTime": -1}})", "thief.restorePoliceTime: -1 is outside 0..600 s"},
        {R"({"thief": {"minChaseDuration": "ten"}})", "thief.minChaseDuration: expected a number 0..600 s"},
        {R"({"thief": {"timeToReachAllowedMaxSpeed": 1e300}})",
         "thief.timeToReachAllowedMaxSpeed: 1e+300 is outside"},
        {R"({"thief": {"policeLevel": []}})", "thief.policeLevel: expected an object"},
        {R"({"thief": {"policeLevel": {"levels": 0}}})",
         "thief.policeLevel.levels: expected a whole number 1..1000"},
        {R"({"thief": {"policeLevel": {"startingLevel": 21}}})",
         "thief.policeLevel.startingLevel: 21 is outside 0..20"},
        {R"({"thief": {"policeLevel": {"minTireFriction": 3}}})",
         "thief.policeLevel.minTireFriction: is above maxTireFriction"},
        {R"({"police": {"thiefLevel": {"maxForceCurveShape": 1.5}}})",
         "police.thiefLevel.maxForceCurveShape: 1.5 is outside 0..1"},
        {R"({"police": {"thiefLevel": {"minForceCurveShape": 0.9, "maxForceCurveShape": 0.6}}})",
         "police.thiefLevel.minForceCurveShape: is above maxForceCurveShape"},
        {R"({"police": {"ramDamagePerSpeed": 2}})", "police.ramDamagePerSpeed: 2 is outside 0..1 per m/s"},
        {R"({"police": {"pushDamagePerSecond": -0.1}})",
         "police.pushDamagePerSecond: -0.1 is outside 0..10 per s"},
        {R"({"police": {"thiefCatchingRadius": null}})", "police.thiefCatchingRadius: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ModeTuningFile file = ModeTuningFile::Parse(c.text);
        ASSERT_EQ(file.problems.size(), 1u) << file.ProblemText();
        // The table holds only a part of each message, so wording after that part, such as the
        // range behind 1e+300, can change without failing here.
        EXPECT_NE(file.problems.front().find(c.problem), std::string::npos) << file.problems.front();
        EXPECT_TRUE(SameTuning(file.tuning, game::ModeTuning{})) << "a bad file gives no part of its values";
    }
}

TEST(ModeTuningFileTest, AnUnreadableFileIsOneProblemNamingIt) {
    TempDir dir;
    // Nothing has been written to the directory yet, so this Load meets a missing file.
    const ModeTuningFile missing = ModeTuningFile::Load(dir / "mode_tuning.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems.front().find((dir / "mode_tuning.json").string()), std::string::npos);

    dir.Write("mode_tuning.json", R"({"police": {"thiefTimeToEscape": -5}})");
    const ModeTuningFile bad = ModeTuningFile::Load(dir / "mode_tuning.json");
    ASSERT_EQ(bad.problems.size(), 1u);
    // rfind from position 0 can match only at the very start, which makes this a prefix check: the
    // path, a colon, then the key.
    EXPECT_EQ(
        bad.problems.front().rfind((dir / "mode_tuning.json").string() + ": police.thiefTimeToEscape", 0), 0u)
        << bad.problems.front();
}

}  // namespace
