#pragma once

#include <memory>
#include <string>

namespace engine {

/// Size, title and presentation settings of the game window.
struct WindowOptions {
    std::string title = "Sirenline";
    int width = 1280;   ///< Client width in pixels, ≥ 1.
    int height = 720;   ///< Client height in pixels, ≥ 1.
    bool fullscreen = false;
    bool vsync = true;
};

/// The platform window: events in, frames out. Headless runs use `NullWindow`, so code
/// above the platform layer never asks whether a real window exists.
class Window {
public:
    virtual ~Window() = default;
    /// Reads pending window and system events; quit and focus changes reach `Application`.
    virtual void PumpEvents() = 0;
    /// Shows the frame drawn since the last call.
    virtual void Present() = 0;
    /// Writes the last presented frame as a PNG (or, with frame capture off, the frame being
    /// drawn); false (logged) on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    /// Keeps a copy of every presented frame so that a screenshot taken after the run shows
    /// the last frame; costs a read-back per frame, so it is off by default.
    virtual void SetFrameCapture(bool enabled) = 0;
    /// Drawable width in pixels.
    [[nodiscard]] virtual int Width() const = 0;
    /// Drawable height in pixels.
    [[nodiscard]] virtual int Height() const = 0;
    /// True for the window-less backend.
    [[nodiscard]] virtual bool IsHeadless() const = 0;
};

/// Window-less backend: keeps a nominal size, draws nothing, writes no screenshot.
class NullWindow final : public Window {
public:
    explicit NullWindow(int width = 1280, int height = 720) : width_(width), height_(height) {}
    void PumpEvents() override {}
    void Present() override {}
    void SetFrameCapture(bool) override {}
    bool SaveScreenshot(const std::string& path) override;
    [[nodiscard]] int Width() const override { return width_; }
    [[nodiscard]] int Height() const override { return height_; }
    [[nodiscard]] bool IsHeadless() const override { return true; }

private:
    int width_;
    int height_;
};

/// Opens an SDL2 window with an OpenGL 3.3 core context; nullptr with `*error` set when no
/// display or no suitable GL driver is available.
std::unique_ptr<Window> OpenSdlWindow(const WindowOptions& options, std::string* error);

}  // namespace engine
