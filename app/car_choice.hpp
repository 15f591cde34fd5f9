#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// One car of the catalogue as the command line needs it.
struct CatalogueCar {
    /// Catalogue name, as spelt in the catalogue.
    std::string name;
    /// A police car (driven in police mode) rather than a civil one.
    bool police = false;
};

/// Outcome of checking `--car`: the catalogue's spelling of the name, or why it cannot be used.
struct CarChoice {
    /// The name as the catalogue spells it; empty when no car was named or on error.
    std::string name;
    /// Empty when the name can be used; otherwise a one-line message naming the usable cars.
    std::string error;
};

/// The cars of a catalogue file (the "carSettings" array of game_settings.json), in file
/// order; nullopt, with `error` filled, when the file is unreadable or malformed.
std::optional<std::vector<CatalogueCar>> ReadCatalogueCars(const std::filesystem::path& file, std::string& error);

/// Checks `requested` (matched ignoring ASCII case) against `cars` for `mode` (the --mode word,
/// empty for none): thief mode drives civil cars only, police mode police cars only, the other
/// modes any car. An empty request is accepted as no choice.
CarChoice ChooseCar(const std::vector<CatalogueCar>& cars, std::string_view requested, std::string_view mode);

}  // namespace app
