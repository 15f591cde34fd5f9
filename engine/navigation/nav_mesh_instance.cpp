/*
 * Turns navigation data that passed its check into a live Detour mesh with a query object and a
 * path search, and keeps such meshes in a table keyed by agent type. A second table holds deferred
 * loads: Get looks in the first and, on a miss, takes the load out of the second, runs it and
 * looks again, so a load delivers its mesh by calling Set. Filters, snapping and area lookups then
 * serve queries on a mesh. Neither table is locked, so calls that touch them must not overlap
 * across threads.
 */
#include "engine/navigation/nav_mesh_instance.hpp"

#include <DetourAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/log.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh_data_check.hpp"

namespace engine {

namespace {

std::map<int, std::shared_ptr<NavMeshInstance>>& Registry() {
    static std::map<int, std::shared_ptr<NavMeshInstance>> registry;
    return registry;
}

// An id can be in both tables: SetPending leaves a registered mesh in place, and Get then returns
// that mesh without running the load.
std::map<int, std::function<void()>>& Pending() {
    static std::map<int, std::function<void()>> pending;
    return pending;
}

}  // namespace

// Shared by all meshes. MakeFilter copies the values, so a change reaches filters built
// afterwards, not those already made.
float NavMeshInstance::areaCosts[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

std::shared_ptr<NavMeshInstance> NavMeshInstance::Create(const NavMeshData& data) {
    // Detour trusts every count and index in a tile; unsound data would make it write past it.
    if (const std::string problem = NavMeshDataCheck::Problem(data); !problem.empty()) {
        LogError("navmesh '{}': refused: {}", data.settings.name, problem);
        return nullptr;
    }
    // From here on an early return drops the only reference, and the destructor frees whatever
    // Detour has allocated so far.
    std::shared_ptr<NavMeshInstance> instance(new NavMeshInstance());
    instance->settings_ = data.settings;
    instance->mesh_ = dtAllocNavMesh();
    instance->query_ = dtAllocNavMeshQuery();
    if (instance->mesh_ == nullptr || instance->query_ == nullptr) {
        LogError("navmesh '{}': out of memory", data.settings.name);
        return nullptr;
    }
    dtNavMeshParams params{};
    params.orig[0] = data.origin.x;
    params.orig[1] = data.origin.y;
    params.orig[2] = data.origin.z;
    params.tileWidth = data.tileWidth;
    // Detour's tile height is the extent along z, not y.
    params.tileHeight = data.tileDepth;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolysPerTile;
    // With 32-bit polygon references, init fails when tile and polygon bits leave fewer than 10
    // for the salt: 1024 tiles (10 bits) of 4096 polygons (12 bits) just fit.
    if (dtStatusFailed(instance->mesh_->init(&params))) {
        LogError("navmesh '{}': Detour refused {} tiles of {} polygons", data.settings.name, data.maxTiles,
                 data.maxPolysPerTile);
        return nullptr;
    }
    for (const NavMeshData::Tile& tile : data.tiles) {
        const int size = static_cast<int>(tile.bytes.size());
        // The mesh frees this buffer itself and writes links into it, so it needs its own dtAlloc
        // block and `data` stays unchanged.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tile.bytes.size(), DT_ALLOC_PERM));
        if (copy == nullptr) {
            LogError("navmesh '{}': out of memory for tile ({}, {})", data.settings.name, tile.x, tile.z);
            return nullptr;
        }
        std::memcpy(copy, tile.bytes.data(), tile.bytes.size());
        const dtStatus status = instance->mesh_->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(status)) {
            // A refused tile still belongs to the caller; after success the mesh owns it, so the
            // later returns must not free it.
            dtFree(copy);
            LogError("navmesh '{}': tile ({}, {}) refused (status {:#x})", data.settings.name, tile.x, tile.z,
                     status);
            return nullptr;
        }
        const dtMeshTile* added = instance->mesh_->getTileAt(tile.x, tile.z, 0);
        // Null means the tile's own header places it somewhere other than (x, z) on layer 0.
        if (added == nullptr || added->header->polyCount > data.maxPolysPerTile) {
            LogError("navmesh '{}': tile ({}, {}) does not fit the mesh", data.settings.name, tile.x, tile.z);
            return nullptr;
        }
        instance->polygonCount_ += added->header->polyCount;
    }
    if (dtStatusFailed(instance->query_->init(instance->mesh_, kMaxNodes))) {
        LogError("navmesh '{}': query setup failed", data.settings.name);
        return nullptr;
    }
    // Has its own node pool, separate from the one inside query_, so the two kinds of search do
    // not disturb each other's nodes.
    instance->search_ = std::make_unique<NavPathSearch>(kMaxNodes);
    return instance;
}

// The query points into the mesh, so it goes first. Both calls accept null, which a half-built
// instance relies on.
NavMeshInstance::~NavMeshInstance() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::shared_ptr<NavMeshInstance> NavMeshInstance::Get(int agentTypeID) {
    if (const auto it = Registry().find(agentTypeID); it != Registry().end()) {
        return it->second;
    }
    if (const auto pending = Pending().find(agentTypeID); pending != Pending().end()) {
        // Taken out before it runs: the load registers the mesh through Set, and a failed one
        // must not be retried by every later query.
        const std::function<void()> load = std::move(pending->second);
        // A nested Get for this id from inside the load finds no entry and returns nullptr instead
        // of recursing.
        Pending().erase(pending);
        load();
        const auto it = Registry().find(agentTypeID);
        return it == Registry().end() ? nullptr : it->second;
    }
    return nullptr;
}

void NavMeshInstance::Set(std::shared_ptr<NavMeshInstance> instance) {
    // Read before the move below empties `instance`, which must not be null.
    const int id = instance->settings().agentTypeID;
    Pending().erase(id);
    Registry()[id] = std::move(instance);
}

void NavMeshInstance::SetPending(int agentTypeID, std::function<void()> load) {
    Pending()[agentTypeID] = std::move(load);
}

bool NavMeshInstance::IsPending(int agentTypeID) { return Pending().contains(agentTypeID); }

void NavMeshInstance::Remove(int agentTypeID) {
    // Without this the next Get would bring the removed mesh back by running its load.
    Pending().erase(agentTypeID);
    Registry().erase(agentTypeID);
}

void NavMeshInstance::RemoveAll() {
    Pending().clear();
    Registry().clear();
}

dtQueryFilter NavMeshInstance::MakeFilter(int areaMask) {
    dtQueryFilter filter;
    // Detour polygon flags are 16 bits wide; a mask of -1 becomes 0xffff and matches a polygon
    // with at least one flag set.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    for (int area = 0; area < NavArea::kCount; ++area) {
        filter.setAreaCost(area, areaCosts[area]);
    }
    return filter;
}

Vector3 NavMeshInstance::QueryExtents() const {
    // The 2 m floor keeps small agents snapping: radius 0.5 gives max(1, 2) = 2, radius 1.5 gives
    // 3.
    const float horizontal = std::max(settings_.agentRadius * 2.0f, 2.0f);
    const float vertical = std::max(settings_.agentHeight, 2.0f);
    return Vector3{horizontal, vertical, horizontal};
}

dtPolyRef NavMeshInstance::FindNearest(Vector3 point, Vector3 extents, const dtQueryFilter& filter,
                                       Vector3& nearest) const {
    // A far point would make Detour square distances to infinity and follow a null pointer; a box
    // reaching across the whole world already holds every polygon.
    const float bound = NavMeshDataCheck::kMaxCoordinate;
    // Written as a negated "inside" test so that NaN, for which each comparison is false, is
    // refused too.
    if (!(std::fabs(point.x) <= bound && std::fabs(point.y) <= bound && std::fabs(point.z) <= bound)) {
        return 0;
    }
    const float center[3] = {point.x, point.y, point.z};
    const float half[3] = {std::min(extents.x, 2.0f * bound), std::min(extents.y, 2.0f * bound),
                           std::min(extents.z, 2.0f * bound)};
    float found[3] = {0, 0, 0};
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when the box holds no matching polygon;
    // `nearest` is then left untouched.
    if (dtStatusFailed(query_->findNearestPoly(center, half, &filter, &ref, found)) || ref == 0) {
        return 0;
    }
    nearest = ToVector3(found);
    return ref;
}

int NavMeshInstance::AreaOf(dtPolyRef ref) const {
    unsigned char area = 0;
    if (dtStatusFailed(mesh_->getPolyArea(ref, &area))) {
        return -1;
    }
    return area;
}

}  // namespace engine
