#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace eng {

// A text file appended to line by line, across runs, that never grows past a size: when a line
// would take it past maxBytes, the file becomes the previous one ("log.txt" -> "log.1.txt",
// replacing an older one) and a new file starts, so the newest lines are always kept and the two
// together hold at most about twice maxBytes. Every line is flushed as it is written. Not locked:
// its owner serialises the writes.
class RotatingFile {
public:
    // Opens for appending; a file already past its size from an earlier run is moved aside first.
    bool open(const std::filesystem::path& file, std::uintmax_t maxBytes);
    void close();
    bool isOpen() const { return out_.is_open(); }

    // Writes the line and a line break; false when the file cannot be written.
    bool writeLine(std::string_view line);

    // Where the older lines go: the name with ".1" before its extension.
    static std::filesystem::path previousOf(const std::filesystem::path& file);

private:
    bool startNew();

    std::filesystem::path path_;
    std::ofstream out_;
    std::uintmax_t size_ = 0;
    std::uintmax_t maxBytes_ = 0;
};

} // namespace eng
