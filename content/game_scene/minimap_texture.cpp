#include "content/game_scene/minimap_texture.hpp"

#include <algorithm>
#include <cmath>

#include "content/city/city_layout.hpp"
#include "content/city/city_polygon.hpp"
#include "engine/math/color.hpp"
#include "engine/render/texture.hpp"

namespace content {
namespace {

// Grass beyond the city's square, metres on each side.
constexpr float kMargin = 60.0f;

const engine::Color32 kGrass(54, 74, 58, 235);
const engine::Color32 kLot(66, 72, 84, 235);
const engine::Color32 kPark(72, 112, 70, 235);
const engine::Color32 kPlaza(96, 96, 102, 235);
const engine::Color32 kBuilding(104, 112, 128, 240);
const engine::Color32 kSideStreet(168, 172, 180, 250);
const engine::Color32 kMainRoad(226, 222, 206, 255);

// Texel grid over the covered square: texel (i, j) has its centre at World(i, j).
struct Grid {
    float half = 0.0f;
    float texel = 1.0f;

    [[nodiscard]] engine::Vector2 World(int i, int j) const {
        return {-half + (static_cast<float>(i) + 0.5f) * texel, -half + (static_cast<float>(j) + 0.5f) * texel};
    }
    [[nodiscard]] int Index(float coordinate) const {
        return std::clamp(static_cast<int>(std::floor((coordinate + half) / texel)), 0, MinimapTexture::kSize - 1);
    }
};

void FillPolygon(engine::Texture& texture, const Grid& grid, const CityPolygon& polygon, engine::Color32 color) {
    if (polygon.points.empty()) {
        return;
    }
    engine::Vector2 low = polygon.points.front();
    engine::Vector2 high = low;
    for (const engine::Vector2& p : polygon.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    for (int j = grid.Index(low.y); j <= grid.Index(high.y); ++j) {
        for (int i = grid.Index(low.x); i <= grid.Index(high.x); ++i) {
            if (polygon.Contains(grid.World(i, j))) {
                texture.SetPixel(i, j, color);
            }
        }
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

float MinimapTexture::Extent(const CityLayout& city) { return 2.0f * (city.HalfExtent() + kMargin); }

std::shared_ptr<engine::Texture> MinimapTexture::Draw(const CityLayout& city) {
    auto texture = engine::Texture::Create(kSize, kSize, true);
    texture->filter = engine::Texture::FilterMode::Trilinear;
    texture->wrap = engine::Texture::WrapMode::Clamp;
    texture->Fill(kGrass);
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
