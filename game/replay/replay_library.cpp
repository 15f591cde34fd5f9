/*
 * Keeps replays as files in one folder, with no index beside them: the prefix of a name tells
 * whether it is kept and the stamp gives its age. Save writes a new session file and then lets
 * Prune drop the oldest sessions, while Keep and Unkeep only swap the prefix. Keep, Unkeep and
 * Read turn a name into a file through Path, which checks its form first. Save and Prune both work
 * from List, and Prune depends on its newest-first order.
 */
#include "game/replay/replay_library.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/file_text.hpp"
#include "engine/core/log.hpp"

namespace game {
namespace {

constexpr std::string_view kSessionPrefix = "session-";
constexpr std::string_view kKeptPrefix = "kept-";

// "20270101-020304-7": the UTC date and time of saving and a number that makes it unique.
std::string Stamp(int number) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Zero-padded fields of fixed width make text order equal time order. tm_year counts from 1900
    // and tm_mon from 0, hence the additions.
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, number);
    return text;
}

// The part after the prefix, which orders replays by age.
std::string_view StampOf(std::string_view name) {
    if (name.starts_with(kSessionPrefix)) {
        return name.substr(kSessionPrefix.size());
    }
    // Assumes the kept prefix, so callers must pass names that IsLibraryName accepts. The
    // extension is still part of the result.
    return name.substr(kKeptPrefix.size());
}

// Older first: by date and time, then by the unique number as a number.
bool Older(std::string_view a, std::string_view b) {
    const std::string_view sa = StampOf(a);
    const std::string_view sb = StampOf(b);
    const std::string_view da = sa.substr(0, 15);
    const std::string_view db = sb.substr(0, 15);
    if (da != db) {
        return da < db;
    }
    const std::string_view na = sa.substr(16);
    const std::string_view nb = sb.substr(16);
    // Both sides still end in the same extension, so a longer text means more digits: 9 comes
    // before 10, which plain text order would reverse.
    return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
}

}  // namespace

ReplayLibrary::ReplayLibrary(std::filesystem::path dataFolder) : folder_(std::move(dataFolder) / "replays") {}

// Apart from the fixed prefix and extension, an accepted name holds just digits and two hyphens,
// so text from a caller cannot bring in a path separator.
bool ReplayLibrary::IsLibraryName(std::string_view name) {
    std::string_view rest;
    if (name.starts_with(kSessionPrefix)) {
        rest = name.substr(kSessionPrefix.size());
    } else if (name.starts_with(kKeptPrefix)) {
        rest = name.substr(kKeptPrefix.size());
    } else {
        return false;
    }
    if (!rest.ends_with(kExtension)) {
        return false;
    }
    rest.remove_suffix(kExtension.size());
    // yyyymmdd-hhmmss-n, n of 1 to 6 digits.
    if (rest.size() < 17 || rest.size() > 22 || rest[8] != '-' || rest[15] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i != 8 && i != 15 && (rest[i] < '0' || rest[i] > '9')) {
            return false;
        }
    }
    return true;
}

std::vector<ReplayLibrary::Entry> ReplayLibrary::List() const {
    std::vector<Entry> entries;
    std::error_code ec;
    // The error-code forms avoid exceptions; a folder that does not exist yet simply gives an
    // empty list.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsLibraryName(name) || !it->is_regular_file(ec)) {
            continue;
        }
        std::error_code sizeError;
        const std::uintmax_t bytes = it->file_size(sizeError);
        // An unreadable size is listed as 0, so the replay still shows up.
        entries.push_back({name, name.starts_with(kKeptPrefix), sizeError ? 0 : bytes});
    }
    // The swapped arguments put the newest first.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return Older(b.name, a.name); });
    return entries;
}

engine::Expected<std::string> ReplayLibrary::Save(const ReplayFile& file) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        return engine::Failure{"cannot make " + folder_.string() + ": " + ec.message()};
    }
    // One more than every number saved in the same second, kept ones too, so names order by age
    // even after retention removed some.
    const std::string second = Stamp(0).substr(0, 15);
    // With numbers 0 and 2 present for this second the new one is 3; the gap at 1 is not reused,
    // as that would sort the new replay before an older one.
    int number = 0;
    for (const Entry& entry : List()) {
        const std::string_view stamp = StampOf(entry.name);
        if (stamp.substr(0, 15) == second) {
            std::string_view digits = stamp.substr(16);
            digits.remove_suffix(kExtension.size());
            // IsLibraryName allowed at most six digits, so stoi can neither throw nor overflow
            // here.
            number = std::max(number, std::stoi(std::string(digits)) + 1);
        }
    }
    const std::string name = std::string(kSessionPrefix) + second + "-" + std::to_string(number) + std::string(kExtension);
    const std::filesystem::path target = folder_ / name;
    // Written under another name first, so the final name appears only after the write has
    // succeeded.
    const std::filesystem::path temporary = folder_ / (name + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = file.Encode();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered data out now, so that a failed write shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return engine::Failure{"cannot write " + temporary.string()};
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        // A separate code, so that cleaning up does not overwrite the rename's reason before it is
        // reported.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return engine::Failure{"cannot move the replay into " + target.string() + ": " + ec.message()};
    }
    Prune();
    return name;
}

engine::Expected<std::string> ReplayLibrary::Keep(std::string_view name) const {
    const engine::Expected<std::filesystem::path> from = Path(name);
    if (!from) {
        return engine::Failure{from.error()};
    }
    if (name.starts_with(kKeptPrefix)) {
        return std::string(name);
    }
    // The stamp stays the same, so the replay keeps its place in the age order.
    const std::string kept = std::string(kKeptPrefix) + std::string(StampOf(name));
    std::error_code ec;
    std::filesystem::rename(*from, folder_ / kept, ec);
    if (ec) {
        return engine::Failure{"cannot keep " + std::string(name) + ": " + ec.message()};
    }
    return kept;
}

engine::Expected<std::string> ReplayLibrary::Unkeep(std::string_view name) const {
    const engine::Expected<std::filesystem::path> from = Path(name);
    if (!from) {
        return engine::Failure{from.error()};
    }
    if (name.starts_with(kSessionPrefix)) {
        return std::string(name);
    }
    // Nothing is pruned here; an old replay that returns to the sessions counts again at the next
    // Save and may be removed then.
    const std::string session = std::string(kSessionPrefix) + std::string(StampOf(name));
    std::error_code ec;
    std::filesystem::rename(*from, folder_ / session, ec);
    if (ec) {
        return engine::Failure{"cannot unkeep " + std::string(name) + ": " + ec.message()};
    }
    return session;
}

engine::Expected<ReplayFile> ReplayLibrary::Read(std::string_view name) const {
    const engine::Expected<std::filesystem::path> path = Path(name);
    if (!path) {
        return engine::Failure{path.error()};
    }
    std::string error;
    const std::optional<std::string> bytes = engine::ReadFileText(*path, &error);
    if (!bytes) {
        return engine::Failure{error};
    }
    return ReplayFile::Decode(*bytes);
}

engine::Expected<std::filesystem::path> ReplayLibrary::Path(std::string_view name) const {
    // Checked before joining, because appending an absolute path would replace the folder
    // altogether.
    if (!IsLibraryName(name)) {
        return engine::Failure{"'" + std::string(name) + "' is not a saved replay's name"};
    }
    std::filesystem::path path = folder_ / std::string(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return engine::Failure{"no saved replay " + std::string(name)};
    }
    return path;
}

void ReplayLibrary::Prune() const {
    std::size_t sessions = 0;
    for (const Entry& entry : List()) {
        // Kept replays are skipped before the counter moves, so they use up no places. With a
        // limit of two and sessions A, B, C from newest to oldest, only C goes on to be removed.
        if (entry.kept || ++sessions <= kRetained) {
            continue;
        }
        std::error_code ec;
        std::filesystem::remove(folder_ / entry.name, ec);
        // Only logged: the new replay is already in place, and the leftover is tried again at the
        // next Save.
        if (ec) {
            engine::LogWarn("replays: cannot remove the old replay {}: {}", entry.name, ec.message());
        }
    }
}

}  // namespace game
