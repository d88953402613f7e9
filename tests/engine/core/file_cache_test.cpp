/*
 * Exercises a cache that maps a path to the shared result of a caller-supplied read. The fixture
 * makes a folder per process with one file, and its reader bumps a counter, so a test can tell a
 * cached answer from a fresh read. A value enters the cache through get() or ahead of time through
 * readAhead(), and the tests follow it until it is reused, pushed out or found stale. One test
 * blocks a read on a second thread to check that a get() in the meantime shares it.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/file_cache.h"

namespace fs = std::filesystem;

namespace {

class FileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("file_cache_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        put("a", "one");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is returned.
    fs::path put(const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Reads a file's text, counting the reads.
    eng::FileCache<std::string>::Read reader(const fs::path& file) {
        // The path is copied into the callable, which therefore does not depend on the argument's
        // lifetime; the counter is reached through the fixture.
        return [this, file] {
            ++reads;
            std::ifstream in(file);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
    }
    fs::path dir;
    // Atomic because one test starts reads from threads other than its own.
    std::atomic<int> reads = 0;
};

TEST_F(FileCacheTest, AFileIsReadOnceUntilItChanges) {
    eng::FileCache<std::string> cache(4, 4);
    const fs::path a = dir / "a";
    const auto first = cache.get(a, reader(a));
    EXPECT_EQ(cache.get(a, reader(a)), first);
    // The size goes from 3 to 13 bytes, so the change shows even if both writes share a timestamp.
    put("a", "a longer text"); // another size
    EXPECT_EQ(*cache.get(a, reader(a)), "a longer text");
    EXPECT_EQ(reads, 2);
}

TEST_F(FileCacheTest, OnlyTheLastFewAskedForAreKept) {
    eng::FileCache<std::string> cache(1, 4);
    const fs::path a = dir / "a", b = put("b", "two");
    cache.get(a, reader(a));
    cache.get(b, reader(b));
    // With room for one, reading b pushed a out, so this is the third read.
    cache.get(a, reader(a));
    EXPECT_EQ(reads, 3) << "a was let go when b was read";
}

TEST_F(FileCacheTest, AFileReadAheadIsKeptUntilAskedForAndNotReadAgain) {
    eng::FileCache<std::string> cache(0, 4); // none kept once asked for: the asker keeps it
    const fs::path a = dir / "a";
    const auto ahead = cache.readAhead(a, reader(a));
    ASSERT_TRUE(ahead) << "the read ahead gives what it read";
    EXPECT_EQ(*ahead, "one");
    EXPECT_FALSE(cache.readAhead(a, reader(a))) << "kept already: nothing read";
    EXPECT_EQ(cache.get(a, reader(a)), ahead);
    EXPECT_EQ(reads, 1);
    cache.get(a, reader(a));
    EXPECT_EQ(reads, 2);
}

TEST_F(FileCacheTest, AFileBeingReadIsWaitedForNotReadTwice) {
    eng::FileCache<std::string> cache(4, 4);
    const fs::path a = dir / "a";
    std::promise<void> started, release;
    std::thread ahead([&] {
        cache.readAhead(a, [&] {
            ++reads;
            started.set_value();
            release.get_future().wait();
            return std::string("read ahead");
        });
    });
    // Without this wait get() could arrive first and do the read itself.
    started.get_future().wait();
    auto asked = std::async(std::launch::async, [&] { return cache.get(a, reader(a)); });
    EXPECT_EQ(asked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "it waits";
    // Must come before asked.get(): the asker waits for the read, and the read waits for this.
    release.set_value();
    EXPECT_EQ(*asked.get(), "read ahead");
    ahead.join();
    EXPECT_EQ(reads, 1);
}

TEST_F(FileCacheTest, AFailedReadIsNotKeptAndEachAskerMeetsItsOwnError) {
    eng::FileCache<std::string> cache(4, 4);
    const fs::path a = dir / "a";
    int attempt = 0;
    // Numbering the throws tells a fresh error from a stored one: the read ahead used up "attempt
    // 1", so get() has to run the read again to meet "attempt 2".
    const auto failing = [&]() -> std::string {
        throw std::runtime_error("attempt " + std::to_string(++attempt));
    };
    EXPECT_FALSE(cache.readAhead(a, failing)); // dropped quietly
    EXPECT_THROW(
        try { cache.get(a, failing); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "attempt 2");
            throw;
        },
        std::runtime_error);
    EXPECT_EQ(*cache.get(a, reader(a)), "one");
    cache.get(a, reader(a));
    EXPECT_EQ(reads, 1) << "the failure made way for the good read, which is kept";
}

TEST_F(FileCacheTest, AFileThatCannotBeLookedUpIsReadEachTime) {
    eng::FileCache<std::string> cache(4, 4);
    const fs::path missing = dir / "missing";
    const auto read = [&] {
        ++reads;
        return std::string("made");
    };
    cache.readAhead(missing, read);
    EXPECT_EQ(*cache.get(missing, read), "made");
    EXPECT_EQ(*cache.get(missing, read), "made");
    EXPECT_EQ(reads, 2) << "not read ahead, and not kept";
}

} // namespace
