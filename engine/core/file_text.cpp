#include "engine/core/file_text.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// Text files past this size are not read: every data file the game has is far smaller.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

std::optional<std::string> Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error) {
    // Asked first: a folder opens as a stream on Linux and its first read throws.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return Fail(error, "cannot open " + file.string() + ": no such file");
    }
    if (ec) {
        return Fail(error, "cannot open " + file.string() + ": " + ec.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        const char* what = std::filesystem::is_directory(status) ? "a folder" : "not a regular file";
        return Fail(error, "cannot read " + file.string() + ": it is " + what);
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        return Fail(error, "cannot read " + file.string() + ": " +
                               (ec ? ec.message() : std::to_string(size) + " bytes is too large"));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Fail(error, "cannot open " + file.string() + ": " + std::strerror(errno));
    }
    std::string contents(static_cast<std::size_t>(size), '\0');
    // istream::read turns a failed read into badbit; it does not throw.
    in.read(contents.data(), static_cast<std::streamsize>(size));
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(size)) {
        return Fail(error, "cannot read " + file.string() + ": " + std::strerror(errno));
    }
    return contents;
}

}  // namespace engine
