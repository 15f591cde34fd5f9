/*
 * Turns the text of a JSON settings file into checked CityGeneratorParameters, or into a list of
 * problems. Parsing starts from the defaults; a GroupReader for each JSON object copies usable
 * members over them, notes which keys were looked up and appends faults to one shared list. Checks
 * that compare fields with each other run once the single fields have passed. The parameters reach
 * the result only if the list is still empty, so a caller gets the whole file or plain defaults
 * with the reasons.
 */
#include "content/city/city_generator_parameters.hpp"

#include "content/city/city_layout.hpp"
#include "engine/core/file_text.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace content {
namespace {

using Json = nlohmann::json;

// Reads the members of one object of the file, each checked against its type and range; a member
// never read is an unknown key. Faults are recorded under "<group>.<key>".
class GroupReader {
public:
    // Keeps references to the object and the problem list, so both must outlive the reader; in
    // ParseCityGenerator the document and the result do.
    GroupReader(const Json& object, std::string group, std::vector<std::string>& problems)
        : object_(object), group_(std::move(group)), problems_(problems) {}

    // The member `key` as a number in min..max, into `out` (kept when missing or unusable).
    void Number(const char* key, double min, double max, const char* unit, float& out) {
        if (const auto number = Read(key, min, max, unit, false)) {
            out = static_cast<float>(*number);
        }
    }

    // The member `key` as a whole number in min..max, into `out`.
    void Integer(const char* key, double min, double max, int& out) {
        if (const auto number = Read(key, min, max, "", true)) {
            out = static_cast<int>(*number);
        }
    }

    // An object member of this one, for a nested reader; nullptr (recorded) when not an object.
    const Json* Group(const char* key) {
        // A missing group gives nullptr without a problem, since keys are optional; only a member
        // of another type is recorded.
        const Json* value = Member(key);
        if (value != nullptr && !value->is_object()) {
            Problem(key, "expected an object");
            return nullptr;
        }
        return value;
    }

    // Must run after the last read of the object, because a key not looked up by then counts as
    // unknown, nested groups included.
    void ReportUnknownKeys() {
        for (const auto& item : object_.items()) {
            if (read_.count(item.key()) == 0) {
                Problem(item.key(), "unknown key");
            }
        }
    }

    void Problem(const std::string& key, const std::string& reason) {
        problems_.push_back(fmt::format("{}{}: {}", group_.empty() ? "" : group_ + ".", key, reason));
    }

private:
    const Json* Member(const char* key) {
        // Marked as read before the lookup and the type check, so a known key with a bad value
        // gives one problem and is not also called unknown.
        read_.insert(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Shared by Number and Integer: nullopt means missing (silent) or unusable (recorded), and
    // either way the caller leaves its field alone. The unit is glued to the upper limit, so unit
    // texts bring their own leading space.
    std::optional<double> Read(const char* key, double min, double max, const char* unit, bool whole) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        const char* kind = whole ? "a whole number" : "a number";
        // The whole-number test depends on how the JSON number is written: 24 passes, while 24.0
        // is stored as floating point and refused.
        if (!value->is_number() || (whole && !value->is_number_integer())) {
            Problem(key, fmt::format("expected {} {}..{}{}", kind, min, max, unit));
            return std::nullopt;
        }
        // Compared as read (a double): a float or int cast of a huge value is undefined.
        const double number = value->get<double>();
        // NaN compares false with both limits, so the range test alone would let it through. The
        // limits themselves are allowed.
        if (!std::isfinite(number) || number < min || number > max) {
            Problem(key, fmt::format("{} is outside {}..{}{}", number, min, max, unit));
            return std::nullopt;
        }
        return number;
    }

    const Json& object_;
    std::string group_;
    std::vector<std::string>& problems_;
    std::set<std::string> read_;
};

// A field needs its line here: without one, its key in the file is reported as unknown. The limits
// restate those in the field descriptions, so the two must change together.
void ReadStreets(GroupReader& r, CityGeneratorParameters::Streets& s) {
    r.Number("ringHalf", 200.0, 2000.0, " m", s.ringHalf);
    r.Number("spacingWeightMin", 0.1, 10.0, "", s.spacingWeightMin);
    r.Number("spacingWeightMax", 0.1, 10.0, "", s.spacingWeightMax);
    r.Number("mainRoadWidth", 6.0, 40.0, " m", s.mainRoadWidth);
    r.Integer("mainRoadWidthSteps", 1.0, 10.0, s.mainRoadWidthSteps);
    r.Number("sideStreetWidth", 4.0, 30.0, " m", s.sideStreetWidth);
    r.Integer("sideStreetWidthSteps", 1.0, 10.0, s.sideStreetWidthSteps);
    r.Number("widthStep", 0.0, 10.0, " m", s.widthStep);
    r.Number("diagonalWidth", 4.0, 40.0, " m", s.diagonalWidth);
    r.Number("sidewalk", 0.5, 10.0, " m", s.sidewalk);
}

void ReadBlocks(GroupReader& r, CityGeneratorParameters::Blocks& b) {
    r.Number("parkShare", 0.0, 1.0, "", b.parkShare);
    r.Number("plazaShare", 0.0, 1.0, "", b.plazaShare);
    r.Number("minPieceArea", 1.0, 10000.0, " m²", b.minPieceArea);
    r.Integer("treeTries", 0.0, 1000.0, b.treeTries);
    r.Number("treeInset", 0.0, 50.0, " m", b.treeInset);
}

void ReadBuildings(GroupReader& r, CityGeneratorParameters::Buildings& b) {
    r.Number("setback", 0.0, 20.0, " m", b.setback);
    r.Number("gapMin", 0.0, 10.0, " m", b.gapMin);
    r.Number("gapMax", 0.0, 10.0, " m", b.gapMax);
    r.Number("plotMin", 1.0, 200.0, " m", b.plotMin);
    r.Number("plotMax", 1.0, 200.0, " m", b.plotMax);
    r.Number("plotShortest", 1.0, 200.0, " m", b.plotShortest);
    r.Number("twoRowDepth", 1.0, 1000.0, " m", b.twoRowDepth);
    r.Integer("minFloors", 1.0, 50.0, b.minFloors);
    r.Number("edgeFloorSpread", 1.0, 100.0, "", b.edgeFloorSpread);
    r.Number("downtownFloorSpread", 0.0, 100.0, "", b.downtownFloorSpread);
    r.Number("downtownRadius", 1.0, 5000.0, " m", b.downtownRadius);
}

void ReadFurniture(GroupReader& r, CityGeneratorParameters::Furniture& f) {
    r.Number("lightSpacing", 2.0, 1000.0, " m", f.lightSpacing);
    r.Number("lightJunctionClearance", 0.0, 100.0, " m", f.lightJunctionClearance);
    r.Number("lightKerbOffset", 0.0, 10.0, " m", f.lightKerbOffset);
    r.Number("lightRoadClearance", 0.0, 10.0, " m", f.lightRoadClearance);
    r.Number("crossingDepth", 0.5, 10.0, " m", f.crossingDepth);
    r.Number("crossingGap", 0.0, 20.0, " m", f.crossingGap);
}

void ReadRoutes(GroupReader& r, CityGeneratorParameters::Routes& routes) {
    r.Number("cornerCut", 0.0, 50.0, " m", routes.cornerCut);
    r.Number("pointSpacing", 5.0, 500.0, " m", routes.pointSpacing);
}

// Reads the group `key` of the document with `read`, when present.
template <typename Group>
void ReadGroup(GroupReader& document, const char* key, void (*read)(GroupReader&, Group&), Group& out,
               std::vector<std::string>& problems) {
    // A missing or mistyped group skips the whole body, which leaves `out` at its defaults.
    if (const Json* object = document.Group(key)) {
        GroupReader reader(*object, key, problems);
        read(reader, out);
        reader.ReportUnknownKeys();
    }
}

// The faults no single field shows: empty draw ranges, and streets so wide that a lot between
// the two closest streets would vanish.
void CheckTogether(const CityGeneratorParameters& p, std::vector<std::string>& problems) {
    // Equal ends pass. A gapMin of 3 with a gapMax of 2 gives "buildings.gapMin: 3 is above
    // buildings.gapMax (2)".
    const auto ordered = [&problems](const char* group, const char* min, float lo, const char* max,
                                     float hi) {
        if (lo > hi) {
            problems.push_back(fmt::format("{}.{}: {} is above {}.{} ({})", group, min, lo, group, max, hi));
        }
    };
    ordered("streets", "spacingWeightMin", p.streets.spacingWeightMin, "spacingWeightMax",
            p.streets.spacingWeightMax);
    ordered("buildings", "gapMin", p.buildings.gapMin, "gapMax", p.buildings.gapMax);
    ordered("buildings", "plotMin", p.buildings.plotMin, "plotMax", p.buildings.plotMax);
    if (p.blocks.parkShare + p.blocks.plazaShare > 1.0f) {
        problems.push_back(
            fmt::format("blocks.plazaShare: parks and plazas share {} of the lots, more than 1",
                        p.blocks.parkShare + p.blocks.plazaShare));
    }
    // Each half of the grid splits ringHalf by kLines / 2 weights; the closest two streets are
    // one least weight against the rest at their most.
    const int perSide = CityLayout::kLines / 2;
    const CityGeneratorParameters::Streets& s = p.streets;
    // Were perSide 6, the defaults would give 560 * 0.8 / (0.8 + 5 * 1.2), about 65.9 m.
    const float closest = s.ringHalf * s.spacingWeightMin /
                          (s.spacingWeightMin + static_cast<float>(perSide - 1) * s.spacingWeightMax);
    // A count of N widths has N - 1 steps between them: the default 3 widths are 18, 20 and 22 m,
    // so 22 is the widest.
    const float widest = s.mainRoadWidth + s.widthStep * static_cast<float>(s.mainRoadWidthSteps - 1);
    // Half a road and one pavement come off the gap at each end: by default 22 + 2 * 3 = 28 m must
    // stay below the closest spacing. Equality fails as well, since the lot would have no inside.
    if (widest + 2.0f * s.sidewalk >= closest) {
        problems.push_back(fmt::format(
            "streets: main roads up to {} m wide with {} m pavements leave no lot between the closest "
            "streets ({} m apart)",
            widest, s.sidewalk, closest));
    }
}

}  // namespace

std::string CityGeneratorFile::ProblemText() const {
    std::string text;
    for (const std::string& problem : problems) {
        text += (text.empty() ? "" : "\n") + problem;
    }
    return text;
}

CityGeneratorFile ParseCityGenerator(std::string_view text) {
    CityGeneratorFile file;
    // With exceptions switched off, a syntax error yields a discarded value, tested next, where
    // the default would be to throw.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        file.problems.emplace_back(document.is_discarded() ? "not valid JSON" : "expected a JSON object");
        return file;
    }
    CityGeneratorParameters p;
    GroupReader reader(document, "", file.problems);
    // A 32-bit int fits a double exactly, so the limits lose nothing in the conversion and the
    // full range of seeds is accepted.
    reader.Integer("seed", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), p.seed);
    ReadGroup(reader, "streets", ReadStreets, p.streets, file.problems);
    ReadGroup(reader, "blocks", ReadBlocks, p.blocks, file.problems);
    ReadGroup(reader, "buildings", ReadBuildings, p.buildings, file.problems);
    ReadGroup(reader, "furniture", ReadFurniture, p.furniture, file.problems);
    ReadGroup(reader, "routes", ReadRoutes, p.routes, file.problems);
    reader.ReportUnknownKeys();
    // A field that failed still holds its default in `p`, so comparing it could blame values the
    // file does not contain: a gapMin of 3 beside a mistyped gapMax would be measured against the
    // default 2.
    if (file.problems.empty()) {
        CheckTogether(p, file.problems);
    }
    if (file.problems.empty()) {
        file.parameters = p;
    }
    return file;
}

CityGeneratorFile LoadCityGenerator(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = engine::ReadFileText(file, &error);
    if (!text) {
        CityGeneratorFile result;
        result.problems.push_back(error);
        return result;
    }
    CityGeneratorFile result = ParseCityGenerator(*text);
    for (std::string& problem : result.problems) {
        problem = file.string() + ": " + problem;
    }
    return result;
}

}  // namespace content
