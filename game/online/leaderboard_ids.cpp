/*
 * Keeps a table of leaderboards indexed by mode number. Parse starts from the constructor's
 * defaults, runs each JSON entry through ReadEntry and returns either a complete table or one text
 * with the problems found; LoadFile does the same for a file. A parsed table takes effect only
 * once it is passed to Use, which replaces the shared one behind Current.
 */
#include "game/online/leaderboard_ids.hpp"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/file_text.hpp"

namespace game {
namespace {

using Json = nlohmann::json;

// The position of a name is its mode number, so the order must not change: "ThiefMode_Escapes" is
// mode 4 and "ChallengeRace_01_BestLap" is mode 7.
constexpr std::array<std::string_view, LeaderboardIds::kBoards> kModeNames{
    "Game_TravelledDistance",   "Game_PlayedTime",          "Game_AccumulatedMaxCredits",
    "ThiefMode_Presecutions",   "ThiefMode_Escapes",        "PoliceMode_Presecutions",
    "PoliceMode_Catches",       "ChallengeRace_01_BestLap", "ChallengeRace_02_BestLap",
    "ChallengeRace_03_BestLap", "ChallengeRace_04_BestLap", "ChallengeRace_05_BestLap",
    "ChallengeRace_06_BestLap", "ChallengeRace_07_BestLap", "ChallengeRace_08_BestLap",
    "ChallengeRace_09_BestLap", "ChallengeRace_10_BestLap", "ChallengeRace_11_BestLap",
    "ChallengeRace_12_BestLap", "ChallengeRace_13_BestLap",
};

bool IdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

int ModeOf(std::string_view name) {
    const auto* found = std::find(kModeNames.begin(), kModeNames.end(), name);
    return found == kModeNames.end() ? -1 : static_cast<int>(found - kModeNames.begin());
}

// A missing key and a value that is not a string both come back empty, so a title given as the
// number 5 is reported like an empty title. `entry` must be an object.
std::string Text(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Checks one entry and, when sound, fills its board; the problems go to `problems`.
void ReadEntry(const Json& entry, std::size_t index, std::array<LeaderboardIds::Board, LeaderboardIds::kBoards>& boards,
               std::set<int>& seenModes, std::set<std::string>& seenIds, std::vector<std::string>& problems) {
    const std::string where = fmt::format("leaderboards[{}]", index);
    if (!entry.is_object()) {
        problems.push_back(where + ": not an object");
        return;
    }
    const std::string name = Text(entry, "mode");
    const std::string id = Text(entry, "id");
    const std::string title = Text(entry, "title");
    const std::string order = Text(entry, "order");
    const int mode = ModeOf(name);
    // Lets the end of the function tell whether this entry added a problem, whatever earlier
    // entries did.
    const std::size_t before = problems.size();
    if (mode < 0) {
        // The mode counts as seen even if a later check rejects the entry, so Parse does not also
        // report it as having no board.
        problems.push_back(fmt::format("{}: unknown mode '{}'", where, name));
    } else if (!seenModes.insert(mode).second) {
        problems.push_back(fmt::format("{}: mode '{}' appears twice", where, name));
    }
    // Only a well-formed id enters seenIds, so a malformed one that repeats is reported for its
    // form each time, not as a duplicate.
    if (id.size() != LeaderboardIds::kIdLength || !std::all_of(id.begin(), id.end(), IdCharacter)) {
        problems.push_back(fmt::format("{}: id '{}' is not {} characters of A-Z, a-z, 0-9, _ or -", where, id,
                                       LeaderboardIds::kIdLength));
    } else if (!seenIds.insert(id).second) {
        problems.push_back(fmt::format("{}: id '{}' appears twice", where, id));
    }
    // The size counts bytes, so a letter outside ASCII uses more than one in UTF-8.
    if (title.empty() || title.size() > LeaderboardIds::kMaxTitle) {
        problems.push_back(fmt::format("{}: title must be 1..{} bytes", where, LeaderboardIds::kMaxTitle));
    }
    if (order != "higher" && order != "lower") {
        problems.push_back(fmt::format("{}: order must be \"higher\" or \"lower\"", where));
    }
    // No new problem also means that mode is not -1, which makes the index below valid.
    if (problems.size() == before) {
        boards[static_cast<std::size_t>(mode)] = {name, id, title, order == "lower"};
    }
}

// The newline goes in front of a line once there is text, so none trails at the end.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

}  // namespace

// Gives each board its mode name as title and leaves the id unset; challenge boards hold lap
// times, so lower values come first.
LeaderboardIds::LeaderboardIds() {
    for (int mode = 0; mode < kBoards; ++mode) {
        Board& board = boards_[static_cast<std::size_t>(mode)];
        board.mode = std::string(kModeNames[static_cast<std::size_t>(mode)]);
        board.title = board.mode;
        board.lowerFirst = mode >= kFirstChallengeBoard;
    }
}

engine::Expected<LeaderboardIds> LeaderboardIds::Parse(std::string_view json) {
    // The last argument turns exceptions off; malformed text yields a discarded value, tested
    // next.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return engine::Failure{"not a JSON object"};
    }
    const auto list = root.find("leaderboards");
    if (list == root.end() || !list->is_array()) {
        return engine::Failure{"no \"leaderboards\" array"};
    }
    LeaderboardIds table;
    std::vector<std::string> problems;
    std::set<int> seenModes;
    std::set<std::string> seenIds;
    // Reading goes on after a bad entry, so one run reports the problems of the whole list.
    for (std::size_t i = 0; i < list->size(); ++i) {
        ReadEntry((*list)[i], i, table.boards_, seenModes, seenIds, problems);
    }
    for (int mode = 0; mode < kBoards; ++mode) {
        if (seenModes.count(mode) == 0) {
            problems.push_back(fmt::format("mode '{}' has no board", kModeNames[static_cast<std::size_t>(mode)]));
        }
    }
    if (!problems.empty()) {
        return engine::Failure{Joined(problems)};
    }
    // With no problems each mode was seen exactly once, so none of the constructor's default
    // boards is left.
    return table;
}

engine::Expected<LeaderboardIds> LeaderboardIds::LoadFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileText(file, &error);
    if (!text) {
        return engine::Failure{error};
    }
    engine::Expected<LeaderboardIds> table = Parse(*text);
    if (!table) {
        // The path is put before the joined text once, so with several problems only the first
        // line carries it.
        return engine::Failure{fmt::format("{}: {}", file.string(), table.error())};
    }
    return table;
}

namespace {
LeaderboardIds& CurrentTable() {
    // Built with the default boards on first use, so Current works before Use was ever called.
    static LeaderboardIds table;
    return table;
}
}  // namespace

const LeaderboardIds& LeaderboardIds::Current() { return CurrentTable(); }

// Assigns into the same object: references from Current stay valid but show the new boards
// afterwards.
void LeaderboardIds::Use(LeaderboardIds table) { CurrentTable() = std::move(table); }

std::string_view LeaderboardIds::ModeName(int mode) {
    return mode >= 0 && mode < kBoards ? kModeNames[static_cast<std::size_t>(mode)] : std::string_view();
}

const LeaderboardIds::Board* LeaderboardIds::Find(int mode) const {
    return mode >= 0 && mode < kBoards ? &boards_[static_cast<std::size_t>(mode)] : nullptr;
}

const LeaderboardIds::Board* LeaderboardIds::FindById(std::string_view id) const {
    // Boards from the constructor have no id set, so an empty search could otherwise match one of
    // them.
    if (id.empty()) {
        return nullptr;
    }
    const auto found = std::find_if(boards_.begin(), boards_.end(), [id](const Board& b) { return b.id == id; });
    return found == boards_.end() ? nullptr : &*found;
}

std::string LeaderboardIds::Id(int mode) const {
    const Board* board = Find(mode);
    return board != nullptr ? board->id : std::string();
}

// `index` counts from 0, so index 2 reads board kFirstChallengeBoard + 2. It needs its own range
// check, since a negative index could land on a valid board before the challenge ones.
std::string LeaderboardIds::ChallengeBestLapId(int index) const {
    return index >= 0 && index < kChallengeRaces ? Id(kFirstChallengeBoard + index) : std::string();
}

}  // namespace game
