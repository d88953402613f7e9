/*
 * Runs Application and resolveDataDir against the real process environment: environment variables,
 * network interfaces, /proc/meminfo and child processes. ApplicationTest empties the Log capture
 * before each test, so a test can take the newest captured entry as the one it has just caused.
 * ScopedEnv and TempDir undo their changes at the end of their scope. Where a test needs both, the
 * folder is declared first, so PATH is put back before the folder it points to is deleted. Openers
 * run as separate processes, so the tests that start one poll for the outcome for about 5 s at
 * most.
 */
#include "engine/core/application.h"
#include "engine/core/data_dir.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in the buffer it is given, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "application_test_XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Sets (or with nullptr unsets) an environment variable for one test.
class ScopedEnv {
public:
    // The old value is copied, because setenv and unsetenv may invalidate the pointer that getenv
    // returned. Keeping it in an optional tells a variable that was unset from one that was set to
    // an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Each test gets its own Application, since gtest builds a new fixture object per test. Overrides,
// listeners and a replaced opener therefore don't carry over, whereas Log is shared by the process
// and has to be reset by hand.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clearCapture();
    }
    void TearDown() override { Log::setEchoToStderr(true); }
    Application app;
};

// One fake network interface for classifyInterfaces.
struct FakeInterface {
    ifaddrs entry{};
    sockaddr_storage address{};

    FakeInterface(const char* name, unsigned flags, int family) {
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        // AF_UNSPEC leaves ifa_addr null, which is how getifaddrs reports an interface that has no
        // address.
        if (family != AF_UNSPEC) {
            address.ss_family = static_cast<sa_family_t>(family);
            entry.ifa_addr = reinterpret_cast<sockaddr*>(&address);
        }
    }
};

// Chains the entries in vector order; the last one keeps its null ifa_next and so ends the list.
// Writing the bound as i + 1 < size() avoids size() - 1, which would wrap round to a huge number
// for an empty vector.
Reachability classify(std::vector<FakeInterface>& interfaces) {
    for (std::size_t i = 0; i + 1 < interfaces.size(); ++i)
        interfaces[i].entry.ifa_next = &interfaces[i + 1].entry;
    return Application::classifyInterfaces(interfaces.empty() ? nullptr : &interfaces.front().entry);
}

TEST_F(ApplicationTest, OnlyAnUpRunningNonLoopbackInterfaceWithAnIpAddressCounts) {
    constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* what;
        unsigned flags;
        int family;
        Reachability expected;
    };
    // Each refused case lacks one thing that the accepted ones have. AF_PACKET is how Linux lists
    // the link layer, so an entry with a non-null address must still be passed over unless its
    // family is IPv4 or IPv6.
    const Case cases[] = {
        {"ethernet with IPv4", kLive, AF_INET, Reachability::ViaLocalArea},
        {"wifi with IPv6 only", kLive, AF_INET6, Reachability::ViaLocalArea},
        {"loopback", kLive | IFF_LOOPBACK, AF_INET, Reachability::NotReachable},
        {"cable unplugged", IFF_UP, AF_INET, Reachability::NotReachable},
        {"switched off", IFF_RUNNING, AF_INET, Reachability::NotReachable},
        {"link-layer entry only", kLive, AF_PACKET, Reachability::NotReachable},
        {"no address", kLive, AF_UNSPEC, Reachability::NotReachable},
    };
    for (const Case& c : cases) {
        std::vector<FakeInterface> interfaces;
        // A live loopback comes first in every list, so the classifier has to look past an entry
        // that doesn't count to find the one under test.
        interfaces.emplace_back("lo", kLive | IFF_LOOPBACK, AF_INET);
        interfaces.emplace_back("if0", c.flags, c.family);
        EXPECT_EQ(classify(interfaces), c.expected) << c.what;
    }
    // An empty vector becomes a null list head, which must read as no network and not be
    // dereferenced.
    std::vector<FakeInterface> none;
    EXPECT_EQ(classify(none), Reachability::NotReachable);
}

TEST_F(ApplicationTest, ReachabilityOverrideWinsOverDetection) {
    for (Reachability forced :
         {Reachability::NotReachable, Reachability::ViaCarrierData, Reachability::ViaLocalArea}) {
        app.setReachabilityOverride(forced);
        EXPECT_EQ(app.reachability(), forced);
        EXPECT_EQ(app.isOnline(), forced != Reachability::NotReachable);
        EXPECT_EQ(parseReachability(forced == Reachability::NotReachable     ? "none"
                                    : forced == Reachability::ViaCarrierData ? "carrier"
                                                                             : "lan"),
                  forced);
    }
    // An unknown word gives nullopt and not some default, so the caller can tell a mistyped
    // setting from a real one.
    EXPECT_EQ(parseReachability("wifi"), std::nullopt);

    // With the override cleared, detection takes over again. The expected value is worked out from
    // this machine's own interfaces, so the test holds with or without a network.
    app.setReachabilityOverride(std::nullopt);
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    const Reachability machine = Application::classifyInterfaces(interfaces);
    freeifaddrs(interfaces);
    EXPECT_EQ(app.reachability(), machine);
}

TEST_F(ApplicationTest, SystemMemoryMatchesTheKernelsTotalUnlessOverridden) {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kilobytes = 0;
    // The first line of /proc/meminfo has the form "MemTotal: <number> kB", so two extractions are
    // enough to get the label and the size.
    meminfo >> label >> kilobytes;
    ASSERT_EQ(label, "MemTotal:");
    EXPECT_GT(app.systemMemoryMB(), 0);
    // The integer division drops the remainder: 2000000 kB gives 1953 MB, not 1953.125. The
    // tolerance of 1 accepts a result that was rounded the other way.
    EXPECT_NEAR(app.systemMemoryMB(), kilobytes / 1024, 1);

    app.setSystemMemoryOverride(1024);
    EXPECT_EQ(app.systemMemoryMB(), 1024);
    app.setSystemMemoryOverride(std::nullopt);
    EXPECT_NEAR(app.systemMemoryMB(), kilobytes / 1024, 1);
}

TEST_F(ApplicationTest, OnlyWebAndMailLinksOpen) {
    // The scheme is matched in any mix of upper and lower case, and bytes above 0x7f, here a UTF-8
    // "é", are allowed in the rest of the link.
    for (const char* url : {"https://example.com/menu?dish=wrap&size=2", "http://example.com",
                            "HTTPS://EXAMPLE.COM", "HtTp://example.com:8080/", "mailto:cook@example.com",
                            "MailTo:cook@example.com?subject=hi", "https://example.com/caf\xc3\xa9"}) {
        EXPECT_TRUE(Application::isOpenableUrl(url)) << url;
    }
    for (const char* url :
         {"", "example.com", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
          "steam://run/1", "xhttps://example.com", "https:", "https:example.com", "https:///x",
          "mailto:", "https://exa mple.com", "https://example.com\n", "\thttps://example.com",
          "https://example.com/\x7f", "-https://example.com", "https//example.com"}) {
        EXPECT_FALSE(Application::isOpenableUrl(url)) << url;
    }
}

TEST_F(ApplicationTest, OpenUrlHandsAllowedLinksToTheOpenerAndRefusesOthers) {
    std::vector<std::string> opened;
    bool openerSucceeds = true;
    // The lambda holds references to the two locals above, so the flag can be flipped between
    // calls without setting a new opener.
    app.setUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return openerSucceeds;
    });

    EXPECT_TRUE(app.openUrl("https://example.com/rate"));
    EXPECT_FALSE(app.openUrl("file:///home/cook/recipes"));
    EXPECT_TRUE(Log::contains("file:///home/cook/recipes"));
    EXPECT_EQ(Log::capture().back().level, LogLevel::Warning);
    // The refused link contains a line break. No captured entry may contain one, or the text after
    // it would look like a log line of its own.
    EXPECT_FALSE(app.openUrl("https://example.com/\nforged log line"));
    EXPECT_FALSE(Log::contains("\n"));
    openerSucceeds = false;
    EXPECT_FALSE(app.openUrl("mailto:cook@example.com"));

    // A link that passes the check reaches the opener even when the opener then fails, and it also
    // becomes lastOpenedUrl. The two refused links appear in neither place.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/rate", "mailto:cook@example.com"}));
    EXPECT_EQ(app.lastOpenedUrl(), "mailto:cook@example.com");
}

// The real launch path, with a stand-in xdg-open that writes down what it was given: the link must
// arrive as one argument, byte for byte, with nothing interpreted by a shell.
TEST_F(ApplicationTest, OpenUrlRunsXdgOpenWithTheLinkAsItsOnlyArgument) {
    TempDir dir;
    const fs::path received = dir.path() / "received";
    const fs::path opener = dir.path() / "xdg-open";
    {
        std::ofstream script(opener);
        // The script writes the argument count, a bar and the first argument to a .tmp file and
        // then renames it. The rename within one folder happens in a single step, so the polling
        // loop below can't see a half-written result.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received.string() << ".tmp'\nmv '"
               << received.string() << ".tmp' '" << received.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    // First on the path, ahead of any real opener; the rest of the path still finds mv.
    const char* oldPath = std::getenv("PATH");
    const std::string newPath = dir.path().string() + ":" + (oldPath ? oldPath : "");
    ScopedEnv path("PATH", newPath.c_str());

    // The link holds a command substitution, backquotes, separators and both kinds of quotes. If a
    // shell read it, the text would arrive changed or a file named "pwned" would appear.
    const std::string url = "https://example.com/?q=$(touch%20pwned)&a=1;b|c`id`'\"";
    ASSERT_TRUE(app.openUrl(url));

    // openUrl returns without waiting for the script to finish, so the file is polled for up to
    // 500 times 10 ms.
    for (int i = 0; i < 500 && !fs::exists(received); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(received)) << "the stand-in opener never ran";
    std::ifstream in(received);
    std::stringstream text;
    text << in.rdbuf();
    // The leading "1" is the script's argument count: a link split at some character would show a
    // higher number.
    EXPECT_EQ(text.str(), "1|" + url);
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

// xdg-open starts even where no browser is behind it, and says so only by its exit status: the
// caller hears of it once the opener is collected, and only then.
TEST_F(ApplicationTest, AnOpenerThatFailsAfterStartingIsReportedLater) {
    TempDir dir;
    const char* oldPath = std::getenv("PATH");
    const std::string newPath = dir.path().string() + ":" + (oldPath ? oldPath : "");
    ScopedEnv path("PATH", newPath.c_str());
    struct Case {
        const char* script;
        bool failed;
    };
    // The third script kills itself with a signal, so it ends without an exit status. That has to
    // count as a failure just like a nonzero status.
    for (const Case c : {Case{"exit 0", false}, Case{"exit 3", true}, Case{"kill -9 $$", true}}) {
        const fs::path opener = dir.path() / "xdg-open";
        // The temporary stream closes at the end of this statement. This matters because Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream(opener, std::ios::trunc) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        Log::clearCapture();
        bool heard = false;
        // A true result means only that the opener was started, so even the two failing scripts
        // return true here.
        ASSERT_TRUE(app.openUrl("https://example.com/rate", [&] { heard = true; })) << c.script;
        EXPECT_FALSE(heard) << "nothing is heard before the opener is collected";
        // Collected once it has finished: give it up to 5 s to run.
        for (int i = 0; i < 500 && app.openersRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            app.pollOpeners();
        }
        // Comparing with c.failed checks both directions: the callback and the warning must come
        // after a failure and must stay away after "exit 0".
        EXPECT_EQ(heard, c.failed) << c.script;
        EXPECT_EQ(Log::contains("cannot open https://example.com/rate"), c.failed) << c.script;
    }
}

TEST_F(ApplicationTest, OpenUrlWarnsWhenThereIsNoOpener) {
    TempDir empty;
    // PATH holds nothing but an empty folder, so xdg-open can't be found and the failure shows in
    // the return value straight away, with no later callback.
    ScopedEnv path("PATH", empty.path().c_str());
    EXPECT_FALSE(app.openUrl("https://example.com"));
    EXPECT_TRUE(Log::contains("xdg-open"));
    EXPECT_EQ(Log::capture().back().level, LogLevel::Warning);
}

TEST_F(ApplicationTest, FocusListenersHearOnlyChanges) {
    EXPECT_TRUE(app.hasFocus());
    std::vector<bool> first;
    std::vector<bool> second;
    const int firstId = app.addFocusListener([&](bool focused) { first.push_back(focused); });
    // The id is declared before the lambda because the lambda reads it by reference. It gets its
    // value only when addFocusListener returns, which is before the first change of focus.
    int secondId = 0;
    secondId = app.addFocusListener([&](bool focused) {
        second.push_back(focused);
        app.removeFocusListener(secondId); // a listener may remove itself
    });

    app.setFocus(true); // no change
    app.setFocus(false);
    app.setFocus(false);
    app.removeFocusListener(firstId);
    app.setFocus(true);

    EXPECT_TRUE(app.hasFocus());
    // The first listener hears one value: setting true at the start and repeating false change
    // nothing, and it is removed before focus comes back. The second removed itself during its
    // first call, so it misses the return as well.
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{false});
}

class DataDirTest : public ApplicationTest {
protected:
    TempDir dir;
};

TEST_F(DataDirTest, FlagThenOwnVariableThenXdgThenHome) {
    const fs::path root = dir.path();
    struct Case {
        const char* what;
        std::optional<fs::path> flag;
        std::optional<std::string> own, xdg, home;
        fs::path expected;
    };
    // The flag and the game's own variable are used as they stand, while XDG_DATA_HOME and HOME
    // get further folders appended. Each row still sets the lower-ranked sources, so it also shows
    // that they lose.
    const Case cases[] = {
        {"flag wins", root / "flag", "own", (root / "xdg").string(), root.string(), root / "flag"},
        {"own variable", std::nullopt, (root / "own").string(), (root / "xdg").string(), root.string(),
         root / "own"},
        {"empty own variable is unset", std::nullopt, "", (root / "xdg").string(), root.string(),
         root / "xdg" / "a-game"},
        {"xdg", std::nullopt, std::nullopt, (root / "xdg").string(), root.string(),
         root / "xdg" / "a-game"},
        {"relative xdg is ignored", std::nullopt, std::nullopt, "relative", root.string(),
         root / ".local" / "share" / "a-game"},
        {"home", std::nullopt, std::nullopt, std::nullopt, root.string(),
         root / ".local" / "share" / "a-game"},
    };
    for (const Case& c : cases) {
        // A missing value unsets the variable, so settings of the machine running the test can't
        // leak into a case. All three are restored at the end of each pass.
        const ScopedEnv own("SN_DATA_DIR", c.own ? c.own->c_str() : nullptr);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        const ScopedEnv home("HOME", c.home ? c.home->c_str() : nullptr);
        EXPECT_EQ(resolveDataDir(c.flag, "a-game"), c.expected) << c.what;
        // Resolving also creates the folder with its missing parents, such as .local/share under a
        // bare home.
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.what;
    }
    EXPECT_FALSE(Log::contains("data folder"));
}

TEST_F(DataDirTest, AFolderThatCannotBeMadeIsReportedAndStillReturned) {
    // A path below a regular file can't be created by any user, so this fails even when the tests
    // run as root, where taking away permissions would not.
    const fs::path blocker = dir.path() / "file";
    std::ofstream(blocker) << "not a folder";
    EXPECT_EQ(resolveDataDir(blocker / "data", "a-game"), blocker / "data");
    EXPECT_TRUE(Log::contains((blocker / "data").string()));
    EXPECT_EQ(Log::capture().back().level, LogLevel::Error);
}

} // namespace
} // namespace eng
