/*
 * Checks a key-value store that keeps its values in memory and writes each change through to an
 * SQLite file. Durability is tested with forked children that kill themselves at a chosen moment,
 * after which the parent reopens the file and reads what got there. Failed writes come from a
 * static hook that is told the name of each write point and can refuse it. The remaining tests
 * hand the store files and folders it cannot use, or a second store on the same file, and check
 * what it keeps, reports or moves aside.
 */
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::setEchoToStderr(false);
        eng::Log::clearCapture();
        dir = fs::temp_directory_path() / ("prefs_test_" + std::to_string(::getpid()));
        // Process ids come round again, and values left by an earlier run would show up in tests
        // that expect an empty store.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

TEST_F(PrefsTest, ValuesReadBackByTypeWithDefaults) {
    eng::Prefs prefs(file);
    ASSERT_TRUE(prefs.isPersistent());
    // The largest 32-bit int; a detour through float would turn it into 2147483648.
    prefs.setInt("Coins", 2147483647);
    prefs.setFloat("Volume", 0.25f);
    prefs.setString("Name", "Kebab Köşk");
    EXPECT_EQ(prefs.getInt("Coins"), 2147483647);
    EXPECT_FLOAT_EQ(prefs.getFloat("Volume"), 0.25f);
    EXPECT_EQ(prefs.getString("Name"), "Kebab Köşk");
    EXPECT_EQ(prefs.getInt("Missing", 7), 7);
    // A value of another type counts as absent, so the caller's default comes back.
    EXPECT_EQ(prefs.getInt("Name", 3), 3); // stored as a string
    prefs.deleteKey("Coins");
    EXPECT_FALSE(prefs.hasKey("Coins"));
}

TEST_F(PrefsTest, SetSurvivesTheProcessBeingKilledRightAfterTheCall) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not get back into the test runner, so this branch ends in a kill. SIGKILL
    // runs no destructors or exit handlers: whatever the parent finds was put on disk by the set
    // calls themselves.
    if (child == 0) {
        eng::Prefs prefs(file);
        prefs.setInt("Coins", 1250);
        prefs.setString("Day", "2027-01-01");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended in any other way proves nothing about a kill, so the test stops here.
    ASSERT_TRUE(WIFSIGNALED(status));

    eng::Prefs reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), 1250);
    EXPECT_EQ(reopened.getString("Day"), "2027-01-01");
}

// Sets that belong together: a process killed at any point of the commit, or before it, leaves
// none of them; killed once it has returned, all of them.
TEST_F(PrefsTest, ChangesCommittedTogetherSurviveAKillAllOrNone) {
    // The write points in the order in which the commit below passes them; the null entry stands
    // for a kill after commitTogether has returned.
    const char* points[] = {"set Coins", "delete Bought", "set Item", "commit", nullptr};
    for (const char* point : points) {
        SCOPED_TRACE(point ? point : "killed after it returned");
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            // The seeding store is closed before the fork, because an SQLite connection must not
            // be carried over into a child process.
            eng::Prefs seed(file);
            seed.setInt("Coins", 500);
            seed.setInt("Bought", 0);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set after the fork, so it exists only in the child and the parent's own store is not
            // affected. Returning true lets the write go ahead.
            eng::Prefs::setWritePointHook([point](std::string_view at) {
                if (point && at == point) ::kill(::getpid(), SIGKILL);
                return true;
            });
            eng::Prefs prefs(file);
            prefs.commitTogether([&] {
                prefs.setInt("Coins", 400);
                prefs.deleteKey("Bought");
                prefs.setString("Item", "knife");
            });
            ::kill(::getpid(), SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        eng::Prefs reopened(file);
        if (point) {
            // The old values show that a change already made inside the commit, such as Coins to
            // 400 when the kill comes at "delete Bought", was undone.
            EXPECT_EQ(reopened.getInt("Coins"), 500);
            EXPECT_TRUE(reopened.hasKey("Bought"));
            EXPECT_FALSE(reopened.hasKey("Item"));
        } else {
            EXPECT_EQ(reopened.getInt("Coins"), 400);
            EXPECT_FALSE(reopened.hasKey("Bought"));
            EXPECT_EQ(reopened.getString("Item"), "knife");
        }
    }
}

// A write that fails inside the commit (a full disk) keeps none of it on disk, all of it in memory
// for the session, and says so once; the store commits again afterwards.
TEST_F(PrefsTest, AFailedWriteInACommitLeavesNoneOnDiskAndIsReportedOnce) {
    for (const char* point : {"set Item", "commit"}) {
        SCOPED_TRACE(point);
        eng::Prefs prefs(file);
        // Saved before the hook is set, so 500 is what the file must still hold after the failed
        // commit.
        prefs.setInt("Coins", 500);
        int reports = 0;
        prefs.setNotSavedListener([&] { ++reports; });
        // Returning false makes the write at that point fail. "set Item" fails in the middle of
        // the changes, "commit" after all of them have been made.
        eng::Prefs::setWritePointHook([point](std::string_view at) { return at != point; });
        const bool saved = prefs.commitTogether([&] {
            prefs.setInt("Coins", 400);
            // The inner call makes no commit or report of its own, so the count stays at one for
            // the two nested calls.
            prefs.commitTogether([&] { prefs.setString("Item", "knife"); }); // joins the outer one
        });
        // The hook is shared by all stores and would refuse writes in later tests as well.
        eng::Prefs::setWritePointHook({});
        EXPECT_FALSE(saved);
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(prefs.getInt("Coins"), 400);
        EXPECT_EQ(prefs.getString("Item"), "knife");
        // Another store opened on the file sees 500 while the first one goes on answering 400 from
        // memory.
        EXPECT_EQ(eng::Prefs(file).getInt("Coins"), 500);
        EXPECT_FALSE(eng::Prefs(file).hasKey("Item"));

        EXPECT_TRUE(prefs.commitTogether([&] { prefs.setInt("Coins", 300); }));
        EXPECT_EQ(eng::Prefs(file).getInt("Coins"), 300);
        EXPECT_EQ(reports, 1);
        // The next round opens the same file and expects Item to be absent from it.
        prefs.deleteAll();
    }
}

// Each change that does not reach the file is reported: a failed set or delete, and any change to
// a store that fell back to memory; a store meant for memory only reports nothing.
TEST_F(PrefsTest, ChangesThatAreNotSavedAreReported) {
    int reports = 0;
    {
        eng::Prefs prefs(file);
        prefs.setNotSavedListener([&] { ++reports; });
        prefs.setInt("Coins", 1);
        EXPECT_EQ(reports, 0);
        // Refuses only the write points whose name begins with "delete": the set of 2 is saved,
        // while deleteKey and deleteAll each add a report, which makes 2.
        eng::Prefs::setWritePointHook([](std::string_view at) { return !at.starts_with("delete"); });
        prefs.setInt("Coins", 2);
        prefs.deleteKey("Coins");
        prefs.deleteAll();
        eng::Prefs::setWritePointHook({});
        EXPECT_EQ(reports, 2);
    }
    // A plain file stands where a folder is needed, so the store cannot be created below it. This
    // holds for root too, which file permissions would not stop.
    fs::path blocked = dir / "file-not-folder";
    std::ofstream(blocked) << "x";
    eng::Prefs fallen(blocked / "prefs.sqlite");
    fallen.setNotSavedListener([&] { ++reports; });
    fallen.setInt("Coins", 3);
    // The count carries on from the block above: 2 and one more for the set that went to memory
    // only.
    EXPECT_EQ(reports, 3);
    eng::Prefs memory(":memory:");
    memory.setNotSavedListener([&] { ++reports; });
    memory.setInt("Coins", 3);
    // A store meant for memory has nothing to save to, so its commits count as successful.
    EXPECT_TRUE(memory.commitTogether([&] { memory.setInt("Coins", 4); }));
    EXPECT_EQ(reports, 3);
}

TEST_F(PrefsTest, CorruptStoreIsReportedMovedAsideAndReplaced) {
    {
        // The inner block closes the stream, so the junk is on disk before the store opens it.
        std::ofstream junk(file, std::ios::binary);
        junk << "this is not a database, just a shopping list: onions, garlic, lavash"
             << std::string(5000, 'x');
    }
    eng::Prefs prefs(file);
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_TRUE(eng::Log::contains("prefs.sqlite"));
    // The replacement starts out empty, so the default comes back.
    EXPECT_EQ(prefs.getInt("Coins", 5), 5);
    prefs.setInt("Coins", 9);

    int asideFiles = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        // Passes over the live database and the -wal and -shm files that SQLite keeps next to it;
        // what is left can only be a file moved aside.
        if (entry.path() == file || entry.path().string().find("-wal") != std::string::npos ||
            entry.path().string().find("-shm") != std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string head(10, '\0');
        in.read(head.data(), 10);
        // The first ten bytes of the junk text, so the moved file still has its old content and
        // was not just created under a new name.
        if (head == "this is no") ++asideFiles;
    }
    EXPECT_EQ(asideFiles, 1);
    eng::Prefs reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), 9);
}

TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryAndSaysSo) {
    fs::path blocked = dir / "file-not-folder";
    std::ofstream(blocked) << "x";
    eng::Prefs prefs(blocked / "prefs.sqlite");
    EXPECT_FALSE(prefs.isPersistent());
    prefs.setInt("Coins", 3);
    EXPECT_EQ(prefs.getInt("Coins"), 3);
    EXPECT_TRUE(eng::Log::countContaining("prefs") >= 1);
}

TEST_F(PrefsTest, ReadsComeFromMemoryAndAnotherProcessesChangeArrivesOnPollOrRefresh) {
    eng::Prefs game(file);
    eng::Prefs other(file); // another process on the same file
    game.setInt("Coins", 100);
    // Fixes the time of the last look at 0 s, from which the polls at 0.5 and 1.0 are measured.
    game.poll(0);
    other.setInt("Coins", 250);
    EXPECT_EQ(game.getInt("Coins"), 100); // a read never looks at the file
    game.poll(0.5);
    EXPECT_EQ(game.getInt("Coins"), 100); // less than a second since the last look
    game.poll(1.0);
    EXPECT_EQ(game.getInt("Coins"), 250);
    other.setString("Day", "2027-01-02");
    // Looks at the file at once, however little time has passed since the last poll.
    game.refresh(); // focus regained
    EXPECT_EQ(game.getString("Day"), "2027-01-02");
    game.setInt("Coins", 300); // a set lands on the latest values, and on disk at once
    EXPECT_EQ(eng::Prefs(file).getInt("Coins"), 300);
}

// Runs `check` as a user that file permissions bind (in a child process when the tests run as
// root, which they do not bind); true when it passed.
bool asUnprivileged(const fs::path& dir, const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    constexpr uid_t kNobody = 65534;
    // Done while still root. The child can change the permissions of these files later only if it
    // owns them.
    for (auto& entry : fs::recursive_directory_iterator(dir))
        if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
    if (::chown(dir.c_str(), kNobody, kNobody) != 0) return false;
    // A process that gives up root cannot take it back, so that happens in a child and the test
    // process stays as it was.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since after setuid the process would no longer be allowed to
        // change it. If either step fails the check does not run and the result is false.
        const bool ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal counts as failed, the same as one with a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenKeepsItsValuesForTheSession) {
    {
        eng::Prefs prefs(file);
        prefs.setInt("Cash_Key", 4200);
        prefs.setFloat("BGVolume", 0.25f);
    }
    for (const bool lockFolder : {false, true}) {
        SCOPED_TRACE(lockFolder ? "read-only folder" : "read-only file");
        const fs::path target = lockFolder ? dir : file;
        // May run in a forked child, where a failed EXPECT would not reach the parent. It
        // therefore prints what failed and passes its verdict back as a bool, which becomes the
        // exit code.
        const auto check = [&] {
            // Takes away writing only. In the folder round the file itself stays writable, but
            // SQLite cannot create its journal files beside it.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
            bool ok = true;
            auto expect = [&](bool holds, const char* what) {
                if (!holds) std::fprintf(stderr, "failed: %s\n", what);
                ok = ok && holds;
            };
            {
                eng::Prefs prefs(file);
                expect(!prefs.isPersistent(), "not persistent");
                expect(prefs.getInt("Cash_Key") == 4200, "coins kept");
                expect(prefs.getFloat("BGVolume") == 0.25f, "volume kept");
                prefs.setInt("Cash_Key", 4350);
                expect(prefs.getInt("Cash_Key") == 4350, "a set holds for the session");
                expect(eng::Log::contains("only for this session"), "the log says so");
            }
            // Gives the rights back once the store is closed; otherwise the next round could not
            // write and TearDown could not empty the folder.
            fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
            return ok;
        };
        EXPECT_TRUE(asUnprivileged(dir, check));
        // The file still holds 4200: the 4350 set above lived in that session's memory only.
        EXPECT_EQ(eng::Prefs(file).getInt("Cash_Key"), 4200);
    }
}

TEST_F(PrefsTest, APrefsTableOfAnotherShapeIsMovedAsideLikeAnyBadStore) {
    const char* shapes[] = {
        "CREATE TABLE prefs (key TEXT, kind INTEGER, value)",                   // no primary key
        "CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value)", // still none
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        fs::remove_all(dir);
        fs::create_directories(dir);
        sqlite3* db = nullptr;
        // Made with SQLite directly, so the file is a valid database and only the shape of its
        // table can give it away.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, shape, nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Cash_Key', 0, 5)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the store opens the file and moves it, so no second connection is left on
        // it.
        sqlite3_close(db);
        // Each round expects the same message, and one left from the round before would satisfy
        // the check.
        eng::Log::clearCapture();
        {
            eng::Prefs prefs(file);
            EXPECT_TRUE(prefs.isPersistent());
            EXPECT_TRUE(eng::Log::contains("moved it to"));
            prefs.setInt("Cash_Key", 7);
            // A second set of the same key has to replace the first, which needs the key to be
            // unique in the new table; the file reads back 8.
            prefs.setInt("Cash_Key", 8);
        }
        int aside = 0;
        for (auto& entry : fs::directory_iterator(dir))
            aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(aside, 1);
        EXPECT_EQ(eng::Prefs(file).getInt("Cash_Key"), 8);
    }
}

} // namespace
