#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace eng {

// An image that cameras and full-screen passes draw into: a colour texture (usable by any
// material) with a depth buffer.
class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::shared_ptr<Texture>& colorTexture() const { return color_; }

    // Binds it as the draw target with a full viewport; false without a context.
    bool bind();

    // Makes it stand for a region of the screen (x, y from the bottom left, in pixels): bind()
    // then draws there, and its colour texture holds nothing. The last image effect of a camera
    // that draws to the screen writes into one, saving a full-screen copy; no effect reads the
    // image it writes.
    void standForScreen(int x, int y, int width, int height);

private:
    void release();
    int width_, height_;
    std::shared_ptr<Texture> color_;
    unsigned fbo_ = 0, depth_ = 0;
    unsigned generation_ = 0;
    bool screen_ = false;
    int screenX_ = 0, screenY_ = 0;
};

} // namespace eng
