/*
 * Runs an SDL2 window with an OpenGL context behind the `Window` interface. PumpEvents hands each
 * queued event to SdlInput, then turns quit, focus, minimise and size events into `Application`
 * calls or a new drawable size. Present ends a frame: it copies the back buffer if capture is on,
 * swaps, and clears for the next frame. Screenshots use that copy or, without one, the frame being
 * drawn. The context must be current on the calling thread throughout.
 */
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/sdl_input.hpp"
#include "engine/platform/window.hpp"

namespace engine {
namespace {

class SdlWindow final : public Window {
public:
    // Needs `context` to be current. The size is queried first because ClearFrame uses it for the
    // viewport.
    SdlWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        ClearFrame();
    }

    // Devices close while their SDL subsystems still run, and the context goes before its window.
    // The quit flags match those OpenSdlWindow started.
    ~SdlWindow() override {
        SdlInput::CloseDevices();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }

    void PumpEvents() override {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            Handle(event);
        }
    }

    void Present() override {
        if (capture_) {
            // Must come before the swap, after which the content of the back buffer is undefined.
            ReadBack(captured_, capturedWidth_, capturedHeight_);
        }
        SDL_GL_SwapWindow(window_);
        // Also puts a size changed since the last frame into effect, as the viewport is set here.
        ClearFrame();
    }

    void SetFrameCapture(bool enabled) override {
        capture_ = enabled;
        if (!enabled) {
            captured_.clear();
        }
    }

    bool SaveScreenshot(const std::string& path) override {
        std::vector<std::uint8_t> current;
        int w = capturedWidth_;
        int h = capturedHeight_;
        const std::vector<std::uint8_t>* pixels = &captured_;
        // Empty when capture is off or nothing was presented since it was turned on; ReadBack then
        // overwrites w and h.
        if (captured_.empty()) {
            ReadBack(current, w, h);
            pixels = &current;
        }
        // GL rows run bottom-up; PNG rows top-down.
        stbi_flip_vertically_on_write(1);
        const int ok = stbi_write_png(path.c_str(), w, h, 4, pixels->data(), w * 4);
        // The flip flag is global to stb, so it is reset for other writers.
        stbi_flip_vertically_on_write(0);
        if (ok == 0) {
            LogWarn("screenshot: cannot write {}", path);
            return false;
        }
        LogInfo("screenshot: wrote {} ({}x{})", path, w, h);
        return true;
    }

    [[nodiscard]] int Width() const override { return width_; }
    [[nodiscard]] int Height() const override { return height_; }
    [[nodiscard]] bool IsHeadless() const override { return false; }

private:
    void Handle(const SDL_Event& event) {
        SdlInput::Handle(event, window_);
        if (event.type == SDL_QUIT) {
            Application::Quit();
            return;
        }
        if (event.type != SDL_WINDOWEVENT) {
            return;
        }
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Application::SetFocused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Application::SetFocused(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Application::SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                Application::SetPaused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The event carries window points, so pixels are queried: at a scale of 2, a
                // 1280x720 window gives 2560x1440.
                SDL_GL_GetDrawableSize(window_, &width_, &height_);
                break;
            default:
                break;
        }
    }

    // Fills `pixels` with tightly packed RGBA, bottom row first; 1280x720 takes 1280 * 720 * 4 =
    // 3686400 bytes.
    void ReadBack(std::vector<std::uint8_t>& pixels, int& w, int& h) const {
        w = width_;
        h = height_;
        // Casting the first factor makes the whole product std::size_t, so it cannot overflow int.
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    void ClearFrame() {
        glViewport(0, 0, width_, height_);
        glClearColor(0.42f, 0.58f, 0.78f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    int width_ = 0;
    int height_ = 0;
    bool capture_ = false;
    std::vector<std::uint8_t> captured_;
    // Size at capture time, kept apart because the window may be resized before the copy is saved.
    int capturedWidth_ = 0;
    int capturedHeight_ = 0;
};

}  // namespace

std::unique_ptr<Window> OpenSdlWindow(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) -> std::unique_ptr<Window> {
        if (error != nullptr) {
            *error = what;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        return nullptr;
    };
    // SDL would quietly fall back to an off-screen driver without a display; the player
    // would then see nothing. SDL_VIDEODRIVER still selects any driver on purpose.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        if (error != nullptr) {
            *error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        }
        // Nothing has been started yet, so this path skips `fail` and its shutdown.
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        return fail(std::string("no display available (") + SDL_GetError() + ")");
    }
    // Set before the window is created, because SDL uses these values to choose its pixel format
    // and context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) {
        return fail(std::string("cannot open a window (") + SDL_GetError() + ")");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        // The message is built before SDL_DestroyWindow, which could replace SDL's last error.
        std::string what = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        return fail(what);
    }
    // Acts on the current context, which SDL_GL_CreateContext has just set; glGetString below
    // needs it too.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    LogInfo("window: {}x{} OpenGL {} ({})", options.width, options.height,
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::make_unique<SdlWindow>(window, context);
}

}  // namespace engine
