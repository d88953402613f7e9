#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/rotating_file.h"

namespace svc {

// A file of one JSON document per line, appended to and flushed after every line, so that a crash
// loses at most the line being written. Kept to maxBytes of the newest lines, with as much again
// in the previous file beside it ("analytics.1.jsonl"), however many runs add to it. Safe to use
// from any thread. When the file cannot be opened the error is logged once and lines are dropped.
class JsonLinesFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 4 << 20;

    explicit JsonLinesFile(std::filesystem::path file, std::uintmax_t maxBytes = kDefaultMaxBytes);

    bool append(std::string_view line);

private:
    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    std::mutex mutex_;
    eng::RotatingFile out_;
    bool failed_ = false;
};

} // namespace svc
