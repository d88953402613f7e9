/*
 * Keeps an image's pixels in memory and copies them to GL only when glName() is called. Loading
 * and marking rows therefore need no context, and the texture can be rebuilt from its pixels when
 * the context generation changes. dirty_ asks for a full upload, while the dirty row range asks
 * for just those rows.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <limits>

#include "engine/core/load_context.h"
#include "engine/render/gl.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace eng {

Texture::Texture(int width, int height, Format format) : width_(width), height_(height), format_(format) {
    pixels_.assign(std::size_t(width) * height * (format == Format::RGBA8 ? 4 : 1), 0);
}

Texture::~Texture() {
    release();
}

// The pixels stay, so a later glName() makes the texture again with a full upload.
void Texture::release() {
    if (name_ && generation_ == gl::generation()) glDeleteTextures(1, &name_);
    name_ = 0;
}

// Grows one range that covers all marked rows: marking 2 to 3 and then 8 uploads 2 to 8. The end
// is taken before first is clamped, so first -2 with count 5 marks rows 0 to 2.
void Texture::markRowsDirty(int first, int count) {
    const int end = std::min(first + count, height_);
    first = std::max(first, 0);
    if (first >= end) return;
    if (dirtyFirstRow_ >= dirtyEndRow_) {
        dirtyFirstRow_ = first;
        dirtyEndRow_ = end;
    } else {
        dirtyFirstRow_ = std::min(dirtyFirstRow_, first);
        dirtyEndRow_ = std::max(dirtyEndRow_, end);
    }
}

// Leaves the texture bound to the active unit, even when there was nothing to upload.
unsigned Texture::glName() {
    if (!gl::hasContext()) return 0;
    if (name_ && generation_ != gl::generation()) {
        name_ = 0;
        dirty_ = true;
    }
    if (!name_) {
        glGenTextures(1, &name_);
        generation_ = gl::generation();
        dirty_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    const GLenum layout = format_ == Format::RGBA8 ? GL_RGBA : GL_RED;
    const std::size_t rowBytes = std::size_t(width_) * (format_ == Format::RGBA8 ? 4 : 1);
    if (!dirty_ && dirtyFirstRow_ < dirtyEndRow_ && pixels_.size() >= rowBytes * std::size_t(dirtyEndRow_)) {
        // Rows are tightly packed: a one-byte format 5 pixels wide has 5-byte rows, where GL's
        // default alignment of 4 would step by 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyFirstRow_, width_, dirtyEndRow_ - dirtyFirstRow_, layout,
                        GL_UNSIGNED_BYTE, pixels_.data() + rowBytes * std::size_t(dirtyFirstRow_));
    }
    // A full upload includes these rows, so the range is cleared either way.
    dirtyFirstRow_ = dirtyEndRow_ = 0;
    if (dirty_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum internal = format_ == Format::RGBA8 ? GL_RGBA8 : GL_R8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, layout, GL_UNSIGNED_BYTE,
                     pixels_.empty() ? nullptr : pixels_.data());
        // Set only with a full upload, so a change to linear_ shows once dirty_ is set. GL's
        // default minifying filter needs mipmaps, which are not made here.
        GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirty_ = false;
    }
    return name_;
}

std::shared_ptr<Texture> Texture::white() {
    static std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>(1, 1);
        t->pixels_ = {255, 255, 255, 255};
        t->name = "builtin:white";
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& file, std::string_view name) {
    const std::vector<std::uint8_t> bytes = Assets::readFile(file, name);
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()))
        throw LoadError("texture '" + std::string(name) + "' is too large");
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image expand every file to RGBA, whatever n says, which matches the
    // default format's four bytes per pixel.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!data)
        throw LoadError("texture '" + std::string(name) + "' cannot be read: " + stbi_failure_reason());
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + std::size_t(w) * h * 4, t->pixels_.begin());
    stbi_image_free(data);
    t->name = std::string(name);
    return t;
}

namespace {
const bool registered = [] {
    Assets::registerLoader<Texture>(
        [](const std::filesystem::path& file, std::string_view name) -> std::shared_ptr<Texture> {
            // The built-in name gives the one shared texture and reads no file.
            if (name == "builtin:white") return Texture::white();
            return Texture::fromFile(file, name);
        },
        LoaderThreads::Any);
    return true;
}();
} // namespace

} // namespace eng
