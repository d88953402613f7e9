#include "services/core/json_lines_file.h"

#include "engine/core/log.h"

namespace svc {

JsonLinesFile::JsonLinesFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : path_(std::move(file)), maxBytes_(maxBytes) {}

bool JsonLinesFile::append(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (failed_) return false;
    if (!out_.isOpen() && !out_.open(path_, maxBytes_)) {
        failed_ = true;
        eng::Log::error("Cannot write " + path_.string() + ": its events are not kept in this run");
        return false;
    }
    return out_.writeLine(line);
}

} // namespace svc
