/*
 * Reads a whole file in binary mode, so line endings stay as stored, and reports failure through
 * an empty optional plus an optional message.
 */
#include "engine/core/file_text.hpp"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot open " + file.string();
        }
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    // An empty file sets failbit on `contents`, not badbit on `in`, so it yields an empty string
    // rather than an error.
    if (in.bad()) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return std::nullopt;
    }
    return std::move(contents).str();
}

}  // namespace engine
