#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/remoteconfig/config_cache.h"

namespace {

using namespace svc::remoteconfig;
namespace fs = std::filesystem;

const char* kGood = R"({"GameplayAdsDealy": 30})";

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConfigCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("sn-config-cache-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "elsewhere");
        std::ofstream(root / "elsewhere" / "config.json") << kGood;
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path cacheFile() const { return root / "data" / "cache.json"; }
    KeySchema schema{{"GameplayAdsDealy", ValueType::Int}};
    fs::path root;
};

// Only the regular file the game wrote is read back. A link (out of the data folder or to a
// device), a pipe that no one writes, a folder or a file past 1 MiB is reported and not used, and
// none of them holds the reading thread or grows the game.
TEST_F(ConfigCacheTest, OnlyARegularFileOfAtMostOneMiBIsRead) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    } cases[] = {
        {"a link out of the data folder",
         [&](const fs::path& f) { fs::create_symlink(root / "elsewhere" / "config.json", f); },
         "it is a link"},
        {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "it is a link"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
        {"a file past 1 MiB",
         [](const fs::path& f) {
             std::ofstream out(f, std::ios::binary);
             out << R"({"GameplayAdsDealy": 30, "pad": ")" << std::string((1 << 20) + 1, 'x') << "\"}";
         },
         "larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        fs::remove_all(cacheFile());
        c.make(cacheFile());
        // On a thread of its own, left behind if it never ends, so this test ends all the same.
        auto done = std::make_shared<std::promise<ConfigCache::Loaded>>();
        auto loading = done->get_future();
        std::thread([done, file = cacheFile(), schema = schema] {
            done->set_value(ConfigCache(file).load(schema));
        }).detach();
        if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << c.name << ": the read did not end";
            continue;
        }
        const ConfigCache::Loaded loaded = loading.get();
        EXPECT_FALSE(loaded.values) << c.name;
        EXPECT_FALSE(loaded.missing) << c.name;
        EXPECT_NE(loaded.error.find(c.said), std::string::npos) << c.name << ": " << loaded.error;
    }
    fs::remove_all(cacheFile());
    EXPECT_TRUE(ConfigCache(cacheFile()).load(schema).missing);
}

// The temporary file is made new: a name left from an earlier run, or a link put in its place,
// is replaced, and the file a link points to is never written.
TEST_F(ConfigCacheTest, SavingNeverWritesThroughALinkAtTheTemporaryName) {
    const fs::path temp = cacheFile().string() + ".tmp";
    const fs::path target = root / "elsewhere" / "config.json";
    for (const bool asLink : {true, false}) {
        fs::remove_all(temp);
        if (asLink)
            fs::create_symlink(target, temp);
        else
            std::ofstream(temp) << "left from a run that stopped";
        std::string error;
        ASSERT_TRUE(ConfigCache(cacheFile()).save(nlohmann::json{{"GameplayAdsDealy", 45}}, error)) << error;
        EXPECT_EQ(readText(target), kGood) << "asLink " << asLink;
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        EXPECT_FALSE(fs::is_symlink(cacheFile()));
        const auto loaded = ConfigCache(cacheFile()).load(schema);
        ASSERT_TRUE(loaded.values) << loaded.error;
        EXPECT_EQ((*loaded.values)["GameplayAdsDealy"], 45);
    }
}

} // namespace
