#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/scene_file.h"

namespace fs = std::filesystem;

namespace {

struct Blob : eng::Asset {
    std::size_t size = 0;
};

// An assets folder with a file inside, a secret beside it, and links and odd files that try to
// reach outside.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        top = fs::temp_directory_path() / ("assets_test_" + std::to_string(::getpid()));
        fs::remove_all(top);
        root = top / "assets";
        fs::create_directories(root / "audio");
        write(root / "audio/bell.wav", "RIFF bell");
        write(top / "secret.txt", "SECRET-TOKEN-1234");
        fs::create_symlink(top / "secret.txt", root / "audio/leak.wav");
        fs::create_symlink("bell.wav", root / "audio/alias.wav");
        fs::create_symlink("/dev/zero", root / "audio/zero.wav");
        ::mkfifo((root / "audio/pipe.wav").c_str(), 0600);
        eng::Assets::setRoot(root);
        eng::Assets::registerLoader<Blob>([](const fs::path& file, std::string_view name) {
            auto blob = std::make_shared<Blob>();
            blob->size = eng::Assets::readFile(file, name).size();
            return blob;
        });
    }
    void TearDown() override {
        eng::Assets::setRoot("assets");
        fs::remove_all(top);
    }
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path top, root;
};

TEST_F(AssetsTest, ReferencesResolveOnlyToRegularFilesInsideTheAssetsFolder) {
    EXPECT_EQ(eng::Assets::load<Blob>("audio/bell.wav")->size, 9u);
    EXPECT_EQ(eng::Assets::load<Blob>("audio/alias.wav")->size, 9u);         // a link that stays inside
    EXPECT_EQ(eng::Assets::load<Blob>("audio/../audio/bell.wav")->size, 9u); // ".." that stays inside

    const std::pair<std::string, std::string> refused[] = {
        {(top / "secret.txt").string(), "absolute paths are not allowed"},
        {"/dev/zero", "absolute paths are not allowed"},
        {"../secret.txt", "leads out of the assets folder"},
        {"audio/../../secret.txt", "leads out of the assets folder"},
        {"audio/leak.wav", "leads out of the assets folder"},
        {"audio/zero.wav", "leads out of the assets folder"},
        {"audio/pipe.wav", "not a regular file"},
        {"audio", "not a regular file"},
        {"audio/missing.wav", "file not found"},
        {"", "the name is empty"},
    };
    for (const auto& [name, reason] : refused) {
        try {
            eng::Assets::load<Blob>(name);
            ADD_FAILURE() << name << " was loaded";
        } catch (const eng::LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(reason), std::string::npos) << name << ": " << message;
            EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
        }
        EXPECT_FALSE(eng::Assets::exists(name)) << name;
    }
}

TEST_F(AssetsTest, ReadsStopAtTheSizeLimit) {
    write(root / "audio/long.wav", std::string(5000, 'x'));
    EXPECT_EQ(eng::Assets::readBytes("audio/long.wav", 5000).size(), 5000u);
    EXPECT_THROW(eng::Assets::readBytes("audio/long.wav", 4999), eng::LoadError);
}

TEST_F(AssetsTest, ABrokenDataFileIsNamedButItsContentsAreNotShown) {
    fs::create_directories(root / "scenes");
    for (const char* text :
         {"{\"objects\": [SECRET-TOKEN-1234]}", "{\"SECRET-TOKEN-1234", "SECRET-TOKEN-1234"}) {
        write(root / "scenes/broken.json", text);
        try {
            eng::SceneFile::load("scenes/broken.json");
            ADD_FAILURE() << text << " was loaded";
        } catch (const eng::LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("scenes/broken.json"), std::string::npos) << message;
            EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
        }
    }
}

} // namespace
