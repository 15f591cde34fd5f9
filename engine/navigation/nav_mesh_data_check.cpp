/*
 * Validates Detour tile blobs and their grid parameters, giving back an empty string for sound
 * data or a text naming the first problem found. Problem checks the mesh-wide capacities and grid,
 * then sends each tile to TileProblem, which checks the header, compares the blob's size with the
 * layout its counts imply, and only then reads the arrays through a TileView. The order matters:
 * each stage relies on ranges proved by the one before it, so a check moved earlier could read out
 * of bounds. Nothing is modified and no state is kept between calls.
 */
#include "engine/navigation/nav_mesh_data_check.hpp"

#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace engine {

namespace {

// Detour's tile layout: the header, then each array rounded up to 4 bytes, in this order.
enum Section {
    kVerts,
    kPolys,
    // Links only take up room in the size computation; their contents are not read here, because
    // Detour's addTile rebuilds them as a free list.
    kLinks,
    kDetailMeshes,
    kDetailVerts,
    kDetailTris,
    kBvTree,
    kOffMeshCons,
    // Not a section: the number of sections, which sizes the offset and size arrays, so it has to
    // stay last.
    kSections
};

// The boundary flag of each of a detail triangle's three edges, two bits apart.
constexpr int kBoundaryEdges =
    DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;

std::int64_t Align4(std::int64_t size) {
    // Adding 3 and clearing the low two bits rounds up: 5 becomes 8, while 8 stays 8.
    return (size + 3) & ~std::int64_t{3};
}

bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// Finite and within the world, so Detour's squared distances stay finite.
bool InWorld(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        // Written as a negated <= so that NaN, which fails every comparison, is rejected along
        // with infinities and values too large.
        if (!(std::fabs(values[i]) <= NavMeshDataCheck::kMaxCoordinate)) {
            return false;
        }
    }
    return true;
}

// Twice the signed area of (a, b, c) seen from above; Detour's polygons turn so that it is >= 0.
float TurnArea(const std::array<float, 3>& a, const std::array<float, 3>& b, const std::array<float, 3>& c) {
    // Only x and z count; height is ignored. For a = (0, 0), b = (0, 1), c = (1, 0) in (x, z) the
    // result is 1 * 1 - 0 * 0 = 1, twice the triangle's area of 0.5; swapping b and c gives -1.
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// Equal up to the rounding of baked coordinates (Detour links tile borders within 1 cm too).
bool Near(float a, float b) {
    // The tolerance grows with b, the reference value, since float spacing grows with magnitude:
    // about 0.01 near the origin, but 0.01 + 0.05 = 0.06 at b = 50000.
    return std::fabs(a - b) <= 0.01f + 1e-6f * std::fabs(b);
}

bool Within(float value, float min, float max) {
    return (value >= min || Near(value, min)) && (value <= max || Near(value, max));
}

bool PowerOfTwo(int value) {
    // The sign test comes first because 0 & -1 is 0 and would otherwise pass. 8 & 7 is 0, so 8
    // passes; 12 & 11 is 8, so 12 does not.
    return value > 0 && (value & (value - 1)) == 0;
}

// Expects a value that PowerOfTwo accepted, which keeps the shift at 30 bits or fewer. 1024 gives
// 10.
int Log2(int powerOfTwo) {
    int bits = 0;
    while ((1 << bits) < powerOfTwo) {
        ++bits;
    }
    return bits;
}

// Typed, bounds-known reads of one tile's sections (copied out, so alignment never matters).
class TileView {
public:
    TileView(std::span<const std::uint8_t> bytes, const dtMeshHeader& header)
        : bytes_(bytes), header_(header) {
        // Sizes are computed in 64 bits, because a 32-bit product of a large header count and an
        // element size could wrap and match the blob's real length by accident.
        const std::array<std::int64_t, kSections> sizes{
            std::int64_t{sizeof(float)} * 3 * header.vertCount,
            std::int64_t{sizeof(dtPoly)} * header.polyCount,
            std::int64_t{sizeof(dtLink)} * header.maxLinkCount,
            std::int64_t{sizeof(dtPolyDetail)} * header.detailMeshCount,
            std::int64_t{sizeof(float)} * 3 * header.detailVertCount,
            std::int64_t{4} * header.detailTriCount,
            std::int64_t{sizeof(dtBVNode)} * header.bvNodeCount,
            std::int64_t{sizeof(dtOffMeshConnection)} * header.offMeshConCount,
        };
        // Running sum over the sections: each one starts where the previous one's padded end lies,
        // so the final value is the size of the whole blob.
        std::int64_t at = Align4(sizeof(dtMeshHeader));
        for (int s = 0; s < kSections; ++s) {
            offsets_[static_cast<std::size_t>(s)] = at;
            at += Align4(sizes[static_cast<std::size_t>(s)]);
        }
        size_ = at;
    }

    // The byte count Detour's layout gives the header's counts (counts must be non-negative).
    [[nodiscard]] std::int64_t ExpectedSize() const { return size_; }
    [[nodiscard]] const dtMeshHeader& header() const { return header_; }

    // Does no range check itself. The caller must have matched ExpectedSize against the blob's
    // length and must keep index within the section's count; T must have the section's element
    // size, since the offset is index * sizeof(T).
    template <class T>
    T Get(Section section, std::int64_t index) const {
        T value;
        const std::int64_t at = offsets_[static_cast<std::size_t>(section)] + index * std::int64_t{sizeof(T)};
        std::memcpy(&value, bytes_.data() + at, sizeof(T));
        return value;
    }

private:
    // Not owned: the blob must outlive the view.
    std::span<const std::uint8_t> bytes_;
    dtMeshHeader header_;
    std::array<std::int64_t, kSections> offsets_{};
    std::int64_t size_ = 0;
};

// Must run before any count is used for sizes, offsets or loops. An empty result means the counts
// agree with each other and with the mesh's capacity, not that the blob is long enough to hold
// them.
std::string CountsProblem(const dtMeshHeader& h, int maxPolys) {
    for (const int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                            h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase}) {
        if (count < 0) {
            return "a negative count";
        }
    }
    if (h.polyCount < 1 || h.polyCount > maxPolys) {
        return fmt::format("{} polygons (1..{} fit the mesh)", h.polyCount, maxPolys);
    }
    // Polygons store vertex indices as 16-bit values, which sets the upper limit.
    if (h.vertCount < 3 || h.vertCount > 0xffff) {
        return fmt::format("{} vertices", h.vertCount);
    }
    // addTile ends its free list by writing to the link at maxLinkCount - 1, so a count of zero
    // would put that write before the array.
    if (h.maxLinkCount < 1) {
        return "no room for links";
    }
    // Ground polygons come first, each with one detail mesh, then one polygon per off-mesh
    // connection. With 10 polygons and offMeshBase 8 there must be 8 detail meshes and 2
    // connections. Later reads index the detail meshes by ground polygon number and depend on
    // this.
    if (h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase ||
        h.detailMeshCount != h.offMeshBase) {
        return fmt::format("{} polygons do not split into {} ground ({} detail meshes) and {} off-mesh",
                           h.polyCount, h.offMeshBase, h.detailMeshCount, h.offMeshConCount);
    }
    // A binary tree with one leaf per ground polygon has fewer than twice as many nodes: 8
    // polygons allow up to 16 here.
    if (h.bvNodeCount > 2 * h.offMeshBase) {
        return fmt::format("{} tree nodes for {} polygons", h.bvNodeCount, h.offMeshBase);
    }
    return {};
}

// The tile's place in the mesh: its grid cell and the polygon room of a tile.
struct Cell {
    int x;
    int z;
    int maxPolys;
    // World-space edges of the cell, derived from the mesh's origin and tile size, which the
    // header's own bounds must match.
    float minX;
    float minZ;
    float maxX;
    float maxZ;
};

std::string HeaderProblem(const dtMeshHeader& h, const Cell& cell) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return fmt::format("magic {:#x} version {} (Detour tiles are {:#x} version {})", h.magic, h.version,
                           DT_NAVMESH_MAGIC, DT_NAVMESH_VERSION);
    }
    // Detour calls the grid row y, so it is compared with the cell's z.
    if (h.x != cell.x || h.y != cell.z || h.layer != 0) {
        return fmt::format("header places it at ({}, {}) layer {}", h.x, h.y, h.layer);
    }
    if (std::string counts = CountsProblem(h, cell.maxPolys); !counts.empty()) {
        return counts;
    }
    const float walkable[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!Finite(walkable, 3) || !InWorld(h.bmin, 3) || !InWorld(h.bmax, 3) ||
        !std::isfinite(h.bvQuantFactor)) {
        return "a header value that is not finite or outside the world";
    }
    // Tiles cover their own grid cells, so a ray crossing a tile border always moves on.
    if (!Near(h.bmin[0], cell.minX) || !Near(h.bmin[2], cell.minZ) || !Near(h.bmax[0], cell.maxX) ||
        !Near(h.bmax[2], cell.maxZ)) {
        return fmt::format("bounds ({}, {})..({}, {}) are not those of its grid cell", h.bmin[0], h.bmin[2],
                           h.bmax[0], h.bmax[2]);
    }
    // Height has no grid cell to match, so this ordering test and the world limit are what bound
    // it. The factor is only tested when there are tree nodes; a factor of 10, for example, allows
    // an extent of about 6553 m per axis.
    for (int axis = 0; axis < 3; ++axis) {
        if (h.bmin[axis] > h.bmax[axis]) {
            return "bounds with minimum above maximum";
        }
        // Queries quantise points inside the bounds to 16 bits with this factor.
        if (h.bvNodeCount > 0 && (h.bvQuantFactor <= 0.0f || h.bvQuantFactor * (h.bmax[axis] - h.bmin[axis]) >
                                                                 static_cast<float>(0xfffe))) {
            return fmt::format("tree quantisation factor {}", h.bvQuantFactor);
        }
    }
    return {};
}

std::string DetailProblem(const TileView& tile, int index, const dtPoly& poly) {
    const dtMeshHeader& h = tile.header();
    const auto detail = tile.Get<dtPolyDetail>(kDetailMeshes, index);
    // The bases are unsigned 32-bit values from the blob; widening them first keeps base + count
    // from wrapping to a small number that would pass.
    if (std::int64_t{detail.vertBase} + detail.vertCount > h.detailVertCount ||
        std::int64_t{detail.triBase} + detail.triCount > h.detailTriCount) {
        return fmt::format("detail mesh {} runs past the detail arrays", index);
    }
    // Triangle indices run through the polygon's own corners first, then its extra detail
    // vertices: with 4 corners and 2 detail vertices, 0..3 are corners, 4 and 5 are detail
    // vertices, and 6 is out of range.
    const int corners = poly.vertCount + detail.vertCount;
    bool boundary = false;
    for (int t = 0; t < detail.triCount; ++t) {
        const auto tri = tile.Get<std::array<std::uint8_t, 4>>(kDetailTris, std::int64_t{detail.triBase} + t);
        if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
            return fmt::format("detail triangle {} of polygon {} uses a vertex out of range", t, index);
        }
        boundary = boundary || (tri[3] & kBoundaryEdges) != 0;
    }
    // Detour's nearest point on a polygon takes the nearest boundary edge of its detail mesh,
    // and reads a null pointer when there is none.
    if (!boundary) {
        // A detail mesh with no triangles ends up here too, since the loop never sets the flag.
        return fmt::format("detail mesh {} has no boundary edge", index);
    }
    return {};
}

// Checks that one polygon's indices are in range, without reading any other polygon. ShapeProblem
// and NeighbourProblem depend on this having passed for the whole tile.
std::string PolygonProblem(const TileView& tile, int index) {
    const dtMeshHeader& h = tile.header();
    const auto poly = tile.Get<dtPoly>(kPolys, index);
    const bool ground = index < h.offMeshBase;
    const int type = poly.getType();
    if (type != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION)) {
        return fmt::format("polygon {} has type {}", index, type);
    }
    // The upper limit also keeps reads of the fixed-size verts and neis arrays, and ShapeProblem's
    // corner array, within bounds.
    if (ground ? (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) : poly.vertCount != 2) {
        return fmt::format("polygon {} has {} vertices", index, poly.vertCount);
    }
    for (int j = 0; j < poly.vertCount; ++j) {
        if (poly.verts[j] >= h.vertCount) {
            return fmt::format("polygon {} uses vertex {} of {}", index, poly.verts[j], h.vertCount);
        }
        const unsigned short nei = poly.neis[j];
        // For a tile with 8 ground polygons, 0 (no neighbour) to 8 are valid inner values and 9 is
        // not; with the external bit set, 0x8004 names side 4, while 0x8003 is refused.
        const bool external = (nei & DT_EXT_LINK) != 0;
        // Internal neighbours are ground polygon index + 1; tile borders name one of the four sides.
        const bool sound =
            !ground || (external ? (nei & ~DT_EXT_LINK) <= 6 && (nei & 1) == 0 : nei <= h.offMeshBase);
        if (!sound) {
            return fmt::format("polygon {} edge {} has neighbour {:#x}", index, j, nei);
        }
    }
    return ground ? DetailProblem(tile, index, poly) : std::string();
}

// Confirms that each edge's link is geometrically and mutually true. v holds the polygon's corner
// positions as ShapeProblem loaded them, in the order of poly.verts.
std::string NeighbourProblem(const TileView& tile, int index, const dtPoly& poly,
                             const std::array<std::array<float, 3>, DT_VERTS_PER_POLYGON>& v) {
    const dtMeshHeader& h = tile.header();
    const int n = poly.vertCount;
    for (int j = 0; j < n; ++j) {
        const unsigned short nei = poly.neis[j];
        const unsigned short a = poly.verts[j];
        const unsigned short b = poly.verts[(j + 1) % n];
        if ((nei & DT_EXT_LINK) != 0) {
            // Sides 0, 2, 4, 6: the tile's +x, +z, -x and -z borders.
            const int side = nei & 0xff;
            // Sides 0 and 4 lie across x, 2 and 6 across z, and the lower two are the maximum
            // borders. Side 6 therefore compares z with bmin[2].
            const int axis = side % 4 == 0 ? 0 : 2;
            const float border = side < 4 ? h.bmax[axis] : h.bmin[axis];
            const auto& p = v[static_cast<std::size_t>(j)];
            const auto& q = v[static_cast<std::size_t>((j + 1) % n)];
            if (!Near(p[static_cast<std::size_t>(axis)], border) ||
                !Near(q[static_cast<std::size_t>(axis)], border)) {
                return fmt::format("polygon {} edge {} is not on the tile border it links across", index, j);
            }
        } else if (nei != 0) {
            // The neighbour shares the edge, walked the other way, and names this polygon back.
            const auto other = tile.Get<dtPoly>(kPolys, nei - 1);
            bool shared = false;
            for (int k = 0; k < other.vertCount && !shared; ++k) {
                // If polygon 3 has edge 5 to 9 with neighbour value 8, polygon 7 must have edge 9
                // to 5 with neighbour value 4. A one-sided link fails.
                shared = other.verts[k] == b && other.verts[(k + 1) % other.vertCount] == a &&
                         other.neis[k] == index + 1;
            }
            if (!shared) {
                return fmt::format("polygon {} edge {} and polygon {} do not share it", index, j, nei - 1);
            }
        }
    }
    return {};
}

// Detour's ray walk follows neighbour links until it leaves the mesh, with no bound: it ends only
// because each polygon is convex, wound like the others and lies on the far side of the edge it
// is entered through. Shapes that fold back would make it circle forever.
std::string ShapeProblem(const TileView& tile, int index) {
    const dtMeshHeader& h = tile.header();
    const auto poly = tile.Get<dtPoly>(kPolys, index);
    const int n = poly.vertCount;
    std::array<std::array<float, 3>, DT_VERTS_PER_POLYGON> v{};
    float area = 0.0f;
    for (int j = 0; j < n; ++j) {
        v[static_cast<std::size_t>(j)] = tile.Get<std::array<float, 3>>(kVerts, poly.verts[j]);
        const auto& p = v[static_cast<std::size_t>(j)];
        if (!Within(p[0], h.bmin[0], h.bmax[0]) || !Within(p[2], h.bmin[2], h.bmax[2])) {
            return fmt::format("polygon {} reaches outside its tile", index);
        }
    }
    for (int j = 0; j < n; ++j) {
        const auto& a = v[static_cast<std::size_t>(j)];
        const auto& b = v[static_cast<std::size_t>((j + 1) % n)];
        // Sums a fan of triangles around corner 0: a quad adds (0, 1, 2) at j = 2 and (0, 2, 3) at
        // j = 3.
        area += j >= 2 ? TurnArea(v[0], v[static_cast<std::size_t>(j - 1)], a) : 0.0f;
        for (int k = 0; k < n; ++k) {
            // Every corner must lie on the inner side of every edge or exactly on its line, which
            // rejects both dents and reversed winding. There is no tolerance here, unlike in the
            // border tests.
            if (TurnArea(a, b, v[static_cast<std::size_t>(k)]) < 0.0f) {
                return fmt::format("polygon {} is not convex", index);
            }
        }
    }
    // Corners that all lie on one line pass the convexity test with zeros, so they are caught by
    // their total area.
    if (!(area > 0.0f)) {
        return fmt::format("polygon {} has no area", index);
    }
    return NeighbourProblem(tile, index, poly, v);
}

// Call only once the blob's length equals ExpectedSize. Coordinates are checked before any
// geometry uses them.
std::string ArraysProblem(const TileView& tile) {
    const dtMeshHeader& h = tile.header();
    for (int i = 0; i < h.vertCount; ++i) {
        if (!InWorld(tile.Get<std::array<float, 3>>(kVerts, i).data(), 3)) {
            return fmt::format("vertex {} is not finite or outside the world", i);
        }
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        if (!InWorld(tile.Get<std::array<float, 3>>(kDetailVerts, i).data(), 3)) {
            return fmt::format("detail vertex {} is not finite or outside the world", i);
        }
    }
    for (int i = 0; i < h.polyCount; ++i) {
        if (std::string problem = PolygonProblem(tile, i); !problem.empty()) {
            return problem;
        }
    }
    // A separate pass, because a shape check reads neighbouring polygons, and those must all have
    // passed PolygonProblem first.
    for (int i = 0; i < h.offMeshBase; ++i) {
        if (std::string problem = ShapeProblem(tile, i); !problem.empty()) {
            return problem;
        }
    }
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const auto node = tile.Get<dtBVNode>(kBvTree, n);
        // A leaf names a ground polygon; an inner node's negative index skips its subtree.
        const bool sound = node.i >= 0 ? node.i < h.offMeshBase : n - std::int64_t{node.i} <= h.bvNodeCount;
        if (!sound) {
            return fmt::format("tree node {} has index {}", n, node.i);
        }
    }
    for (int k = 0; k < h.offMeshConCount; ++k) {
        const auto con = tile.Get<dtOffMeshConnection>(kOffMeshCons, k);
        // Connection k belongs to polygon offMeshBase + k, in the same order. The six position
        // floats are its two end points, and side is either 0xff or one of 0..7.
        if (con.poly != h.offMeshBase + k || !InWorld(con.pos, 6) || !std::isfinite(con.rad) ||
            con.rad < 0.0f || (con.side != 0xff && con.side > 7)) {
            return fmt::format("off-mesh connection {} is malformed", k);
        }
    }
    return {};
}

}  // namespace

std::string NavMeshDataCheck::TileProblem(std::span<const std::uint8_t> bytes, const NavMeshData& mesh, int x,
                                          int z) {
    if (bytes.size() < sizeof(dtMeshHeader)) {
        return fmt::format("{} bytes, shorter than a tile header", bytes.size());
    }
    dtMeshHeader header;
    // Copied rather than cast in place, since the byte buffer need not be aligned for the header.
    std::memcpy(&header, bytes.data(), sizeof(header));
    // With origin x -100, tile width 32 and x = 3, the cell spans -4 to 28. The + 1 is done in
    // float, so the largest int column cannot overflow.
    const Cell cell{x,
                    z,
                    mesh.maxPolysPerTile,
                    mesh.origin.x + static_cast<float>(x) * mesh.tileWidth,
                    mesh.origin.z + static_cast<float>(z) * mesh.tileDepth,
                    mesh.origin.x + (static_cast<float>(x) + 1.0f) * mesh.tileWidth,
                    mesh.origin.z + (static_cast<float>(z) + 1.0f) * mesh.tileDepth};
    if (std::string problem = HeaderProblem(header, cell); !problem.empty()) {
        return problem;
    }
    const TileView tile(bytes, header);
    // An exact match is required: a shorter blob would let the array reads run past its end, and a
    // longer one does not fit its counts.
    if (tile.ExpectedSize() != static_cast<std::int64_t>(bytes.size())) {
        return fmt::format("{} bytes where its counts take {}", bytes.size(), tile.ExpectedSize());
    }
    return ArraysProblem(tile);
}

std::string NavMeshDataCheck::Problem(const NavMeshData& data) {
    // The power-of-two tests come first because Log2 relies on them. 1024 tiles (10 bits) of 4096
    // polygons (12 bits) use exactly the 22 bits allowed; 8192 polygons would need 23.
    if (!PowerOfTwo(data.maxTiles) || !PowerOfTwo(data.maxPolysPerTile) || data.maxTiles > kMaxTiles ||
        Log2(data.maxTiles) + Log2(data.maxPolysPerTile) > kMaxIndexBits) {
        return fmt::format("capacity of {} tiles of {} polygons", data.maxTiles, data.maxPolysPerTile);
    }
    const float grid[] = {data.origin.x, data.origin.y, data.origin.z, data.tileWidth, data.tileDepth};
    // Detour turns (position - origin) / tile size into an int: tiles far below a metre overflow it.
    if (!InWorld(grid, 5) || !(data.tileWidth >= kMinTileSize) || !(data.tileDepth >= kMinTileSize)) {
        return fmt::format("grid origin ({}, {}, {}) or tile size {} x {} outside the world", data.origin.x,
                           data.origin.y, data.origin.z, data.tileWidth, data.tileDepth);
    }
    if (data.tiles.size() > static_cast<std::size_t>(data.maxTiles)) {
        return fmt::format("{} tiles for room of {}", data.tiles.size(), data.maxTiles);
    }
    // Stops at the first bad tile and prefixes its cell to the message. A mesh with no tiles
    // passes.
    for (const NavMeshData::Tile& tile : data.tiles) {
        if (std::string problem = TileProblem(tile.bytes, data, tile.x, tile.z); !problem.empty()) {
            return fmt::format("tile ({}, {}): {}", tile.x, tile.z, problem);
        }
    }
    return {};
}

}  // namespace engine
