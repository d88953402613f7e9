/*
 * Holds a draw target whose GL objects are made at the first bind rather than in the constructor,
 * so one can be created before there is a context. The stored generation tells whether those
 * objects belong to the present context; after a new one, bind() builds them again. Standing for
 * the screen bypasses them and draws into framebuffer 0.
 */
#include "engine/render/render_texture.h"

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      color_(std::make_shared<Texture>(0, 0)) {
    color_->width_ = width_;
    color_->height_ = height_;
    color_->name = "render texture";
}

RenderTexture::~RenderTexture() {
    release();
}

void RenderTexture::release() {
    // Names from an earlier context may now belong to other objects, so they are forgotten rather
    // than deleted.
    if (fbo_ && generation_ == gl::generation()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &depth_);
    }
    fbo_ = depth_ = 0;
}

// Can be called again to move the region, as the renderer does for each camera that needs it;
// nothing switches it back to an image.
void RenderTexture::standForScreen(int x, int y, int width, int height) {
    release();
    screen_ = true;
    screenX_ = x;
    screenY_ = y;
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

bool RenderTexture::bind() {
    if (!gl::hasContext()) return false;
    if (screen_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(screenX_, screenY_, width_, height_);
        return true;
    }
    if (fbo_ && generation_ != gl::generation()) fbo_ = depth_ = 0;
    if (!fbo_) {
        color_->dirty_ = true;
        unsigned tex = color_->glName(); // allocates the image (no pixels)
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &depth_);
        generation_ = gl::generation();
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // Checked only when the framebuffer is built, so a failure is logged once and not at every
        // bind.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("A render texture of " + std::to_string(width_) + "x" + std::to_string(height_) +
                       " cannot be drawn into here.");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    return true;
}

} // namespace eng
