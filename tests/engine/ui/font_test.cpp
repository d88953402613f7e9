/*
 * Checks that a font's bytes are examined when it is opened, what replaces a font that fails, and
 * that glyphs are in the atlas before they are drawn. The first test edits the shipped TrueType
 * file in memory, using small big-endian helpers that find a table through the file's directory.
 * The other two build a temporary asset folder and point the asset root at it. They set the root
 * back before deleting that folder, because the root outlives the test.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/asset_prefetch.h"
#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/screen.h"
#include "engine/ui/font.h"
#include "tests/support/engine_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads through the current asset root, so the tests call it before they move the root to a folder
// of their own.
Bytes shippedFont() {
    return eng::Assets::readBytes("fonts/DejaVuSans.ttf");
}

// TrueType numbers are stored high byte first. Each byte is widened before its shift, so the top
// one can't run into the sign bit of an int. The caller keeps at + 3 within the data.
std::uint32_t u32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           b[at + 3];
}
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, std::uint16_t(v >> 16));
    put16(b, at + 2, std::uint16_t(v));
}
// The directory entry of a table, and where the table starts.
std::size_t entryOf(const Bytes& b, const char* tag) {
    // The table count is the 16-bit number at byte 4, and the 16-byte entries start at byte 12. In
    // an entry the tag comes first, the table's offset is at + 8 and its length at + 12; the
    // damage below uses both.
    const std::size_t tables = std::size_t(b[4]) << 8 | b[5];
    for (std::size_t i = 0; i < tables; ++i)
        if (std::string(reinterpret_cast<const char*>(&b[12 + i * 16]), 4) == tag) return 12 + i * 16;
    // Marks the test as failed but doesn't stop it; the caller goes on with entry 0.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
std::size_t tableOf(const Bytes& b, const char* tag) {
    return u32(b, entryOf(b, tag) + 8);
}

class FontTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return SN_ASSETS_DIR; }
};

TEST_F(FontTest, ADamagedFontIsRefusedBeforeTheRasteriserReadsIt) {
    const Bytes good = shippedFont();
    // Each entry damages a fresh copy of the good font in one way, so a missing exception points
    // to one check.
    const std::pair<const char*, std::function<void(Bytes&)>> damage[] = {
        {"cut to its directory", [](Bytes& b) { b.resize(200); }},
        {"cut in its glyphs", [](Bytes& b) { b.resize(tableOf(b, "glyf") + 1000); }},
        {"a table past the end", [](Bytes& b) { put32(b, entryOf(b, "hmtx") + 8, 0xfffffff0u); }},
        {"a table longer than the file", [](Bytes& b) { put32(b, entryOf(b, "cmap") + 12, 0x7fffffffu); }},
        {"no glyph table", [](Bytes& b) { b[entryOf(b, "glyf")] = 'x'; }},
        {"glyph offsets past their table", [](Bytes& b) { put16(b, tableOf(b, "loca") + 40, 0xffff); }},
        {"an unknown glyph offset format", [](Bytes& b) { put16(b, tableOf(b, "head") + 50, 7); }},
        {"no horizontal metrics", [](Bytes& b) { put16(b, tableOf(b, "hhea") + 34, 0); }},
        {"more metrics than glyphs", [](Bytes& b) { put16(b, tableOf(b, "hhea") + 34, 0xffff); }},
        {"a line height of zero",
         [](Bytes& b) {
             // Copies the ascender, at + 4, over the descender, at + 6, so their difference is 0.
             put16(b, tableOf(b, "hhea") + 6,
                   std::uint16_t(b[tableOf(b, "hhea") + 4] << 8 | b[tableOf(b, "hhea") + 5]));
         }},
        {"a glyph with more contours than bytes",
         [](Bytes& b) {
             const std::size_t loca = tableOf(b, "loca");
             // Reads loca as 16-bit entries, which hold half of the real byte offset, hence the
             // doubling.
             auto start = [&](std::size_t g) {
                 return 2 * (std::size_t(b[loca + 2 * g]) << 8 | b[loca + 2 * g + 1]);
             };
             std::size_t g = 1;
             // A glyph that starts where the next one does has no outline data. Writing there
             // would hit another glyph, so the search goes on to the first one with bytes of its
             // own.
             while (start(g + 1) == start(g))
                 ++g;
             // A glyph begins with its signed contour count. 30000 stays positive, as a negative
             // count would mark a composite glyph instead.
             put16(b, tableOf(b, "glyf") + start(g), 30000);
         }},
        {"a character map pointing outside its table",
         [](Bytes& b) {
             const std::size_t cmap = tableOf(b, "cmap");
             // Spoils the offset in every encoding record, so it doesn't matter which one the font
             // picks. The records are 8 bytes long from + 4, with the offset in their second half.
             for (std::size_t i = 0; i < (std::size_t(b[cmap + 2]) << 8 | b[cmap + 3]); ++i)
                 put32(b, cmap + 8 + 8 * i, 0x00ffffffu);
         }},
        {"kerning pairs past their table", [](Bytes& b) { put16(b, tableOf(b, "kern") + 10, 0xffff); }},
    };
    for (const auto& [what, apply] : damage) {
        Bytes bytes = good;
        apply(bytes);
        EXPECT_THROW(eng::ui::Font{bytes}, eng::LoadError) << what;
    }
    // The untouched bytes must still load, or the exceptions above would prove nothing.
    eng::ui::Font font(good);
    EXPECT_NE(font.glyph('A', 24), nullptr);
    EXPECT_EQ(font.glyph('A', 5000), nullptr); // larger than the whole atlas: not drawn, not overrun
}

TEST_F(FontTest, ASceneFontThatCannotBeUsedFallsBackToTheBundledOneWithAWarning) {
    const auto dir = std::filesystem::temp_directory_path() / ("sn_font_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "fonts");
    Bytes font = shippedFont();
    std::ofstream(dir / "fonts/DejaVuSans.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    // The whole font is already written under the bundled name; what is left of it now, 5000
    // bytes, becomes the unusable one.
    font.resize(5000);
    std::ofstream(dir / "fonts/sign.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    eng::Assets::setRoot(dir);
    auto loaded = eng::Assets::load<eng::ui::Font>("fonts/sign.ttf");
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded->glyph('A', 24), nullptr);
    EXPECT_TRUE(eng::Log::contains("font 'fonts/sign.ttf' cannot be used"));
    EXPECT_TRUE(eng::Log::contains("using the bundled font"));
    eng::Assets::setRoot(SN_ASSETS_DIR);
    std::filesystem::remove_all(dir);
}

// The labels of a scene read ahead behind a loading bar have their glyphs in the atlas, at the size
// their canvas draws them, before the scene's first frame draws them.
TEST_F(FontTest, ASceneReadAheadHasItsTextsGlyphsRasterisedBeforeItLoads) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sn_glyphs_ahead_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::create_directories(dir / "scenes");
    const Bytes font = shippedFont();
    std::ofstream(dir / "fonts/DejaVuSans.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    // Half the screen's size: the canvas draws at twice its units.
    const std::string half = "[" + std::to_string(eng::Screen::width() / 2) + ", " +
                             std::to_string(eng::Screen::height() / 2) + "]";
    // In the raw string \n reaches the file as a JSON escape, so the label is two lines, "Go" and
    // "On".
    std::ofstream(dir / "scenes/menu.json") << R"({"format": 1, "objects": [{"name": "Canvas",
        "components": [{"type": "Canvas", "fields": {"referenceResolution": )"
                                            << half << R"(}}],
        "children": [{"name": "Title", "components": [{"type": "Text", "fields": {"text": "Go\nOn", "fontSize": 20}}]}]}]})";
    eng::Assets::setRoot(dir);
    const auto shipped = eng::ui::Font::defaultFont();
    // A copy, so it keeps the atlas as it was before the read-ahead.
    const std::vector<std::uint8_t> empty = shipped->atlas().pixels();

    ASSERT_TRUE(engine->scenes().readAhead("menu"));
    // Blocks until the background reading is done, so the single frame below has all it needs.
    eng::AssetPrefetch::wait();
    frame(); // the glyphs are the main thread's: rasterised at the start of a frame
    const std::vector<std::uint8_t> filled = shipped->atlas().pixels();
    EXPECT_NE(filled, empty);
    // The canvas doubles font size 20, so the glyphs must be there at 40. Asking for a missing one
    // would rasterise it now and change the pixels compared below.
    for (const char c : std::string("GoOn"))
        shipped->glyph(std::uint32_t(c), 40);
    EXPECT_EQ(shipped->atlas().pixels(), filled) << "a glyph at the size drawn was not there yet";

    eng::Assets::setRoot(SN_ASSETS_DIR);
    std::filesystem::remove_all(dir);
}

} // namespace
