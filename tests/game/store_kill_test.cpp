#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace fs = std::filesystem;

namespace {

// A purchase, a rewarded unlock and a daily claim, each run in a child process (store_kill_child)
// on a preference file that the test reads afterwards.
struct Operation {
    const char* name;
    // The keys it changes; "LastClaimTime" is text, the others integers.
    std::vector<std::string> keys;
    // The named points its writes pass, in order.
    std::vector<std::string> points;
};

const Operation kOperations[] = {
    {"buy-character", {"PlayerDig1", "Cash_Key"}, {"set PlayerDig1", "set Cash_Key", "commit"}},
    {"buy-tool",
     {"PlayerShowel1", "Cash_Key"},
     {"set PlayerShowel1", "set SelectedShwel", "set Cash_Key", "commit"}},
    {"try-for-free",
     {"PlayerShowel5", "PlayerShowel"},
     {"set PlayerShowel5", "set PlayerShowel", "set SelectedShwel", "commit"}},
    {"claim", {"CurrentRewardDay", "LastClaimTime"}, {"set CurrentRewardDay", "set LastClaimTime", "commit"}},
};

struct ChildRun {
    int status = 0;
    std::vector<std::string> points; // what it printed, a line each
    bool killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    bool exitedCleanly() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

class StoreKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::setEchoToStderr(false);
        dir = fs::temp_directory_path() / ("store_kill_test_" + std::to_string(::getpid()));
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh file with 500 coins, the same before every run.
    void seed() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::Prefs(file()).setInt("Cash_Key", 500);
    }
    fs::path file() const { return dir / "prefs.sqlite"; }

    // The operation's keys as the file holds them now.
    std::string stored(const Operation& op) const {
        eng::Prefs prefs(file());
        std::string out;
        for (const std::string& key : op.keys)
            out += key + "=" +
                   (key == "LastClaimTime" ? prefs.getString(key) : std::to_string(prefs.getInt(key))) + " ";
        return out;
    }

    ChildRun run(const Operation& op, const std::string& action) const {
        int out[2];
        if (::pipe(out) != 0) return {};
        const std::string path = file().string();
        std::vector<const char*> argv = {SN_STORE_KILL_CHILD, op.name, path.c_str(), action.c_str(), nullptr};
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::freopen("/dev/null", "w", stderr); // the store's own error lines
            ::close(out[0]);
            ::close(out[1]);
            ::execv(argv[0], const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(n));
        ::close(out[0]);
        ChildRun result;
        ::waitpid(child, &result.status, 0);
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            result.points.push_back(text.substr(start, end - start));
        return result;
    }

    fs::path dir;
};

TEST_F(StoreKillTest, AKillAtAnyPointOfAnOperationLeavesAllOfItOrNone) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        seed();
        const std::string before = stored(op);
        // Killed the moment it returns: everything is on the disk.
        const ChildRun whole = run(op, "kill:after");
        ASSERT_TRUE(whole.killed());
        EXPECT_EQ(whole.points, op.points);
        const std::string after = stored(op);
        EXPECT_NE(after, before);

        for (const std::string& point : whole.points) {
            SCOPED_TRACE(point);
            seed();
            EXPECT_TRUE(run(op, "kill:" + point).killed());
            EXPECT_EQ(stored(op), before);
        }
    }
}

TEST_F(StoreKillTest, AWriteThatFailsInAnOperationLeavesNoneOfItOnTheDisk) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // The second write, and the commit.
        for (const std::string& point : {op.points[1], op.points.back()}) {
            SCOPED_TRACE(point);
            seed();
            const std::string before = stored(op);
            EXPECT_TRUE(run(op, "fail:" + point).exitedCleanly());
            EXPECT_EQ(stored(op), before);
        }
    }
}

} // namespace
