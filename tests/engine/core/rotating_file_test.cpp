#include "engine/core/rotating_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RotatingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rotating_file_test_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(RotatingFileTest, TheOlderLinesGoBesideTheFileUnderANumberedName) {
    EXPECT_EQ(RotatingFile::previousOf("data/log.txt"), fs::path("data/log.1.txt"));
    EXPECT_EQ(RotatingFile::previousOf("data/analytics.jsonl"), fs::path("data/analytics.1.jsonl"));
    EXPECT_EQ(RotatingFile::previousOf("events"), fs::path("events.1"));
}

// Many runs each append lines: the two files never hold much more than twice the limit, and read
// in order (the previous file, then the current) they end with the newest lines, none missing.
TEST_F(RotatingFileTest, RunAfterRunTheNewestLinesAreKeptWithinTheLimit) {
    const fs::path file = dir / "log.txt";
    constexpr std::uintmax_t kLimit = 1000;
    int next = 0;
    for (int run = 0; run < 30; ++run) {
        RotatingFile out;
        ASSERT_TRUE(out.open(file, kLimit));
        for (int i = 0; i < 17; ++i)
            ASSERT_TRUE(out.writeLine("line " + std::to_string(next++) + std::string(run % 3 * 10, '.')));
        const std::uintmax_t previous =
            fs::exists(RotatingFile::previousOf(file)) ? fs::file_size(RotatingFile::previousOf(file)) : 0;
        EXPECT_LE(fs::file_size(file), kLimit) << "run " << run;
        EXPECT_LE(previous, kLimit) << "run " << run;
    }
    std::vector<std::string> lines = readLines(RotatingFile::previousOf(file));
    const std::vector<std::string> current = readLines(file);
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(lines.size(), 17u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int expected = next - int(lines.size()) + int(i);
        EXPECT_EQ(lines[i].substr(0, lines[i].find('.')), "line " + std::to_string(expected));
    }
}

// A file left past the limit (by an older build, which never trimmed it) is moved aside whole at
// the start of the run; one line longer than the limit is still written whole.
TEST_F(RotatingFileTest, AFileAlreadyPastTheLimitIsMovedAsideWhenOpened) {
    const fs::path file = dir / "analytics.jsonl";
    { std::ofstream(file) << std::string(5000, 'x') << "\n"; }
    RotatingFile out;
    ASSERT_TRUE(out.open(file, 100));
    EXPECT_EQ(fs::file_size(RotatingFile::previousOf(file)), 5001u);
    EXPECT_EQ(fs::file_size(file), 0u);
    const std::string longLine(300, 'y');
    ASSERT_TRUE(out.writeLine(longLine));
    EXPECT_EQ(readLines(file), std::vector<std::string>{longLine});
    ASSERT_TRUE(out.writeLine("next"));
    EXPECT_EQ(readLines(file), std::vector<std::string>{"next"});
    EXPECT_EQ(readLines(RotatingFile::previousOf(file)), std::vector<std::string>{longLine});
}

} // namespace
} // namespace eng
