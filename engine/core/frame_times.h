#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Each frame's time written to a file as the game runs (one line a frame, in milliseconds), then a
// summary line when it closes: what a player can send with a report of stutter, and what a
// benchmark reads without hooking the driver. A frame's time runs from the end of the frame before
// it to its own end, so it holds everything the player waits for: the game's work, the buffer swap
// and any wait for the display. The file:
//
//     # frame times, ms
//     1302.411
//     16.702
//     ...
//     # frames 3600 p50 16.70 p95 16.93 p99 18.20 max 91.30 over_16.7ms 41 over_33ms 2
class FrameTimes {
public:
    struct Summary {
        long frames = 0;
        double p50 = 0, p95 = 0, p99 = 0, max = 0; // ms; a percentile is the nearest rank
        long over16 = 0, over33 = 0;               // frames longer than 16.7 and 33 ms
    };

    FrameTimes();
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    // Starts writing to the file (replacing it); false, with the reason in the log, when it cannot
    // be written. Closing writes the summary.
    bool open(const std::filesystem::path& file);
    bool isOpen() const { return file_ != nullptr; }
    void close();

    // Stamps the end of a frame against the previous stamp (the first against open()); nothing
    // while no file is open.
    void frameDone();
    // Adds one frame of the given length, for callers that time frames themselves.
    void add(double seconds);

    Summary summary() const;
    static std::string describe(const Summary& s);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::filesystem::path path_;
    std::vector<float> ms_;
    double last_ = 0;
};

} // namespace eng
