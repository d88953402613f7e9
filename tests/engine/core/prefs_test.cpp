#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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
    prefs.setInt("Coins", 2147483647);
    prefs.setFloat("Volume", 0.25f);
    prefs.setString("Name", "Kebab Köşk");
    EXPECT_EQ(prefs.getInt("Coins"), 2147483647);
    EXPECT_FLOAT_EQ(prefs.getFloat("Volume"), 0.25f);
    EXPECT_EQ(prefs.getString("Name"), "Kebab Köşk");
    EXPECT_EQ(prefs.getInt("Missing", 7), 7);
    EXPECT_EQ(prefs.getInt("Name", 3), 3); // stored as a string
    prefs.deleteKey("Coins");
    EXPECT_FALSE(prefs.hasKey("Coins"));
}

TEST_F(PrefsTest, SetSurvivesTheProcessBeingKilledRightAfterTheCall) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Prefs prefs(file);
        prefs.setInt("Coins", 1250);
        prefs.setString("Day", "2027-01-01");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    eng::Prefs reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), 1250);
    EXPECT_EQ(reopened.getString("Day"), "2027-01-01");
}

TEST_F(PrefsTest, CorruptStoreIsReportedMovedAsideAndReplaced) {
    {
        std::ofstream junk(file, std::ios::binary);
        junk << "this is not a database, just a shopping list: onions, garlic, lavash"
             << std::string(5000, 'x');
    }
    eng::Prefs prefs(file);
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_TRUE(eng::Log::contains("prefs.sqlite"));
    EXPECT_EQ(prefs.getInt("Coins", 5), 5);
    prefs.setInt("Coins", 9);

    int asideFiles = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        if (entry.path() == file || entry.path().string().find("-wal") != std::string::npos ||
            entry.path().string().find("-shm") != std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string head(10, '\0');
        in.read(head.data(), 10);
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

} // namespace
