#pragma once

#include <filesystem>
#include <string_view>

/// A fresh folder below $SIRENLINE_TEST_TMP (or /tmp when unset), removed with its contents
/// when the object goes away.
class TempDir {
public:
    /// Creates the folder; a failure is reported as a test failure and path() stays empty.
    TempDir();
    /// Removes the folder and everything in it.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder.
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    /// A path inside the folder.
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    /// Writes exactly `bytes` to `name` inside the folder and returns its path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};
