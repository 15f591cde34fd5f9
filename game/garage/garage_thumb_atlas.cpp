/*
 * Holds the garage's car pictures as one image and turns it into a checksummed file and back.
 * Writing encodes the whole atlas in memory, stores it in a temporary file and renames that over
 * the target. Reading bounds the file size first, then decodes in file order, each stage relying
 * on the limits tested before it. The row count comes from the names, so these must be in place
 * before an image size or a cell position is asked for.
 */
#include "game/garage/garage_thumb_atlas.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace game {
namespace {

constexpr std::array<char, 8> kMagic{'S', 'L', 'G', 'T', 'H', 'M', 'B', '1'};
// Magic, version, cell width, cell height, columns, count.
constexpr std::size_t kHeaderBytes = kMagic.size() + 5 * 4;
constexpr std::size_t kChecksumBytes = 8;

// The product wraps modulo 2^64, as unsigned arithmetic does. Changing a constant, or the order of
// xor and multiply, would make existing files fail the checksum test.
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Shifting puts the low byte first whatever the host's byte order: 256 becomes the bytes
        // 0, 1, 0, 0.
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Reads fields front to back, refusing any read past the end.
class Reader {
public:
    // Keeps a reference, so the vector must outlive the reader and the pointers that Bytes hands
    // out. The end may lie before the vector's end, which is how Decode keeps the checksum out of
    // reach.
    explicit Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    bool U16(std::uint32_t& value) { return Unsigned(2, value); }
    bool U32(std::uint32_t& value) { return Unsigned(4, value); }
    bool Bytes(std::size_t count, const std::uint8_t*& at) {
        // Compares with what is left instead of adding to pos_, so a huge count cannot overflow.
        // pos_ stays at or below end_, and a refused read does not move it.
        if (end_ - pos_ < count) {
            return false;
        }
        at = bytes_.data() + pos_;
        pos_ += count;
        return true;
    }
    [[nodiscard]] std::size_t position() const { return pos_; }

private:
    bool Unsigned(std::size_t width, std::uint32_t& value) {
        const std::uint8_t* at = nullptr;
        if (!Bytes(width, at)) {
            return false;
        }
        // Reached only once the bytes are there, so a failed read leaves the caller's value as it
        // was.
        value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
        }
        return true;
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t end_;
    std::size_t pos_ = 0;
};

bool InRange(std::uint32_t value, int low, int high) {
    // The comparison is unsigned, so low must not be negative, and a value too large for an int is
    // refused before it is cast to one.
    return value >= static_cast<std::uint32_t>(low) && value <= static_cast<std::uint32_t>(high);
}

}  // namespace


int GarageThumbAtlas::rows() const {
    const int count = static_cast<int>(names.size());
    // Division rounded up: 9 cars in 4 columns give (9 + 3) / 4 = 3 rows. No names still count as
    // one row.
    return columns > 0 ? std::max(1, (count + columns - 1) / columns) : 1;
}

int GarageThumbAtlas::CellX(int index) const { return (index % columns) * cellWidth; }

// Cells count from the top but pixel rows from the bottom, hence the flip. With 9 names, 4 columns
// and cells 144 high, index 0 starts at y 288 and index 8 at y 0.
int GarageThumbAtlas::CellY(int index) const { return (rows() - 1 - index / columns) * cellHeight; }

GarageThumbAtlas GarageThumbAtlas::Blank(std::vector<std::string> names, int cellWidth, int cellHeight, int columns) {
    GarageThumbAtlas atlas;
    atlas.names = std::move(names);
    atlas.cellWidth = cellWidth;
    atlas.cellHeight = cellHeight;
    atlas.columns = std::max(1, columns);
    // Comes last because width() and height() read the fields set above. Zero bytes make each
    // pixel transparent.
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width()) * static_cast<std::size_t>(atlas.height()) * 4u, 0);
    return atlas;
}

std::vector<std::uint8_t> GarageThumbAtlas::Encode() const {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(cellWidth));
    PutU32(out, static_cast<std::uint32_t>(cellHeight));
    PutU32(out, static_cast<std::uint32_t>(columns));
    PutU32(out, static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names) {
        out.push_back(static_cast<std::uint8_t>(name.size() & 0xFF));
        out.push_back(static_cast<std::uint8_t>(name.size() >> 8));
        out.insert(out.end(), name.begin(), name.end());
    }
    PutU32(out, static_cast<std::uint32_t>(width()));
    PutU32(out, static_cast<std::uint32_t>(height()));
    out.insert(out.end(), pixels.begin(), pixels.end());
    // The hash is computed before PutU64 appends to the buffer, so it covers everything except
    // itself.
    PutU64(out, Fnv1a(out.data(), out.size()));
    return out;
}

namespace {

// The header after the magic, up to the car names: version, cell size, columns, count.
bool ReadHeader(Reader& reader, GarageThumbAtlas& atlas, std::uint32_t& count, std::string& error) {
    // The reads go unchecked because Decode has already made sure that the whole header is
    // present.
    std::uint32_t version = 0, cellW = 0, cellH = 0, columns = 0;
    reader.U32(version);
    reader.U32(cellW);
    reader.U32(cellH);
    reader.U32(columns);
    reader.U32(count);
    if (version != GarageThumbAtlas::kVersion) {
        error = "format version " + std::to_string(version) + " is not " + std::to_string(GarageThumbAtlas::kVersion);
        return false;
    }
    // These limits keep width() within 65536 and height() within 1048576, so neither overflows an
    // int later. A column count of at least 1 also keeps the divisions by columns valid.
    if (!InRange(cellW, 1, GarageThumbAtlas::kMaxCellSide) || !InRange(cellH, 1, GarageThumbAtlas::kMaxCellSide) ||
        !InRange(columns, 1, GarageThumbAtlas::kMaxColumns) || !InRange(count, 1, GarageThumbAtlas::kMaxCars)) {
        error = "the header's cell size, columns or car count is out of range";
        return false;
    }
    atlas.cellWidth = static_cast<int>(cellW);
    atlas.cellHeight = static_cast<int>(cellH);
    atlas.columns = static_cast<int>(columns);
    return true;
}

bool ReadNames(Reader& reader, std::uint32_t count, GarageThumbAtlas& atlas, std::string& error) {
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        const std::uint8_t* text = nullptr;
        // The length is tested before its bytes are taken, so a bad one stops the loop at that
        // name.
        if (!reader.U16(length) || length == 0 || length > GarageThumbAtlas::kMaxNameBytes ||
            !reader.Bytes(length, text)) {
            error = "car name " + std::to_string(i) + " is empty, too long or cut off";
            return false;
        }
        atlas.names.emplace_back(reinterpret_cast<const char*>(text), length);
    }
    return true;
}

std::uint64_t StoredChecksum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t stored = 0;
    for (std::size_t i = 0; i < kChecksumBytes; ++i) {
        // Mirrors PutU64, low byte first. The vector must hold at least eight bytes, which Decode
        // checks at its start.
        stored |= static_cast<std::uint64_t>(bytes[bytes.size() - kChecksumBytes + i]) << (8 * i);
    }
    return stored;
}

}  // namespace

std::optional<GarageThumbAtlas> GarageThumbAtlas::Decode(const std::vector<std::uint8_t>& bytes,
                                                         const std::vector<std::string>& expectedNames, int cellWidth,
                                                         int cellHeight, std::string& error) {
    // Must come first: the magic comparison, the subtraction for the reader's end and the header
    // reads all depend on this minimum size.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) {
        error = "the file is shorter than its header";
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        error = "the file does not start with the atlas magic";
        return std::nullopt;
    }
    Reader reader(bytes, bytes.size() - kChecksumBytes);
    const std::uint8_t* skip = nullptr;
    reader.Bytes(kMagic.size(), skip);
    GarageThumbAtlas atlas;
    std::uint32_t count = 0;
    if (!ReadHeader(reader, atlas, count, error) || !ReadNames(reader, count, atlas, error)) {
        return std::nullopt;
    }
    std::uint32_t imageW = 0, imageH = 0;
    // Can only be tested after the names are read, since height() depends on how many there are.
    if (!reader.U32(imageW) || !reader.U32(imageH) || imageW != static_cast<std::uint32_t>(atlas.width()) ||
        imageH != static_cast<std::uint32_t>(atlas.height())) {
        error = "the image size does not match its cells";
        return std::nullopt;
    }
    const std::size_t pixelBytes = static_cast<std::size_t>(imageW) * imageH * 4u;
    // An exact match refuses both missing and trailing bytes, and it guarantees that the pixel
    // read at the end succeeds.
    if (reader.position() + pixelBytes + kChecksumBytes != bytes.size()) {
        error = "the file size does not match its header";
        return std::nullopt;
    }
    if (StoredChecksum(bytes) != Fnv1a(bytes.data(), bytes.size() - kChecksumBytes)) {
        error = "the checksum does not match";
        return std::nullopt;
    }
    // The order of the names counts too. The column count is not compared, because the atlas
    // carries its own and computes its cells from it.
    if (atlas.names != expectedNames || atlas.cellWidth != cellWidth || atlas.cellHeight != cellHeight) {
        error = "it holds other cars or another cell size";
        return std::nullopt;
    }
    const std::uint8_t* pixels = nullptr;
    reader.Bytes(pixelBytes, pixels);
    atlas.pixels.assign(pixels, pixels + pixelBytes);
    return atlas;
}

std::optional<GarageThumbAtlas> GarageThumbAtlas::Read(const std::filesystem::path& file,
                                                       const std::vector<std::string>& expectedNames, int cellWidth,
                                                       int cellHeight, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no readable file: " + ec.message();
        return std::nullopt;
    }
    // The largest file the limits allow for the cars asked for; a bigger one is refused unread.
    const std::uintmax_t cells = expectedNames.size();
    // The 8 is the image width and height. The last row may have unused cells, fewer than
    // kMaxColumns, so that many are added: 10 cars at 256 x 144 allow (10 + 64) x 147456 =
    // 10911744 pixel bytes.
    const std::uintmax_t limit = kHeaderBytes + kChecksumBytes + 8 + cells * (2 + kMaxNameBytes) +
                                 (cells + kMaxColumns) * static_cast<std::uintmax_t>(cellWidth) * cellHeight * 4u;
    if (size > limit) {
        error = "the file is larger than an atlas of these cars can be";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that has shrunk since its size was taken gives a short read and ends here too.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "the file could not be read";
        return std::nullopt;
    }
    return Decode(bytes, expectedNames, cellWidth, cellHeight, error);
}

bool GarageThumbAtlas::Write(const std::filesystem::path& file, std::string& error) const {
    const std::vector<std::uint8_t> bytes = Encode();
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The enclosing block closes the stream before the rename, as some systems refuse to move
        // an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The temporary file lies beside the target, so this is a move within one folder, replacing an
    // older atlas.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot move the atlas into place: " + ec.message();
        // ec is reused here, so its message has to be taken first.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace game
