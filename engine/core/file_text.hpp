#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Every byte of `file` as text; nullopt with the reason in `*error` when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
