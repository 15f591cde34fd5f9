#pragma once

// The JSON record operations of PlayerPrefsHelper. They live apart from player_prefs_helper.hpp
// so that only code storing records compiles the JSON library; include this header next to the
// record's own header (records declare their JSON form with game/util/json_record.hpp).

#include "game/persistence/player_prefs_helper.hpp"
#include "game/util/json_record.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace game {

template <class T>
bool PlayerPrefsHelper::SetObject(std::string_view key, const T& value) {
    return SetObjectText(key, JSONSerialize(value));
}

template <class T>
std::optional<T> PlayerPrefsHelper::GetObject(std::string_view key) {
    const std::string text = GetObjectText(key);
    if (text.empty()) {
        return std::nullopt;
    }
    auto record = JSONDeserialize<T>(text);
    if (!record) {
        ReportMalformedRecord(key);
    }
    return record;
}

template <class T>
T PlayerPrefsHelper::GetObject(std::string_view key, const T& defaulValue) {
    auto record = GetObject<T>(key);
    return record ? std::move(*record) : defaulValue;
}

}  // namespace game
