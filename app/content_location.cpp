/*
 * Finds the folder the game loads its content from, and the navigation folders that go with it.
 * ForThisProcess collects the inputs from the option, the environment, the executable's path and
 * the build's macros. Find passes them to FindFolder, which lets CheckContentFolder judge each
 * folder, and adds navigation folders only once a content folder is settled. Failures come back as
 * text in the location's error.
 */
#include "app/content_location.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// The files without which the game has no cars; the rest of the content is checked as it loads.
constexpr const char* kRequiredFiles[] = {"data/cars.json", "data/game_settings.json"};
// The folder of navigation meshes baked with the game, in the content folder or beside the executable.
constexpr const char* kNavigationFolder = "navigation";

// The absolute, tidied form of `path` (relative to the working folder), as far as it resolves.
fs::path Absolute(const fs::path& path) {
    // Resolves symbolic links in the part that exists and tidies the rest, so different spellings
    // of one folder compare equal in the duplicate checks below. If that fails, the path is
    // returned as it was given.
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : full;
}

std::string Describe(const fs::path& folder, const std::string& reason) {
    return "'" + folder.string() + "': " + reason;
}

}  // namespace

std::string CheckContentFolder(const fs::path& folder) {
    std::error_code ec;
    // Follows symbolic links, so a link to a folder is accepted.
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) {
        return "no such folder";
    }
    if (!fs::is_directory(status)) {
        return "not a folder";
    }
    for (const char* name : kRequiredFiles) {
        const fs::path file = folder / name;
        if (!fs::is_regular_file(file, ec)) {
            return std::string(name) + " is missing";
        }
        std::ifstream in(file, std::ios::binary);
        // Opening alone does not prove the file readable; peek forces a first read, which also
        // refuses an empty file.
        if (!in.is_open() || in.peek() == std::ifstream::traits_type::eof()) {
            return std::string(name) + " cannot be read";
        }
    }
    return {};
}

ContentLocation::Search ContentLocation::ForThisProcess(const std::string& override) {
    Search search;
    search.override = override;
    if (const char* env = std::getenv("SIRENLINE_CONTENT_DIR"); env != nullptr) {
        search.environment = env;
    }
    std::error_code ec;
    // The link names the running program whatever the working folder is. If it cannot be read, the
    // path fixed at build time is the only candidate left.
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && executable.has_parent_path()) {
        const fs::path dir = executable.parent_path();
        // The order is the priority, since FindFolder stops at the first usable candidate.
        search.candidates.push_back(dir / "content");
        search.candidates.push_back(dir / SIRENLINE_INSTALLED_CONTENT);
        search.candidates.push_back(dir / SIRENLINE_CONTENT_FROM_BUILD);
        search.navigationCandidates.push_back(dir / kNavigationFolder);
    }
    search.candidates.emplace_back(SIRENLINE_CONTENT_DIR);
    return search;
}

ContentLocation ContentLocation::Find(const Search& search) {
    ContentLocation found = FindFolder(search);
    if (found.folder.empty()) {
        return found;
    }
    // The content folder's own meshes go first, and found.navigation keeps that order.
    std::vector<fs::path> candidates{found.folder / kNavigationFolder};
    candidates.insert(candidates.end(), search.navigationCandidates.begin(), search.navigationCandidates.end());
    for (const fs::path& candidate : candidates) {
        const fs::path folder = Absolute(candidate);
        std::error_code ec;
        // A missing folder is dropped without an error. Repeats are dropped too, as when the
        // executable sits in the content folder and both candidates name the same place.
        if (fs::is_directory(folder, ec) &&
            std::find(found.navigation.begin(), found.navigation.end(), folder) == found.navigation.end()) {
            found.navigation.push_back(folder);
        }
    }
    return found;
}

ContentLocation ContentLocation::FindFolder(const Search& search) {
    ContentLocation found;
    // Settles the search on one given folder: a refusal fills the error and returns, so the
    // candidates are not tried in its place.
    const auto given = [&found](const std::string& where, const std::string& path) {
        const fs::path folder = Absolute(path);
        const std::string problem = CheckContentFolder(folder);
        if (problem.empty()) {
            found.folder = folder;
        } else {
            found.error = "the content folder given by " + where + " cannot be used: " + Describe(folder, problem);
        }
        return found;
    };
    // The option is tested before the environment, so a bad SIRENLINE_CONTENT_DIR does no harm
    // when --content-dir is given.
    if (!search.override.empty()) {
        return given("--content-dir", search.override);
    }
    if (!search.environment.empty()) {
        return given("SIRENLINE_CONTENT_DIR", search.environment);
    }
    std::vector<fs::path> tried;
    std::string lines;
    for (const fs::path& candidate : search.candidates) {
        const fs::path folder = Absolute(candidate);
        // Candidates can resolve to the same folder; each is checked and listed in the error once.
        if (std::find(tried.begin(), tried.end(), folder) != tried.end()) {
            continue;
        }
        tried.push_back(folder);
        const std::string problem = CheckContentFolder(folder);
        if (problem.empty()) {
            found.folder = folder;
            return found;
        }
        // The reasons gather here and are shown only when no candidate works.
        lines += "\n  " + Describe(folder, problem);
    }
    found.error = "no game content found; looked in:" + lines +
                  "\nGive the folder that holds data/cars.json with --content-dir DIR or SIRENLINE_CONTENT_DIR.";
    return found;
}

}  // namespace app
