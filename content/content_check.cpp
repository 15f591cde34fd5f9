/*
 * Checks the game's data files in one pass and gathers every problem, so that one bad file does
 * not hide the next. Some loaders return their own problem lists; the other files go through
 * CheckFile, which reads the text and splits a checker's answer into lines. The result is one text
 * with a problem per line, or nothing when all files pass.
 */
#include "content/content_check.hpp"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/car_tuning.hpp"
#include "content/city/city_generator_parameters.hpp"
#include "content/mode_tuning_file.hpp"
#include "engine/core/file_text.hpp"
#include "engine/localization/term_table.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/settings/game_settings_file.hpp"

namespace content {
namespace {

// The problem of a pass-phrase setting text; empty when SecurityHelper would take it (a text
// "passPhrase" of 1+ ASCII characters, NUL excluded).
std::string PassPhraseProblem(std::string_view text) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is tested
    // before anything else is asked of it.
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return "not a JSON object";
    }
    const auto entry = json.find("passPhrase");
    // The order matters: the type is tested before get_ref, which throws on an entry that is not a
    // string.
    if (entry == json.end() || !entry->is_string() || entry->get_ref<const std::string&>().empty()) {
        return "passPhrase: expected a non-empty text";
    }
    for (const char c : entry->get_ref<const std::string&>()) {
        // Plain char may be signed, so bytes above 0x7f could compare as negative without the
        // cast.
        if (c == '\0' || static_cast<unsigned char>(c) > 0x7f) {
            return "passPhrase: expected ASCII characters only";
        }
    }
    return {};
}

// Reads `file` and adds "<path>: <problem>" for each line `check` reports about its text.
void CheckFile(const std::filesystem::path& file, const std::function<std::string(std::string_view)>& check,
               std::vector<std::string>& problems) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileText(file, &error);
    if (!text) {
        // The reader's message is added as it stands, without the path prefix that the checker's
        // lines get.
        problems.push_back(error);
        return;
    }
    const std::string found = check(*text);
    std::size_t start = 0;
    while (start < found.size()) {
        // Without a further line break, find gives npos and min cuts it to the text's end. For
        // "a\nb" the pieces are 0 to 1 and 2 to 3, then start is 4 and the loop ends. An empty
        // answer adds nothing.
        const std::size_t end = std::min(found.find('\n', start), found.size());
        problems.push_back(file.string() + ": " + found.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

std::optional<std::string> CheckContent(const std::filesystem::path& dataDir) {
    std::vector<std::string> problems = LoadCarTunings(dataDir / "cars.json").problems;
    CheckFile(
        dataDir / "game_settings.json",
        [](std::string_view text) {
            std::string error;
            // An empty string means a pass to CheckFile, so error is returned only on failure.
            return game::GameSettingsFile::Check(text, &error) ? std::string() : error;
        },
        problems);
    CheckFile(
        dataDir / "localization.csv",
        [](std::string_view text) {
            std::string error;
            return engine::TermTable::Parse(text, &error) ? std::string() : error;
        },
        problems);
    CheckFile(dataDir / "security.json", PassPhraseProblem, problems);
    for (std::string& problem : LoadCityGenerator(dataDir / "city_generator.json").problems) {
        problems.push_back(std::move(problem));
    }
    for (std::string& problem : ModeTuningFile::Load(dataDir / "mode_tuning.json").problems) {
        problems.push_back(std::move(problem));
    }
    if (const auto leaderboards = game::LeaderboardIds::LoadFile(dataDir / "leaderboards.json"); !leaderboards) {
        problems.push_back(leaderboards.error());
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    std::string text;
    for (const std::string& problem : problems) {
        // The separator goes before each problem but the first, so the text has no trailing line
        // break.
        text += (text.empty() ? "" : "\n") + problem;
    }
    return text;
}

}  // namespace content
