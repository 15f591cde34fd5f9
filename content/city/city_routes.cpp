/*
 * Turns a laid-out street grid into what runs and stands along it, writing the results back into
 * the CityLayout. Planning first builds closed routes from grid nodes, then cuts the streets into
 * free spans, shuffles them and hands each span to at most one use: barricade, spawn point or coin
 * group. All choices draw from one CityRandom stream, so the number and order of draws are part of
 * the result: an extra draw anywhere changes everything planned after it. ControlPoints uses no
 * randomness and also serves other closed paths.
 */
#include "content/city/city_routes.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_random.hpp"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kRouteHeight = 0.0f;
constexpr float kSpawnHeight = 0.5f;
constexpr float kCoinHeight = 1.0f;
constexpr int kCoinsPerGroup = 8;
constexpr float kCoinSpacing = 6.0f;

// A stretch of a grid street between two neighbouring cross streets, kerb to kerb.
struct Span {
    // Both ends lie on the street's centre line, already pulled in by half the width of the cross
    // street there.
    Vector2 from;
    Vector2 to;
    float width = 0.0f;
    bool main = false;
};

Vector3 Ground(Vector2 p, float y) {
    return {p.x, y, p.y};
}

// Walks along each column and row, pairs neighbouring cross streets and keeps the stretches that
// stay clear of the diagonal streets. The fixed order, columns before rows, matters because
// Shuffle permutes by index.
std::vector<Span> FreeSpans(const CityLayout& city) {
    std::vector<Span> spans;
    const auto add = [&](bool alongZ, float line, float width, bool main, const std::vector<float>& cross,
                         const std::vector<float>& crossWidths) {
        for (std::size_t m = 0; m + 1 < cross.size(); ++m) {
            // Cross streets at 0 and 100 with widths 20 and 10 give a span from 10 to 95.
            const float a = cross[m] + crossWidths[m] * 0.5f;
            const float b = cross[m + 1] - crossWidths[m + 1] * 0.5f;
            Span span{alongZ ? Vector2{line, a} : Vector2{a, line},
                      alongZ ? Vector2{line, b} : Vector2{b, line}, width, main};
            bool clear = true;
            // Tests nine evenly spaced points, both ends included, and stops at the first that is
            // too close to a diagonal.
            for (int s = 0; s <= 8 && clear; ++s) {
                const Vector2 p = Vector2::Lerp(span.from, span.to, static_cast<float>(s) / 8.0f);
                clear = !city.IsOnDiagonal(p, width * 0.5f + 4.0f);
            }
            if (clear) {
                spans.push_back(span);
            }
        }
    };
    for (std::size_t i = 0; i < city.columns.size(); ++i) {
        add(true, city.columns[i], city.columnWidths[i], i % 3 == 0, city.rows, city.rowWidths);
    }
    for (std::size_t j = 0; j < city.rows.size(); ++j) {
        add(false, city.rows[j], city.rowWidths[j], j % 3 == 0, city.columns, city.columnWidths);
    }
    return spans;
}

// Fisher-Yates from the back. The upper bound of Range is exclusive, so index i - 1 can be drawn
// and an element may stay in place; the cast to int selects the integer overload.
void Shuffle(std::vector<Span>& spans, CityRandom& random) {
    for (std::size_t i = spans.size(); i > 1; --i) {
        std::swap(spans[i - 1], spans[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    }
}

Vector2 Direction(const Span& span, bool reverse) {
    const Vector2 along = (span.to - span.from).Normalized();
    return reverse ? along * -1.0f : along;
}

// Right of travel in the left-handed, y-up frame: forward +Z has +X on its right.
Vector2 RightOf(Vector2 forward) {
    return {forward.y, -forward.x};
}

// Takes one draw for the direction of travel and puts the pose halfway along the span, in the lane
// to the right of that direction.
CityPose SpawnOn(const Span& span, CityRandom& random) {
    const Vector2 forward = Direction(span, random.Chance(0.5f));
    // A quarter of the width is the middle of the right half: 3 m off the centre line on a 12 m
    // street.
    const Vector2 middle = Vector2::Lerp(span.from, span.to, 0.5f) + RightOf(forward) * (span.width * 0.25f);
    return {Ground(middle, kSpawnHeight), Ground(forward, 0.0f), span.width};
}

// Lays the coins along the centre line, symmetric about the span's middle, gold and silver in
// turn.
CityCoinGroup CoinsOn(const Span& span) {
    CityCoinGroup group;
    const Vector2 middle = Vector2::Lerp(span.from, span.to, 0.5f);
    const Vector2 along = Direction(span, false);
    for (int c = 0; c < kCoinsPerGroup; ++c) {
        // Eight coins 6 m apart get offsets from -21 to +21 m, so a group is 42 m long.
        const float offset =
            (static_cast<float>(c) - 0.5f * static_cast<float>(kCoinsPerGroup - 1)) * kCoinSpacing;
        const Vector3 p = Ground(middle + along * offset, kCoinHeight);
        (c % 2 == 0 ? group.gold : group.silver).push_back(p);
    }
    return group;
}

std::vector<Vector2> Corners(const CityLayout& city, std::initializer_list<std::pair<int, int>> nodes) {
    std::vector<Vector2> corners;
    for (const auto& [i, j] : nodes) {
        corners.push_back(city.Node(i, j));
    }
    return corners;
}

// Draws from the stream before the spans do: first the shuffle of the loop origins, then one
// direction draw for each patrol circuit.
void PlanRoutes(CityLayout& city, CityRandom& random) {
    const CityGeneratorParameters::Routes& routes = city.parameters.routes;
    const int last = CityLayout::kLines - 1;
    // Up the first avenue, west along the north ring, round its chamfer, south along the west
    // ring and back through the south-west chamfer.
    city.mainRoute = CityRoutes::ControlPoints(Corners(city, {{3, 0}, {9, last}, {3, last}, {0, 9}, {0, 3}}),
                                               kRouteHeight, routes.cornerCut, routes.pointSpacing);
    // Loops round 3 × 3 blocks between main roads, a few of the sixteen candidates.
    std::vector<std::pair<int, int>> origins;
    // Steps of three keep the loop corners on main lines, the same i % 3 == 0 rule as in
    // FreeSpans.
    for (int i = 0; i + 3 <= last; i += 3) {
        for (int j = 0; j + 3 <= last; j += 3) {
            origins.emplace_back(i, j);
        }
    }
    for (std::size_t i = origins.size(); i > 1; --i) {
        std::swap(origins[i - 1], origins[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    }
    city.patrolRoutes.clear();
    for (int c = 0; c < CityRoutes::kPatrolCircuits && c < static_cast<int>(origins.size()); ++c) {
        const auto [i, j] = origins[static_cast<std::size_t>(c)];
        std::vector<Vector2> loop = Corners(city, {{i, j}, {i + 3, j}, {i + 3, j + 3}, {i, j + 3}});
        // Half of the circuits on average run the other way round.
        if (random.Chance(0.5f)) {
            std::reverse(loop.begin(), loop.end());
        }
        city.patrolRoutes.push_back(
            CityRoutes::ControlPoints(loop, kRouteHeight, routes.cornerCut, routes.pointSpacing));
    }
}

}  // namespace

// Works in two passes, because the leg leaving a corner can only be split once the entry point of
// the next corner is known. The loop closes through the modulo indices and the first point is not
// repeated at the end. No corners give an empty route; maxSpacing must be above zero because it
// divides.
CityRoute CityRoutes::ControlPoints(const std::vector<Vector2>& corners, float y, float cornerCut,
                                    float maxSpacing) {
    const std::size_t n = corners.size();
    // Each corner becomes an entry and an exit point (one point where the way runs straight on).
    std::vector<std::pair<Vector2, Vector2>> ends(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Vector2 prev = corners[(k + n - 1) % n];
        const Vector2 here = corners[k];
        const Vector2 next = corners[(k + 1) % n];
        const Vector2 in = (here - prev).Normalized();
        const Vector2 out = (next - here).Normalized();
        // At most 30 % of either leg is cut, so the cuts at a leg's two ends leave at least 40 %
        // of it and cannot cross.
        const float cut =
            std::min({cornerCut, Vector2::Distance(prev, here) * 0.3f, Vector2::Distance(here, next) * 0.3f});
        // A dot product above 0.985 means a turn of less than about 10 degrees.
        ends[k] = Vector2::Dot(in, out) > 0.985f ? std::pair{here, here}
                                                 : std::pair{here - in * cut, here + out * cut};
    }
    CityRoute route;
    for (std::size_t k = 0; k < n; ++k) {
        const auto& [entry, exit] = ends[k];
        route.points.push_back(Ground(entry, y));
        if (Vector2::Distance(entry, exit) > 1e-3f) {
            route.points.push_back(Ground(exit, y));
        }
        const Vector2 nextEntry = ends[(k + 1) % n].first;
        // A 130 m leg with a spacing of 60 m gives 3 pieces, hence two points in between, about 43
        // m apart.
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(Vector2::Distance(exit, nextEntry) / maxSpacing)));
        for (int p = 1; p < pieces; ++p) {
            route.points.push_back(Ground(
                Vector2::Lerp(exit, nextEntry, static_cast<float>(p) / static_cast<float>(pieces)), y));
        }
    }
    return route;
}

// Deals out the shuffled spans in order of need. Main spans go to barricades until those are
// complete, after which they count like the others; spans left over at the end stay empty. With
// too few free spans the later lists come out short.
void CityRoutes::Plan(CityLayout& city, CityRandom& random) {
    PlanRoutes(city, random);
    std::vector<Span> spans = FreeSpans(city);
    Shuffle(spans, random);
    city.spawnPoints.clear();
    city.barricades.clear();
    city.coinGroups.clear();
    for (const Span& span : spans) {
        if (span.main && static_cast<int>(city.barricades.size()) < kBarricades) {
            CityPose barricade = SpawnOn(span, random);
            // Keeps the direction and width from SpawnOn but moves the barricade from the lane to
            // the centre line, down on the ground.
            barricade.position = Ground(Vector2::Lerp(span.from, span.to, 0.5f), 0.0f);
            city.barricades.push_back(barricade);
        } else if (static_cast<int>(city.spawnPoints.size()) < kSpawnPoints) {
            city.spawnPoints.push_back(SpawnOn(span, random));
        } else if (static_cast<int>(city.coinGroups.size()) < kCoinGroups) {
            city.coinGroups.push_back(CoinsOn(span));
        }
    }
}

}  // namespace content
