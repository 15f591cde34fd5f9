#pragma once

// JSON form of plain records, as kept by the preference store.
//
// A record is a struct with public fields. It opts in by naming its fields, in
// declaration order, inside its own body:
//
//     struct GameLevel {
//         std::string level;
//         bool won = false;
//         SIRENLINE_JSON_RECORD(GameLevel, level, won)
//     };
//
// or, when the struct cannot be edited, next to it in the same namespace:
//
//     SIRENLINE_JSON_RECORD_NON_INTRUSIVE(GameLevel, level, won)
//
// The text is one compact object with the named fields in the order given,
// e.g. {"level":"1.00","won":true}. Enums are written as their integer value,
// booleans as true/false, std::vector fields as arrays, nested records as
// objects. A float is written with the fewest digits that read back to the same
// float (0.1f is written 0.1); non-finite floats are written as null.
//
// Reading starts from a default-constructed record: a field missing from the
// text (or a null float) keeps its default, unknown keys are ignored, and a text
// that is not JSON, not an object, or holds a field of the wrong type yields
// nullopt with the reason. Nothing throws out of JSONDeserialize.
//
// Only headers that define records include this header: it pulls in
// nlohmann/json, which is heavy to compile.

#include "game/util/common_helper.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

/// Building blocks of the record macros; not for direct use.
namespace json_record {

using Json = nlohmann::ordered_json;

/// Raised inside deserialisation when the text has the wrong shape; caught by JSONDeserialize.
class ShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The double nearest to the shortest decimal text of `value`, so the JSON
/// writer prints that short text; falls back to the exact widening when the
/// short form would not read back to `value`.
inline double ShortestFloat(float value) {
    char digits[32];
    const auto printed = std::to_chars(digits, digits + sizeof(digits), value);
    double shortest = 0.0;
    const auto parsed = std::from_chars(digits, printed.ptr, shortest);
    if (printed.ec != std::errc{} || parsed.ec != std::errc{} || static_cast<float>(shortest) != value) {
        return static_cast<double>(value);
    }
    return shortest;
}

inline Json FloatToJson(float value) {
    if (!std::isfinite(value)) {
        return Json(nullptr);
    }
    return Json(ShortestFloat(value));
}

template <class F>
void Write(Json& json, const char* key, const F& field) {
    json[key] = field;
}

inline void Write(Json& json, const char* key, float field) {
    json[key] = FloatToJson(field);
}

inline void Write(Json& json, const char* key, const std::vector<float>& field) {
    Json array = Json::array();
    for (float item : field) {
        array.push_back(FloatToJson(item));
    }
    json[key] = std::move(array);
}

inline void RequireObject(const Json& json) {
    if (!json.is_object()) {
        throw ShapeError(std::string("expected an object, found ") + json.type_name());
    }
}

template <class F>
struct WholeOf {
    using type = F;
};
template <class F>
    requires std::is_enum_v<F>
struct WholeOf<F> {
    using type = std::underlying_type_t<F>;
};

/// Throws ShapeError unless `value` fits a number field of type F: the JSON library converts a
/// float to an integer or a double to a float unchecked, which is undefined past the target's
/// range (a stored 1e110 for a car state). Other types are left to the JSON library.
template <class F>
void RequireNumberFits(const Json& value) {
    if constexpr (std::is_same_v<F, bool>) {
        return;
    } else if constexpr (std::is_enum_v<F> || std::is_integral_v<F>) {
        using Whole = typename WholeOf<F>::type;
        const bool fits = value.is_number_unsigned() ? std::in_range<Whole>(value.get<std::uint64_t>())
                          : value.is_number_integer() ? std::in_range<Whole>(value.get<std::int64_t>())
                                                      : !value.is_number();
        if (!fits) {
            throw ShapeError("expected a whole number that fits the field");
        }
    } else if constexpr (std::is_floating_point_v<F>) {
        // Up to half a step past the largest F still rounds to it (the written 3.4028235e38).
        using Limits = std::numeric_limits<F>;
        const double limit = static_cast<double>(Limits::max()) +
                             std::ldexp(1.0, Limits::max_exponent - Limits::digits - 1);
        if (value.is_number_float() && !(std::fabs(value.get<double>()) < limit)) {
            throw ShapeError("expected a number that fits the field");
        }
    }
}

template <class F>
void RequireNumbersFit(const Json& value, const F*) {
    RequireNumberFits<F>(value);
}

template <class F>
void RequireNumbersFit(const Json& value, const std::vector<F>*) {
    if (value.is_array()) {
        for (const Json& item : value) {
            RequireNumberFits<F>(item);
        }
    }
}

template <class F>
void Read(const Json& json, const char* key, F& field) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return;
    }
    if constexpr (std::is_floating_point_v<F>) {
        if (it->is_null()) {
            return;
        }
    }
    try {
        RequireNumbersFit(*it, &field);
        it->get_to(field);
    } catch (const ShapeError& e) {
        throw ShapeError(std::string("field '") + key + "': " + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw ShapeError(std::string("field '") + key + "': " + e.what());
    }
}

}  // namespace json_record

/// The JSON text of `value` (compact, fields in declaration order); invalid UTF-8 in
/// texts is replaced by U+FFFD rather than failing.
template <class T>
std::string JSONSerialize(const T& value) {
    const json_record::Json json = value;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// A record of type T filled from `text`; nullopt when the text is malformed or has the
/// wrong shape, with the reason in `*error` when given. Does not log: callers log with
/// their own context (the store key).
template <class T>
std::optional<T> JSONDeserialize(std::string_view text, std::string* error = nullptr) {
    try {
        const auto json = json_record::Json::parse(text.begin(), text.end());
        T value{};
        json.get_to(value);
        return value;
    } catch (const std::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
    }
    return std::nullopt;
}

template <class T>
std::string CommonHelper::JSONSerialize(const T& value) {
    return game::JSONSerialize(value);
}

template <class T>
std::optional<T> CommonHelper::JSONDeserialize(std::string_view text, std::string* error) {
    return game::JSONDeserialize<T>(text, error);
}

}  // namespace game

#define SIRENLINE_JSON_RECORD_TO(field) \
    ::game::json_record::Write(sirenlineJson, #field, sirenlineRecord.field);
#define SIRENLINE_JSON_RECORD_FROM(field) \
    ::game::json_record::Read(sirenlineJson, #field, sirenlineRecord.field);

/// Declares the JSON form of a record inside its body; list the public fields in declaration order.
#define SIRENLINE_JSON_RECORD(Type, ...)                                                           \
    friend void to_json(::game::json_record::Json& sirenlineJson, const Type& sirenlineRecord) {   \
        sirenlineJson = ::game::json_record::Json::object();                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SIRENLINE_JSON_RECORD_TO, __VA_ARGS__))           \
    }                                                                                              \
    friend void from_json(const ::game::json_record::Json& sirenlineJson, Type& sirenlineRecord) { \
        ::game::json_record::RequireObject(sirenlineJson);                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SIRENLINE_JSON_RECORD_FROM, __VA_ARGS__))         \
    }

/// Declares the JSON form of a record outside its body, in the record's own namespace.
#define SIRENLINE_JSON_RECORD_NON_INTRUSIVE(Type, ...)                                             \
    inline void to_json(::game::json_record::Json& sirenlineJson, const Type& sirenlineRecord) {   \
        sirenlineJson = ::game::json_record::Json::object();                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SIRENLINE_JSON_RECORD_TO, __VA_ARGS__))           \
    }                                                                                              \
    inline void from_json(const ::game::json_record::Json& sirenlineJson, Type& sirenlineRecord) { \
        ::game::json_record::RequireObject(sirenlineJson);                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SIRENLINE_JSON_RECORD_FROM, __VA_ARGS__))         \
    }
