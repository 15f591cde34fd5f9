#pragma once

#include <filesystem>
#include <string>

namespace app {

/// Names this build and the content it runs on, so a replay plays only where it repeats: the
/// version, the compiler and a digest of every data file in `contentData`. Two builds of the
/// same sources with the same content give the same identity.
std::string BuildIdentity(const std::filesystem::path& contentData);

}  // namespace app
