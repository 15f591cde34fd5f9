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
    kLinks,
    kDetailMeshes,
    kDetailVerts,
    kDetailTris,
    kBvTree,
    kOffMeshCons,
    kSections
};

std::int64_t Align4(std::int64_t size) {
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

bool PowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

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

    template <class T>
    T Get(Section section, std::int64_t index) const {
        T value;
        const std::int64_t at = offsets_[static_cast<std::size_t>(section)] + index * std::int64_t{sizeof(T)};
        std::memcpy(&value, bytes_.data() + at, sizeof(T));
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    dtMeshHeader header_;
    std::array<std::int64_t, kSections> offsets_{};
    std::int64_t size_ = 0;
};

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
    if (h.vertCount < 3 || h.vertCount > 0xffff) {
        return fmt::format("{} vertices", h.vertCount);
    }
    if (h.maxLinkCount < 1) {
        return "no room for links";
    }
    if (h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase ||
        h.detailMeshCount != h.offMeshBase) {
        return fmt::format("{} polygons do not split into {} ground ({} detail meshes) and {} off-mesh",
                           h.polyCount, h.offMeshBase, h.detailMeshCount, h.offMeshConCount);
    }
    if (h.bvNodeCount > 2 * h.offMeshBase) {
        return fmt::format("{} tree nodes for {} polygons", h.bvNodeCount, h.offMeshBase);
    }
    return {};
}

std::string HeaderProblem(const dtMeshHeader& h, int x, int z, int maxPolys) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return fmt::format("magic {:#x} version {} (Detour tiles are {:#x} version {})", h.magic, h.version,
                           DT_NAVMESH_MAGIC, DT_NAVMESH_VERSION);
    }
    if (h.x != x || h.y != z || h.layer != 0) {
        return fmt::format("header places it at ({}, {}) layer {}", h.x, h.y, h.layer);
    }
    if (std::string counts = CountsProblem(h, maxPolys); !counts.empty()) {
        return counts;
    }
    const float walkable[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!Finite(walkable, 3) || !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor)) {
        return "a non-finite header value";
    }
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

std::string PolygonProblem(const TileView& tile, int index) {
    const dtMeshHeader& h = tile.header();
    const auto poly = tile.Get<dtPoly>(kPolys, index);
    const bool ground = index < h.offMeshBase;
    const int type = poly.getType();
    if (type != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION)) {
        return fmt::format("polygon {} has type {}", index, type);
    }
    if (ground ? (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) : poly.vertCount != 2) {
        return fmt::format("polygon {} has {} vertices", index, poly.vertCount);
    }
    for (int j = 0; j < poly.vertCount; ++j) {
        if (poly.verts[j] >= h.vertCount) {
            return fmt::format("polygon {} uses vertex {} of {}", index, poly.verts[j], h.vertCount);
        }
        const unsigned short nei = poly.neis[j];
        const bool external = (nei & DT_EXT_LINK) != 0;
        // Internal neighbours are ground polygon index + 1; tile borders name one of the four sides.
        const bool sound =
            !ground || (external ? (nei & ~DT_EXT_LINK) <= 6 && (nei & 1) == 0 : nei <= h.offMeshBase);
        if (!sound) {
            return fmt::format("polygon {} edge {} has neighbour {:#x}", index, j, nei);
        }
    }
    if (ground) {
        const auto detail = tile.Get<dtPolyDetail>(kDetailMeshes, index);
        if (std::int64_t{detail.vertBase} + detail.vertCount > h.detailVertCount ||
            std::int64_t{detail.triBase} + detail.triCount > h.detailTriCount) {
            return fmt::format("detail mesh {} runs past the detail arrays", index);
        }
        const int corners = poly.vertCount + detail.vertCount;
        for (int t = 0; t < detail.triCount; ++t) {
            const auto tri =
                tile.Get<std::array<std::uint8_t, 4>>(kDetailTris, std::int64_t{detail.triBase} + t);
            if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
                return fmt::format("detail triangle {} of polygon {} uses a vertex out of range", t, index);
            }
        }
    }
    return {};
}

std::string ArraysProblem(const TileView& tile) {
    const dtMeshHeader& h = tile.header();
    for (int i = 0; i < h.vertCount; ++i) {
        if (!Finite(tile.Get<std::array<float, 3>>(kVerts, i).data(), 3)) {
            return fmt::format("vertex {} is not finite", i);
        }
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        if (!Finite(tile.Get<std::array<float, 3>>(kDetailVerts, i).data(), 3)) {
            return fmt::format("detail vertex {} is not finite", i);
        }
    }
    for (int i = 0; i < h.polyCount; ++i) {
        if (std::string problem = PolygonProblem(tile, i); !problem.empty()) {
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
        if (con.poly != h.offMeshBase + k || !Finite(con.pos, 6) || !std::isfinite(con.rad) ||
            con.rad < 0.0f || (con.side != 0xff && con.side > 7)) {
            return fmt::format("off-mesh connection {} is malformed", k);
        }
    }
    return {};
}

}  // namespace

std::string NavMeshDataCheck::TileProblem(std::span<const std::uint8_t> bytes, int x, int z, int maxPolys) {
    if (bytes.size() < sizeof(dtMeshHeader)) {
        return fmt::format("{} bytes, shorter than a tile header", bytes.size());
    }
    dtMeshHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (std::string problem = HeaderProblem(header, x, z, maxPolys); !problem.empty()) {
        return problem;
    }
    const TileView tile(bytes, header);
    if (tile.ExpectedSize() != static_cast<std::int64_t>(bytes.size())) {
        return fmt::format("{} bytes where its counts take {}", bytes.size(), tile.ExpectedSize());
    }
    return ArraysProblem(tile);
}

std::string NavMeshDataCheck::Problem(const NavMeshData& data) {
    if (!PowerOfTwo(data.maxTiles) || !PowerOfTwo(data.maxPolysPerTile) || data.maxTiles > kMaxTiles ||
        Log2(data.maxTiles) + Log2(data.maxPolysPerTile) > kMaxIndexBits) {
        return fmt::format("capacity of {} tiles of {} polygons", data.maxTiles, data.maxPolysPerTile);
    }
    const float grid[] = {data.origin.x, data.origin.y, data.origin.z, data.tileWidth, data.tileDepth};
    if (!Finite(grid, 5) || data.tileWidth <= 0.0f || data.tileDepth <= 0.0f) {
        return "a non-finite grid origin or a tile size not above 0";
    }
    if (data.tiles.size() > static_cast<std::size_t>(data.maxTiles)) {
        return fmt::format("{} tiles for room of {}", data.tiles.size(), data.maxTiles);
    }
    for (const NavMeshData::Tile& tile : data.tiles) {
        if (std::string problem = TileProblem(tile.bytes, tile.x, tile.z, data.maxPolysPerTile);
            !problem.empty()) {
            return fmt::format("tile ({}, {}): {}", tile.x, tile.z, problem);
        }
    }
    return {};
}

}  // namespace engine
