/*
 * Keeps each frame's length in memory and, while a file is open, prints it there too; percentiles
 * come from the copy in memory, since they need the whole run sorted. open() takes the first
 * stamp, frameDone() turns the gap between two stamps into an add(), and close() writes the
 * summary last.
 */
#include "engine/core/frame_times.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {
// A steady clock never steps back, so setting the system time cannot give a negative frame.
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// The nearest rank: the smallest time that at least that share of the frames does not exceed.
double percentile(const std::vector<float>& sorted, double share) {
    // With 10 frames, a share of 0.95 gives rank 10, so index 9. The list must not be empty: the
    // clamp's upper bound would fall below its lower one.
    const auto rank = std::size_t(std::ceil(share * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
} // namespace

FrameTimes::FrameTimes() {
    ms_.reserve(std::size_t(1) << 16); // over 18 minutes at 60 frames a second before it grows
}

FrameTimes::~FrameTimes() {
    close();
}

bool FrameTimes::open(const std::filesystem::path& file) {
    // Ends the earlier run first, as its summary still needs the times cleared next.
    close();
    ms_.clear();
    file_.reset(std::fopen(file.c_str(), "w"));
    if (!file_) {
        Log::warning("Frame times cannot be written to " + file.string());
        return false;
    }
    path_ = file;
    std::fputs("# frame times, ms\n", file_.get());
    last_ = nowSeconds();
    return true;
}

void FrameTimes::frameDone() {
    if (!file_) return;
    const double now = nowSeconds();
    add(now - last_);
    last_ = now;
}

void FrameTimes::add(double seconds) {
    const float ms = float(seconds * 1e3);
    // Kept even with no file open, so summary() also covers times a caller adds itself.
    ms_.push_back(ms);
    if (file_) std::fprintf(file_.get(), "%.3f\n", double(ms));
}

FrameTimes::Summary FrameTimes::summary() const {
    Summary s;
    s.frames = long(ms_.size());
    if (ms_.empty()) return s;
    std::vector<float> sorted(ms_);
    std::sort(sorted.begin(), sorted.end());
    s.p50 = percentile(sorted, 0.50);
    s.p95 = percentile(sorted, 0.95);
    s.p99 = percentile(sorted, 0.99);
    s.max = sorted.back();
    for (float ms : sorted) {
        s.over16 += ms > 16.7f;
        s.over33 += ms > 33.0f;
    }
    return s;
}

std::string FrameTimes::describe(const Summary& s) {
    char line[256];
    std::snprintf(line, sizeof line, "frames %ld p50 %.2f p95 %.2f p99 %.2f max %.2f over_16.7ms %ld over_33ms %ld",
                  s.frames, s.p50, s.p95, s.p99, s.max, s.over16, s.over33);
    return line;
}

void FrameTimes::close() {
    if (!file_) return;
    const std::string line = describe(summary());
    std::fprintf(file_.get(), "# %s\n", line.c_str());
    // Flushing forces out buffered text, so a late write error shows before the log line is
    // chosen.
    const bool written = std::fflush(file_.get()) == 0 && !std::ferror(file_.get());
    file_.reset();
    if (written)
        Log::info("Frame times (ms): " + line + ", written to " + path_.string());
    else
        Log::warning("Frame times could not be written in full to " + path_.string());
}

} // namespace eng
