/*
 * Checks the recorder that writes one line per frame to a text file and closes it with a summary.
 * Durations go in as seconds, through add() or as the time between frameDone() calls, and come out
 * in milliseconds, both in the file and in the summary. The tests read the file back after
 * close(), when the summary line is its last.
 */
#include "engine/core/frame_times.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, and a newline at the end adds no empty entry.
std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class FrameTimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::setEchoToStderr(true);
    }
    const fs::path dir = fs::temp_directory_path() / ("frame_times_test_" + std::to_string(::getpid()));
};

// 100 frames: 96 quick ones, three past 16.7 ms of which one is past 33 ms, and one stall.
TEST_F(FrameTimesTest, EveryFrameIsWrittenAndTheSummaryCountsTheSlowOnes) {
    FrameTimes times;
    ASSERT_TRUE(times.open(dir / "times.txt"));
    for (int i = 0; i < 96; ++i)
        times.add(0.010);
    // 16.8 ms is just over the 16.7 limit. With 20, 34 and 250 it makes the 4 of over16; 34 and
    // 250 make the 2 of over33.
    times.add(0.0168);
    times.add(0.020);
    times.add(0.034);
    times.add(0.250);

    const FrameTimes::Summary s = times.summary();
    EXPECT_EQ(s.frames, 100);
    EXPECT_FLOAT_EQ(s.p50, 10);
    // Sorted, places 1 to 96 hold 10 ms and places 97 to 100 hold 16.8, 20, 34 and 250. Place 95
    // is thus still a quick frame, while place 99 is 34.
    EXPECT_FLOAT_EQ(s.p95, 10);
    EXPECT_FLOAT_EQ(s.p99, 34) << "the 99th of 100 frames in order";
    EXPECT_FLOAT_EQ(s.max, 250);
    EXPECT_EQ(s.over16, 4);
    EXPECT_EQ(s.over33, 2);
    times.close();

    const auto text = lines(dir / "times.txt");
    ASSERT_EQ(text.size(), 102u) << "a heading, a line a frame and the summary";
    EXPECT_EQ(text[1], "10.000");
    EXPECT_EQ(text[100], "250.000");
    EXPECT_EQ(text.back(), "# frames 100 p50 10.00 p95 10.00 p99 34.00 max 250.00 over_16.7ms 4 over_33ms 2");
}

TEST_F(FrameTimesTest, StampsCountFromOpeningAndNothingIsKeptWhileClosed) {
    FrameTimes times;
    times.frameDone();
    EXPECT_EQ(times.summary().frames, 0) << "no file open, nothing recorded";

    ASSERT_TRUE(times.open(dir / "times.txt"));
    times.frameDone();
    times.frameDone();
    const FrameTimes::Summary s = times.summary();
    EXPECT_EQ(s.frames, 2);
    EXPECT_GE(s.p50, 0);
    EXPECT_LT(s.max, 1000) << "the first frame counts from open(), not from the clock's epoch";
}

TEST_F(FrameTimesTest, AFileThatCannotBeWrittenIsSaidAndNothingBreaks) {
    Log::clearCapture();
    FrameTimes times;
    EXPECT_FALSE(times.open(dir / "no such folder" / "times.txt"));
    EXPECT_FALSE(times.isOpen());
    // After a failed open both calls have to do nothing, since callers need not check isOpen()
    // first.
    times.frameDone();
    times.close();
    bool said = false;
    for (const auto& entry : Log::capture())
        said |= entry.text.find("Frame times cannot be written") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(FrameTimesTest, NoFramesGiveAnEmptySummary) {
    FrameTimes times;
    ASSERT_TRUE(times.open(dir / "times.txt"));
    times.close();
    const auto text = lines(dir / "times.txt");
    ASSERT_EQ(text.size(), 2u);
    // With no frames there is no place in the order to pick from, so each percentile and the
    // maximum read zero.
    EXPECT_EQ(text.back(), "# frames 0 p50 0.00 p95 0.00 p99 0.00 max 0.00 over_16.7ms 0 over_33ms 0");
}

} // namespace
} // namespace eng
