/*
 * Reads car names and police flags from the catalogue's JSON and checks a requested name against
 * them and the mode. ReadCatalogueCars supplies the list that ChooseCar searches, and both hand
 * failures back as message text. Where a request is refused, NameList adds the cars that would
 * have been accepted.
 */
#include "app/car_choice.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/file_text.hpp"

namespace app {
namespace {

// Folds only A to Z, so the match does not depend on the locale. The sizes are compared first
// because std::equal reads as many characters of b as a has.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// "Hatchback, CitySedan, ..." of the cars `fits` accepts.
template <class Fits>
std::string NameList(const std::vector<CatalogueCar>& cars, Fits fits) {
    std::string list;
    for (const CatalogueCar& car : cars) {
        if (fits(car)) {
            list += list.empty() ? "" : ", ";
            list += car.name;
        }
    }
    return list.empty() ? "none" : list;
}

}  // namespace

std::optional<std::vector<CatalogueCar>> ReadCatalogueCars(const std::filesystem::path& file, std::string& error) {
    std::string reason;
    const std::optional<std::string> text = engine::ReadFileText(file, &reason);
    if (!text) {
        error = "cannot read the car catalogue: " + reason;
        return std::nullopt;
    }
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // refuses. That test asks contains() first, because operator[] on a const object needs the key
    // to exist.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("carSettings") ||
        !document["carSettings"].is_array()) {
        error = "the car catalogue " + file.string() + " has no \"carSettings\" list";
        return std::nullopt;
    }
    std::vector<CatalogueCar> cars;
    for (const nlohmann::json& entry : document["carSettings"]) {
        // An entry without a text name is skipped and the rest of the list still loads.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            continue;
        }
        // Fetched as JSON, since asking value() for a bool would throw on another type; a missing
        // or non-boolean flag makes the car civil.
        const nlohmann::json police = entry.value("isPoliceCar", nlohmann::json(false));
        cars.push_back({entry["name"].get<std::string>(), police.is_boolean() && police.get<bool>()});
    }
    return cars;
}

CarChoice ChooseCar(const std::vector<CatalogueCar>& cars, std::string_view requested, std::string_view mode) {
    CarChoice choice;
    if (requested.empty()) {
        return choice;
    }
    const auto found = std::find_if(cars.begin(), cars.end(),
                                    [&](const CatalogueCar& car) { return SameIgnoringCase(car.name, requested); });
    const bool civilOnly = mode == "thief";
    const bool policeOnly = mode == "police";
    // In modes other than thief and police both flags are false, so every car fits.
    const auto fits = [&](const CatalogueCar& car) { return !(civilOnly && car.police) && !(policeOnly && !car.police); };
    if (found == cars.end()) {
        choice.error = "unknown car '" + std::string(requested) + "'; the cars are: " +
                       NameList(cars, [](const CatalogueCar&) { return true; });
        return choice;
    }
    if (!fits(*found)) {
        // One of the two flags must be set here, or the car would have fitted, so not civilOnly
        // means police mode.
        const char* kind = civilOnly ? "civil" : "police";
        choice.error = "'" + found->name + "' is " + (found->police ? "a police" : "a civil") + " car and " +
                       std::string(mode) + " mode drives " + kind + " cars: " + NameList(cars, fits);
        return choice;
    }
    choice.name = found->name;
    return choice;
}

}  // namespace app
