/*
 * Feeds arbitrary bytes to the leaderboard table parser. A refusal must carry a reason, and an
 * accepted table is looked up by mode and by id, which have to agree for every board.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/file_text.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

std::vector<std::string> LeaderboardSeeds() {
    return {
        engine::ReadFileText(std::filesystem::path(SIRENLINE_CONTENT_DIR) / "data" / "leaderboards.json").value_or(""),
        R"({"leaderboards": [{"mode": "Game_PlayedTime", "id": "CgkIsirenlineEAIQB", "title": "T", "order": "lower"}]})",
        R"({"leaderboards": [3, {"mode": 1}, {"id": ""}]})",
        "",
        "{"};
}

}  // namespace

// leaderboards.json: an accepted table names every board once, with a sound and unique id.
SIRENLINE_FUZZ_TARGET_SEEDED(LeaderboardIdsParse, LeaderboardSeeds) {
    const auto table = game::LeaderboardIds::Parse({reinterpret_cast<const char*>(data), size});
    if (!table) {
        FUZZ_CHECK(!table.error().empty());
        return;
    }
    for (int mode = 0; mode < game::LeaderboardIds::kBoards; ++mode) {
        const std::string id = table->Id(mode);
        FUZZ_CHECK(id.size() == game::LeaderboardIds::kIdLength);
        // An id has one answer in FindById, so if two modes shared an id, the entry found would
        // differ from Find(mode) for one of them.
        FUZZ_CHECK(table->FindById(id) == table->Find(mode));
        FUZZ_CHECK(!table->Find(mode)->title.empty());
    }
}
