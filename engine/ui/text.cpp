/*
 * Lays out a string and emits one textured quad per visible glyph. populate first cuts the text
 * into byte ranges with measured widths, then uses the line count and widths to align the block,
 * and finally walks each range again to draw it. All measuring is done in screen pixels at the
 * scaled font size, so that it agrees with the rectangle passed in.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/ui/canvas.h"

namespace eng::ui {

// The order matters: populate takes the column from the number modulo 3 and the row from its
// division by 3.
SN_REGISTER_ENUM(Text::Alignment, {{"UpperLeft", 0},
                                   {"UpperCenter", 1},
                                   {"UpperRight", 2},
                                   {"MiddleLeft", 3},
                                   {"MiddleCenter", 4},
                                   {"MiddleRight", 5},
                                   {"LowerLeft", 6},
                                   {"LowerCenter", 7},
                                   {"LowerRight", 8}})

SN_REGISTER_COMPONENT(Text, Graphic) {
    r.field("text", &Text::text);
    r.field("font", &Text::font);
    r.field("fontSize", &Text::fontSize);
    r.field("alignment", &Text::alignment);
    r.field("lineSpacing", &Text::lineSpacing);
    r.field("wrap", &Text::wrap);
    r.method("set_text", static_cast<void (Text::*)(const std::string&)>(&Text::setText));
}

void Text::populate(UiBatch& batch, const Rect& r) {
    if (text.empty()) return;
    // The default is stored in font, so a successful load happens once; after a failure font stays
    // unset and the next call tries again.
    if (!font) {
        try {
            font = Font::defaultFont();
        } catch (const LoadError& e) {
            Log::error(e.what());
            return;
        }
    }
    Canvas* c = rectTransform() ? rectTransform()->canvas() : nullptr;
    // Size 14 on a canvas scaled by 1.5 asks for 21 pixel glyphs; the lower bound keeps tiny
    // scales from asking for size 0.
    const int px = std::max(1, int(std::lround(fontSize * (c ? c->scaleFactor() : 1.0f))));
    auto advanceOf = [&](std::uint32_t cp) {
        const Font::Glyph* g = font->glyph(cp, px);
        return g ? g->advance : 0.0f;
    };

    // Break into lines: at newlines, and before a word that would cross the right edge.
    lines_.clear();
    std::size_t lineStart = 0, lastBreak = std::string::npos;
    float width = 0, widthAtBreak = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        std::uint32_t cp = Font::nextCodepoint(text, i);
        if (cp == '\n') {
            lines_.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            lastBreak = std::string::npos;
            continue;
        }
        if (cp == ' ') {
            lastBreak = at;
            widthAtBreak = width;
        }
        float adv = advanceOf(cp);
        // With no space since the line began, a word wider than the rectangle runs over the edge
        // instead of being split.
        if (wrap && width + adv > r.width && lastBreak != std::string::npos && lastBreak > lineStart) {
            // The line stops before the space and the next starts after it, so the space adds
            // nothing to the width used for alignment.
            lines_.push_back({lineStart, lastBreak, widthAtBreak});
            lineStart = lastBreak + 1;
            // Measure again from the break.
            width = 0;
            // i is already past the current character, so this sum includes it and the loop can
            // continue without adding its advance.
            for (std::size_t k = lineStart; k < i;)
                width += advanceOf(Font::nextCodepoint(text, k));
            lastBreak = std::string::npos;
            continue;
        }
        width += adv;
    }
    // Text ending in a newline gets an empty last line here, which counts in the block height.
    lines_.push_back({lineStart, text.size(), width});

    const float lineHeight = font->lineHeight(px) * lineSpacing;
    const float blockHeight = lineHeight * lines_.size();
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    // y points up, so lines descend from top: in a rectangle 100 high at y = 0, a middle block of
    // 40 starts at 70.
    float top = row == 0   ? r.y + r.height
                : row == 1 ? r.y + (r.height + blockHeight) * 0.5f
                           : r.y + blockHeight;
    batch.setTexture(&font->atlas(), true);
    const Color color = drawColor();
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        const Line& line = lines_[n];
        float x = column == 0   ? r.x
                  : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                : r.x + r.width - line.width;
        float baseline = std::round(top - n * lineHeight - font->ascent(px));
        x = std::round(x);
        std::uint32_t prev = 0;
        for (std::size_t i = line.begin; i < line.end;) {
            std::uint32_t cp = Font::nextCodepoint(text, i);
            const Font::Glyph* g = font->glyph(cp, px);
            if (!g) continue;
            if (prev) x += font->kerning(prev, cp, px);
            // Glyphs without a box, such as a space, draw nothing but still advance x.
            if (g->x1 > g->x0)
                batch.rect({x + g->x0, baseline + g->y0}, {x + g->x1, baseline + g->y1}, {g->u0, g->v0},
                           {g->u1, g->v1}, color);
            x += g->advance;
            prev = cp;
        }
    }
}

} // namespace eng::ui
