#pragma once

// The size of the game's drawable area in pixels. The window keeps it current; headless runs take
// it from the display settings, and tests may set it.

namespace eng {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int width, int height);

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

} // namespace eng
