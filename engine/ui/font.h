#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/texture.h"

namespace eng::ui {

// A TrueType font (stb_truetype). Glyphs are rasterised on first use, per pixel size, into one
// coverage atlas, so any text the font covers can be drawn.
class Font : public Asset {
public:
    struct Glyph {
        float u0, v0, u1, v1; // in the atlas
        float x0, y0, x1, y1; // pixels from the pen, y up
        float advance;
    };

    explicit Font(std::vector<std::uint8_t> data);
    ~Font() override;

    // The shipped default, "fonts/DejaVuSans.ttf".
    static std::shared_ptr<Font> defaultFont();

    // Null when the atlas is full.
    const Glyph* glyph(std::uint32_t codepoint, int pixelSize);
    float kerning(std::uint32_t a, std::uint32_t b, int pixelSize) const;
    float ascent(int pixelSize) const;
    float lineHeight(int pixelSize) const;
    Texture& atlas() { return *atlas_; }

    // Decodes one UTF-8 character from text at i, advancing i; malformed bytes read as U+FFFD.
    static std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

} // namespace eng::ui
