/*
 * Keeps baked meshes in files named after a hash of their input, and bakes when no usable file is
 * found. LoadOrBake computes the key, tries the shipped folders, then the cache folder, then bakes
 * and writes the result to the cache folder. A file is a fixed header followed by the payload from
 * EncodePayload; Decode checks header, size and checksum, then the mesh itself, before it returns
 * data. Numbers are stored in the machine's own byte order. Failures come back as text, and the
 * exact text "missing" is a signal that callers compare against.
 */
#include "engine/navigation/nav_mesh_cache.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_data_check.hpp"

namespace engine {

namespace {

constexpr std::array<char, 8> kMagic{'S', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
// Goes into both the key and the header. Raise it when the file layout or the bake code changes,
// since the key covers only the input and would otherwise still match old files.
constexpr std::uint32_t kVersion = 1;
// 8 bytes of magic, 4 version, 4 reserved, 8 key, 8 payload size and 8 checksum make 40. It must
// follow what Seal writes.
constexpr std::size_t kHeaderSize = 40;

// 64-bit FNV-1a with its standard prime and offset basis. The multiplication wraps modulo 2^64,
// which is well defined for unsigned values. Adding data in pieces gives the same hash as adding
// it in one go, but order matters.
class Fnv1a64 {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        }
    }
    // Hashes the value's memory as it is, so T must have no padding bytes, and 0.0f and -0.0f
    // count as different.
    template <class T>
    void AddValue(const T& value) {
        Add(&value, sizeof(value));
    }
    [[nodiscard]] std::uint64_t value() const noexcept { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Appends the raw bytes of each value without padding or alignment, so T must be trivially
// copyable and of a fixed width for the file layout to hold.
class Writer {
public:
    template <class T>
    void Put(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }
    void PutBytes(std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
    std::vector<unsigned char> out;
};

// Reads back what Writer wrote, from a span it does not own. offset_ stays at or below the size,
// and a failed read changes neither the offset nor the target.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        // Comparing with the bytes left cannot overflow, as offset_ + size could with a huge size
        // from a file. With 10 bytes and offset 8, a 4-byte read fails because 2 < 4.
        if (bytes_.size() - offset_ < sizeof(T)) {
            return false;
        }
        // Copied rather than cast, because a value that follows tile bytes may sit at an unaligned
        // offset.
        std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        return true;
    }
    bool GetBytes(std::size_t size, std::vector<std::uint8_t>& into) {
        if (bytes_.size() - offset_ < size) {
            return false;
        }
        into.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(offset_ + size));
        offset_ += size;
        return true;
    }
    [[nodiscard]] bool AtEnd() const noexcept { return offset_ == bytes_.size(); }

private:
    std::span<const unsigned char> bytes_;
    std::size_t offset_ = 0;
};

// Replaces each other byte with '_', so "Big Truck/2" becomes "Big_Truck_2" and no path separator
// gets into the file name. Names that end up equal still get separate files, because Key hashes
// the original name.
std::string SafeName(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        safe.push_back(keep ? c : '_');
    }
    return safe.empty() ? "navmesh" : safe;
}

// DecodePayload must read the same fields in the same order and widths. The settings are not
// stored; Decode fills them in from its caller.
std::vector<unsigned char> EncodePayload(const NavMeshData& data) {
    Writer w;
    w.Put(data.origin.x);
    w.Put(data.origin.y);
    w.Put(data.origin.z);
    w.Put(data.tileWidth);
    w.Put(data.tileDepth);
    w.Put(static_cast<std::int32_t>(data.maxTiles));
    w.Put(static_cast<std::int32_t>(data.maxPolysPerTile));
    w.Put(static_cast<std::uint32_t>(data.tiles.size()));
    for (const NavMeshData::Tile& tile : data.tiles) {
        w.Put(static_cast<std::int32_t>(tile.x));
        w.Put(static_cast<std::int32_t>(tile.z));
        w.Put(static_cast<std::uint32_t>(tile.bytes.size()));
        w.PutBytes(tile.bytes);
    }
    return std::move(w.out);
}

// On failure data may be partly filled, so the caller has to discard it.
bool DecodePayload(std::span<const unsigned char> payload, NavMeshData& data) {
    Reader r(payload);
    std::int32_t maxTiles = 0;
    std::int32_t maxPolys = 0;
    std::uint32_t tileCount = 0;
    // The tile count is limited before the resize below, so a damaged count cannot ask for a huge
    // allocation. GetBytes likewise checks a tile's size before it copies.
    if (!r.Get(data.origin.x) || !r.Get(data.origin.y) || !r.Get(data.origin.z) || !r.Get(data.tileWidth) ||
        !r.Get(data.tileDepth) || !r.Get(maxTiles) || !r.Get(maxPolys) || !r.Get(tileCount) ||
        tileCount > static_cast<std::uint32_t>(NavMeshDataCheck::kMaxTiles)) {
        return false;
    }
    data.maxTiles = maxTiles;
    data.maxPolysPerTile = maxPolys;
    data.tiles.resize(tileCount);
    for (NavMeshData::Tile& tile : data.tiles) {
        std::int32_t x = 0;
        std::int32_t z = 0;
        std::uint32_t size = 0;
        if (!r.Get(x) || !r.Get(z) || !r.Get(size) || !r.GetBytes(size, tile.bytes)) {
            return false;
        }
        tile.x = x;
        tile.z = z;
    }
    // Leftover bytes mean the counts do not describe the payload, so they fail the decode too.
    return r.AtEnd();
}

// Cache files past this size are not read: a city's pair is a few MB.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

// Every byte of `path`; nullopt with `error` set ("missing" when there is no such file).
std::optional<std::vector<unsigned char>> ReadAll(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before ec, because status may set ec for a missing file as well, and that is the
    // normal case on a first run.
    if (status.type() == std::filesystem::file_type::not_found) {
        error = "missing";
        return std::nullopt;
    }
    if (ec) {
        error = fmt::format("cannot inspect it: {}", ec.message());
        return std::nullopt;
    }
    // Opening something like a pipe could block, and its size would say nothing about its content.
    if (!std::filesystem::is_regular_file(status)) {
        error = std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        error =
            ec ? fmt::format("cannot size it: {}", ec.message()) : fmt::format("{} bytes is too large", size);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // Reading fewer bytes than the measured size fails the stream, so a file that shrank meanwhile
    // is an error. An empty file reads fine and is refused later by Decode.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = fmt::format("cannot read it: {}", std::strerror(errno));
        return std::nullopt;
    }
    return bytes;
}

std::uint64_t Checksum(std::span<const unsigned char> bytes) {
    Fnv1a64 hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.value();
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path folder, std::vector<std::filesystem::path> shipped)
    : folder_(std::move(folder)), shipped_(std::move(shipped)) {}

// The element counts go in ahead of the vertices and indices, so moving bytes from one array to
// the other changes the key. threadCount is left out because it does not affect the mesh. A new
// setting that shapes the bake has to be added here, or stale files would be accepted.
std::uint64_t NavMeshCache::Key(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    Fnv1a64 hash;
    hash.AddValue(kVersion);
    hash.AddValue(source.vertices().size());
    hash.Add(source.vertices().data(), source.vertices().size() * sizeof(Vector3));
    hash.AddValue(source.indices().size());
    hash.Add(source.indices().data(), source.indices().size() * sizeof(int));
    hash.Add(source.areas().data(), source.areas().size());
    hash.AddValue(s.agentTypeID);
    hash.Add(s.name.data(), s.name.size());
    // Floats are hashed by their bits, so even the smallest change of a value leads to a new file.
    for (float value : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                        s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                        s.detailSampleDistance, s.detailSampleMaxError}) {
        hash.AddValue(value);
    }
    hash.AddValue(s.tileSize);
    hash.AddValue(s.walkableAreaMask);
    return hash.value();
}

// The key is padded to 16 hex digits: name "Car" with key 0x1a2b gives
// "Car-0000000000001a2b.navmesh".
std::string NavMeshCache::FileName(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    return fmt::format("{}-{:016x}.navmesh", SafeName(settings.name), Key(source, settings));
}

std::filesystem::path NavMeshCache::FileFor(const NavMeshSource& source,
                                            const NavMeshBuildSettings& settings) const {
    return folder_ / FileName(source, settings);
}

// Puts the header in front of the payload. The checksum covers the payload only; the header fields
// are compared one by one in Decode.
std::vector<unsigned char> NavMeshCache::Seal(std::uint64_t key, std::span<const unsigned char> payload) {
    Writer file;
    for (char c : kMagic) {
        file.Put(c);
    }
    file.Put(kVersion);
    // Reserved field that brings the key to offset 16; Decode reads past it without looking at its
    // value.
    file.Put(std::uint32_t{0});
    file.Put(key);
    file.Put(static_cast<std::uint64_t>(payload.size()));
    file.Put(Checksum(payload));
    file.PutBytes(payload);
    return std::move(file.out);
}

std::vector<unsigned char> NavMeshCache::Encode(std::uint64_t key, const NavMeshData& data) {
    return Seal(key, EncodePayload(data));
}

std::optional<NavMeshData> NavMeshCache::Decode(std::span<const unsigned char> file, std::uint64_t key,
                                                const NavMeshBuildSettings& settings, std::string& error) {
    Reader header(file);
    std::array<char, 8> magic{};
    std::uint32_t version = 0;
    std::uint32_t reserved = 0;
    std::uint64_t storedKey = 0;
    std::uint64_t payloadSize = 0;
    std::uint64_t checksum = 0;
    // Results can be ignored: a file too short for the magic leaves zeros, and the size test below
    // refuses it.
    for (char& c : magic) {
        header.Get(c);
    }
    if (file.size() < kHeaderSize || magic != kMagic) {
        error = "not a navmesh cache file";
        return std::nullopt;
    }
    // The file holds at least kHeaderSize bytes by now, so these reads cannot run out of data.
    header.Get(version);
    header.Get(reserved);
    header.Get(storedKey);
    header.Get(payloadSize);
    header.Get(checksum);
    // The stored key is compared although the name contains it, so a renamed or copied file is not
    // taken for another mesh.
    if (version != kVersion || storedKey != key) {
        error = fmt::format("version {} / key {:016x} do not match", version, storedKey);
        return std::nullopt;
    }
    const std::span<const unsigned char> payload = file.subspan(kHeaderSize);
    // Catches a truncated or extended file before the checksum is computed.
    if (payloadSize != payload.size()) {
        error = fmt::format("payload is {} bytes, header says {}", payload.size(), payloadSize);
        return std::nullopt;
    }
    if (Checksum(payload) != checksum) {
        error = "checksum mismatch";
        return std::nullopt;
    }
    NavMeshData data;
    // The key matched, so the caller's settings are the ones the mesh was baked with, apart from
    // threadCount, which the key ignores.
    data.settings = settings;
    if (!DecodePayload(payload, data)) {
        error = "payload does not decode";
        return std::nullopt;
    }
    // The checksum only catches accidents: anyone can recompute it, so the Detour data is checked.
    if (std::string problem = NavMeshDataCheck::Problem(data); !problem.empty()) {
        error = "unsound mesh: " + problem;
        return std::nullopt;
    }
    return data;
}

bool NavMeshCache::Write(const std::filesystem::path& path, std::uint64_t key, const NavMeshData& data,
                         std::string& error) {
    const std::vector<unsigned char> bytes = Encode(key, data);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = fmt::format("cannot create {}: {}", path.parent_path().string(), ec.message());
        return false;
    }
    // Written beside the target and then renamed over it, so a reader finds either the old file or
    // the complete new one. The process id keeps two processes from writing the same temporary
    // file.
    std::filesystem::path temp = path;
    temp += fmt::format(".{}.tmp", ::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing first flushes the buffer, so an error such as a full disk shows up in the test
        // that follows.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            error = fmt::format("cannot write {}", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before the removal, which overwrites ec.
        error = fmt::format("cannot rename {} to {}: {}", temp.string(), path.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<NavMeshData> NavMeshCache::Read(const std::filesystem::path& path, std::uint64_t key,
                                              const NavMeshBuildSettings& settings, std::string& error) {
    const std::optional<std::vector<unsigned char>> bytes = ReadAll(path, error);
    if (!bytes) {
        return std::nullopt;
    }
    return Decode(*bytes, key, settings, error);
}

// Returns the first file that decodes, in the order of shipped_. A missing file is passed over
// silently; a rejected one is counted and logged, and the search goes on with the next folder.
std::optional<NavMeshData> NavMeshCache::ReadShipped(const std::string& name, std::uint64_t key,
                                                     const NavMeshBuildSettings& settings) {
    for (const std::filesystem::path& shipped : shipped_) {
        const std::filesystem::path path = shipped / name;
        std::string error;
        if (std::optional<NavMeshData> data = Read(path, key, settings, error)) {
            ++shippedCount_;
            return data;
        }
        if (error != "missing") {
            ++rejectedCount_;
            LogWarn("navmesh shipped with the game {}: {}; not used", path.string(), error);
        }
    }
    return std::nullopt;
}

std::optional<NavMeshData> NavMeshCache::LoadOrBake(const NavMeshSource& source,
                                                    const NavMeshBuildSettings& settings) {
    const std::uint64_t key = Key(source, settings);
    const std::filesystem::path path = FileFor(source, settings);
    // A shipped mesh is returned as it is, without a copy in the cache folder, and leaves
    // hitCount_ unchanged.
    if (std::optional<NavMeshData> shipped = ReadShipped(path.filename().string(), key, settings)) {
        return shipped;
    }
    std::string readError;
    if (std::optional<NavMeshData> cached = Read(path, key, settings, readError)) {
        ++hitCount_;
        return cached;
    }
    // An absent file is an ordinary miss; any other read error means that a file was there but
    // could not be used.
    const bool rejected = readError != "missing";
    rejectedCount_ += rejected ? 1 : 0;
    std::optional<NavMeshData> baked = NavMeshBuilder::Bake(source, settings);
    // Counts attempts, so a bake that fails is included.
    ++bakeCount_;
    if (!baked) {
        return baked;
    }
    std::string writeError;
    // A failed write does not lose the mesh: it is still returned, and only the log and
    // writeFailed_ record the problem.
    const bool written = Write(path, key, *baked, writeError);
    // One line per file, and a folder that cannot be written is reported once, not per mesh.
    const std::string found = rejected ? readError + "; " : std::string();
    if (!written && !writeFailed_) {
        LogError("navmesh cache {}: {}{}; meshes this cache cannot store are baked in memory", path.string(),
                 found, writeError);
    } else if (!written) {
        LogDebug("navmesh cache {}: {}{}", path.string(), found, writeError);
    } else if (rejected) {
        LogWarn("navmesh cache {}: {}rebaked and replaced", path.string(), found);
    }
    // Updated after the logging above, so the first failure is still reported as an error. It
    // stays set from then on, but later meshes still try to write.
    writeFailed_ = writeFailed_ || !written;
    return baked;
}

}  // namespace engine
