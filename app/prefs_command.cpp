/*
 * Turns the words after prefs into one run against a save store file: parse, check that the file
 * exists, then print it or empty it. Help and usage mistakes end the run before the store file is
 * looked at. A dump opens the store read-only and takes no lock, while a reset holds the data
 * folder's lock from before its question until it returns. A store that does not open ends both in
 * the same refusal, with status 1.
 */
#include "app/prefs_command.hpp"

#include "engine/prefs/data_folder_lock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/persistence/security_helper.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>
#include <variant>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: sirenline prefs dump [--data-dir DIR]\n"
    "       sirenline prefs reset [--data-dir DIR] [--yes]\n"
    "  dump   print every saved entry as JSON (scrambled entries under their plain names)\n"
    "  reset  delete every saved entry (asks first unless --yes)\n";

// Holds references only, so it must not outlive the RunPrefsCommand call whose streams it bundles.
struct Streams {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
};

// An empty dataDir means no folder was typed; ParseArgs replaces it with the default folder before
// returning.
struct PrefsArgs {
    std::string command;
    std::filesystem::path dataDir;
    bool yes = false;
};

// ParseArgs drops this status and returns nullopt instead, so RunPrefsCommand has its own return
// of 2 to keep in step.
int UsageError(std::ostream& out, std::string_view problem) {
    out << "error: " << problem << "\n" << kUsage;
    return 2;
}

/// The parsed words, or nullopt after printing the usage problem to `out`.
std::optional<PrefsArgs> ParseArgs(std::vector<std::string> args, std::ostream& out) {
    // The vector is a copy, so the caller's words stay as they were. Just one leading word is
    // dropped: "prefs prefs" ends as an unknown command.
    if (!args.empty() && args.front() == "prefs") {
        args.erase(args.begin());
    }
    if (args.empty()) {
        UsageError(out, "missing command (dump or reset)");
        return std::nullopt;
    }
    PrefsArgs parsed;
    parsed.command = args.front();
    if (parsed.command != "dump" && parsed.command != "reset") {
        UsageError(out, "unknown command '" + parsed.command + "'");
        return std::nullopt;
    }
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Takes two words, hence the extra ++i. When the folder is absent or empty, the test fails
        // and the word reaches the "needs a folder" branch below. A repeated option overwrites the
        // earlier folder.
        if (word == "--data-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
            parsed.dataDir = args[++i];
        } else if (word.starts_with("--data-dir=") && word.size() > 11) {
            // 11 is the length of "--data-dir=", so "--data-dir=saves" gives "saves".
            parsed.dataDir = word.substr(11);
        } else if (word == "--yes" && parsed.command == "reset") {
            parsed.yes = true;
        } else if (word == "--data-dir" || word == "--data-dir=") {
            UsageError(out, "--data-dir needs a folder");
            return std::nullopt;
        } else {
            // Also catches --yes after dump, which asks nothing, and a second command word.
            UsageError(out, "unexpected argument '" + word + "' for " + parsed.command);
            return std::nullopt;
        }
    }
    if (parsed.dataDir.empty()) {
        parsed.dataDir = engine::PrefsStore::DefaultFolder();
    }
    return parsed;
}

// The generic lambda builds the JSON from whichever alternative is held, so the value keeps its
// own type in the dump.
Json RawValue(const engine::PrefsStore::Value& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

/// The dump form of one entry and the name it is listed under.
std::pair<std::string, Json> DescribeEntry(const engine::PrefsStore::Entry& entry) {
    // Entries of other kinds are not given to Decrypt; they keep their stored key and are marked
    // plain.
    if (entry.kind != engine::PrefsStore::Kind::Text) {
        return {entry.key, Json{{"value", RawValue(entry.value)}, {"plain", true}}};
    }
    // The key decides first: if it does not decrypt, the value is not tried and both are shown as
    // stored.
    const auto plainKey = game::SecurityHelper::Decrypt(entry.key);
    if (!plainKey) {
        return {entry.key, Json{{"value", RawValue(entry.value)}, {"unreadable", true}}};
    }
    // Relies on Kind::Text meaning that the variant holds a string; std::get throws otherwise.
    const auto plainValue = game::SecurityHelper::Decrypt(std::get<std::string>(entry.value));
    if (!plainValue) {
        return {*plainKey, Json{{"raw", RawValue(entry.value)}, {"scrambled", true}, {"unreadable", true}}};
    }
    return {*plainKey, Json{{"value", *plainValue}, {"scrambled", true}}};
}

int Dump(engine::PrefsStore& store, std::ostream& out) {
    Json dump = Json::object();
    for (const auto& entry : store.Entries()) {
        auto [name, description] = DescribeEntry(entry);
        if (dump.contains(name)) {
            // A scrambled name equal to another entry's raw key: keep both, this one under its raw key.
            description["key"] = name;
            // The plain name must be copied into "key" before this overwrites it. If "coins" is
            // already listed, a scrambled entry that decrypts to "coins" appears under its
            // scrambled key with "key": "coins".
            name = entry.key;
        }
        dump[name] = std::move(description);
    }
    // The replace handler writes U+FFFD for bytes that are not valid UTF-8; the default handler
    // would throw and lose the whole dump over one bad entry.
    out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

// One line on `err` saying why the store at `file` was not used, and the exit status.
int Refusal(const engine::PrefsStore::Opening& opening, const std::filesystem::path& file, std::ostream& err) {
    using Failure = engine::PrefsStore::Failure;
    switch (opening.failure) {
        case Failure::NewerVersion:
            err << "error: the save store " << file.string()
                << " comes from a newer version of sirenline and cannot be read by this one; it was left "
                   "unchanged\n";
            break;
        case Failure::Damaged:
            err << "error: the save store " << file.string() << " is damaged (" << opening.detail
                << "); it was left unchanged, and the game moves it aside when it next starts\n";
            break;
        // Any other failure, including a kind added later, ends here with the store's own detail.
        default:
            err << "error: cannot open the save store " << file.string() << " (" << opening.detail
                << "); it was left unchanged\n";
            break;
    }
    return 1;
}

bool Confirmed(const std::filesystem::path& file, std::ostream& out, std::istream& in) {
    // Flushed because the question has no line end that might push it out before the wait for an
    // answer.
    out << "Delete every saved entry in " << file.string() << "? [y/N] " << std::flush;
    std::string answer;
    // End of input counts as no. The line end keeps the next message off the question's line.
    if (!std::getline(in, answer)) {
        out << "\n";
        return false;
    }
    // Exact words only: an empty line, or "y" with a space around it, declines.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

int Reset(const std::filesystem::path& file, bool yes, Streams streams) {
    // A running game would write its totals back over the reset, or lose its own.
    const auto folderLock = engine::DataFolderLock::Acquire(file.parent_path());
    // The lock lives in folderLock until Reset returns, so it covers the question as well as the
    // deletion.
    if (!folderLock.lock) {
        streams.err << "error: " << folderLock.detail << "; nothing deleted\n";
        return 1;
    }
    if (!yes && !Confirmed(file, streams.out, streams.in)) {
        streams.out << "Nothing deleted.\n";
        return 1;
    }
    const engine::PrefsStore::Opening opening = engine::PrefsStore::TryOpen(file);
    if (!opening.store) {
        return Refusal(opening, file, streams.err);
    }
    if (!opening.movedAside.empty()) {
        streams.err << "The damaged save store was moved aside to " << opening.movedAside.string() << ".\n";
    }
    // Counted before DeleteAll, since the report below needs the number of entries that were
    // there.
    const size_t count = opening.store->Entries().size();
    if (!opening.store->DeleteAll()) {
        streams.err << "error: cannot delete the entries of " << file.string() << "; nothing deleted\n";
        return 1;
    }
    streams.out << "Deleted " << count << " entries from " << file.string() << ".\n";
    return 0;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in) {
    // Help is recognised as the last word only: "dump --help" prints the usage, while "--help
    // dump" is an unknown command.
    if (!args.empty() && (args.back() == "--help" || args.back() == "-h")) {
        out << kUsage;
        return 0;
    }
    const auto parsed = ParseArgs(args, err);
    if (!parsed) {
        return 2;
    }
    const std::filesystem::path file = parsed->dataDir / engine::PrefsStore::kFileName;
    std::error_code error;
    // With an error_code, exists does not throw; a path that cannot be examined counts as absent.
    if (!std::filesystem::exists(file, error)) {
        // With no file a reset has nothing left to do and succeeds, while a dump has nothing to
        // show and fails.
        if (parsed->command == "reset") {
            out << "No saved entries: " << file.string() << " does not exist.\n";
            return 0;
        }
        err << "error: no save store at " << file.string() << "\n";
        return 1;
    }
    if (parsed->command == "reset") {
        return Reset(file, parsed->yes, Streams{out, err, in});
    }
    // Inspecting changes nothing: no lock, no move, no repair; a damaged file is only reported.
    const engine::PrefsStore::Opening opening = engine::PrefsStore::TryOpen(file, engine::PrefsStore::Access::ReadOnly);
    if (!opening.store) {
        return Refusal(opening, file, err);
    }
    return Dump(*opening.store, out);
}

}  // namespace app
