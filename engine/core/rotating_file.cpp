/*
 * Appends lines to a size-limited file, counting its bytes in `size_` rather than asking the disk,
 * and has open() and writeLine() call startNew() once the limit is reached.
 */
#include "engine/core/rotating_file.h"

namespace eng {

std::filesystem::path RotatingFile::previousOf(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    previous.replace_filename(file.stem().string() + ".1" + file.extension().string());
    return previous;
}

bool RotatingFile::open(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    close();
    path_ = file;
    maxBytes_ = maxBytes;
    std::error_code error;
    const std::uintmax_t existing = std::filesystem::file_size(file, error);
    // A file that does not exist yet gives an error and counts as empty.
    size_ = error ? 0 : existing;
    if (size_ >= maxBytes_) return startNew();
    out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    return out_.is_open();
}

void RotatingFile::close() {
    out_.close();
    // Closing a stream that is not open sets its fail bit; this clears it.
    out_.clear();
}

// The current file becomes the previous one; when it cannot be moved, it is emptied instead, so
// the size holds either way.
bool RotatingFile::startNew() {
    out_.close();
    out_.clear();
    std::error_code error;
    std::filesystem::rename(path_, previousOf(path_), error);
    out_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
    size_ = 0;
    return out_.is_open();
}

bool RotatingFile::writeLine(std::string_view line) {
    if (!out_.is_open()) return false;
    // The 1 is the line break: with a limit of 100 and 90 bytes written, a 10-byte line starts a
    // new file. An empty file takes even an overlong line.
    if (size_ > 0 && size_ + line.size() + 1 > maxBytes_ && !startNew()) return false;
    out_ << line << '\n';
    out_.flush();
    size_ += line.size() + 1;
    return bool(out_);
}

} // namespace eng
