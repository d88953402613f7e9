#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

// A label: UTF-8 text in a TrueType font, wrapped at word breaks to its rectangle's width and
// aligned inside it. Texts take no pointer hits unless told to.
class Text : public Graphic {
public:
    SN_COMPONENT(Text)

    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text() { raycastTarget = false; }

    std::string text;
    std::shared_ptr<Font> font; // the shipped default when unset
    int fontSize = 14;          // in canvas units
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;

    void setText(const std::string& value) { text = value; }
    // Character buffers go in without a temporary string (per-frame counters).
    void setText(const char* value) { text.assign(value); }
    void populate(UiBatch& batch, const Rect& screenRect) override;

private:
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines_;
};

} // namespace eng::ui
