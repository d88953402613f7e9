// A font file: checked, then (when it passes) measured and rasterised for a few characters.

#include <vector>

#include "engine/core/load_context.h"
#include "engine/ui/font.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        eng::ui::Font font(std::vector<std::uint8_t>(data, data + size));
        (void)font.ascent(24);
        (void)font.lineHeight(24);
        for (std::uint32_t cp : {0x41u, 0x56u, 0x20u, 0xe9u, 0x20acu, 0x1f354u, 0xffffu})
            for (int px : {12, 90})
                (void)font.glyph(cp, px);
        (void)font.kerning('A', 'V', 24);
    } catch (const eng::LoadError&) {
    }
    return 0;
}
