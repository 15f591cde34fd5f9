/*
 * Builds the city's shared render assets: a texture atlas painted in code, materials that each
 * show one band of it or a plain colour, and meshes reused by repeated objects. The constructor
 * paints the atlas first, because the far texture copies its pixels and the facade materials then
 * point at both. Facade and Crossing build meshes on demand and keep them in maps, so equal
 * requests get the same pointer. Facade meshes hold only band-relative texture coordinates; the
 * material's atlasRect decides which style they show.
 */
#include "content/city/city_meshes.hpp"

#include "engine/math/vector2.hpp"
#include "engine/render/mesh_builder.hpp"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// Both come to 32 texels: 256 / 8 bands and 256 / 8 windows. The window rectangles in kStyles are
// written for that cell size and must change with it.
constexpr int kBand = CityMeshes::kAtlasSize / 8;
constexpr int kCell = CityMeshes::kAtlasSize / CityMeshes::kAtlasWindows;
// Atlas rows kept as plain wall at the bottom of every band (the floor slab line).
constexpr int kSlabRows = 4;

// One facade pattern. The window covers columns x0 to x1 - 1 and rows y0 to y1 - 1, with rows
// counted from the bottom of the band; the rest of the cell is wall.
struct FacadeStyle {
    Color32 wall;
    Color32 glass;
    Color32 lit;
    int x0, x1, y0, y1;  // window rectangle inside a 32 × 32 cell
    int litPercent;
};

constexpr FacadeStyle kStyles[CityLayout::kFacadeStyles] = {
    {{176, 170, 160, 255}, {60, 78, 96, 255}, {236, 214, 150, 255}, 5, 27, 9, 27, 25},    // office
    {{196, 160, 128, 255}, {52, 60, 70, 255}, {240, 200, 130, 255}, 9, 23, 10, 25, 35},   // flats
    {{120, 140, 150, 255}, {70, 110, 140, 255}, {200, 225, 235, 255}, 2, 30, 6, 30, 15},  // glass tower
    {{150, 84, 62, 255}, {46, 50, 58, 255}, {230, 190, 120, 255}, 8, 24, 8, 26, 30},      // brick
};

// Scrambles the bits of a small key so that neighbouring windows get unrelated values. It has no
// state, so the same windows are lit on each run.
std::uint32_t Mix(std::uint32_t v) {
    v ^= v >> 16U;
    v *= 0x7FEB352DU;
    v ^= v >> 15U;
    v *= 0x846CA68BU;
    return v ^ (v >> 16U);
}

// Weighted average in whole numbers, rounded down, with the result made opaque. For example, 176
// and 60 at 55 percent give (176 * 45 + 60 * 55) / 100 = 112.
Color32 Blend(Color32 a, Color32 b, int percentB) {
    const auto mix = [percentB](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((x * (100 - percentB) + y * percentB) / 100);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

Color32 NearTexel(const FacadeStyle& s, int band, int x, int y) {
    const int cx = x % kCell;
    const int cy = y % kBand;
    if (cy < kSlabRows || cx < s.x0 || cx >= s.x1 || cy < s.y0 || cy >= s.y1) {
        return s.wall;
    }
    // The key depends on band and window column only, so all texels of a window agree. The factor
    // 64 keeps bands apart, as x / kCell is at most 7. Key 0 mixes to 0, so the first office
    // window is lit. Storeys share the band and therefore show the same lit columns.
    const bool lit = Mix(static_cast<std::uint32_t>(band * 64 + x / kCell)) % 100U <
                     static_cast<std::uint32_t>(s.litPercent);
    // A frame line across the middle of each window.
    if (cy == (s.y0 + s.y1) / 2) {
        // Tested before the lit colour is used, so the frame crosses lit and dark windows alike.
        // For the office style it is row (9 + 27) / 2 = 18.
        return Blend(s.wall, s.glass, 50);
    }
    return lit ? s.lit : s.glass;
}

// From afar a facade reads as columns of glass: the window columns blended half way.
Color32 FarTexel(const FacadeStyle& s, int x) {
    const int cx = x % kCell;
    // The row plays no part, so the band can be stretched over a whole building height without
    // showing storeys.
    return cx >= s.x0 && cx < s.x1 ? Blend(s.wall, s.glass, 55) : s.wall;
}

// Paints near bands first and far bands above them. The modulo maps a far band back to its style:
// with four styles, band 6 uses style 2.
void FillAtlas(engine::Texture& texture) {
    for (int y = 0; y < CityMeshes::kAtlasSize; ++y) {
        const int band = y / kBand;
        const FacadeStyle& style = kStyles[band % CityLayout::kFacadeStyles];
        for (int x = 0; x < CityMeshes::kAtlasSize; ++x) {
            texture.SetPixel(
                x, y, band < CityLayout::kFacadeStyles ? NearTexel(style, band, x, y) : FarTexel(style, x));
        }
    }
    texture.Apply();
}

// The band's rectangle, half a texel in from its top and bottom so bilinear taps stay inside.
engine::Rect BandRect(int band) {
    // For band 1 the rectangle starts at 0.125 + 0.5 / 256 and is 31 texels high. It spans the
    // full atlas width, so the pattern can repeat sideways but not upwards.
    constexpr float texel = 1.0f / static_cast<float>(CityMeshes::kAtlasSize);
    constexpr float height = static_cast<float>(kBand) * texel;
    return {0.0f, static_cast<float>(band) * height + 0.5f * texel, 1.0f, height - texel};
}

std::shared_ptr<engine::Material> Lit(Color color, const char* name) {
    return engine::Material::Create(color, true, name);
}

// A quad from corners clockwise as seen from its front: bottom-left, top-left, top-right, bottom-right.
void AddQuad(engine::Mesh& mesh, const std::array<Vector3, 4>& corners, Vector3 normal,
             const std::array<Vector2, 4>& uvs) {
    // Taken before the corners are pushed, so the indices refer to this quad's own four vertices.
    // Quads share no vertices, which keeps each normal flat.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (int k = 0; k < 4; ++k) {
        mesh.positions.push_back(corners[static_cast<std::size_t>(k)]);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uvs[static_cast<std::size_t>(k)]);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A level rectangle facing up; the y of min and max is world Z. One texture coordinate serves all
// four corners, so the quad shows a single colour.
void AddUpQuad(engine::Mesh& mesh, Vector2 min, Vector2 max, float y, Vector2 uv) {
    AddQuad(mesh,
            {Vector3{min.x, y, min.y}, Vector3{min.x, y, max.y}, Vector3{max.x, y, max.y},
             Vector3{max.x, y, min.y}},
            Vector3::up, {uv, uv, uv, uv});
}

std::shared_ptr<engine::Mesh> MakeCoinMesh() {
    std::shared_ptr<engine::Mesh> mesh = engine::MeshBuilder::Cylinder(0.4f, 0.08f, 20);
    // Stand the disc on its edge: rotate +90° about x, (x, y, z) → (x, -z, y), centred.
    for (Vector3& p : mesh->positions) {
        // The cylinder's height runs from y = 0 to 0.08; after the turn it lies along z, and
        // taking off 0.04 leaves it from -0.04 to 0.04. This is a pure rotation, so the triangle
        // winding still faces outwards.
        p = {p.x, -p.z, p.y - 0.04f};
    }
    for (Vector3& n : mesh->normals) {
        // Normals are directions: they get the same turn but not the shift.
        n = {n.x, -n.z, n.y};
    }
    mesh->name = "Coin";
    mesh->Apply();
    return mesh;
}

}  // namespace

CityMeshes::CityMeshes() {
    atlas = engine::Texture::Create(kAtlasSize, kAtlasSize, true);
    atlas->filter = engine::Texture::FilterMode::Trilinear;
    FillAtlas(*atlas);
    atlasFar = engine::Texture::Create(kAtlasSize, kAtlasSize, false);
    atlasFar->filter = engine::Texture::FilterMode::Bilinear;
    // Needs FillAtlas to have run already, otherwise the far texture would copy unpainted pixels.
    atlasFar->pixels() = atlas->pixels();
    atlasFar->Apply();
    for (int s = 0; s < CityLayout::kFacadeStyles; ++s) {
        const auto index = static_cast<std::size_t>(s);
        facade[index] = Lit(Color::white, "Facade");
        facade[index]->texture = atlas;
        // Near and far materials of a style differ in texture and band: style s uses band s here
        // and band kFacadeStyles + s for the far look.
        facade[index]->atlasRect = BandRect(s);
        facadeFar[index] = Lit(Color::white, "FacadeFar");
        facadeFar[index]->texture = atlasFar;
        facadeFar[index]->atlasRect = BandRect(CityLayout::kFacadeStyles + s);
        const Color32 wall = kStyles[index].wall;
        facadeFlat[index] = Lit(Color(wall.r / 255.0f, wall.g / 255.0f, wall.b / 255.0f, 1.0f), "FacadeFlat");
    }
    road = Lit(Color(0.2f, 0.2f, 0.22f, 1.0f), "Asphalt");
    stripe = Lit(Color(0.9f, 0.9f, 0.88f, 1.0f), "Stripe");
    sidewalk = Lit(Color(0.62f, 0.61f, 0.58f, 1.0f), "Pavement");
    lawn = Lit(Color(0.3f, 0.52f, 0.26f, 1.0f), "Lawn");
    plaza = Lit(Color(0.74f, 0.7f, 0.62f, 1.0f), "PlazaStone");
    ground = Lit(Color(0.36f, 0.45f, 0.3f, 1.0f), "Grass");
    pole = Lit(Color(0.25f, 0.27f, 0.3f, 1.0f), "Pole");
    trunk = Lit(Color(0.38f, 0.27f, 0.18f, 1.0f), "Trunk");
    crown = Lit(Color(0.2f, 0.42f, 0.18f, 1.0f), "Crown");
    barricade = Lit(Color(0.9f, 0.4f, 0.1f, 1.0f), "Barricade");
    // The coins pass false where Lit passes true, which leaves them unlit and equally bright from
    // any side.
    gold = engine::Material::Create(Color(1.0f, 0.8f, 0.2f, 1.0f), false, "GoldCoin");
    silver = engine::Material::Create(Color(0.85f, 0.88f, 0.95f, 1.0f), false, "SilverCoin");
    unitBox = engine::MeshBuilder::Box(Vector3::one);
    // 6.8 + 0.2 makes the pole 7 m tall, so it ends just above the lamp height.
    poleMesh = engine::MeshBuilder::Cylinder(0.12f, kLampHeight + 0.2f, 8);
    trunkMesh = engine::MeshBuilder::Cylinder(0.25f, 3.0f, 6);
    crownMesh = engine::MeshBuilder().AddBox({0.0f, 4.5f, 0.0f}, {3.6f, 3.6f, 3.6f}).Build("Crown");
    coinMesh = MakeCoinMesh();
}

std::shared_ptr<engine::Mesh> CityMeshes::Facade(const CityBuilding& building) {
    // Adding 0.5 before the cast rounds to the nearest whole window, so a tiny float error in the
    // size cannot lose one.
    const int nx = static_cast<int>(building.size.x / CityLayout::kWindowSpacing + 0.5f);
    const int nz = static_cast<int>(building.size.y / CityLayout::kWindowSpacing + 0.5f);
    // A miss inserts an empty pointer that is filled at the end through this reference. The style
    // is left out of the key because the material picks the band, so buildings of different styles
    // share one mesh.
    auto& cached = facades_[{nx, nz, building.floors}];
    if (cached) {
        return cached;
    }
    auto mesh = engine::Mesh::Create("Facade");
    const float hx = building.size.x * 0.5f;
    const float hz = building.size.y * 0.5f;
    // Each side: its centre, outward normal, the viewer's right along it, half width, windows.
    struct Side {
        Vector3 center, normal, right;
        float half;
        int windows;
    };
    const Side sides[] = {{{0, 0, -hz}, {0, 0, -1}, {1, 0, 0}, hx, nx},
                          {{hx, 0, 0}, {1, 0, 0}, {0, 0, 1}, hz, nz},
                          {{0, 0, hz}, {0, 0, 1}, {-1, 0, 0}, hx, nx},
                          {{-hx, 0, 0}, {-1, 0, 0}, {0, 0, -1}, hz, nz}};
    for (const Side& side : sides) {
        // Eight windows make one atlas width, so a side with 12 windows runs to u = 1.5 and
        // repeats the band one and a half times.
        const float u = static_cast<float>(side.windows) / static_cast<float>(kAtlasWindows);
        for (int f = 0; f < building.floors; ++f) {
            // Storeys are separate quads because v covers one band from 0 to 1 and cannot tile
            // upwards. A building of 3 floors gets 4 * 3 wall quads and a roof, 13 in all.
            const Vector3 y0{0.0f, static_cast<float>(f) * CityLayout::kFloorHeight, 0.0f};
            const Vector3 y1{0.0f, static_cast<float>(f + 1) * CityLayout::kFloorHeight, 0.0f};
            const Vector3 left = side.center - side.right * side.half;
            const Vector3 right = side.center + side.right * side.half;
            AddQuad(*mesh, {left + y0, left + y1, right + y1, right + y0}, side.normal,
                    {Vector2{0.0f, 0.0f}, Vector2{0.0f, 1.0f}, Vector2{u, 1.0f}, Vector2{u, 0.0f}});
        }
    }
    // The roof samples the plain wall of the band's slab rows.
    AddUpQuad(*mesh, {-hx, -hz}, {hx, hz}, building.Height(), {0.01f, 0.02f});
    mesh->Apply();
    cached = mesh;
    return mesh;
}

std::shared_ptr<engine::Mesh> CityMeshes::Crossing(const CityCrossing& crossing) {
    // Width is measured across the street and depth along it, whichever world axis that is. Both
    // are rounded to whole metres, and the mesh is built from the rounded values, so it matches
    // its cache key exactly.
    const int width = static_cast<int>((crossing.streetAlongZ ? crossing.size.x : crossing.size.y) + 0.5f);
    const int depth = static_cast<int>((crossing.streetAlongZ ? crossing.size.y : crossing.size.x) + 0.5f);
    // The direction belongs in the key: equal width and depth still need bars turned by 90
    // degrees.
    auto& cached = crossings_[{width, depth, crossing.streetAlongZ}];
    if (cached) {
        return cached;
    }
    auto mesh = engine::Mesh::Create("Crossing");
    // Bars 0.5 m wide every metre across the street, each as long as the crossing is deep.
    const float half = static_cast<float>(width) * 0.5f;
    const float d = static_cast<float>(depth) * 0.5f;
    // Starting at 0.75 m leaves equal margins. For a width of 8 the bars start at -3.25, -2.25 and
    // so on to 2.75, seven in all, with 0.75 m free at both ends. A width of 1 gives no bars.
    for (float at = -half + 0.75f; at + 0.5f <= half - 0.25f; at += 1.0f) {
        if (crossing.streetAlongZ) {
            AddUpQuad(*mesh, {at, -d}, {at + 0.5f, d}, 0.0f, {0.0f, 0.0f});
        } else {
            AddUpQuad(*mesh, {-d, at}, {d, at + 0.5f}, 0.0f, {0.0f, 0.0f});
        }
    }
    mesh->Apply();
    cached = mesh;
    return mesh;
}

}  // namespace content
