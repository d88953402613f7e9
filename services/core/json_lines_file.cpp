#include "services/core/json_lines_file.h"

#include "engine/core/log.h"

namespace svc {

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : path_(std::move(file)) {}

bool JsonLinesFile::append(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (failed_) return false;
    if (!out_.is_open()) {
        out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            eng::Log::error("Cannot write " + path_.string() + ": its events are not kept in this run");
            return false;
        }
    }
    out_ << line << '\n';
    out_.flush();
    return bool(out_);
}

} // namespace svc
