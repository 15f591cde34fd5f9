#pragma once

namespace engine {

/// The drawable area the game renders into, published by the window each frame (headless: the
/// null window's nominal size). Screen coordinates are pixels, origin bottom-left, y up.
class Screen {
public:
    /// Drawable width in pixels, ≥ 1.
    static inline int width = 1280;
    /// Drawable height in pixels, ≥ 1.
    static inline int height = 720;
    /// Pixels per inch; 96 where the platform does not tell.
    static inline float dpi = 96.0f;
    /// True while the window covers the whole display.
    static inline bool fullScreen = false;
};

}  // namespace engine
