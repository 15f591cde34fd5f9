/*
 * Turns the JSON car table into checked CarTuning rows, collecting faults as text instead of
 * throwing. LoadCarTunings reads the file and hands its text to ParseCarTunings, which reads the
 * class "ai" blocks first because ReadRows needs them while building each car. ReadRow passes one
 * row through a RowReader, which remembers the keys asked for and whether anything failed; a
 * single fault drops the row, yet reading goes on so that its other faults are listed too. The
 * same problems vector is passed down through all these steps, so messages gather in the order
 * they are found.
 */
#include "content/car_tuning.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/file_text.hpp"

namespace content {
namespace {

using Json = nlohmann::json;

// The physical range of one number of a row; values outside make the physics explode (a car
// of mass 0 reached 2.8e11 m/s) or the body shapes fold.
struct Range {
    // Both the JSON key looked up in the row and the field name shown in problems.
    const char* key;
    // Both bounds are inclusive: a steerAngle of 60 passes, 60.5 does not.
    double min;
    double max;
    // Appended directly after the upper bound in messages, so it carries its own leading space;
    // empty for plain ratios.
    const char* unit;
};

constexpr Range kMass{"mass", 100.0, 20000.0, " kg"};
constexpr Range kDriveForce{"maxDriveForce", 100.0, 100000.0, " N"};
constexpr Range kSpeed{"maxSpeed", 1.0, 150.0, " m/s"};
constexpr Range kSteer{"steerAngle", 1.0, 60.0, " degrees"};
constexpr Range kFriction{"tireFriction", 0.1, 5.0, ""};
constexpr Range kAntiRoll{"antiRoll", 0.0, 1.0, ""};
constexpr Range kSpring{"spring", 1000.0, 1000000.0, " N/m"};
constexpr Range kDamper{"damper", 0.0, 100000.0, " N·s/m"};
constexpr Range kTravel{"travel", 0.02, 1.0, " m"};
constexpr Range kLength{"length", 1.5, 20.0, " m"};
constexpr Range kWidth{"width", 1.0, 4.0, " m"};
constexpr Range kHeight{"height", 0.8, 5.0, " m"};
constexpr Range kColor{"color", 0.0, 1.0, ""};

// Folds ASCII letters only, independent of the locale; bytes of multi-byte UTF-8 characters pass
// through unchanged.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Reads the members of one row, each checked against its type and range; a member never read is
// an unknown key. Every fault is recorded under the row's label.
class RowReader {
public:
    // Keeps references to the row and the problem list, so both must outlive the reader.
    RowReader(const Json& row, std::string label, std::vector<std::string>& problems)
        : row_(row), label_(std::move(label)), problems_(problems) {}

    // Affects later problems only; those already recorded keep the label they were written with.
    void Relabel(std::string label) { label_ = std::move(label); }
    [[nodiscard]] bool failed() const noexcept { return failed_; }

    // Marks the key as known even when the row lacks it, and returns null in that case. Reads
    // should go through here, or ReportUnknownKeys will reject the key.
    const Json* Member(const char* key) {
        read_.insert(key);
        const auto it = row_.find(key);
        return it == row_.end() ? nullptr : &*it;
    }

    void Problem(const std::string& field, const std::string& reason) {
        problems_.push_back(fmt::format("{}: {}: {}", label_, field, reason));
        failed_ = true;
    }

    // An absent key gives nullopt without a problem, leaving the value unset; a bad value also
    // gives nullopt but marks the row as failed.
    std::optional<float> Number(const Range& range) {
        const Json* value = Member(range.key);
        return value == nullptr ? std::nullopt : InRange(*value, range, range.key);
    }

    // Keeps the caller's default when there is no usable number: a row without "length" stays at
    // 4.4.
    void Number(const Range& range, float& out) { out = Number(range).value_or(out); }

    void Choice(const char* key, std::initializer_list<const char*> allowed, std::string& out) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return;
        }
        // The type test must come first, since get_ref throws on a value that is not a string. The
        // match is case-sensitive: class "a" is refused.
        const bool known =
            value->is_string() && std::any_of(allowed.begin(), allowed.end(), [&](const char* a) {
                return value->get_ref<const std::string&>() == a;
            });
        if (!known) {
            std::string list;
            for (const char* a : allowed) {
                list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
            }
            Problem(key, "expected one of " + list);
            return;
        }
        out = value->get<std::string>();
    }

    void Color(std::array<float, 3>& out) {
        const Json* value = Member(kColor.key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_array() || value->size() != 3) {
            Problem(kColor.key, "expected three numbers 0..1 (red, green, blue)");
            return;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            // Each component is checked under its own name, so {0.5, 2, 0.1} is reported as
            // "color[1]: 2 is outside 0..1".
            out[i] = InRange((*value)[i], kColor, fmt::format("color[{}]", i)).value_or(out[i]);
        }
    }

    // Must run after every Member call for the row, since a key not yet asked for counts as
    // unknown.
    void ReportUnknownKeys() {
        for (const auto& item : row_.items()) {
            if (read_.count(item.key()) == 0) {
                Problem(item.key(), "unknown key");
            }
        }
    }

private:
    std::optional<float> InRange(const Json& value, const Range& range, const std::string& field) {
        if (!value.is_number()) {
            Problem(field, fmt::format("expected a number {}..{}{}", range.min, range.max, range.unit));
            return std::nullopt;
        }
        // Compared as read (a double): a float cast of a huge value is undefined.
        const double number = value.get<double>();
        // The finite test is needed besides the bounds, because both comparisons are false for
        // NaN.
        if (!std::isfinite(number) || number < range.min || number > range.max) {
            Problem(field, fmt::format("{} is outside {}..{}{}", number, range.min, range.max, range.unit));
            return std::nullopt;
        }
        return static_cast<float>(number);
    }

    const Json& row_;
    std::string label_;
    std::vector<std::string>& problems_;
    std::set<std::string> read_;
    bool failed_ = false;
};

// The row's values; nullopt (with its problems recorded) when any is unusable.
std::optional<CarTuning> ReadRow(const Json& row, std::size_t index, std::vector<std::string>& problems) {
    const std::string position = fmt::format("cars[{}]", index);
    if (!row.is_object()) {
        problems.push_back(position + ": expected an object");
        return std::nullopt;
    }
    CarTuning t;
    RowReader reader(row, position, problems);
    const Json* name = reader.Member("name");
    if (name == nullptr || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        // The label stays positional, such as "cars[2]", and the remaining fields are still read
        // so their faults appear as well.
        reader.Problem("name", "expected a non-empty text");
    } else {
        t.name = name->get<std::string>();
        reader.Relabel(fmt::format("car '{}'", t.name));
    }
    reader.Choice("class", {"A", "B", "C"}, t.carClass);
    reader.Choice("shape", {"hatch", "sedan", "van", "coupe", "suv", "super"}, t.shape);
    reader.Color(t.color);
    t.mass = reader.Number(kMass);
    t.maxDriveForce = reader.Number(kDriveForce);
    t.maxSpeed = reader.Number(kSpeed);
    t.steerAngle = reader.Number(kSteer);
    t.tireFriction = reader.Number(kFriction);
    t.antiRoll = reader.Number(kAntiRoll);
    t.spring = reader.Number(kSpring);
    t.damper = reader.Number(kDamper);
    t.travel = reader.Number(kTravel);
    reader.Number(kLength, t.length);
    reader.Number(kWidth, t.width);
    reader.Number(kHeight, t.height);
    // Only marks the key as known; ReadRows parses the value once the row is accepted.
    reader.Member("ai");
    reader.ReportUnknownKeys();
    if (reader.failed()) {
        return std::nullopt;
    }
    return t;
}

// The per-class blocks of the file's "ai" object ("A", "B", "C"); a rejected block is left out.
std::map<std::string, CarAiTuning> ReadClassAiTunings(const Json& ai, std::vector<std::string>& problems) {
    std::map<std::string, CarAiTuning> classes;
    if (!ai.is_object()) {
        problems.push_back("ai: expected an object of class blocks");
        return classes;
    }
    for (const auto& [carClass, block] : ai.items()) {
        std::string error;
        if (const std::optional<CarAiTuning> tuning = CarAiTuning::FromJson(block, error)) {
            classes.emplace(carClass, *tuning);
        } else {
            problems.push_back(fmt::format("ai.{}: {}", carClass, error));
        }
    }
    return classes;
}

// Appends the accepted rows to the table in file order, and the problems of the others.
void ReadRows(const Json& rows, const std::map<std::string, CarAiTuning>& classes, CarTuningTable& table) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::optional<CarTuning> tuning = ReadRow(rows[i], i, table.problems);
        if (!tuning) {
            continue;
        }
        // Names are compared in lower case, so "Van" and "VAN" clash and the first one stays. A
        // row refused by ReadRow never reaches this insert, so it does not reserve its name.
        if (!names.insert(Lower(tuning->name)).second) {
            table.problems.push_back(
                fmt::format("car '{}': name: an earlier row has this name", tuning->name));
            continue;
        }
        // The class block goes in first so that the row's own settings, merged below, refine it.
        // Without a block for the class, the default CarAiTuning stays.
        if (const auto preset = classes.find(tuning->carClass); preset != classes.end()) {
            tuning->ai = preset->second;
        }
        if (const auto block = rows[i].find("ai"); block != rows[i].end()) {
            std::string error;
            if (const std::optional<CarAiTuning> own = CarAiTuning::FromJson(*block, error)) {
                tuning->ai.Merge(*own);
            } else {
                // A bad "ai" object does not cost the car its place: it is still added, with its
                // class settings.
                table.problems.push_back(fmt::format("car '{}': ai: {}", tuning->name, error));
            }
        }
        table.cars.push_back(std::move(*tuning));
    }
}

}  // namespace

std::string CarTuningTable::ProblemText() const {
    std::string text;
    for (const std::string& problem : problems) {
        text += (text.empty() ? "" : "\n") + problem;
    }
    return text;
}

CarTuningTable ParseCarTunings(std::string_view text) {
    CarTuningTable table;
    // The last argument turns exceptions off; a syntax error yields a discarded value, tested
    // next.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        table.problems.emplace_back(document.is_discarded() ? "not valid JSON" : "expected a JSON object");
        return table;
    }
    std::map<std::string, CarAiTuning> classes;
    for (const auto& [key, value] : document.items()) {
        if (key == "ai") {
            classes = ReadClassAiTunings(value, table.problems);
        } else if (key != "cars") {
            table.problems.push_back(key + ": unknown key");
        }
    }
    const auto rows = document.find("cars");
    // Problems already found in the "ai" object or among the top-level keys stay in the returned
    // table.
    if (rows == document.end() || !rows->is_array()) {
        table.problems.emplace_back("cars: expected a list of cars");
        return table;
    }
    ReadRows(*rows, classes, table);
    return table;
}

CarTuningTable LoadCarTunings(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileText(file, &error);
    if (!text) {
        CarTuningTable table;
        table.problems.push_back(error);
        return table;
    }
    CarTuningTable table = ParseCarTunings(*text);
    for (std::string& problem : table.problems) {
        problem = file.string() + ": " + problem;
    }
    return table;
}

}  // namespace content
