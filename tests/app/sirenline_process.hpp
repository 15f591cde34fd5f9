#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace app::test {

/// How one run of the game executable ended.
using ProcessResult = ChildResult;

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the game executable with `args` (no shell), its output captured in files of `dir`.
inline ProcessResult RunSirenline(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> words{SIRENLINE_EXECUTABLE};
    words.insert(words.end(), args.begin(), args.end());
    return RunChild(dir.path(), words);
}

}  // namespace app::test
