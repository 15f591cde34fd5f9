#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

/// A PNG written by a windowed test, read back as RGB for pixel checks. Header-only: only the
/// tests that shoot a window include it, and they link the image reader already.
class ScreenshotFile {
public:
    explicit ScreenshotFile(const std::string& path) {
        data_ = stbi_load(path.c_str(), &width_, &height_, &channels_, 3);
    }
    ~ScreenshotFile() { stbi_image_free(data_); }
    ScreenshotFile(const ScreenshotFile&) = delete;
    ScreenshotFile& operator=(const ScreenshotFile&) = delete;

    /// Whether the file was read.
    [[nodiscard]] bool ok() const { return data_ != nullptr; }
    /// Red, green and blue (0..255) of pixel (x, y), y counted from the bottom like the screen;
    /// coordinates past the edges read the nearest edge pixel.
    [[nodiscard]] std::array<int, 3> Pixel(int x, int y) const {
        const int col = std::clamp(x, 0, width_ - 1);
        const int row = std::clamp(height_ - 1 - y, 0, height_ - 1);
        const stbi_uc* p = data_ + (static_cast<std::size_t>(row) * width_ + col) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    stbi_uc* data_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

/// Folder for the render tests' screenshots: render/ in $SIRENLINE_TEST_TMP, else in the system's
/// temporary folder; made when missing.
inline std::filesystem::path RenderArtifactDir() {
    const char* env = std::getenv("SIRENLINE_TEST_TMP");
    std::filesystem::path dir = env != nullptr ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
    dir /= "render";
    std::filesystem::create_directories(dir);
    return dir;
}
