/*
 * Rasterises the city plan in painter's order: each layer overwrites the texels beneath it,
 * without blending. Lots, buildings, track and roads all reach FillPolygon as convex polygons,
 * where a Grid turns metres into texel indices and texel centres are tested against the edges. The
 * Grid takes its size from Extent, so the drawing always matches the edge length that callers are
 * given.
 */
#include "content/game_scene/minimap_texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/city/city_layout.hpp"
#include "content/city/city_polygon.hpp"
#include "content/city/city_travellers.hpp"
#include "engine/math/color.hpp"
#include "engine/render/texture.hpp"

namespace content {
namespace {

// Grass beyond the city's square, metres on each side.
constexpr float kMargin = 60.0f;

// FillRow stores these values unchanged, so each alpha is its layer's final opacity, from 235 for
// the ground to 255 for main roads.
const engine::Color32 kGrass(54, 74, 58, 235);
const engine::Color32 kLot(66, 72, 84, 235);
const engine::Color32 kPark(72, 112, 70, 235);
const engine::Color32 kPlaza(96, 96, 102, 235);
const engine::Color32 kBuilding(104, 112, 128, 240);
const engine::Color32 kSideStreet(168, 172, 180, 250);
const engine::Color32 kMainRoad(226, 222, 206, 255);
const engine::Color32 kRailway(150, 118, 96, 250);

// Texel grid over the covered square: texel (i, j) has its centre at World(i, j).
struct Grid {
    float half = 0.0f;
    float texel = 1.0f;

    [[nodiscard]] engine::Vector2 World(int i, int j) const {
        return {-half + (static_cast<float>(i) + 0.5f) * texel, -half + (static_cast<float>(j) + 0.5f) * texel};
    }
    // Inverse of World along one axis, clamped to a valid texel. With half 460 and texel 0.9,
    // coordinate 0 gives 511, while 500 gives 1066 and is held to 1023.
    [[nodiscard]] int Index(float coordinate) const {
        return std::clamp(static_cast<int>(std::floor((coordinate + half) / texel)), 0, MinimapTexture::kSize - 1);
    }
};

// One polygon edge with its length kept, so each texel test costs no square root.
struct Edge {
    engine::Vector2 a;
    engine::Vector2 d;
    float length = 0.0f;
};

// Same test as CityPolygon::Contains with margin 0, on precomputed edges.
bool Inside(const std::vector<Edge>& edges, engine::Vector2 p) {
    // `side` is positive to the left of the edge, so corners must run counter-clockwise; a
    // clockwise polygon would fill nothing. Points on an edge count as inside, and a zero-length
    // edge (a repeated corner) is skipped before the division.
    for (const Edge& e : edges) {
        const float side = e.d.x * (p.y - e.a.y) - e.d.y * (p.x - e.a.x);
        if (e.length > 0.0f && side / e.length < -0.0f) {
            return false;
        }
    }
    return true;
}

std::vector<Edge> EdgesOf(const CityPolygon& polygon) {
    std::vector<Edge> edges;
    const std::size_t n = polygon.points.size();
    edges.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const engine::Vector2 a = polygon.points[k];
        const engine::Vector2 d = polygon.points[(k + 1) % n] - a;
        edges.push_back({a, d, d.Magnitude()});
    }
    return edges;
}

void FillRow(engine::Texture& texture, int j, int from, int to, engine::Color32 color) {
    // Four bytes per texel; both ends are included, and from > to writes nothing. There is no
    // bounds check: FillPolygon's indices come clamped from Grid::Index.
    std::uint8_t* row = texture.pixels().data() + static_cast<std::size_t>(j) * MinimapTexture::kSize * 4u;
    for (int i = from; i <= to; ++i) {
        std::uint8_t* texel = row + static_cast<std::size_t>(i) * 4u;
        texel[0] = color.r;
        texel[1] = color.g;
        texel[2] = color.b;
        texel[3] = color.a;
    }
}

// The polygons are convex, so the covered texels of a row form one run: only its two ends are searched.
void FillPolygon(engine::Texture& texture, const Grid& grid, const CityPolygon& polygon, engine::Color32 color) {
    if (polygon.points.size() < 3) {
        return;
    }
    engine::Vector2 low = polygon.points.front();
    engine::Vector2 high = low;
    for (const engine::Vector2& p : polygon.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const std::vector<Edge> edges = EdgesOf(polygon);
    // A shape wholly outside the square is clamped to a border row or column, where Inside still
    // rejects it.
    const int left = grid.Index(low.x);
    const int right = grid.Index(high.x);
    for (int j = grid.Index(low.y); j <= grid.Index(high.y); ++j) {
        // When a row's texel centres all miss the polygon, as with a very thin shape, this stops
        // at right + 1 and `to` stays at right, so the row is left untouched.
        int from = left;
        while (from <= right && !Inside(edges, grid.World(from, j))) {
            ++from;
        }
        int to = right;
        while (to > from && !Inside(edges, grid.World(to, j))) {
            --to;
        }
        FillRow(texture, j, from, to, color);
    }
}

engine::Color32 BlockColor(CityBlock::Kind kind) {
    switch (kind) {
        case CityBlock::Kind::Park:
            return kPark;
        case CityBlock::Kind::Plaza:
            return kPlaza;
        default:
            return kLot;
    }
}

}  // namespace

// The margin counts on both sides: a half extent of 400 m gives 2 × (400 + 60) = 920 m.
float MinimapTexture::Extent(const CityLayout& city) { return 2.0f * (city.HalfExtent() + kMargin); }

std::shared_ptr<engine::Texture> MinimapTexture::Draw(const CityLayout& city) {
    auto texture = engine::Texture::Create(kSize, kSize, true);
    texture->filter = engine::Texture::FilterMode::Trilinear;
    texture->wrap = engine::Texture::WrapMode::Clamp;
    texture->Fill(kGrass);
    // For an edge of 920 m this makes half 460 and a texel about 0.9 m wide.
    const Grid grid{Extent(city) * 0.5f, Extent(city) / static_cast<float>(kSize)};
    for (const CityBlock& block : city.blocks) {
        for (const CityPolygon& piece : block.pieces) {
            FillPolygon(*texture, grid, piece, BlockColor(block.kind));
        }
    }
    for (const CityBuilding& building : city.buildings) {
        const engine::Vector2 half = building.size * 0.5f;
        FillPolygon(*texture, grid,
                    CityPolygon::Rectangle(building.center.x - half.x, building.center.y - half.y,
                                           building.center.x + half.x, building.center.y + half.y),
                    kBuilding);
    }
    const std::vector<engine::Vector2> railway = CityTravellers::RailwayLine(city);
    // The line is a closed loop, so the last point is joined back to the first; an empty one never
    // reaches the modulo.
    for (std::size_t k = 0; k < railway.size(); ++k) {
        FillPolygon(*texture, grid,
                    CityPolygon::Strip(railway[k], railway[(k + 1) % railway.size()], CityTravellers::kTrackWidth),
                    kRailway);
    }
    // Side streets first, so main roads draw over their junctions.
    for (const bool main : {false, true}) {
        for (const CityRoad& road : city.roads) {
            if (road.main == main) {
                FillPolygon(*texture, grid, road.Surface(), main ? kMainRoad : kSideStreet);
            }
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace content
