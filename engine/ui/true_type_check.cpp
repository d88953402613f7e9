/*
 * Walks a TrueType file's structure and rejects it, with a reason, when offsets, counts or lengths
 * lead outside the bytes they belong to. checkTrueType runs a Checker, which finds the tables
 * first and then checks header, metrics, outlines, character map and kerning in that order. The
 * header step must come early because it sets the glyph count and index format that later steps
 * rely on. Reads go through Reader, which does not test bounds itself, so each one needs a length
 * check before it.
 */
#include "engine/ui/true_type_check.h"

#include <cstring>
#include <optional>
#include <vector>

namespace eng::ui {

namespace {

// A table's place, counted from the start of the file. The 64-bit fields hold the sum of two
// 32-bit values without wrapping.
struct Range {
    std::uint64_t offset = 0, length = 0;
    std::uint64_t end() const { return offset + length; }
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool has(std::uint64_t offset, std::uint64_t length) const {
        // Subtracting after the first comparison avoids offset + length, which could wrap for huge
        // values.
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    // Font data is big-endian: bytes 1 and 2 read as 258. The caller must have checked that both
    // bytes exist.
    std::uint16_t u16(std::uint64_t at) const { return std::uint16_t(data_[at] << 8 | data_[at + 1]); }
    std::int16_t s16(std::uint64_t at) const { return std::int16_t(u16(at)); }
    std::uint32_t u32(std::uint64_t at) const { return std::uint32_t(u16(at)) << 16 | u16(at + 2); }
    std::uint8_t u8(std::uint64_t at) const { return data_[at]; }

private:
    std::span<const std::uint8_t> data_;
};

class Checker {
public:
    Checker(std::span<const std::uint8_t> file, std::string& why) : in_(file), why_(why) {}

    bool run() {
        if (!in_.has(0, 12)) return fail("it is too short to be a font");
        std::uint64_t start = 0;
        // In a collection the font's directory starts at a stored offset instead of 0; that offset
        // is as yet unchecked, hence the test that follows.
        if (in_.u32(0) == 0x74746366) { // "ttcf": a collection, its first font is used
            if (!in_.has(0, 16)) return fail("its collection header is cut short");
            const std::uint32_t collection = in_.u32(4);
            if ((collection != 0x00010000 && collection != 0x00020000) || in_.u32(8) == 0)
                return fail("its collection header is damaged");
            start = in_.u32(12);
        }
        if (!in_.has(start, 12)) return fail("its table directory lies outside the file");
        const std::uint32_t version = in_.u32(start);
        if (version != 0x00010000 && version != 0x74727565) // 1.0 or "true"
            return fail("it is not a TrueType font");
        const std::uint64_t tables = in_.u16(start + 4);
        if (!in_.has(start + 12, tables * 16)) return fail("its table directory lies outside the file");
        for (std::uint64_t i = 0; i < tables; ++i) {
            const std::uint64_t entry = start + 12 + i * 16;
            // Table offsets count from the start of the file even inside a collection, so start is
            // not added.
            const Range r{in_.u32(entry + 8), in_.u32(entry + 12)};
            if (!in_.has(r.offset, r.length)) return fail("a table lies outside the file");
            // The fifth byte stays zero and ends the string for strcmp.
            char tag[5] = {};
            for (int k = 0; k < 4; ++k)
                tag[k] = char(in_.u8(entry + k));
            // The rasteriser takes the first table of each tag.
            for (auto& [name, range] : found_)
                if (!range && std::strcmp(name, tag) == 0) range = r;
        }
        // The first failing step stops the chain, so why keeps the reason that step gave.
        return checkHeader() && checkMetrics() && checkGlyphs() && checkCharacterMap() && checkKerning();
    }

private:
    bool fail(const char* what) {
        why_ = what;
        return false;
    }
    std::optional<Range>& table(const char* name) {
        for (auto& [n, range] : found_)
            if (std::strcmp(n, name) == 0) return range;
        static std::optional<Range> none;
        return none;
    }
    // Besides finding the table, this guarantees minLength bytes, which is what lets callers read
    // fixed fields such as head + 50 without another check.
    bool need(const char* name, std::uint64_t minLength, Range& out) {
        const auto& r = table(name);
        if (!r) return fail("a required table is missing");
        if (r->length < minLength) return fail("a table is too short");
        out = *r;
        return true;
    }

    bool checkHeader() {
        Range head, maxp;
        if (!need("head", 54, head) || !need("maxp", 6, maxp)) return false;
        longOffsets_ = in_.u16(head.offset + 50);
        if (longOffsets_ > 1) return fail("its glyph index format is unknown");
        glyphs_ = in_.u16(maxp.offset + 4);
        if (glyphs_ == 0) return fail("it has no glyphs");
        return true;
    }

    bool checkMetrics() {
        Range hhea, hmtx;
        if (!need("hhea", 36, hhea) || !need("hmtx", 0, hmtx)) return false;
        const int ascent = in_.s16(hhea.offset + 4), descent = in_.s16(hhea.offset + 6);
        // Descent is normally negative: 800 and -200 give a height of 1000.
        if (ascent - descent <= 0) return fail("its line height is not positive");
        const std::uint64_t longMetrics = in_.u16(hhea.offset + 34);
        if (longMetrics == 0 || longMetrics > std::uint64_t(glyphs_))
            return fail("its horizontal metrics do not match its glyphs");
        // The first longMetrics glyphs have an advance and a bearing, 4 bytes; the rest have only
        // a bearing, 2 bytes. With 100 glyphs and 60 long entries the table needs 240 + 80 = 320
        // bytes.
        if (hmtx.length < longMetrics * 4 + (std::uint64_t(glyphs_) - longMetrics) * 2)
            return fail("its horizontal metrics are cut short");
        return true;
    }

    // Every glyph's outline as the rasteriser walks it: contour ends, instructions, flags and
    // coordinates inside the glyph's own bytes; composite glyphs made of existing glyphs, without
    // loops.
    bool checkGlyphs() {
        Range loca;
        if (!need("glyf", 0, glyf_) || !need("loca", 0, loca)) return false;
        const std::uint64_t entry = longOffsets_ ? 4 : 2;
        // One entry more than there are glyphs, because a glyph ends where the next one starts.
        if (loca.length < (std::uint64_t(glyphs_) + 1) * entry) return fail("its glyph index is cut short");
        starts_.resize(std::size_t(glyphs_) + 1);
        for (int g = 0; g <= glyphs_; ++g) {
            const std::uint64_t at = loca.offset + std::uint64_t(g) * entry;
            // The short format stores half the offset: 50 means byte 100.
            starts_[std::size_t(g)] = longOffsets_ ? in_.u32(at) : std::uint64_t(in_.u16(at)) * 2;
        }
        state_.assign(std::size_t(glyphs_), kUnchecked);
        for (int g = 0; g < glyphs_; ++g)
            if (!checkGlyph(g, 0)) return false;
        return true;
    }

    enum : std::uint8_t { kUnchecked, kChecking, kGood };
    static constexpr int kMaxCompositeDepth = 16;

    // Checks one glyph and, through checkOutline, the parts it is made of. A glyph met again while
    // still kChecking is part of a loop; one marked kGood is not walked twice, however many
    // composites share it. The depth limit bounds the recursion for long chains that have no loop.
    bool checkGlyph(int g, int depth) {
        std::uint8_t& st = state_[std::size_t(g)];
        if (st == kGood) return true;
        if (st == kChecking || depth > kMaxCompositeDepth) return fail("a composite glyph contains itself");
        st = kChecking;
        const std::uint64_t from = starts_[std::size_t(g)], to = starts_[std::size_t(g) + 1];
        if (to < from || to > glyf_.length) return fail("a glyph lies outside its table");
        // Equal offsets mean a glyph without an outline, such as a space.
        if (from != to && !checkOutline(glyf_.offset + from, glyf_.offset + to, depth)) return false;
        state_[std::size_t(g)] = kGood;
        return true;
    }

    // Checks the bytes from at to end, which belong to one glyph. A positive contour count means a
    // simple outline, -1 a composite, and 0 nothing further to read.
    bool checkOutline(std::uint64_t at, std::uint64_t end, int depth) {
        auto inside = [&](std::uint64_t p, std::uint64_t n) { return p <= end && n <= end - p; };
        if (!inside(at, 10)) return fail("a glyph header is cut short");
        const int contours = in_.s16(at);
        if (contours == 0) return true;
        if (contours > 0) {
            const std::uint64_t ends = at + 10;
            // The extra 2 bytes are the instruction length that follows the contour ends.
            if (!inside(ends, std::uint64_t(contours) * 2 + 2))
                return fail("a glyph's contours are cut short");
            int previous = -1;
            for (int c = 0; c < contours; ++c) {
                const int last = in_.u16(ends + std::uint64_t(c) * 2);
                // Starting from -1 allows a first contour that ends at point 0. The last end fixes
                // the point count: ends 3 and 7 mean 8 points.
                if (last <= previous) return fail("a glyph's contours are out of order");
                previous = last;
            }
            const std::uint64_t points = std::uint64_t(previous) + 1;
            const std::uint64_t instructions = in_.u16(ends + std::uint64_t(contours) * 2);
            std::uint64_t p = ends + std::uint64_t(contours) * 2 + 2 + instructions;
            if (!inside(p, 0)) return fail("a glyph's instructions are cut short");
            // Coordinates follow the flags and their size depends on them, so it is summed first
            // and tested once at the end.
            std::uint64_t xBytes = 0, yBytes = 0;
            for (std::uint64_t i = 0; i < points;) {
                if (!inside(p, 1)) return fail("a glyph's flags are cut short");
                const std::uint8_t flags = in_.u8(p++);
                std::uint64_t repeat = 1;
                if (flags & 8) {
                    if (!inside(p, 1)) return fail("a glyph's flags are cut short");
                    repeat += in_.u8(p++);
                }
                // A run reaching past the last point counts only for the points left.
                if (repeat > points - i) repeat = points - i;
                // Per point, x takes 1 byte with bit 2, none with bit 16 alone, otherwise 2; y
                // does the same with bits 4 and 32. Flags 10 with a repeat byte of 3 cover 4
                // points: 4 bytes of x and 8 of y.
                xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
                yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
                i += repeat;
            }
            if (!inside(p, xBytes + yBytes)) return fail("a glyph's points are cut short");
            return true;
        }
        if (contours != -1) return fail("a glyph has an unknown outline kind");
        std::uint64_t p = at + 10;
        for (bool more = true; more;) {
            if (!inside(p, 4)) return fail("a composite glyph is cut short");
            const std::uint16_t flags = in_.u16(p);
            const int part = in_.u16(p + 2);
            // Parts placed by matching points are not supported by the rasteriser.
            if (!(flags & 2)) return fail("a composite glyph places a part by its points");
            // A part's record varies in length: flags 1, 2 and 8 together give 4 + 4 + 2 = 10
            // bytes. The first 4 were checked above so that the flags could be read; the whole is
            // checked next.
            std::uint64_t size = 4 + ((flags & 1) ? 4 : 2);
            size += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (!inside(p, size)) return fail("a composite glyph is cut short");
            if (part >= glyphs_) return fail("a composite glyph names a glyph that does not exist");
            if (!checkGlyph(part, depth + 1)) return false;
            p += size;
            more = flags & 32;
        }
        return true;
    }

    // The character map the rasteriser chooses (Unicode: Windows BMP or full, or any Unicode
    // platform), in the formats it reads.
    bool checkCharacterMap() {
        Range cmap;
        if (!need("cmap", 4, cmap)) return false;
        const std::uint64_t count = in_.u16(cmap.offset + 2);
        if (cmap.length < 4 + count * 8) return fail("its character map is cut short");
        std::optional<std::uint64_t> chosen;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t rec = cmap.offset + 4 + i * 8;
            const int platform = in_.u16(rec), encoding = in_.u16(rec + 2);
            const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            // A later match replaces an earlier one, so the last Unicode record in the table
            // decides.
            if (unicode) chosen = in_.u32(rec + 4);
        }
        if (!chosen) return fail("it has no Unicode character map");
        if (*chosen > cmap.length) return fail("its character map lies outside its table");
        const std::uint64_t at = cmap.offset + *chosen, end = cmap.end();
        // Bounded by the whole cmap table, not by the length the chosen map states for itself.
        auto inside = [&](std::uint64_t p, std::uint64_t n) { return p <= end && n <= end - p; };
        if (!inside(at, 4)) return fail("its character map is cut short");
        switch (in_.u16(at)) {
        case 0:
            // The stated length counts from the map's start; a value below 6 is raised to cover
            // the header.
            if (!inside(at, std::max<std::uint64_t>(6, in_.u16(at + 2))))
                return fail("its character map is cut short");
            return true;
        case 2:
            return true; // not read by the rasteriser
        case 6:
            if (!inside(at, 10) || !inside(at + 10, std::uint64_t(in_.u16(at + 8)) * 2))
                return fail("its character map is cut short");
            return true;
        case 4: {
            if (!inside(at, 14)) return fail("its character map is cut short");
            // The file stores these counts doubled, so 3 segments appear as 6.
            const std::uint64_t segments = in_.u16(at + 6) >> 1;
            const std::uint64_t searchRange = in_.u16(at + 8) >> 1, rangeShift = in_.u16(at + 12) >> 1;
            if (segments == 0 || searchRange == 0 || searchRange + rangeShift > segments)
                return fail("its character map is damaged");
            if (!inside(at + 14, segments * 8 + 2)) return fail("its character map is cut short");
            // Four arrays of 2-byte entries follow, with 2 bytes of padding after the first: ends,
            // starts, deltas, range offsets. With 3 segments they begin at 14, 22, 28 and 34.
            const std::uint64_t ends = at + 14, starts = ends + segments * 2 + 2;
            const std::uint64_t rangeOffsets = starts + segments * 4;
            for (std::uint64_t s = 0; s < segments; ++s) {
                const std::uint64_t first = in_.u16(starts + s * 2), last = in_.u16(ends + s * 2);
                const std::uint64_t offset = in_.u16(rangeOffsets + s * 2);
                // Offset 0 means the glyph comes from the delta alone, with no array to reach.
                if (offset == 0 || last < first) continue;
                // The offset counts from its own entry. Characters 65 to 90 need 26 entries, or 52
                // bytes, from there.
                if (!inside(rangeOffsets + s * 2 + offset, (last - first + 1) * 2))
                    return fail("its character map points outside its table");
            }
            return true;
        }
        case 12:
        case 13:
            // Groups take 12 bytes each; widening the 32-bit count first keeps the product from
            // wrapping.
            if (!inside(at, 16) || !inside(at + 16, std::uint64_t(in_.u32(at + 12)) * 12))
                return fail("its character map is cut short");
            return true;
        default:
            return true; // an unknown format maps nothing
        }
    }

    bool checkKerning() {
        const auto& kern = table("kern");
        // Kerning is optional, so a missing table passes, as does one with no subtables or with a
        // first subtable of another kind.
        if (!kern) return true;
        if (kern->length < 4) return fail("its kerning table is cut short");
        if (in_.u16(kern->offset + 2) < 1) return true;
        if (kern->length < 18) return fail("its kerning table is cut short");
        if (in_.u16(kern->offset + 8) != 1) return true;
        // Pairs take 6 bytes each after 18 bytes of headers, so 10 pairs need 78.
        if (kern->length < 18 + std::uint64_t(in_.u16(kern->offset + 10)) * 6)
            return fail("its kerning table is cut short");
        return true;
    }

    Reader in_;
    std::string& why_;
    // The tables looked for; an entry stays empty if the file lacks that tag, and other tags are
    // only bounds-checked.
    std::pair<const char*, std::optional<Range>> found_[8] = {{"cmap", {}}, {"head", {}}, {"hhea", {}},
                                                              {"hmtx", {}}, {"loca", {}}, {"glyf", {}},
                                                              {"maxp", {}}, {"kern", {}}};
    int glyphs_ = 0;
    int longOffsets_ = 0;
    Range glyf_;
    // Glyph g occupies starts_[g] to starts_[g + 1] within glyf, so this holds glyphs_ + 1 values.
    std::vector<std::uint64_t> starts_;
    std::vector<std::uint8_t> state_;
};

} // namespace

// why is written only when the result is false; on success it keeps whatever the caller had in it.
bool checkTrueType(std::span<const std::uint8_t> file, std::string& why) {
    return Checker(file, why).run();
}

} // namespace eng::ui
