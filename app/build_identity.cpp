/*
 * Folds the name and bytes of each regular file directly inside the content folder into one 64-bit
 * FNV-1a hash, then joins it with the program version and the compiler's version string.
 */
#include "app/build_identity.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/file_text.hpp"

namespace app {
namespace {

void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    }
}

}  // namespace

std::string BuildIdentity(const std::filesystem::path& contentData) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(contentData, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order and the hash depends on order, so without the sort
    // the same content could give different identities.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::filesystem::path& file : files) {
        Mix(hash, file.filename().string());
        // A file that cannot be read still counts by its name.
        if (const std::optional<std::string> text = engine::ReadFileText(file)) {
            Mix(hash, *text);
        }
    }
    // Sixteen hex digits and the terminating zero; %016llx pads small hashes, so the digest keeps
    // one length.
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
#if defined(__clang__)
    const char* compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
    const char* compiler = "gcc " __VERSION__;
#else
    const char* compiler = "c++";
#endif
    return "sirenline " + std::string(engine::Application::Version()) + " (" + compiler + ") content " + digest;
}

}  // namespace app
