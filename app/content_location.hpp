#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// Empty when `folder` can serve as the game's content folder (a folder whose data/cars.json and
/// data/game_settings.json are readable files); otherwise a one-line reason naming what is wrong.
std::string CheckContentFolder(const std::filesystem::path& folder);

/// Where the game's content folder is looked for, and the folder found.
///
/// Order: the `--content-dir` override, then $SIRENLINE_CONTENT_DIR; a given override is used or
/// refused, never passed over. Without one: `content/` beside the executable (a copied program),
/// the installed layout (`bin/sirenline` with `share/sirenline/content`), the checkout the
/// executable was built in, found from the executable's folder (so a moved checkout still works),
/// and last that checkout at the path it was built at.
///
/// Navigation meshes baked when the game was built sit in `navigation/` of the content folder
/// (installed or copied with the game) or, in a build tree, in `navigation/` beside the
/// executable; both are outside data, which the city checks before use.
class ContentLocation {
public:
    /// What the search starts from.
    struct Search {
        /// --content-dir as typed (relative to the working folder); empty = none.
        std::string override;
        /// $SIRENLINE_CONTENT_DIR; empty = none.
        std::string environment;
        /// Folders to try in order when no override is given.
        std::vector<std::filesystem::path> candidates;
        /// Folders of shipped navigation meshes to try after the content folder's own.
        std::vector<std::filesystem::path> navigationCandidates;
    };

    /// The search of this process: the executable's folder from /proc/self/exe and the paths
    /// fixed at build time.
    static Search ForThisProcess(const std::string& override);

    /// Runs `search`: a location with `folder` set, or with `error` holding the lines to print.
    static ContentLocation Find(const Search& search);

    /// The content folder (absolute); empty when none could be used.
    std::filesystem::path folder;
    /// Empty on success; otherwise what was tried and how to point at the content.
    std::string error;
    /// The folders of shipped navigation meshes that exist (absolute, no repeats): the content
    /// folder's `navigation/`, then the navigation candidates; empty when no content was found.
    std::vector<std::filesystem::path> navigation;

private:
    // Find without the navigation folders.
    static ContentLocation FindFolder(const Search& search);
};

}  // namespace app
