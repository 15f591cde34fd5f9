#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Every byte of the regular file `file` as text; nullopt with the path and the reason in `*error`
/// when it is missing, a folder or another non-regular file, over 256 MB, or cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
