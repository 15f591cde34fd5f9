/*
 * Gives a test its own folder on disk: the constructor has mkdtemp create one under an unused
 * name, Write puts files below it, and the destructor deletes the tree unless path_ is empty.
 */
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

TempDir::TempDir() {
    const char* root = std::getenv("SIRENLINE_TEST_TMP");
    const std::filesystem::path base = root != nullptr && *root != '\0' ? std::filesystem::path(root) : "/tmp";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::string pattern = (base / "sirenline-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it gets a writable, null-terminated
    // copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder below " << base;
        return;
    }
    path_ = buffer.data();
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        std::error_code error;
        // The error_code overload keeps a file system error from throwing out of the destructor.
        std::filesystem::remove_all(path_, error);
    }
}

std::filesystem::path TempDir::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}
