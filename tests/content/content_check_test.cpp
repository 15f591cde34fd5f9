/*
 * Runs the content check on the shipped data folder and on copies that are each spoiled in one
 * way. A good folder must give no result at all; a spoiled one must give a single line that holds
 * the file's path and the reason. The spoiled cases form a table of edits, and every edit works on
 * its own fresh copy, so no breakage carries over into the next case.
 */
#include "content/content_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "content/content_registry.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Binary mode keeps line endings as they are, so an edited file differs from the shipped one only
// in the replaced text. A file that can't be opened reads as empty.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of the shipped data folder that a case may break.
struct DataCopy {
    // The copy is flat: copy_file throws on a subfolder, so the data folder must hold nothing but
    // files.
    DataCopy() {
        for (const auto& entry :
             std::filesystem::directory_iterator(content::ContentOptions::DefaultDataDir())) {
            std::filesystem::copy_file(entry.path(), data / entry.path().filename().string());
        }
    }

    // Replaces the first `from` in `file` by `to`.
    void Edit(const char* file, const std::string& from, const std::string& to) {
        std::string text = ReadText(data / file);
        // Stops an edit whose text is no longer in the shipped file, where replace would throw on
        // npos. The assertion leaves only this method; the case then goes on with the unchanged
        // file.
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
        data.Write(file, text);
    }

    TempDir data;
};

TEST(ContentCheckTest, TheShippedContentPasses) {
    EXPECT_EQ(content::CheckContent(content::ContentOptions::DefaultDataDir()), std::nullopt);
    // The temporary copy lives until the end of the statement, so its folder is there during the
    // check. A pass here also shows that copying alone breaks nothing, and that failures below
    // stem from the edits.
    EXPECT_EQ(content::CheckContent(DataCopy().data.path()), std::nullopt);
}

TEST(ContentCheckTest, EveryUnusableFileIsNamedWithItsReason) {
    // The name labels the failure trace, and the reason is searched for as a part of the message,
    // so it may leave out details such as the allowed limits.
    struct Case {
        const char* name;
        std::function<void(DataCopy&)> breakIt;
        const char* file;
        const char* reason;
    };
    // Puts a folder where the file was. The file has to go first, since create_directory doesn't
    // replace one. The inner lambda captures the pointer by value because it is called after this
    // one has returned.
    const auto folder = [](const char* file) {
        return [file](DataCopy& t) {
            std::filesystem::remove(t.data / file);
            std::filesystem::create_directory(t.data / file);
        };
    };
    const auto missing = [](const char* file) {
        return [file](DataCopy& t) { std::filesystem::remove(t.data / file); };
    };
    // The edits quote the shipped files literally, so a changed value or spacing there, such as
    // the Hatchback's mass, has to be repeated here.
    const Case cases[] = {
        {"cars folder", folder("cars.json"), "cars.json", "it is a folder"},
        {"settings folder", folder("game_settings.json"), "game_settings.json", "it is a folder"},
        {"terms folder", folder("localization.csv"), "localization.csv", "it is a folder"},
        {"security folder", folder("security.json"), "security.json", "it is a folder"},
        {"city folder", folder("city_generator.json"), "city_generator.json", "it is a folder"},
        {"no cars", missing("cars.json"), "cars.json", "no such file"},
        {"no settings", missing("game_settings.json"), "game_settings.json", "no such file"},
        {"no terms", missing("localization.csv"), "localization.csv", "no such file"},
        {"no pass phrase", missing("security.json"), "security.json", "no such file"},
        {"no city", missing("city_generator.json"), "city_generator.json", "no such file"},
        {"no leaderboards", missing("leaderboards.json"), "leaderboards.json", "no such file"},
        {"bad leaderboard id",
         [](DataCopy& t) { t.Edit("leaderboards.json", "CgkIsirenlineEAIQC", "short"); },
         "leaderboards.json", "leaderboards[2]: id 'short' is not 18 characters"},
        {"tiny city",
         [](DataCopy& t) { t.Edit("city_generator.json", R"("ringHalf": 560)", R"("ringHalf": 20)"); },
         "city_generator.json", "streets.ringHalf: 20 is outside 200..2000 m"},
        {"tuning folder", folder("mode_tuning.json"), "mode_tuning.json", "it is a folder"},
        {"no tuning", missing("mode_tuning.json"), "mode_tuning.json", "no such file"},
        {"chase without escape",
         [](DataCopy& t) { t.Edit("mode_tuning.json", R"("timeToEscape": 10.0)", R"("timeToEscape": 0)"); },
         "mode_tuning.json", "thief.timeToEscape: 0 is outside"},
        {"massless car", [](DataCopy& t) { t.Edit("cars.json", R"("mass": 1150)", R"("mass": 0)"); },
         "cars.json", "car 'Hatchback': mass: 0 is outside"},
        {"settings typo",
         [](DataCopy& t) { t.Edit("game_settings.json", "\"startingCredits\"", "\"startCredits\""); },
         "game_settings.json", "startCredits: unknown key"},
        {"no police car",
         [](DataCopy& t) {
             // Writes the whole file anew, to leave a catalogue with one car that is not a police
             // car.
             t.data.Write("game_settings.json", R"({"carSettings": [{"name": "Hatchback"}]})");
         },
         "game_settings.json", "no selectable police car"},
        {"broken terms", [](DataCopy& t) { t.data.Write("localization.csv", "key,en\n\"open"); },
         "localization.csv", ""},
        {"empty phrase", [](DataCopy& t) { t.data.Write("security.json", R"({"passPhrase": ""})"); },
         "security.json", "passPhrase: expected a non-empty text"},
        {"non-ASCII phrase", [](DataCopy& t) { t.data.Write("security.json", R"({"passPhrase": "clé"})"); },
         "security.json", "ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCopy fresh;
        c.breakIt(fresh);
        const std::optional<std::string> problems = content::CheckContent(fresh.data.path());
        // Has to be fatal, because the lines below dereference the result.
        ASSERT_TRUE(problems.has_value());
        EXPECT_NE(problems->find((fresh.data / c.file).string()), std::string::npos) << *problems;
        EXPECT_NE(problems->find(c.reason), std::string::npos) << *problems;
        // Guards against knock-on reports: one spoiled file must not make the check complain about
        // others that depend on it.
        EXPECT_EQ(problems->find('\n'), std::string::npos) << "one problem, one line: " << *problems;
    }
}

}  // namespace
