/*
 * Covers the two kinds of window: the headless one, which reports its requested size and refuses
 * screenshots, and the SDL one, whose saved screenshot is decoded again and compared with the
 * clear colour.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/window.hpp"

namespace engine {
namespace {

TEST(NullWindowTest, KeepsSizeAndWritesNoScreenshot) {
    NullWindow window(640, 360);
    window.PumpEvents();
    window.Present();
    EXPECT_TRUE(window.IsHeadless());
    EXPECT_EQ(window.Width(), 640);
    EXPECT_EQ(window.Height(), 360);
    const auto path = std::filesystem::temp_directory_path() / "sirenline-null-shot.png";
    EXPECT_FALSE(window.SaveScreenshot(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Needs a display: ./check runs the tests under Xvfb when there is none.
TEST(SdlWindowTest, ScreenshotHoldsTheClearedFrame) {
    // Neither an X11 nor a Wayland session is announced, so opening a real window is not
    // attempted.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    std::string error;
    auto window = OpenSdlWindow(WindowOptions{"test", 320, 200, false, false}, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->IsHeadless());
    window->PumpEvents();

    const char* base = std::getenv("SIRENLINE_TEST_TMP");
    // SIRENLINE_TEST_TMP overrides the system's temporary folder. The image is left there after
    // the test.
    const std::filesystem::path folder = base != nullptr ? base : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(folder);
    const auto path = folder / "window-clear.png";
    ASSERT_TRUE(window->SaveScreenshot(path.string()));

    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 forces four bytes per pixel whatever the file holds, which the offset below
    // relies on; `channels` receives the file's own count.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, window->Width());
    EXPECT_EQ(h, window->Height());
    // The cleared frame is the sky blue of an empty scene, everywhere.
    const unsigned char* centre = pixels + 4 * ((h / 2) * w + w / 2);
    // In a 320 by 200 image the centre pixel starts at byte 4 * (100 * 320 + 160) = 128640. Each
    // colour channel may differ by 2.
    EXPECT_NEAR(centre[0], 107, 2);
    EXPECT_NEAR(centre[1], 148, 2);
    EXPECT_NEAR(centre[2], 199, 2);
    stbi_image_free(pixels);
}

}  // namespace
}  // namespace engine
