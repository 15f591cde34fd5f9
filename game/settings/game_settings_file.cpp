/*
 * Turns catalogue text into settings, either to fill a GameSettings or only to judge the text.
 * Both uses go through ReadFile, which parses the JSON and walks it with ObjectReader into a
 * Staged record, while one shared Problems list gathers the mistakes instead of stopping at the
 * first. Apply copies the record into the component only when that list is empty. Unknown keys are
 * reported when a reader is destroyed, so each reader must go out of scope before the list is
 * examined.
 */
#include "game/settings/game_settings_file.hpp"

#include "engine/core/file_text.hpp"

#include "game/settings/game_settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace game {
namespace {

using Json = nlohmann::json;

// Collected problems stop at this count so a badly broken file gives a readable report.
constexpr std::size_t maxReportedProblems = 20;

// One list serves all readers of a text and must outlive them, since their destructors still add
// to it. The text is valid exactly when the list stays empty.
class Problems {
public:
    void Add(const std::string& path, const std::string& reason) {
        // Problems past the limit are dropped without a count. Any still answers true, so the
        // verdict does not depend on the limit.
        if (lines_.size() < maxReportedProblems) {
            lines_.push_back(path + ": " + reason);
        }
    }
    [[nodiscard]] bool Any() const { return !lines_.empty(); }
    [[nodiscard]] std::string Text() const {
        std::string out;
        for (const std::string& line : lines_) {
            // The newline goes in front of each line but the first, so the report does not end
            // with one.
            out += out.empty() ? line : "\n" + line;
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
};

// Reads the members of one JSON object, each at most once; any member left unread is reported.
class ObjectReader {
public:
    // Keeps references to json and problems, so both must outlive the reader. Callers first make
    // sure that json is an object, because the destructor walks its keys.
    ObjectReader(const Json& json, std::string path, Problems& problems)
        : json_(json), path_(std::move(path)), problems_(problems) {}

    // Runs once the caller has asked for the keys it knows, so a misspelled "credit" in the first
    // car is reported as "carSettings[0].credit: unknown key". Known keys that the text leaves out
    // are not reported here.
    ~ObjectReader() {
        for (const auto& item : json_.items()) {
            if (std::find(read_.begin(), read_.end(), item.key()) == read_.end()) {
                problems_.Add(Path(item.key()), "unknown key");
            }
        }
    }
    // A copy would run the destructor's check a second time and report the same keys twice.
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    // The root reader has an empty path, so its keys appear without a leading dot; nested ones
    // read like "fbDailyShare.limit".
    [[nodiscard]] std::string Path(const std::string& key) const {
        return path_.empty() ? key : path_ + "." + key;
    }

    // The key counts as read even when it is absent or its value proves wrong, so a bad value is
    // not also reported as an unknown key. The pointer leads into the parsed document and is valid
    // as long as that is.
    const Json* Member(const std::string& key) {
        read_.push_back(key);
        const auto found = json_.find(key);
        return found == json_.end() ? nullptr : &*found;
    }

    // A missing key or a bad value leaves field as it was, which is how the defaults survive; only
    // the bad value is a problem. The other typed readers below do the same.
    void Amount(const std::string& key, int& field) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return;
        }
        const bool integral = value->is_number_integer();
        // Integers from 2^63 to 2^64 - 1 are held unsigned and turn negative in this conversion,
        // so the range test refuses them. A value written 5.0 is held as floating point and is
        // refused as well.
        const auto number = integral ? value->get<std::int64_t>() : std::int64_t{-1};
        if (!integral || number < 0 || number > std::numeric_limits<int>::max()) {
            problems_.Add(Path(key), "expected a whole number from 0 to 2147483647");
            return;
        }
        field = static_cast<int>(number);
    }

    // Unlike Amount this takes negative numbers, so a garageOrder of -1 places a car ahead of
    // those at 0.
    void Integer(const std::string& key, int& field) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_number_integer() || value->get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            problems_.Add(Path(key), "expected a whole number");
            return;
        }
        field = static_cast<int>(value->get<std::int64_t>());
    }

    void Flag(const std::string& key, bool& field) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return;
        }
        // There is no conversion from other types: 0, 1 and the string "true" are all problems.
        if (!value->is_boolean()) {
            problems_.Add(Path(key), "expected true or false");
            return;
        }
        field = value->get<bool>();
    }

    // Call sites spell out E, because it cannot be deduced from a plain function passed where a
    // std::function is expected.
    template <class E>
    void Named(const std::string& key, E& field,
               const std::function<std::optional<E>(std::string_view)>& parse, const char* allowed) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return;
        }
        // parse sees a view of a temporary string that ends with this statement, so its result
        // must not point into the text; an enum value does not. A value that is not a string is
        // treated like an unknown name.
        const std::optional<E> parsed = value->is_string() ? parse(value->get<std::string>()) : std::nullopt;
        if (!parsed) {
            problems_.Add(Path(key), std::string("expected one of ") + allowed);
            return;
        }
        field = *parsed;
    }

private:
    const Json& json_;
    std::string path_;
    Problems& problems_;
    std::vector<std::string> read_;
};

// The configured fields of GameSettings while a file is read; applied only when it is valid.
struct Staged {
    // The member names must equal those in GameSettings, because CopyConfiguration uses one set of
    // names for both sides. The zeros below remain only in Check; Apply first overwrites them with
    // the target's values.
    std::vector<std::shared_ptr<GameSettings::CarGameSetting>> carSettings;
    int _startingCredits = 0;
    int _creditsByEscaping = 0;
    int _creditsByCatching = 0;
    int _creditsByLose = 0;
    int _creditsByEach10Km = 0;
    int _creditsByCollectableItemGold = 0;
    int _creditsByCollectableItemSilver = 0;
    int _creditsByRewardedVideo = 0;
    int _fbDailyShareStartReward = 0;
    int _fbDailyShareIncrement = 0;
    int _fbDailyShareLimit = 0;
    int _fbDailyShareHours = 0;
    int _fbDailyInviteStartReward = 0;
    int _fbDailyInviteIncrement = 0;
    int _fbDailyInviteLimit = 0;
    int _fbDailyInviteHours = 0;
    int _dailyRewardedVideoStartReward = 0;
    int _dailyRewardedVideoIncrement = 0;
    int _dailyRewardedVideoLimit = 0;
    int _dailyRewardedVideoHours = 0;
};

// The match is exact, so "sharelink" gives nullopt and is reported as a problem.
std::optional<GameSettings::ForcedUnlockMode> ParseForcedUnlockMode(std::string_view name) {
    if (name == "None") {
        return GameSettings::ForcedUnlockMode::None;
    }
    if (name == "ShareLink") {
        return GameSettings::ForcedUnlockMode::ShareLink;
    }
    return std::nullopt;
}

// Folds the same letters as the catalogue's name comparison. The two must agree, or names that a
// look-up treats as equal would pass the duplicate check.
std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// A schedule or a single key that the text leaves out keeps the numbers passed in. The local
// reader ends with this function and reports stray keys under the schedule's own path.
void ReadSchedule(ObjectReader& parent, const std::string& key, int& startReward, int& increment, int& limit,
                  int& hours, Problems& problems) {
    const Json* value = parent.Member(key);
    if (value == nullptr) {
        return;
    }
    if (!value->is_object()) {
        problems.Add(parent.Path(key), "expected an object");
        return;
    }
    ObjectReader schedule(*value, parent.Path(key), problems);
    schedule.Amount("startReward", startReward);
    schedule.Amount("increment", increment);
    schedule.Amount("limit", limit);
    schedule.Amount("hours", hours);
}

// Returns an entry even for bad input; the reported problem makes ReadFile fail, and the staged
// cars are then thrown away. Only name is required, the other keys fall back to the defaults of
// CarGameSetting.
std::shared_ptr<GameSettings::CarGameSetting> ReadCar(const Json& json, const std::string& path,
                                                      std::map<std::string, std::string>& seenNames,
                                                      Problems& problems) {
    auto car = std::make_shared<GameSettings::CarGameSetting>();
    if (!json.is_object()) {
        problems.Add(path, "expected an object");
        return car;
    }
    ObjectReader reader(json, path, problems);
    const Json* name = reader.Member("name");
    // Each test relies on the ones before it, as get<std::string> throws on a value that is not a
    // string. A '/' in the name would add a level to the "Game/Cars/<name>" path.
    if (name == nullptr || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos) {
        problems.Add(reader.Path("name"), "expected a non-empty car name without '/'");
    } else {
        car->name = name->get<std::string>();
        // emplace keeps the first path when the folded name is already there. With "Taxi" in
        // carSettings[0] and "TAXI" in carSettings[3], the problem at carSettings[3].name points
        // back to carSettings[0]. Without this test a look-up could reach only one of the two.
        const auto [seen, added] = seenNames.emplace(LowerAscii(car->name), path);
        if (!added) {
            problems.Add(reader.Path("name"), "\"" + car->name + "\" is already the name of " + seen->second);
        }
    }
    reader.Integer("garageOrder", car->garageOrder);
    reader.Named<CarClass>("carClass", car->carClass, ParseCarClass, "\"A\", \"B\", \"C\"");
    reader.Named<CarGameState>("defaultState", car->defaultState, ParseCarGameState,
                                 "\"Unlocked\", \"Locked\"");
    reader.Flag("selectable", car->selectable);
    reader.Amount("credits", car->credits);
    reader.Flag("isPoliceCar", car->isPoliceCar);
    reader.Named<GameSettings::ForcedUnlockMode>("forcedUnlockMode", car->forcedUnlockMode,
                                                 ParseForcedUnlockMode, "\"None\", \"ShareLink\"");
    // Has to follow the reading of defaultState. The merge later replaces it with the saved state
    // if there is one.
    car->currentState = car->defaultState;
    return car;
}

// A missing carSettings key is no problem here and leaves the list empty. Check refuses such a
// text, while Apply accepts it and Initialize later stops creation.
void ReadCatalogue(ObjectReader& root, Staged& staged, Problems& problems) {
    const Json* cars = root.Member("carSettings");
    if (cars == nullptr) {
        return;
    }
    if (!cars->is_array()) {
        problems.Add("carSettings", "expected an array of cars");
        return;
    }
    // Lives for the whole array, so a repeated name is found however far apart the two cars are.
    std::map<std::string, std::string> seenNames;
    for (std::size_t i = 0; i < cars->size(); ++i) {
        staged.carSettings.push_back(
            ReadCar((*cars)[i], "carSettings[" + std::to_string(i) + "]", seenNames, problems));
    }
}

// A key not asked for here would be reported as unknown by the root reader in any text that sets
// it.
void ReadAmounts(ObjectReader& root, Staged& staged) {
    root.Amount("startingCredits", staged._startingCredits);
    root.Amount("creditsByEscaping", staged._creditsByEscaping);
    root.Amount("creditsByCatching", staged._creditsByCatching);
    root.Amount("creditsByLose", staged._creditsByLose);
    root.Amount("creditsByEach10Km", staged._creditsByEach10Km);
    root.Amount("creditsByCollectableItemGold", staged._creditsByCollectableItemGold);
    root.Amount("creditsByCollectableItemSilver", staged._creditsByCollectableItemSilver);
    root.Amount("creditsByRewardedVideo", staged._creditsByRewardedVideo);
}

// Copies the configured fields between the component and a staging record of the same names.
template <class From, class To>
void CopyConfiguration(const From& from, To& to) {
    // A new configured field needs a line here, a member in Staged and a read call, or its value
    // from the text is lost on the way to the component. carSettings copies pointers, so both
    // sides then share the same cars.
    to._startingCredits = from._startingCredits;
    to.carSettings = from.carSettings;
    to._creditsByEscaping = from._creditsByEscaping;
    to._creditsByCatching = from._creditsByCatching;
    to._creditsByLose = from._creditsByLose;
    to._creditsByEach10Km = from._creditsByEach10Km;
    to._creditsByCollectableItemGold = from._creditsByCollectableItemGold;
    to._creditsByCollectableItemSilver = from._creditsByCollectableItemSilver;
    to._creditsByRewardedVideo = from._creditsByRewardedVideo;
    to._fbDailyShareStartReward = from._fbDailyShareStartReward;
    to._fbDailyShareIncrement = from._fbDailyShareIncrement;
    to._fbDailyShareLimit = from._fbDailyShareLimit;
    to._fbDailyShareHours = from._fbDailyShareHours;
    to._fbDailyInviteStartReward = from._fbDailyInviteStartReward;
    to._fbDailyInviteIncrement = from._fbDailyInviteIncrement;
    to._fbDailyInviteLimit = from._fbDailyInviteLimit;
    to._fbDailyInviteHours = from._fbDailyInviteHours;
    to._dailyRewardedVideoStartReward = from._dailyRewardedVideoStartReward;
    to._dailyRewardedVideoIncrement = from._dailyRewardedVideoIncrement;
    to._dailyRewardedVideoLimit = from._dailyRewardedVideoLimit;
    to._dailyRewardedVideoHours = from._dailyRewardedVideoHours;
}

// Reads `text` over `staged` (which holds the defaults of keys the text leaves out); false with
// every problem in *error when the text is malformed.
bool ReadFile(std::string_view text, Staged& staged, std::string* error) {
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // parse errors, and numbers past the double range
        if (error != nullptr) {
            *error = std::string("not JSON: ") + e.what();
        }
        return false;
    }
    // Declared outside the block that holds root, so root's destructor has added its unknown keys
    // before Any is asked.
    Problems problems;
    if (!json.is_object()) {
        problems.Add("(root)", "expected an object");
    } else {
        ObjectReader root(json, "", problems);
        ReadAmounts(root, staged);
        ReadSchedule(root, "fbDailyShare", staged._fbDailyShareStartReward, staged._fbDailyShareIncrement,
                     staged._fbDailyShareLimit, staged._fbDailyShareHours, problems);
        ReadSchedule(root, "fbDailyInvite", staged._fbDailyInviteStartReward, staged._fbDailyInviteIncrement,
                     staged._fbDailyInviteLimit, staged._fbDailyInviteHours, problems);
        ReadSchedule(root, "dailyRewardedVideo", staged._dailyRewardedVideoStartReward,
                     staged._dailyRewardedVideoIncrement, staged._dailyRewardedVideoLimit,
                     staged._dailyRewardedVideoHours, problems);
        ReadCatalogue(root, staged, problems);
    }
    // A null error is allowed, and on success the caller's string is left as it was.
    if (problems.Any() && error != nullptr) {
        *error = problems.Text();
    }
    return !problems.Any();
}

}  // namespace

bool GameSettingsFile::Apply(std::string_view text, GameSettings& target, std::string* error) {
    Staged staged;
    // Starting from the target's own values lets a key that the text leaves out keep what the
    // component already had.
    CopyConfiguration(target, staged);
    // Drops only the staged pointers, so the target keeps its cars if reading fails. Without this
    // the new cars would be appended to the old ones.
    staged.carSettings.clear();
    if (!ReadFile(text, staged, error)) {
        return false;
    }
    // The target changes only here, after the whole text has passed.
    CopyConfiguration(staged, target);
    return true;
}

// Stricter than Apply: besides being well formed, the text must offer at least one selectable
// civil car and one selectable police car, so the first-car queries for either role find an entry.
bool GameSettingsFile::Check(std::string_view text, std::string* error) {
    Staged staged;
    if (!ReadFile(text, staged, error)) {
        return false;
    }
    const auto selectable = [&](bool police) {
        return std::any_of(staged.carSettings.begin(), staged.carSettings.end(),
                           [police](const auto& car) { return car->selectable && car->isPoliceCar == police; });
    };
    // The first gap found is the one reported, and an empty catalogue is tested first because it
    // would fail the other two tests as well. A car with only a name counts as a selectable civil
    // one, by the defaults of CarGameSetting.
    const char* missing = staged.carSettings.empty() ? "the catalogue holds no car"
                          : !selectable(false)       ? "the catalogue holds no selectable civil car"
                          : !selectable(true)        ? "the catalogue holds no selectable police car"
                                                     : nullptr;
    if (missing != nullptr && error != nullptr) {
        *error = std::string("carSettings: ") + missing;
    }
    return missing == nullptr;
}

// Apply and Check take text rather than a path; CreateFromFile gets that text here before it makes
// any object.
std::optional<std::string> GameSettingsFile::ReadText(const std::filesystem::path& file, std::string* error) {
    return engine::ReadFileText(file, error);
}

}  // namespace game
