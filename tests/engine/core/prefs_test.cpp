#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace {

TEST(PrefsFile, ValuesOutliveTheStoreThatSetThem) {
    const auto dir = std::filesystem::temp_directory_path() / ("sn-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.sqlite";
    eng::Log::clearCapture();
    {
        eng::Prefs prefs(file);
        ASSERT_TRUE(prefs.isPersistent()) << "a fresh file is usable";
        prefs.setInt("Cash_Key", 150);
        prefs.setFloat("BGVolume", 0.25f);
        prefs.setString("LastClaimTime", "2027-01-01 08:00:00");
    }
    {
        eng::Prefs prefs(file); // an existing store with rows in it opens too
        ASSERT_TRUE(prefs.isPersistent());
        EXPECT_EQ(prefs.getInt("Cash_Key"), 150);
        EXPECT_FLOAT_EQ(prefs.getFloat("BGVolume", 0.7f), 0.25f);
        EXPECT_EQ(prefs.getString("LastClaimTime"), "2027-01-01 08:00:00");
    }
    EXPECT_FALSE(eng::Log::contains("cannot be used"));
    std::filesystem::remove_all(dir);
}

} // namespace
