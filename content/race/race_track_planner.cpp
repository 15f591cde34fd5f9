/*
 * Lays out races on the city's street grid and checks them. Plan picks an outline of grid corners
 * from a seeded random stream, starts it on its longest leg, has CityRoutes turn it into control
 * points, and derives the overtaking line, length, gates, grid and start light from that line.
 * Check samples the finished line again and lists what breaks the rules, such as gates out of
 * order or a line leaving the road. PlanChecked joins the two and passes on only plans without
 * problems. Distances run in metres along the closed line from its first point.
 */
#include "content/race/race_track_planner.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_random.hpp"
#include "content/city/city_routes.hpp"
#include "engine/core/log.hpp"
#include "engine/math/vector2.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Character = RaceTrackPlan::Character;
using GridCorner = std::pair<int, int>;

constexpr int kLast = CityLayout::kLines - 1;
// Control points of the race line lie at most this far apart, metres.
constexpr float kPointSpacing = 30.0f;
// Share of the narrower crossing street by which a corner is cut: the corner radius.
constexpr float kCutShare = 0.8f;
// Where the start line lies along the longest leg (share of the leg from its first corner).
constexpr float kStartShare = 0.6f;
// Metres from the start line back to the first grid slot, and sideways offset of the slots.
constexpr float kGridSetBack = 6.0f;
constexpr float kGridStagger = 2.5f;
// Nominal metres between gates, and the tries that move a gate clear of a crossing.
constexpr float kGateSpacing = 180.0f;
// Tried in this order, so a gate stays as near its nominal place as it can.
constexpr std::array<float, 7> kGateNudges{0.0f, 20.0f, -20.0f, 40.0f, -40.0f, 60.0f, -60.0f};
// Sampling step of the checks, metres, and half a car's footprint along its length.
constexpr float kCheckStep = 2.0f;
constexpr float kCarHalfLength = 2.3f;
// Cosine of the largest bend a control point may have and still count as on a straight.
constexpr float kStraightCos = 0.985f;

Vector2 Flat(Vector3 v) { return {v.x, v.z}; }
Vector3 RightOf(Vector3 forward) { return Vector3{forward.z, 0.0f, -forward.x}.Normalized(); }


// The track as street crossings (column, row) in driving order, the last joining the first;
// neighbours share a column or a row, which LineWidth depends on.
struct Outline {
    std::vector<GridCorner> corners;
    Character character = Character::Technical;
};

// Makes a rectangle of 3 by 3 blocks or an L cut from it. The side list holds no multiple of
// three, and adding 3 keeps it so, which keeps the rectangle's edges off the lines Fast uses; only
// an L's inner edges can fall on one.
Outline Technical(CityRandom& random) {
    constexpr std::array<int, 6> kSide{1, 2, 4, 5, 7, 8};
    const int i0 = kSide[static_cast<std::size_t>(random.Range(0, 6))];
    const int j0 = kSide[static_cast<std::size_t>(random.Range(0, 6))];
    const int i1 = i0 + 3;
    const int j1 = j0 + 3;
    Outline outline{{{i0, j0}, {i1, j0}, {i1, j1}, {i0, j1}}, Character::Technical};
    if (random.Chance(0.6f)) {
        // An L: one corner of the rectangle pushed in by one or two blocks.
        const int im = i0 + random.Range(1, 3);
        const int jm = j0 + random.Range(1, 3);
        // With i0 = 1, j0 = 1, im = 2 and jm = 3 the corners run (1,1), (4,1), (4,3), (2,3),
        // (2,4), (1,4). Steps of 1 or 2 stay inside the rectangle, so no leg shrinks to nothing.
        outline.corners = {{i0, j0}, {i1, j0}, {i1, jm}, {im, jm}, {im, j1}, {i0, j1}};
    }
    return outline;
}

Outline Fast(CityRandom& random) {
    constexpr std::array<GridCorner, 5> kSpans{{{9, 6}, {6, 9}, {9, 9}, {12, 6}, {6, 12}}};
    const auto [si, sj] = kSpans[static_cast<std::size_t>(random.Range(0, 5))];
    // The range keeps the far edge on the grid: if kLast were 14, a span of 12 would allow (14 -
    // 12) / 3 + 1 = 1 choice, i0 = 0.
    const int i0 = 3 * random.Range(0, (kLast - si) / 3 + 1);
    const int j0 = 3 * random.Range(0, (kLast - sj) / 3 + 1);
    return {{{i0, j0}, {i0 + si, j0}, {i0 + si, j0 + sj}, {i0, j0 + sj}}, Character::Fast};
}

Outline FigureEight(CityRandom& random) {
    const int k = random.Range(2, 4);
    // The centre stays k lines away from each edge, as the loops reach k lines to both sides.
    const int ci = random.Range(k, kLast - k + 1);
    const int cj = random.Range(k, kLast - k + 1);
    // East, a loop to the south-east, north straight through the centre, a loop to the
    // north-west, and east again through the centre.
    Outline outline{{{ci, cj}, {ci + k, cj}, {ci + k, cj - k}, {ci, cj - k}, {ci, cj}, {ci, cj + k},
                     {ci - k, cj + k}, {ci - k, cj}},
                    Character::FigureEight};
    if (random.Chance(0.5f)) {
        for (GridCorner& corner : outline.corners) {
            // Mirrors the columns about the centre: with ci = 5, column 7 becomes 3. The centre
            // maps to itself, so both passes still cross there.
            corner.first = 2 * ci - corner.first;
        }
    }
    return outline;
}

float LineWidth(const CityLayout& city, GridCorner a, GridCorner b) {
    return a.first == b.first ? city.columnWidths[static_cast<std::size_t>(a.first)]
                              : city.rowWidths[static_cast<std::size_t>(a.second)];
}

// Metres from the start along the line's samples to the nearest sample of `point`.
const RaceTrackSample& NearestSample(const std::vector<RaceTrackSample>& samples, Vector3 point) {
    return *std::min_element(samples.begin(), samples.end(), [point](const auto& a, const auto& b) {
        return (a.point - point).SqrMagnitude() < (b.point - point).SqrMagnitude();
    });
}

// The pose on the line `distance` metres from the start.
RaceTrackPose PoseAt(const std::vector<RaceTrackSample>& samples, float length, float distance) {
    // The double fmod brings a negative distance into range: -20 on a 1000 m line becomes 980.
    const float d = std::fmod(std::fmod(distance, length) + length, length);
    std::size_t i = 0;
    while (i + 1 < samples.size() && samples[i + 1].distance <= d) {
        ++i;
    }
    const RaceTrackSample& a = samples[i];
    const RaceTrackSample& b = samples[(i + 1) % samples.size()];
    // Past the last sample the next one is the first, with distance 0, so the span there runs to
    // the line's length instead.
    const float span = (b.distance > a.distance ? b.distance : length) - a.distance;
    const float t = span > 0.0f ? (d - a.distance) / span : 0.0f;
    return {a.point + (b.point - a.point) * t, (b.point - a.point).Normalized()};
}

// Metres between two distances along a closed line of `length`.
float LoopGap(float a, float b, float length) {
    // Takes the shorter way round: 10 and 990 on a 1000 m line are 20 m apart, not 980.
    const float gap = std::fabs(a - b);
    return std::min(gap, length - gap);
}

// True when no part of the line away from `distance` comes within the gate's reach.
bool GateClear(const std::vector<RaceTrackSample>& samples, float length, const RaceTrackPose& gate,
               float distance, float gateWidth) {
    // For a 20 m gate the reach is 12 m. Samples within 20 m along the line are skipped as the
    // gate's own stretch; one within reach but further along belongs to another part, such as the
    // second pass of a figure eight.
    const float reach = gateWidth * 0.5f + 2.0f;
    return std::none_of(samples.begin(), samples.end(), [&](const RaceTrackSample& s) {
        return LoopGap(s.distance, distance, length) > gateWidth &&
               Vector2::Distance(Flat(s.point), Flat(gate.position)) < reach;
    });
}

// Radius of the tightest corner of the closed polygon: each leg read as the chord of an arc
// that turns from the leg before it to the leg after it.
float TightestTurn(const std::vector<Vector3>& line) {
    const std::size_t n = line.size();
    float tightest = 1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = line[(i + n - 1) % n];
        const Vector3 b = line[i];
        const Vector3 c = line[(i + 1) % n];
        const Vector3 d = line[(i + 2) % n];
        const float cosTurn = std::clamp(Vector3::Dot((b - a).Normalized(), (d - c).Normalized()), -1.0f, 1.0f);
        const float turn = std::acos(cosTurn);
        // Bends below about 1.1 degrees are skipped, as their sine nears zero and the radius grows
        // without limit. A 14.1 m leg between legs 90 degrees apart gives 14.1 / (2 * 0.707) = 10
        // m.
        if (turn > 0.02f) {
            tightest = std::min(tightest, (c - b).Magnitude() / (2.0f * std::sin(turn * 0.5f)));
        }
    }
    return tightest;
}

std::vector<Vector3> OffsetLine(const std::vector<Vector3>& line, float offset) {
    const std::size_t n = line.size();
    std::vector<Vector3> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 in = (line[i] - line[(i + n - 1) % n]).Normalized();
        const Vector3 on = (line[(i + 1) % n] - line[i]).Normalized();
        // The lines meet at the corners, where an offset line would cut over the kerb on the
        // inside of the turn or swing wide on the outside; they part on the straights.
        const bool corner = Vector3::Dot(in, on) < kStraightCos;
        // The cosine 0.985 is a bend of about 10 degrees. One point goes out for each point in,
        // which keeps the two lines paired as Check requires.
        out.push_back(corner ? line[i] : line[i] + RightOf(on) * offset);
    }
    return out;
}

void PlaceGates(RaceTrackPlan& plan, const std::vector<RaceTrackSample>& samples) {
    // A 1000 m line gives lround(5.56) = 6 gates, nominally 167 m apart; short lines still get 3.
    const int count = std::max(3, static_cast<int>(std::lround(plan.length / kGateSpacing)));
    for (int g = 0; g < count; ++g) {
        const float nominal = plan.length * static_cast<float>(g) / static_cast<float>(count);
        float chosen = nominal;
        // Gate 0 gets seven zeros, so it is never moved from the start line. When no nudge is
        // clear, chosen keeps the nominal distance and the gate is left for Check to judge.
        for (float nudge : g == 0 ? std::array<float, 7>{} : kGateNudges) {
            const RaceTrackPose pose = PoseAt(samples, plan.length, nominal + nudge);
            if (GateClear(samples, plan.length, pose, nominal + nudge, plan.gateWidth)) {
                chosen = nominal + nudge;
                break;
            }
        }
        plan.gates.push_back(PoseAt(samples, plan.length, chosen));
        plan.gateDistances.push_back(chosen);
    }
}

void PlaceGrid(RaceTrackPlan& plan, float startRoadWidth) {
    const Vector3 start = plan.line.front();
    const Vector3 forward = (plan.line[1] - start).Normalized();
    const Vector3 right = RightOf(forward);
    for (int k = 0; k < RaceTrackPlanner::kGridSlots; ++k) {
        const float back = kGridSetBack + RaceTrackPlanner::kGridSpacing * static_cast<float>(k);
        // Slots alternate right and left of the line: slot 0 is 2.5 m right and 6 m back, slot 1
        // is 2.5 m left and one spacing further back.
        const float side = (k % 2 == 0 ? 1.0f : -1.0f) * kGridStagger;
        plan.grid.push_back({start - forward * back + right * side, forward});
    }
    plan.startLight = {start + right * (startRoadWidth * 0.5f + 1.5f), forward * -1.0f};
}

}  // namespace

std::optional<RaceTrackPlan> RaceTrackPlanner::Plan(const CityLayout& city, int index) {
    if (index < 0 || index >= kTracks || city.columns.size() != CityLayout::kLines) {
        return std::nullopt;
    }
    // Only the city's seed and the race number enter the seed: city seed 5 and race 2 give 39595 +
    // 209458 + 17 = 249070. All draws share one stream, so adding or reordering one changes the
    // tracks that come out.
    CityRandom random(static_cast<std::uint64_t>(city.seed) * 7919ULL + static_cast<std::uint64_t>(index) * 104729ULL + 17ULL);
    Outline outline = index % 3 == 0 ? Technical(random) : index % 3 == 1 ? Fast(random) : FigureEight(random);
    if (random.Chance(0.5f)) {
        // Reversing the corners is how a race gets its other driving direction; the line is built
        // in driving order, so plan.direction stays 1.
        std::reverse(outline.corners.begin(), outline.corners.end());
    }
    std::vector<GridCorner>& corners = outline.corners;
    const std::size_t n = corners.size();
    // The longest leg carries the start line and the grid.
    std::size_t longest = 0;
    float narrowest = 1e9f;
    std::vector<Vector2> points;
    for (std::size_t k = 0; k < n; ++k) {
        narrowest = std::min(narrowest, LineWidth(city, corners[k], corners[(k + 1) % n]));
        const auto leg = [&](std::size_t at) {
            return Vector2::Distance(city.Node(corners[at].first, corners[at].second),
                                     city.Node(corners[(at + 1) % n].first, corners[(at + 1) % n].second));
        };
        if (leg(k) > leg(longest)) {
            longest = k;
        }
    }
    // Brings the longest leg to corners 0 and 1, where the start point is then inserted; the
    // reversal has to come first, as it would move the leg.
    std::rotate(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(longest), corners.end());
    const float startRoadWidth = LineWidth(city, corners[0], corners[1]);
    for (const auto& [i, j] : corners) {
        points.push_back(city.Node(i, j));
    }
    const Vector2 start = Vector2::Lerp(points[0], points[1], kStartShare);
    points.insert(points.begin() + 1, start);

    RaceTrackPlan plan;
    plan.index = index;
    plan.character = outline.character;
    plan.narrowestRoad = narrowest;
    plan.line = CityRoutes::ControlPoints(points, 0.0f, narrowest * kCutShare, kPointSpacing).points;
    const auto first = std::min_element(plan.line.begin(), plan.line.end(), [start](Vector3 a, Vector3 b) {
        return Vector2::Distance(Flat(a), start) < Vector2::Distance(Flat(b), start);
    });
    // The control points need not begin at the start, so the nearest one is brought to the front.
    // Everything below takes line.front() as distance 0, so this must come before the offset line
    // and the sampling.
    std::rotate(plan.line.begin(), first, plan.line.end());
    plan.alternative = OffsetLine(plan.line, kAlternativeOffset);
    const std::vector<RaceTrackSample> samples = SampleClosedLine(plan.line, kCheckStep);
    plan.length = samples.empty() ? 0.0f : samples.back().distance + (plan.line.front() - samples.back().point).Magnitude();
    plan.tightestTurn = TightestTurn(plan.line);
    plan.gateWidth = startRoadWidth + 4.0f;
    if (plan.length > 0.0f) {
        PlaceGates(plan, samples);
    }
    PlaceGrid(plan, startRoadWidth);
    return plan;
}

std::vector<std::string> RaceTrackPlanner::Check(const RaceTrackPlan& plan, const CityLayout& city) {
    std::vector<std::string> problems;
    if (plan.line.size() < 4 || plan.alternative.size() != plan.line.size()) {
        problems.emplace_back(fmt::format("a line of {} points with an overtaking line of {}", plan.line.size(),
                                          plan.alternative.size()));
        // Returns at once because the code below needs samples, which four or more points ensure.
        return problems;
    }
    const std::vector<RaceTrackSample> samples = SampleClosedLine(plan.line, kCheckStep);
    const float length = samples.back().distance + (plan.line.front() - samples.back().point).Magnitude();
    if (plan.gates.empty() || plan.gates.size() != plan.gateDistances.size() || plan.gateDistances.front() != 0.0f) {
        problems.emplace_back("no start gate at the first point of the line");
    }
    for (std::size_t g = 0; g < plan.gates.size() && g < plan.gateDistances.size(); ++g) {
        const float at = plan.gateDistances[g];
        if ((g > 0 && at <= plan.gateDistances[g - 1]) || at < 0.0f || at >= length) {
            problems.emplace_back(fmt::format("gate {} out of order at {:.1f} m", g, at));
        }
        // A gate near a crossing may be closest to the other pass; 4 m of slack allows for the
        // sampling step.
        if (LoopGap(NearestSample(samples, plan.gates[g].position).distance, at, length) > kCheckStep * 2.0f) {
            problems.emplace_back(fmt::format("gate {} lies nearer another part of the track than its own", g));
        } else if (!GateClear(samples, length, plan.gates[g], at, plan.gateWidth)) {
            problems.emplace_back(fmt::format("gate {} reaches across another part of the track", g));
        }
    }
    const auto offRoad = [&city](const std::vector<Vector3>& line) {
        const std::vector<RaceTrackSample> along = SampleClosedLine(line, kCheckStep);
        for (std::size_t s = 0; s < along.size(); ++s) {
            const Vector3 forward = along[(s + 1) % along.size()].point - along[s].point;
            const Vector3 side = RightOf(forward) * kCarHalfWidth;
            // Both sides of the car must be on a road at each sample; the first failure gives the
            // distance for the message.
            if (!city.IsOnRoad(Flat(along[s].point + side)) || !city.IsOnRoad(Flat(along[s].point - side))) {
                return std::optional<float>(along[s].distance);
            }
        }
        return std::optional<float>();
    };
    if (const auto at = offRoad(plan.line)) {
        problems.emplace_back(fmt::format("the race line leaves the road {:.0f} m from the start", *at));
    }
    if (const auto at = offRoad(plan.alternative)) {
        problems.emplace_back(fmt::format("the overtaking line leaves the road {:.0f} m from the start", *at));
    }
    if (plan.grid.size() != static_cast<std::size_t>(kGridSlots)) {
        problems.emplace_back(fmt::format("{} grid slots instead of {}", plan.grid.size(), kGridSlots));
    }
    for (std::size_t k = 0; k < plan.grid.size(); ++k) {
        const RaceTrackPose& slot = plan.grid[k];
        const Vector3 side = RightOf(slot.forward) * kCarHalfWidth;
        const Vector3 along = slot.forward * kCarHalfLength;
        // The four corners of the car's footprint; one report per slot is enough, so the loop
        // stops at the first corner off the road.
        for (const Vector3& corner : {side + along, side - along, along - side, (side + along) * -1.0f}) {
            if (!city.IsOnRoad(Flat(slot.position + corner))) {
                problems.emplace_back(fmt::format("grid slot {} off the road", k + 1));
                break;
            }
        }
    }
    const float tightest = TightestTurn(plan.line);
    if (tightest < kMinTurnRadius) {
        problems.emplace_back(fmt::format("a corner of radius {:.1f} m, tighter than {:.0f} m", tightest, kMinTurnRadius));
    }
    return problems;
}

std::optional<RaceTrackPlan> RaceTrackPlanner::PlanChecked(const CityLayout& city, int index) {
    std::optional<RaceTrackPlan> plan = Plan(city, index);
    if (!plan) {
        engine::LogWarn("race {}: no such race in a city of seed {}", index, city.seed);
        return std::nullopt;
    }
    // Every problem goes into one log line, so a dropped race shows all its reasons together.
    const std::vector<std::string> problems = Check(*plan, city);
    if (!problems.empty()) {
        engine::LogWarn("race {} ({}, seed {}) dropped: {}", index, RaceTrackPlan::CharacterName(plan->character),
                        city.seed, fmt::join(problems, "; "));
        return std::nullopt;
    }
    return plan;
}

}  // namespace content
