#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"

namespace eng {

// A 2D image on the GPU: loaded from a PNG or JPEG under assets/, or filled in code. The pixels
// stay in memory until first use, when they are uploaded.
class Texture : public Asset {
public:
    enum class Format { RGBA8, R8 };

    Texture() = default;
    Texture(int width, int height, Format format = Format::RGBA8);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels, row 0 at the top. After changing them, mark them for the next upload: all of them,
    // or only rows [first, first + count), which sends just those (a glyph added to a font's atlas).
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    void markDirty() { dirty_ = true; }
    void markRowsDirty(int first, int count);
    void setFiltering(bool linear) { linear_ = linear; }

    // The GL name, uploading first if needed; 0 without a context.
    unsigned glName();

    // A 1x1 white texture, the default of every texture slot.
    static std::shared_ptr<Texture> white();
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& file, std::string_view name);

private:
    friend class RenderTexture;
    void release();

    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::RGBA8;
    std::vector<std::uint8_t> pixels_;
    bool dirty_ = true;
    int dirtyFirstRow_ = 0, dirtyEndRow_ = 0; // rows to send when the texture is otherwise current
    bool linear_ = true;
    unsigned name_ = 0;
    unsigned generation_ = 0;
};

} // namespace eng
