#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace svc {

// A file of one JSON document per line, appended to and flushed after every line, so that a crash
// loses at most the line being written. Safe to use from any thread. When the file cannot be
// opened the error is logged once and lines are dropped.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file);

    bool append(std::string_view line);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::ofstream out_;
    bool failed_ = false;
};

} // namespace svc
