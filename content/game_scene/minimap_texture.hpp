#pragma once

#include <memory>

namespace engine {
class Texture;
}  // namespace engine

namespace content {

struct CityLayout;

/// The minimap's picture of the city drawn in code from its layout, seen from above: grass,
/// lots, parks, building footprints, the railway round the ring and the roads (main roads
/// brighter). The texture covers
/// the square of edge `Extent(city)` metres centred on the world origin, x to the right and
/// world z up (row 0 at the smallest z), so that one map unit per metre places it directly.
class MinimapTexture {
public:
    /// Texels along each edge.
    static constexpr int kSize = 1024;

    /// Edge of the covered square, metres: the city's square plus a margin of grass.
    [[nodiscard]] static float Extent(const CityLayout& city);
    /// Draws the picture of `city`.
    [[nodiscard]] static std::shared_ptr<engine::Texture> Draw(const CityLayout& city);
};

}  // namespace content
