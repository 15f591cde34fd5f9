/*
 * Holds the shared garage record and translates between game modes and their command-line words.
 * Both directions read the same table, so a word added there is understood by the name lookup and
 * the parser alike.
 */
#include "game/core/app_const.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "game/core/garage_scene.hpp"

namespace game {
namespace {

constexpr std::array<std::pair<AppConst::GameMode, std::string_view>, 6> kModeNames{{
    {AppConst::GameMode::None, ""},
    {AppConst::GameMode::Thief, "thief"},
    {AppConst::GameMode::Police, "police"},
    {AppConst::GameMode::Challenge, "challenge"},
    {AppConst::GameMode::Multiplayer, "multiplayer"},
    {AppConst::GameMode::CarTest, "cartest"},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can produce.
        const auto left = static_cast<unsigned char>(a[i]);
        const auto right = static_cast<unsigned char>(b[i]);
        if (std::tolower(left) != std::tolower(right)) {
            return false;
        }
    }
    return true;
}

}  // namespace

GarageScene& AppConst::garageScene() {
    // The object lives until the program ends, so the returned reference stays valid and assigning
    // through it replaces the record in place.
    static GarageScene current;
    return current;
}

std::string AppConst::GetPhotonGameVersionSettings() { return "1.0"; }

std::string_view AppConst::GameModeName(GameMode mode) {
    for (const auto& [value, name] : kModeNames) {
        if (value == mode) {
            return name;
        }
    }
    // Reached only for a value outside the table; the result is an empty view.
    return {};
}

std::optional<AppConst::GameMode> AppConst::ParseGameMode(std::string_view name) {
    // Accepted in addition to the words in the table.
    if (EqualsIgnoringCase(name, "none")) {
        return GameMode::None;
    }
    for (const auto& [value, word] : kModeNames) {
        if (EqualsIgnoringCase(name, word)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace game
