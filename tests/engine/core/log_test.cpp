/*
 * Checks the process-wide log, which passes each line to up to four places: stderr, a file, a
 * capture in memory and the registered listeners. The first tests take these one at a time, with
 * their prefixes, limits and switches. The later ones run listeners that log, remove themselves or
 * block, and use several threads with promises to force the overlaps that matter. All of the log's
 * state is static, so the fixture puts echo, file and capture back, and each test removes its own
 * listeners.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clearCapture();
    }
    void TearDown() override {
        // The log outlives the test, so a file left open would go on receiving the lines of later
        // tests.
        Log::closeFile();
        Log::setEchoToStderr(true);
        Log::clearCapture();
    }
};

// Read as binary, so the line ends compare as they were written. An empty or unreadable file gives
// an empty string.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(LogTest, CaptureKeepsLevelAndTextAsWritten) {
    Log::info("stand opened");
    Log::warning("low on garlic sauce");
    Log::error("grill on fire");

    const std::vector<LogLine> lines = Log::capture();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "low on garlic sauce");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "grill on fire");

    EXPECT_TRUE(Log::contains("garlic"));
    // The prefix belongs to the stderr echo alone; the captured text never has it and the level is
    // kept beside it.
    EXPECT_FALSE(Log::contains("warning:"));
    // The count is of lines: "low on garlic sauce" and "grill on fire" match, "stand opened" does
    // not.
    EXPECT_EQ(Log::countContaining("on"), 2);
    EXPECT_EQ(Log::countContaining("fire"), 1);

    Log::clearCapture();
    EXPECT_TRUE(Log::capture().empty());
}

TEST_F(LogTest, StderrPrefixesWarningsAndErrorsAndCanBeSilenced) {
    Log::setEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    Log::info("customer served");
    Log::warning("queue is long");
    Log::error("out of pita");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "customer served\nwarning: queue is long\nerror: out of pita\n");

    Log::setEchoToStderr(false);
    ::testing::internal::CaptureStderr();
    Log::error("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Silencing the echo does not touch the capture.
    EXPECT_TRUE(Log::contains("quiet"));
}

TEST_F(LogTest, FileAppendsAndHasEachLineBeforeTheCallReturns) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("log_test_" + std::to_string(getpid()) + ".txt");
    { std::ofstream(file) << "earlier session\n"; }

    ASSERT_TRUE(Log::openFile(file));
    Log::info("night 1 begins");
    Log::warning("rain");
    // The file is read while the log still has it open, so a line waiting in a buffer would be
    // absent here. The warning stands without its prefix.
    EXPECT_EQ(readAll(file), "earlier session\nnight 1 begins\nrain\n");

    Log::closeFile();
    Log::info("after close");
    EXPECT_EQ(readAll(file), "earlier session\nnight 1 begins\nrain\n");
    std::filesystem::remove(file);

    // The file has just been removed, so the path names folders that do not exist and opening has
    // to fail.
    EXPECT_FALSE(Log::openFile(file / "not-a-folder" / "log.txt"));
}

TEST_F(LogTest, CaptureDropsTheOldestLinesPastItsLimit) {
    for (std::size_t i = 0; i < Log::kCaptureLimit + 5; ++i)
        Log::info("line " + std::to_string(i));
    const std::vector<LogLine> lines = Log::capture();
    ASSERT_EQ(lines.size(), Log::kCaptureLimit);
    EXPECT_EQ(lines.front().text, "line 5");
    EXPECT_EQ(lines.back().text, "line " + std::to_string(Log::kCaptureLimit + 4));
}

// A player's run keeps no copy of the log in memory; listeners (the play scripts' expectations)
// and the file still get every line.
TEST_F(LogTest, ASwitchedOffCaptureKeepsNothingAndListenersStillHear) {
    Log::info("kept");
    int heard = 0;
    const int id = Log::addListener([&](const LogLine&) { ++heard; });
    Log::setCaptureEnabled(false);
    // Switching the capture off also empties it: the line logged before is gone.
    EXPECT_TRUE(Log::capture().empty());
    for (int i = 0; i < 1000; ++i)
        Log::info("not kept");
    EXPECT_TRUE(Log::capture().empty());
    EXPECT_FALSE(Log::contains("not kept"));
    EXPECT_EQ(heard, 1000);
    Log::removeListener(id);
    // TearDown does not turn the capture back on, so without this call later tests would find it
    // empty.
    Log::setCaptureEnabled(true);
    Log::info("kept again");
    EXPECT_EQ(Log::capture().size(), 1u);
}

TEST_F(LogTest, ListenersHearLinesUntilRemovedAndMayLogThemselves) {
    std::vector<std::string> heard;
    const int id = Log::addListener([&](const LogLine& line) {
        heard.push_back(line.text);
        // The nested call comes back into this same listener. Its text differs from "order up",
        // which ends the recursion after one level, and the outer line is already stored, so the
        // order holds.
        if (line.text == "order up") Log::info("echo: order up");
    });
    Log::info("order up");
    Log::removeListener(id);
    Log::info("not heard");

    EXPECT_EQ(heard, (std::vector<std::string>{"order up", "echo: order up"}));
    EXPECT_TRUE(Log::contains("echo: order up"));
}

TEST_F(LogTest, ListenerMayRemoveItselfWhileCalled) {
    int calls = 0;
    int id = 0;
    // The listener reads id by reference; it is assigned before the first line is logged, so the
    // right listener is removed.
    id = Log::addListener([&](const LogLine&) {
        ++calls;
        // Removal waits for a call running on another thread, but here the running call is its
        // own, and waiting for that would never end.
        Log::removeListener(id);
    });
    Log::info("first");
    Log::info("second");
    EXPECT_EQ(calls, 1);
}

// A thread that logs while holding a lock that a listener on another thread is waiting for must
// not deadlock: the log holds none of its own locks while a listener runs.
TEST_F(LogTest, LoggingWhileHoldingALockAListenerNeedsDoesNotDeadlock) {
    std::mutex sharedLock;
    std::promise<void> listenerEntered;
    std::atomic<bool> once = false;
    const int id = Log::addListener([&](const LogLine& line) {
        // Lets one call through. Lines from other threads must not block here, and setting the
        // promise a second time would throw.
        if (line.text != "from listener thread" || once.exchange(true)) return;
        listenerEntered.set_value();
        std::lock_guard wait(sharedLock);
    });

    // Taken before the thread starts, so the listener is certain to block on it.
    std::unique_lock held(sharedLock);
    std::thread other([] { Log::info("from listener thread"); });
    // From here on the listener is inside its call, so the next line is logged during it.
    listenerEntered.get_future().wait();
    Log::info("from the thread holding the lock");
    // Has to come before the join: the other thread can finish only once its listener gets the
    // lock.
    held.unlock();
    other.join();
    Log::removeListener(id);

    EXPECT_TRUE(Log::contains("from the thread holding the lock"));
}

TEST_F(LogTest, RemoveListenerWaitsForACallInProgressOnAnotherThread) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished = false;
    const int id = Log::addListener([&](const LogLine&) {
        entered.set_value();
        released.wait();
        // Set last, so a true value means that the whole call is over.
        finished = true;
    });

    std::thread logger([] { Log::info("slow listener"); });
    entered.get_future().wait();
    std::atomic<bool> finishedWhenRemoved = false;
    std::thread remover([&] {
        Log::removeListener(id);
        // Sampled right after the removal returns; a removal that did not wait would see false
        // here, as the listener is still held.
        finishedWhenRemoved = finished.load();
    });
    // A late remover cannot fail the test: by then the call has ended and finished is true.
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let the remover start waiting
    release.set_value();
    remover.join();
    logger.join();
    EXPECT_TRUE(finishedWhenRemoved);
}

TEST_F(LogTest, ConcurrentWritersLoseNoLines) {
    std::atomic<int> heard = 0;
    // Atomic because the four writers may be in the listener at the same time.
    const int id = Log::addListener([&](const LogLine&) { ++heard; });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 1000; ++i)
                Log::warning("writer " + std::to_string(t));
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    Log::removeListener(id);

    // 4 writers with 1000 lines each. The capture holds them all only as long as kCaptureLimit is
    // at least 4000.
    EXPECT_EQ(Log::countContaining("writer "), 4000);
    EXPECT_EQ(heard.load(), 4000);
}

} // namespace
} // namespace eng
