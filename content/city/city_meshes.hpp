#pragma once

#include "content/city/city_layout.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

#include <array>
#include <map>
#include <memory>
#include <tuple>

namespace content {

/// The city's shared looks: one facade atlas generated in code (a mipmapped copy for near
/// facades, a plain one for the far bands), the materials and the meshes every repeated object
/// shares, so that instances of one mesh and material draw together.
///
/// Atlas: 256 × 256 texels in eight bands of 32 texels, one storey high and eight windows wide.
/// Bands 0..3 are the near window patterns of the facade styles, bands 4..7 their far looks
/// (a building's whole height at a glance).
class CityMeshes {
public:
    /// Texels along each atlas edge.
    static constexpr int kAtlasSize = 256;
    /// Windows along one atlas row.
    static constexpr int kAtlasWindows = 8;

    /// Generates the atlas and makes every material and shared mesh.
    CityMeshes();

    /// The facade mesh of a building (origin at the centre of its base): one quad per storey and
    /// side with the window band tiling along it, and a roof. Cached by size and storeys.
    std::shared_ptr<engine::Mesh> Facade(const CityBuilding& building);
    /// Meshes made by Facade so far.
    [[nodiscard]] std::size_t FacadeMeshCount() const noexcept { return facades_.size(); }
    /// A zebra crossing's stripes (origin at its centre), cached by size and orientation.
    std::shared_ptr<engine::Mesh> Crossing(const CityCrossing& crossing);

    /// The atlas with mipmaps (near facades, sampled trilinear).
    std::shared_ptr<engine::Texture> atlas;
    /// The same pixels without mipmaps (far bands, bilinear).
    std::shared_ptr<engine::Texture> atlasFar;
    /// Near facade material per style (mipmapped atlas, band = style).
    std::array<std::shared_ptr<engine::Material>, CityLayout::kFacadeStyles> facade;
    /// Far facade material per style (plain atlas, band = 4 + style).
    std::array<std::shared_ptr<engine::Material>, CityLayout::kFacadeStyles> facadeFar;
    /// Untextured facade colour per style, for the lowest level of detail.
    std::array<std::shared_ptr<engine::Material>, CityLayout::kFacadeStyles> facadeFlat;
    /// Road surfaces, crossing stripes, pavements, park lawn, plaza stone, grass outside the city.
    std::shared_ptr<engine::Material> road, stripe, sidewalk, lawn, plaza, ground;
    /// Street light poles, tree trunks, tree crowns, barricade pieces.
    std::shared_ptr<engine::Material> pole, trunk, crown, barricade;
    /// Unlit glowing coin looks.
    std::shared_ptr<engine::Material> gold, silver;
    /// A unit box centred on the origin (far levels of detail, scaled per building).
    std::shared_ptr<engine::Mesh> unitBox;
    /// A street light pole standing on the origin, 7 m.
    std::shared_ptr<engine::Mesh> poleMesh;
    /// A tree trunk and crown standing on the origin.
    std::shared_ptr<engine::Mesh> trunkMesh, crownMesh;
    /// A flat coin standing on its edge, 0.8 m across.
    std::shared_ptr<engine::Mesh> coinMesh;

    /// Height of a street light's lamp above the pavement, metres.
    static constexpr float kLampHeight = 6.8f;

private:
    std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Mesh>> facades_;
    std::map<std::tuple<int, int, bool>, std::shared_ptr<engine::Mesh>> crossings_;
};

}  // namespace content
