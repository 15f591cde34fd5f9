/*
 * Turns a JSON text into mode tuning values and gathers every fault it meets instead of stopping
 * at the first. Parse passes the "thief" and "police" objects to their readers, which fetch each
 * member through an ObjectReader that checks it and adds faults to one shared list. The values are
 * handed out only when that list stays empty. Load puts file reading in front of Parse and the
 * file's path in front of its problems.
 */
#include "content/mode_tuning_file.hpp"

#include "engine/core/file_text.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <utility>

namespace content {
namespace {

using Json = nlohmann::json;

// Reads the members of one object, each checked against its type and range; a member never
// read is an unknown key. Every fault is recorded under the object's path ("thief.policeLevel").
class ObjectReader {
public:
    // The object and the problem list are held by reference and must outlive the reader; the path
    // is its own copy.
    ObjectReader(const Json& object, std::string path, std::vector<std::string>& problems)
        : object_(object), path_(std::move(path)), problems_(problems) {}

    // A number of `min`..`max` (`unit` for the message) into `out`; left out keeps `out`.
    void Number(const char* key, double min, double max, const char* unit, float& out) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return;
        }
        // Compared as read (a double): a float cast of a huge value is undefined.
        if (!value->is_number()) {
            Problem(key, fmt::format("expected a number {}..{}{}", min, max, unit));
            return;
        }
        const double number = value->get<double>();
        // Both limits are allowed values. The finite check stands apart because NaN would pass
        // both comparisons.
        if (!std::isfinite(number) || number < min || number > max) {
            Problem(key, fmt::format("{} is outside {}..{}{}", number, min, max, unit));
            return;
        }
        out = static_cast<float>(number);
    }

    // A whole number of `min`..`max` into `out`; left out keeps `out`.
    void Count(const char* key, int min, int max, int& out) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return;
        }
        // A number written as 12.0 is refused, since it is stored as a floating value. The range
        // is compared in 64 bits so that a large value is not narrowed into it first: 4294967297
        // would become 1 as a 32-bit int.
        if (!value->is_number_integer() || value->get<std::int64_t>() < min ||
            value->get<std::int64_t>() > max) {
            Problem(key, fmt::format("expected a whole number {}..{}", min, max));
            return;
        }
        out = value->get<int>();
    }

    // The object under `key`, or nullptr (with a problem when it is not an object).
    const Json* Object(const char* key) {
        // nullptr has two meanings here: the key is absent, which is no fault, or it holds another
        // type, which is recorded. Callers skip the section in both cases.
        const Json* value = Member(key);
        if (value != nullptr && !value->is_object()) {
            Problem(key, "expected an object");
            return nullptr;
        }
        return value;
    }

    // Public so that checks across several members, such as a minimum above its maximum, are
    // reported under the same path.
    void Problem(const std::string& field, const std::string& reason) {
        problems_.push_back(fmt::format("{}.{}: {}", path_, field, reason));
    }

    // Call this after the last read: a key not asked for by then counts as unknown, even a valid
    // one.
    void ReportUnknownKeys() {
        for (const auto& item : object_.items()) {
            if (read_.count(item.key()) == 0) {
                Problem(item.key(), "unknown key");
            }
        }
    }

    [[nodiscard]] const std::string& path() const noexcept { return path_; }

private:
    const Json* Member(const char* key) {
        // Noted before the lookup and the type check, so a known key with a bad value is reported
        // once and not again as unknown.
        read_.insert(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    const Json& object_;
    std::string path_;
    std::vector<std::string>& problems_;
    std::set<std::string> read_;
};

// Limits are checked member by member first, then the minimum and maximum pairs are compared.
void ReadCurve(const Json& object, const std::string& path, game::LevelCurve& curve,
               std::vector<std::string>& problems) {
    ObjectReader reader(object, path, problems);
    reader.Count("levels", 1, 1000, curve.levels);
    // `levels` is read first because it is the upper limit here: with 10 levels the start may be 0
    // to 10. If it is left out or faulty, the value already in `curve` sets the limit.
    reader.Number("startingLevel", 0.0, static_cast<double>(curve.levels), " steps", curve.startingLevel);
    reader.Number("minTireFriction", 0.1, 5.0, "", curve.minTireFriction);
    reader.Number("maxTireFriction", 0.1, 5.0, "", curve.maxTireFriction);
    reader.Number("minForceCurveShape", 0.0, 1.0, "", curve.minForceCurveShape);
    reader.Number("maxForceCurveShape", 0.0, 1.0, "", curve.maxForceCurveShape);
    reader.ReportUnknownKeys();
    // Compares the resulting values, so a minimum given alone is also checked against the maximum
    // already in `curve`.
    if (curve.minTireFriction > curve.maxTireFriction) {
        reader.Problem("minTireFriction", "is above maxTireFriction");
    }
    if (curve.minForceCurveShape > curve.maxForceCurveShape) {
        reader.Problem("minForceCurveShape", "is above maxForceCurveShape");
    }
}

void ReadThief(const Json& object, game::ModeTuning& t, std::vector<std::string>& problems) {
    ObjectReader reader(object, "thief", problems);
    reader.Count("policeCarsNum", 0, 50, t.policeCarsNum);
    reader.Number("restorePoliceTime", 0.0, 600.0, " s", t.restorePoliceTime);
    reader.Number("timeToReachAllowedMaxSpeed", 0.0, 600.0, " s", t.timeToReachAllowedMaxSpeed);
    reader.Number("minChaseDuration", 0.0, 600.0, " s", t.minChaseDuration);
    // Starts at 0.1, so zero is refused here, while the other times of this section may be zero.
    reader.Number("timeToEscape", 0.1, 600.0, " s", t.timeToEscape);
    if (const Json* curve = reader.Object("policeLevel")) {
        // The nested reader needs the full path, as ReadCurve adds no prefix of its own.
        ReadCurve(*curve, "thief.policeLevel", t.policeLevel, problems);
    }
    reader.ReportUnknownKeys();
}

// Writes into `t` as it goes, so after a fault `t` may be partly changed; Parse then leaves it
// unused.
void ReadPolice(const Json& object, game::ModeTuning& t, std::vector<std::string>& problems) {
    ObjectReader reader(object, "police", problems);
    reader.Number("thiefCatchingRadius", 0.0, 1000.0, " m", t.thiefCatchingRadius);
    reader.Number("thiefTimeToEscape", 0.0, 600.0, " s", t.thiefTimeToEscape);
    reader.Number("ramDamagePerSpeed", 0.0, 1.0, " per m/s", t.ramDamagePerSpeed);
    reader.Number("pushDamagePerSecond", 0.0, 10.0, " per s", t.pushDamagePerSecond);
    if (const Json* curve = reader.Object("thiefLevel")) {
        ReadCurve(*curve, "police.thiefLevel", t.thiefLevel, problems);
    }
    reader.ReportUnknownKeys();
}

}  // namespace

ModeTuningFile ModeTuningFile::Parse(std::string_view text) {
    ModeTuningFile file;
    // The last argument turns exceptions off, so malformed text yields a discarded value, which is
    // tested next.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        file.problems.emplace_back("not a JSON object");
        return file;
    }
    // Starts from the default values; sections and members left out keep them, so an empty object
    // is valid.
    game::ModeTuning tuning;
    for (const auto& item : json.items()) {
        if (item.key() == "thief" || item.key() == "police") {
            if (!item.value().is_object()) {
                file.problems.push_back(item.key() + ": expected an object");
            } else if (item.key() == "thief") {
                ReadThief(item.value(), tuning, file.problems);
            } else {
                ReadPolice(item.value(), tuning, file.problems);
            }
        } else {
            file.problems.push_back(item.key() + ": unknown key");
        }
    }
    // All or nothing: a single problem leaves `tuning` as it was constructed, even if other
    // members were read well.
    if (file.problems.empty()) {
        file.tuning = tuning;
    }
    return file;
}

ModeTuningFile ModeTuningFile::Load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileText(file, &error);
    if (!text) {
        ModeTuningFile unread;
        unread.problems.push_back(error);
        return unread;
    }
    ModeTuningFile read = Parse(*text);
    // Each problem then names its file, as in "modes.json: thief.extra: unknown key". A read
    // failure returns earlier with the reader's own message.
    for (std::string& problem : read.problems) {
        problem = file.string() + ": " + problem;
    }
    return read;
}

std::string ModeTuningFile::ProblemText() const {
    std::string text;
    for (const std::string& problem : problems) {
        // The line break goes in front of every problem but the first, so the text has none at its
        // end and is empty when there are no problems.
        text += (text.empty() ? "" : "\n") + problem;
    }
    return text;
}

}  // namespace content
