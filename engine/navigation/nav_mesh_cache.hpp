#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_data.hpp"
#include "engine/navigation/nav_mesh_source.hpp"

namespace engine {

/// Baked meshes kept on disk, keyed by their input so a changed city or setting rebakes.
///
/// Key: FNV-1a 64 over the vertex, index and area arrays and every result-shaping setting.
/// File `<folder>/<name>-<key as 16 hex digits>.navmesh`, little-endian: a 40-byte header
/// (magic "SLNAVMSH", version, reserved, key, payload size, FNV-1a 64 of the payload) then the
/// payload (grid origin, tile size, capacities, tiles with their Detour bytes). A file with a
/// bad magic, version, key or checksum, of the wrong size, or whose mesh fails
/// NavMeshDataCheck (the checksum is no protection against edits) is not trusted: it is rebaked
/// and replaced by writing a temporary file and renaming it over the old one. A file or folder
/// that cannot be read or written leaves the bake in memory, with one log line.
///
/// Shipped folders hold meshes baked when the game was built, in the same file format and under
/// the same names. They are only read, before the cache, and their files pass the same checks:
/// one that is unsound or stored under another key is passed over with a warning.
class NavMeshCache {
public:
    /// A cache in `folder` (created on first write) that first looks for each mesh in the
    /// read-only `shipped` folders, in order.
    explicit NavMeshCache(std::filesystem::path folder, std::vector<std::filesystem::path> shipped = {});

    /// The mesh for `source` baked with `settings`: read from the first shipped folder whose file
    /// is sound, else from the cache when its file is sound, else baked and stored in the cache.
    /// nullopt when the bake fails; a failed write is logged (once per cache) and the baked mesh
    /// still returned.
    std::optional<NavMeshData> LoadOrBake(const NavMeshSource& source, const NavMeshBuildSettings& settings);

    /// The cache key of `source` with `settings`.
    static std::uint64_t Key(const NavMeshSource& source, const NavMeshBuildSettings& settings);
    /// The name of the file that holds that bake, in the cache and in a shipped folder:
    /// `<name>-<key as 16 hex digits>.navmesh`.
    static std::string FileName(const NavMeshSource& source, const NavMeshBuildSettings& settings);
    /// The file that holds (or would hold) that bake.
    [[nodiscard]] std::filesystem::path FileFor(const NavMeshSource& source,
                                                const NavMeshBuildSettings& settings) const;
    /// Writes `data` under `key` to `path` atomically; false with `error` set on failure.
    static bool Write(const std::filesystem::path& path, std::uint64_t key, const NavMeshData& data,
                      std::string& error);
    /// Reads the mesh stored under `key`; nullopt with `error` set ("missing" when there is no
    /// file, else the path's or the content's fault).
    static std::optional<NavMeshData> Read(const std::filesystem::path& path, std::uint64_t key,
                                           const NavMeshBuildSettings& settings, std::string& error);
    /// The mesh in the cache file bytes `file` when they are sound and stored under `key`;
    /// nullopt with `error` set otherwise.
    static std::optional<NavMeshData> Decode(std::span<const unsigned char> file, std::uint64_t key,
                                             const NavMeshBuildSettings& settings, std::string& error);
    /// The cache file bytes of `data` under `key`.
    static std::vector<unsigned char> Encode(std::uint64_t key, const NavMeshData& data);
    /// Cache file bytes around a ready `payload`: the header with its size and checksum, then it.
    static std::vector<unsigned char> Seal(std::uint64_t key, std::span<const unsigned char> payload);

    /// Bakes run by LoadOrBake.
    [[nodiscard]] int bakeCount() const noexcept { return bakeCount_; }
    /// Meshes served from the cache folder.
    [[nodiscard]] int hitCount() const noexcept { return hitCount_; }
    /// Meshes served from a shipped folder.
    [[nodiscard]] int shippedCount() const noexcept { return shippedCount_; }
    /// Files found but not trusted (damaged or stale), shipped or cached.
    [[nodiscard]] int rejectedCount() const noexcept { return rejectedCount_; }
    /// The folder.
    [[nodiscard]] const std::filesystem::path& folder() const noexcept { return folder_; }

private:
    // The sound mesh of the first shipped folder that has one under `name`; nullopt otherwise.
    std::optional<NavMeshData> ReadShipped(const std::string& name, std::uint64_t key,
                                           const NavMeshBuildSettings& settings);

    std::filesystem::path folder_;
    std::vector<std::filesystem::path> shipped_;
    int bakeCount_ = 0;
    int hitCount_ = 0;
    int shippedCount_ = 0;
    int rejectedCount_ = 0;
    bool writeFailed_ = false;
};

}  // namespace engine
