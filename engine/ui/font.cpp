/*
 * Loads a TrueType font and packs its rendered glyphs into one single-channel atlas texture. The
 * constructor checks and opens the data; after that glyph() returns a cached entry or rasterises a
 * new one at the pen, filling the atlas row by row. Metrics are kept in font units and scaled to
 * the requested pixel size on each call. Cached glyphs are never evicted, so once the atlas is
 * full new ones are refused while the old ones still work.
 */
#include "engine/ui/font.h"

#include <cmath>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/ui/true_type_check.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace eng::ui {

namespace {
constexpr int kAtlasSize = 1024;
constexpr const char* kDefaultFontName = "fonts/DejaVuSans.ttf";
} // namespace

struct Font::Impl {
    // stbtt_fontinfo points into these bytes, so they must stay in place and unchanged for as long
    // as info is used.
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info;
    int ascent = 0, descent = 0, lineGap = 0;
    float scaleFor(int px) const { return stbtt_ScaleForPixelHeight(&info, float(px)); }
    // The glyph of a character; a glyph the font does not have is its missing-glyph box.
    int glyphIndex(std::uint32_t cp) const {
        const int g = stbtt_FindGlyphIndex(&info, int(cp));
        return g < info.numGlyphs ? g : 0;
    }
};

Font::Font(std::vector<std::uint8_t> data) : impl_(std::make_unique<Impl>()) {
    impl_->data = std::move(data);
    std::string why;
    // Has to come before the stb_truetype calls, because that library follows the offsets in the
    // file without checking them against its length.
    if (!checkTrueType(impl_->data, why)) throw LoadError(why);
    if (!stbtt_InitFont(&impl_->info, impl_->data.data(), stbtt_GetFontOffsetForIndex(impl_->data.data(), 0)))
        throw LoadError("not a TrueType font");
    // Pair kerning comes from the kern table; the positioning table is not read.
    impl_->info.gpos = 0;
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Texture::Format::R8);
    atlas_->name = "font atlas";
}

Font::~Font() = default;

std::shared_ptr<Font> Font::defaultFont() {
    return Assets::load<Font>(kDefaultFontName);
}

float Font::ascent(int px) const {
    return impl_->ascent * impl_->scaleFor(px);
}

float Font::lineHeight(int px) const {
    // The descent is normally negative, so subtracting it adds to the height: 1900, -500 and a gap
    // of 0 make 2400 font units.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scaleFor(px);
}

float Font::kerning(std::uint32_t a, std::uint32_t b, int px) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphIndex(a), impl_->glyphIndex(b)) *
           impl_->scaleFor(px);
}

const Font::Glyph* Font::glyph(std::uint32_t cp, int px) {
    px = std::max(1, px);
    // The size sits in the low 16 bits and the character above it, which keeps keys distinct for
    // sizes below 65536: 'A' (65) at 32 px gives 65 * 65536 + 32 = 4259872.
    std::uint64_t key = (std::uint64_t(cp) << 16) | std::uint64_t(px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    const float scale = impl_->scaleFor(px);
    const int index = impl_->glyphIndex(cp);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return nullptr;
    // Starts a new row when the glyph and its one-pixel gap do not fit: at penX_ 1000 a glyph 30
    // wide gives 1031, over 1024. The gap keeps filtered sampling from picking up a neighbour.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // A refusal is not cached, so a shorter glyph can still find room in this row later.
    if (penY_ + h + 1 > kAtlasSize) return nullptr;
    // A space has no bitmap but still gets an entry, since its advance is needed.
    if (w > 0 && h > 0) {
        stbtt_MakeGlyphBitmap(&impl_->info, atlas_->pixels().data() + penY_ * kAtlasSize + penX_, w, h,
                              kAtlasSize, scale, scale, index);
        atlas_->markRowsDirty(penY_, h);
    }
    // The box from stb_truetype has y pointing down, so its y values are negated and swapped for
    // the glyph: a box from -20 to 4 becomes -4 to 20.
    const float inv = 1.0f / kAtlasSize;
    // Texture rows go down from v = 0, so the glyph's bottom edge is its last row.
    Glyph g{penX_ * inv, (penY_ + h) * inv, (penX_ + w) * inv, penY_ * inv,    float(x0),
            float(-y1),  float(x1),         float(-y0),        advance * scale};
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    // unordered_map does not move its elements when it grows, so pointers returned earlier stay
    // valid.
    return &glyphs_.emplace(key, g).first->second;
}

std::uint32_t Font::nextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's own bits. For E2 82 AC, extra is 2 and 0xE2 & 0x0F is 2; the
    // next two bytes take it to 0x82 and then 0x20AC.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and a
        // valid character there is not lost.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

namespace {
const bool registered = [] {
    Assets::registerLoader<Font>([](const std::filesystem::path& file, std::string_view name) {
        std::vector<std::uint8_t> data = Assets::readFile(file, name);
        // A failure of the bundled font is left to propagate, as there is no further font to fall
        // back on.
        if (name == kDefaultFontName) return std::make_shared<Font>(std::move(data));
        try {
            return std::make_shared<Font>(std::move(data));
        } catch (const LoadError& e) {
            // Text stays readable in the shipped font rather than the scene failing to load.
            Log::warning("font '" + std::string(name) + "' cannot be used (" + e.what() +
                         "); using the bundled font " + kDefaultFontName);
            return std::make_shared<Font>(Assets::readBytes(kDefaultFontName));
        }
    });
    return true;
}();
} // namespace

} // namespace eng::ui
