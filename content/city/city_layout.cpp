/*
 * Generates a whole city from CityGeneratorParameters and computes a hash of the result. Generate
 * runs its steps in a fixed order, filling lists of one CityLayout that later steps read: street
 * lines become roads, the gaps between them become blocks, and blocks get buildings or trees;
 * crossings, lights, routes and outer bounds follow. One CityRandom goes through the steps that
 * draw, so an added, dropped or moved draw changes what is drawn after it. Ground positions are
 * Vector2 values whose y is the world's z.
 */
#include "content/city/city_layout.hpp"

#include "content/city/city_random.hpp"
#include "content/city/city_routes.hpp"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;

using Parameters = CityGeneratorParameters;

// Index of the middle line, and also the number of spacings on each side of it. MakeLines fills
// indices 0 to 2 * kMid, which matches the array only while kLines is odd.
constexpr int kMid = CityLayout::kLines / 2;

bool IsMainLine(int index) {
    return index % 3 == 0;
}

// Street positions from -ringHalf to +ringHalf with 0 in the middle and uneven spacing.
void MakeLines(const Parameters::Streets& streets, CityRandom& random, std::vector<float>& positions,
               std::vector<float>& widths) {
    positions.assign(CityLayout::kLines, 0.0f);
    // The weights of a side must all be drawn before its positions can be set, since each spacing
    // is its weight's share of the total: with a total of 6, a weight of 0.9 gives 560 * 0.9 / 6 =
    // 84 m.
    for (int side : {-1, 1}) {
        float weights[kMid];
        float total = 0.0f;
        for (float& weight : weights) {
            weight = random.Range(streets.spacingWeightMin, streets.spacingWeightMax);
            total += weight;
        }
        float at = 0.0f;
        for (int k = 1; k <= kMid; ++k) {
            at += streets.ringHalf * weights[k - 1] / total;
            // Counting outwards from the middle on both sides leaves the positions in ascending
            // order, which the block loops rely on. The outermost line is set to ringHalf itself,
            // not the running sum, so rounding cannot move the ring.
            positions[static_cast<std::size_t>(kMid + side * k)] =
                k == kMid ? side * streets.ringHalf : side * at;
        }
    }
    widths.resize(CityLayout::kLines);
    for (int k = 0; k < CityLayout::kLines; ++k) {
        const float narrowest = IsMainLine(k) ? streets.mainRoadWidth : streets.sideStreetWidth;
        const int steps = IsMainLine(k) ? streets.mainRoadWidthSteps : streets.sideStreetWidthSteps;
        widths[static_cast<std::size_t>(k)] =
            narrowest + streets.widthStep * static_cast<float>(random.Range(0, steps));
    }
}

// Streets run on through half the width of the outer cross streets, so the ring's corner squares
// are covered. Roads are stored as columns, rows, then diagonals, and Hash depends on that order.
void MakeRoads(CityLayout& city) {
    const float zMin = city.rows.front() - city.rowWidths.front() * 0.5f;
    const float zMax = city.rows.back() + city.rowWidths.back() * 0.5f;
    const float xMin = city.columns.front() - city.columnWidths.front() * 0.5f;
    const float xMax = city.columns.back() + city.columnWidths.back() * 0.5f;
    for (int i = 0; i < CityLayout::kLines; ++i) {
        const float x = city.columns[static_cast<std::size_t>(i)];
        city.roads.push_back(
            {{x, zMin}, {x, zMax}, city.columnWidths[static_cast<std::size_t>(i)], IsMainLine(i), false});
    }
    for (int j = 0; j < CityLayout::kLines; ++j) {
        const float z = city.rows[static_cast<std::size_t>(j)];
        city.roads.push_back(
            {{xMin, z}, {xMax, z}, city.rowWidths[static_cast<std::size_t>(j)], IsMainLine(j), false});
    }
    const int last = CityLayout::kLines - 1;
    // Two avenues across the city and four chamfers that round the ring's corners; every end
    // lies on a junction of two main roads, so the strips' end corners stay inside it.
    const int diagonals[][4] = {{3, 0, 9, last}, {0, 9, last, 3},    {0, 3, 3, 0},
                                {9, 0, last, 3}, {last, 9, 9, last}, {3, last, 0, 9}};
    // Each entry is the column and row of the start, then of the end: {3, 0, 9, last} runs from
    // column 3 on the first row to column 9 on the last.
    for (const auto& d : diagonals) {
        city.roads.push_back({city.Node(d[0], d[1]), city.Node(d[2], d[3]),
                              city.parameters.streets.diagonalWidth, true, true});
    }
}

// `widen` applies to both sides of the strip, hence twice: with the defaults MakeBlocks cuts 16 m
// strips, while MakeLots passes 3 + 1 and gets 24 m.
std::vector<CityPolygon> DiagonalCuts(const CityLayout& city, float widen) {
    std::vector<CityPolygon> cuts;
    for (const CityRoad& road : city.roads) {
        if (road.diagonal) {
            cuts.push_back(CityPolygon::Strip(road.a, road.b, road.width + 2.0f * widen));
        }
    }
    return cuts;
}

// One draw decides the lot, with the two shares laid end to end from 0: by default a roll below
// 0.07 is a park, one from there up to 0.12 a plaza, and the rest get buildings.
CityBlock::Kind PickKind(const Parameters::Blocks& blocks, CityRandom& random) {
    const float roll = random.Value();
    if (roll < blocks.parkShare) {
        return CityBlock::Kind::Park;
    }
    return roll < blocks.parkShare + blocks.plazaShare ? CityBlock::Kind::Plaza : CityBlock::Kind::Buildings;
}

// A block starts as the rectangle between the edges of its four streets, so its pieces still
// include the pavement. The kind takes one draw per block, however the block is cut afterwards.
void MakeBlocks(CityLayout& city, CityRandom& random) {
    const std::vector<CityPolygon> cuts = DiagonalCuts(city, 0.0f);
    for (int i = 0; i + 1 < CityLayout::kLines; ++i) {
        for (int j = 0; j + 1 < CityLayout::kLines; ++j) {
            const auto ui = static_cast<std::size_t>(i);
            const auto uj = static_cast<std::size_t>(j);
            CityBlock block;
            block.column = i;
            block.row = j;
            block.kind = PickKind(city.parameters.blocks, random);
            block.pieces.push_back(CityPolygon::Rectangle(
                city.columns[ui] + city.columnWidths[ui] * 0.5f, city.rows[uj] + city.rowWidths[uj] * 0.5f,
                city.columns[ui + 1] - city.columnWidths[ui + 1] * 0.5f,
                city.rows[uj + 1] - city.rowWidths[uj + 1] * 0.5f));
            // Each diagonal is taken from what the earlier ones left. A block can end up with
            // several pieces or none; it is stored with its kind either way.
            for (const CityPolygon& cut : cuts) {
                std::vector<CityPolygon> next;
                for (const CityPolygon& piece : block.pieces) {
                    for (CityPolygon& part : piece.Subtract(cut, city.parameters.blocks.minPieceArea)) {
                        next.push_back(std::move(part));
                    }
                }
                block.pieces = std::move(next);
            }
            city.blocks.push_back(std::move(block));
        }
    }
}

// Taller towers downtown, low houses at the edge.
int PickFloors(const Parameters::Buildings& buildings, CityRandom& random, Vector2 center) {
    const float r = center.Magnitude() / buildings.downtownRadius;
    // The bonus falls off as a bell curve around the centre. By default the spread is 26 at the
    // centre and 4 + 22 / e, about 12.1, at 380 m; cut to 12, that gives 2 to 13 storeys. An
    // edgeFloorSpread of at least 1 keeps the cut value above 0.
    const float top = buildings.edgeFloorSpread + buildings.downtownFloorSpread * std::exp(-r * r);
    return buildings.minFloors + random.Range(0, static_cast<int>(top));
}

// Draws in a fixed order: gap, storeys, style. A plot that is too small stops after the gap, while
// one refused because of a diagonal has already drawn all three, so that refusal does not shift
// the numbers for later plots.
void AddBuilding(CityLayout& city, CityRandom& random, const std::vector<CityPolygon>& keepOut, float minX,
                 float minZ, float maxX, float maxZ) {
    const Parameters::Buildings& kit = city.parameters.buildings;
    const float gap = random.Range(kit.gapMin, kit.gapMax);
    const auto snap = [](float length) {
        return std::floor(length / CityLayout::kWindowSpacing) * CityLayout::kWindowSpacing;
    };
    CityBuilding building;
    building.size = {snap(maxX - minX - 2.0f * gap), snap(maxZ - minZ - 2.0f * gap)};
    // Sides shorter than two window spacings are not built. A plot narrower than its two gaps
    // gives a negative size and is dropped here as well.
    if (building.size.x < 2.0f * CityLayout::kWindowSpacing ||
        building.size.y < 2.0f * CityLayout::kWindowSpacing) {
        return;
    }
    building.center = {(minX + maxX) * 0.5f, (minZ + maxZ) * 0.5f};
    building.floors = PickFloors(kit, random, building.center);
    building.style = random.Range(0, CityLayout::kFacadeStyles);
    const Vector2 half = building.size * 0.5f;
    const CityPolygon footprint =
        CityPolygon::Rectangle(building.center.x - half.x, building.center.y - half.y,
                               building.center.x + half.x, building.center.y + half.y);
    for (const CityPolygon& road : keepOut) {
        if (road.Overlaps(footprint)) {
            return;
        }
    }
    city.buildings.push_back(building);
}

// Cuts the block's inner rectangle into one or two rows of lots along its longer side.
void MakeBuildings(CityLayout& city, CityRandom& random, const CityBlock& block,
                   const std::vector<CityPolygon>& keepOut) {
    const auto ui = static_cast<std::size_t>(block.column);
    const auto uj = static_cast<std::size_t>(block.row);
    const Parameters::Buildings& kit = city.parameters.buildings;
    // The inner rectangle comes from the streets, not from the block's pieces, so diagonals are
    // ignored here; AddBuilding drops the buildings that would overlap one, using `keepOut`.
    const float inset = city.parameters.streets.sidewalk + kit.setback;
    const float minX = city.columns[ui] + city.columnWidths[ui] * 0.5f + inset;
    const float maxX = city.columns[ui + 1] - city.columnWidths[ui + 1] * 0.5f - inset;
    const float minZ = city.rows[uj] + city.rowWidths[uj] * 0.5f + inset;
    const float maxZ = city.rows[uj + 1] - city.rowWidths[uj + 1] * 0.5f - inset;
    const bool alongX = (maxX - minX) >= (maxZ - minZ);
    const float length = alongX ? maxX - minX : maxZ - minZ;
    const float depth = alongX ? maxZ - minZ : maxX - minX;
    const int rowsOfLots = depth > kit.twoRowDepth ? 2 : 1;
    float at = 0.0f;
    while (length - at >= kit.plotShortest) {
        float lot = random.Range(kit.plotMin, kit.plotMax);
        // A rest too short for a plot is merged, which also catches a draw longer than what is
        // left. With 70 m and draws of 25, 20 and 15, the third would leave 10 m, under the
        // default 12, so it grows to 25. The last plot can therefore exceed plotMax.
        if (length - at - lot < kit.plotShortest) {
            lot = length - at;
        }
        for (int r = 0; r < rowsOfLots; ++r) {
            const float d0 = depth * static_cast<float>(r) / static_cast<float>(rowsOfLots);
            const float d1 = depth * static_cast<float>(r + 1) / static_cast<float>(rowsOfLots);
            if (alongX) {
                AddBuilding(city, random, keepOut, minX + at, minZ + d0, minX + at + lot, minZ + d1);
            } else {
                AddBuilding(city, random, keepOut, minX + d0, minZ + at, minX + d1, minZ + at + lot);
            }
        }
        at += lot;
    }
}

void MakeParkTrees(CityLayout& city, CityRandom& random, const CityBlock& block) {
    for (const CityPolygon& piece : block.pieces) {
        const CityPolygon inner =
            piece.Inset(city.parameters.streets.sidewalk + city.parameters.blocks.treeInset);
        // A piece too narrow for the inset has no points left, and front() below needs at least
        // one.
        if (inner.points.empty()) {
            continue;
        }
        Vector2 lo = inner.points.front();
        Vector2 hi = lo;
        for (const Vector2 p : inner.points) {
            lo = Vector2::Min(lo, p);
            hi = Vector2::Max(hi, p);
        }
        for (int t = 0; t < city.parameters.blocks.treeTries; ++t) {
            // Points are drawn in the bounding box and kept only inside the inset piece, so
            // treeTries is an upper limit, not a count. The braces fix the order of the two draws,
            // x first; as arguments of a plain function call their order would be open.
            const Vector2 p{random.Range(lo.x, hi.x), random.Range(lo.y, hi.y)};
            if (inner.Contains(p)) {
                city.trees.push_back(p);
            }
        }
    }
}

void MakeLots(CityLayout& city, CityRandom& random) {
    // Widened by the same pavement and setback that MakeBuildings takes off at the streets, so
    // both kinds of road get the same clearance.
    const std::vector<CityPolygon> keepOut =
        DiagonalCuts(city, city.parameters.streets.sidewalk + city.parameters.buildings.setback);
    for (const CityBlock& block : city.blocks) {
        switch (block.kind) {
            case CityBlock::Kind::Buildings:
                MakeBuildings(city, random, block, keepOut);
                break;
            case CityBlock::Kind::Park:
                MakeParkTrees(city, random, block);
                break;
            case CityBlock::Kind::Plaza:
                break;
        }
    }
}

// Crossings on every arm of every grid junction, just outside the junction square.
void MakeCrossings(CityLayout& city) {
    const float depth = city.parameters.furniture.crossingDepth;
    const float gap = city.parameters.furniture.crossingGap;
    for (int i = 0; i < CityLayout::kLines; ++i) {
        for (int j = 0; j < CityLayout::kLines; ++j) {
            const float x = city.columns[static_cast<std::size_t>(i)];
            const float z = city.rows[static_cast<std::size_t>(j)];
            const float wx = city.columnWidths[static_cast<std::size_t>(i)];
            const float wz = city.rowWidths[static_cast<std::size_t>(j)];
            // Distance between the centres of junction and crossing: for an 18 m street the
            // defaults give 9 + 1 + 1.5 = 11.5 m, so the crossing covers 10 to 13 m and starts 1 m
            // past the junction square.
            const float offX = wx * 0.5f + gap + depth * 0.5f;
            const float offZ = wz * 0.5f + gap + depth * 0.5f;
            const CityCrossing arms[] = {{{x, z + offZ}, {wx, depth}, true},
                                         {{x, z - offZ}, {wx, depth}, true},
                                         {{x + offX, z}, {depth, wz}, false},
                                         {{x - offX, z}, {depth, wz}, false}};
            // In the order of `arms`: +z, -z, +x, -x. Lines on the ring have no street beyond
            // them, so those arms are skipped.
            const int ends[] = {j + 1 < CityLayout::kLines, j > 0, i + 1 < CityLayout::kLines, i > 0};
            for (int a = 0; a < 4; ++a) {
                if (ends[a] != 0 && !city.IsOnDiagonal(arms[a].center, 2.0f)) {
                    city.crossings.push_back(arms[a]);
                }
            }
        }
    }
}

// True when `p` lies within `margin` of a road other than the grid street it stands beside (the
// one along `alongZ` whose centre line is at `line`). The pole's own street is `lightKerbOffset`
// away by construction, so only the others are held to the clearance.
bool IsNearOtherRoad(const CityLayout& city, Vector2 p, bool alongZ, float line, float margin) {
    constexpr float kSameLine = 0.01f;  // metres; both sides come from the same grid value
    return std::any_of(city.roads.begin(), city.roads.end(), [&](const CityRoad& road) {
        const bool own = !road.diagonal &&
                         (alongZ ? std::fabs(road.a.x - line) < kSameLine && std::fabs(road.b.x - line) < kSameLine
                                 : std::fabs(road.a.y - line) < kSameLine && std::fabs(road.b.y - line) < kSameLine);
        return !own && road.Surface().Contains(p, margin);
    });
}

// Poles on both pavements of every grid street, staggered, away from junctions and avenues.
void MakeLights(CityLayout& city) {
    const Parameters::Furniture& f = city.parameters.furniture;
    const auto addAlong = [&city, &f](bool alongZ, float line, float halfWidth,
                                      const std::vector<float>& cross,
                                      const std::vector<float>& crossWidths) {
        for (std::size_t m = 0; m + 1 < cross.size(); ++m) {
            const float from = cross[m] + crossWidths[m] * 0.5f + f.lightJunctionClearance;
            const float to = cross[m + 1] - crossWidths[m + 1] * 0.5f - f.lightJunctionClearance;
            int n = 0;
            // Half the spacing per step with alternating sides puts the poles of one pavement a
            // full lightSpacing apart: from 17 to 77 m, the default 50 gives places at 17, 42 and
            // 67. `n` also counts refused places, so the others keep their sides. lightSpacing
            // must be above 0 for the loop to advance.
            for (float at = from; at <= to; at += f.lightSpacing * 0.5f, ++n) {
                const float side = n % 2 == 0 ? 1.0f : -1.0f;
                const float offset = line + side * (halfWidth + f.lightKerbOffset);
                const Vector2 p = alongZ ? Vector2{offset, at} : Vector2{at, offset};
                // By default a pole stands 0.7 m from its own kerb, inside the 1.5 m clearance, so
                // without the exemption for its own street no pole would pass.
                if (!city.IsOnRoad(p) && !IsNearOtherRoad(city, p, alongZ, line, f.lightRoadClearance)) {
                    city.lights.push_back(p);
                }
            }
        }
    };
    for (std::size_t i = 0; i < city.columns.size(); ++i) {
        addAlong(true, city.columns[i], city.columnWidths[i] * 0.5f, city.rows, city.rowWidths);
    }
    for (std::size_t j = 0; j < city.rows.size(); ++j) {
        addAlong(false, city.rows[j], city.rowWidths[j] * 0.5f, city.columns, city.columnWidths);
    }
}

void MakeBounds(CityLayout& city) {
    // `wall` is where the side walls' inner faces stand. With a ringHalf of 560 m and a widest
    // ring street of 22 m it is 571 + 60 = 631, and the span is 2 * (631 + 40) = 1342 m, which
    // reaches the outer faces and closes the corners.
    const float half = city.HalfExtent();
    const float wall = half + 60.0f;
    const float span = 2.0f * (wall + 40.0f);
    city.bounds = {{"Bounds_North", {0.0f, 100.0f, wall + 20.0f}, {span, 300.0f, 40.0f}},
                   {"Bounds_South", {0.0f, 100.0f, -wall - 20.0f}, {span, 300.0f, 40.0f}},
                   {"Bounds_East", {wall + 20.0f, 100.0f, 0.0f}, {40.0f, 300.0f, span}},
                   {"Bounds_West", {-wall - 20.0f, 100.0f, 0.0f}, {40.0f, 300.0f, span}},
                   {"Bounds_Below", {0.0f, -40.0f, 0.0f}, {span, 20.0f, span}}};
}

// Running 64-bit hash over raw bytes, in which the order of the Add calls matters. Floats go in as
// their bits, so even a rounding difference counts, and vectors go in component by component.
class Hasher {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * 0x100000001B3ULL;
        }
    }
    void Add(float v) { Add(&v, sizeof v); }
    void Add(int v) { Add(&v, sizeof v); }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    [[nodiscard]] std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

}  // namespace

float CityBuilding::Height() const {
    return static_cast<float>(floors) * CityLayout::kFloorHeight;
}

// The parameters are stored first because the steps read them from the city. Roads must exist
// before blocks are cut and before crossings and lights are tested against them. Crossings and
// lights take no random numbers, so their settings leave the sequence for the routes where it was.
CityLayout CityLayout::Generate(const CityGeneratorParameters& parameters) {
    CityLayout city;
    city.seed = parameters.seed;
    city.parameters = parameters;
    // Going through uint32_t keeps a negative seed from being sign-extended: -1 becomes
    // 4294967295, not the largest 64-bit value.
    CityRandom random(static_cast<std::uint64_t>(static_cast<std::uint32_t>(parameters.seed)));
    MakeLines(parameters.streets, random, city.columns, city.columnWidths);
    MakeLines(parameters.streets, random, city.rows, city.rowWidths);
    MakeRoads(city);
    MakeBlocks(city, random);
    MakeLots(city, random);
    MakeCrossings(city);
    MakeLights(city);
    CityRoutes::Plan(city, random);
    MakeBounds(city);
    return city;
}

CityLayout CityLayout::Generate(int seed) {
    CityGeneratorParameters parameters;
    parameters.seed = seed;
    return Generate(parameters);
}

Vector2 CityLayout::Node(int i, int j) const {
    return {columns[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]};
}

bool CityLayout::IsOnRoad(Vector2 point, float margin) const {
    return std::any_of(roads.begin(), roads.end(),
                       [&](const CityRoad& road) { return road.Surface().Contains(point, margin); });
}

bool CityLayout::IsOnDiagonal(Vector2 point, float margin) const {
    return std::any_of(roads.begin(), roads.end(), [&](const CityRoad& road) {
        return road.diagonal && road.Surface().Contains(point, margin);
    });
}

float CityLayout::HalfExtent() const {
    return parameters.streets.ringHalf +
           std::max({columnWidths.front(), columnWidths.back(), rowWidths.front(), rowWidths.back()}) * 0.5f;
}

// Elements are added in list order, so storing the same city in another order changes the value.
// Crossings count by their centre only, and the bounds are not included.
std::uint64_t CityLayout::Hash() const {
    Hasher h;
    h.Add(seed);
    for (const CityRoad& road : roads) {
        h.Add(road.a);
        h.Add(road.b);
        h.Add(road.width);
    }
    for (const CityBlock& block : blocks) {
        h.Add(static_cast<int>(block.kind));
        for (const CityPolygon& piece : block.pieces) {
            for (const Vector2 p : piece.points) {
                h.Add(p);
            }
        }
    }
    for (const CityBuilding& b : buildings) {
        h.Add(b.center);
        h.Add(b.size);
        h.Add(b.floors);
        h.Add(b.style);
    }
    for (const CityCrossing& c : crossings) {
        h.Add(c.center);
    }
    for (const Vector2 p : lights) {
        h.Add(p);
    }
    for (const Vector2 p : trees) {
        h.Add(p);
    }
    for (const Vector3 p : mainRoute.points) {
        h.Add(p);
    }
    for (const CityRoute& route : patrolRoutes) {
        for (const Vector3 p : route.points) {
            h.Add(p);
        }
    }
    // Spawn points go in before barricades, and gold before silver below; both orders are part of
    // the hash.
    for (const auto* poses : {&spawnPoints, &barricades}) {
        for (const CityPose& pose : *poses) {
            h.Add(pose.position);
            h.Add(pose.forward);
        }
    }
    for (const CityCoinGroup& group : coinGroups) {
        for (const auto* coins : {&group.gold, &group.silver}) {
            for (const Vector3 p : *coins) {
                h.Add(p);
            }
        }
    }
    return h.value();
}

}  // namespace content
