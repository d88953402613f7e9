/*
 * Loads assets from a real folder on disk and checks which names are accepted, what errors reveal,
 * and how loads work together across threads. The assets root and the loaders, registered per
 * type, are shared by the process, so the fixture sets them before each test and a test may
 * register a type again with other rules. The later tests make assets on a worker thread through
 * makeAhead and then compare pointers and loader counts to show that a load reuses that result.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"

namespace fs = std::filesystem;

namespace {

// Keeps only the number of bytes read, which is enough to show which file was reached.
struct Blob : eng::Asset {
    std::size_t size = 0;
};

// An assets folder with a file inside, a secret beside it, and links and odd files that try to
// reach outside.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        top = fs::temp_directory_path() / ("assets_test_" + std::to_string(::getpid()));
        // Clears what an earlier run that broke off may have left under the same process id, since
        // creating a link that already exists would throw.
        fs::remove_all(top);
        root = top / "assets";
        fs::create_directories(root / "audio");
        write(root / "audio/bell.wav", "RIFF bell");
        write(top / "secret.txt", "SECRET-TOKEN-1234");
        fs::create_symlink(top / "secret.txt", root / "audio/leak.wav");
        fs::create_symlink("bell.wav", root / "audio/alias.wav");
        // Reading /dev/zero never ends, and opening the pipe below for reading would block until a
        // writer came. Both must be refused before they are opened, or the test would hang.
        fs::create_symlink("/dev/zero", root / "audio/zero.wav");
        ::mkfifo((root / "audio/pipe.wav").c_str(), 0600);
        eng::Assets::setRoot(root);
        // No thread choice is given, which leaves this loader to the main thread.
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
    // "RIFF bell" is 9 bytes long, so a size of 9 shows that the bell was read, whichever way it
    // was named.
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
    // Each name must fail for its own reason, so a refusal by some other check doesn't pass.
    // exists has to agree with load, and the message must not carry any of the secret file's text.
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
    // The limit is inclusive: 5000 bytes pass a limit of 5000. One byte too many throws and does
    // not return a shortened file.
    EXPECT_EQ(eng::Assets::readBytes("audio/long.wav", 5000).size(), 5000u);
    EXPECT_THROW(eng::Assets::readBytes("audio/long.wav", 4999), eng::LoadError);
}

TEST_F(AssetsTest, ABrokenDataFileIsNamedButItsContentsAreNotShown) {
    fs::create_directories(root / "scenes");
    // The token stands as a bare value, in an unclosed string and as the whole document, because a
    // parser's own error text often quotes what it read last. Only the file name may reach the
    // message.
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

// Assets of their own types for the tests of making ahead: each counts its loader's runs.
struct Made : eng::Asset {
    // Holds the part the loader fetched, so a test can check that it is the very object a direct
    // load returns.
    std::shared_ptr<Blob> part;
};
struct MainOnly : eng::Asset {};
// Atomic because loaders run both on workers and on the test's own thread.
std::atomic<int> g_madeLoads = 0, g_mainOnlyLoads = 0;

// A scene read ahead makes on its worker what its loader allows: the load then gives that asset.
// What only the main thread may make, or what fails, is left to the load, which reports it as
// without the make ahead.
TEST_F(AssetsTest, AnAssetMadeAheadIsTheOneItsLoadGivesAndWhatCannotBeMadeThereIsLeftToTheLoad) {
    eng::Assets::registerLoader<MainOnly>([](const fs::path&, std::string_view) {
        ++g_mainOnlyLoads;
        return std::make_shared<MainOnly>();
    });
    // The ending of the name picks the path: ".needs-main" asks for a type that only the main
    // thread may make, ".broken" asks for a missing file, and anything else succeeds.
    eng::Assets::registerLoader<Made>(
        [](const fs::path& file, std::string_view name) {
            ++g_madeLoads;
            if (name.ends_with(".needs-main")) eng::Assets::load<MainOnly>("audio/bell.wav");
            auto made = std::make_shared<Made>();
            made->part =
                eng::Assets::load<Blob>(name.ends_with(".broken") ? "audio/missing.wav" : "audio/bell.wav");
            (void)file;
            return made;
        },
        eng::LoaderThreads::Any);
    // Replaces the fixture's loader for this type. Without Any here, the part needed by a.made
    // could not be made on the worker and making it ahead would fail.
    eng::Assets::registerLoader<Blob>(
        [](const fs::path& file, std::string_view name) {
            auto blob = std::make_shared<Blob>();
            blob->size = eng::Assets::readFile(file, name).size();
            return blob;
        },
        eng::LoaderThreads::Any);
    write(root / "audio/a.made", "");
    write(root / "audio/b.made.needs-main", "");
    write(root / "audio/c.made.broken", "");
    // get waits for the new thread, so each call is finished before the next check although the
    // work ran off the main thread.
    const auto ahead = [](const char* name) {
        return std::async(std::launch::async, [name] { return eng::Assets::makeAhead(typeid(Made), name); })
            .get();
    };
    eng::Log::clearCapture();

    const std::shared_ptr<eng::Asset> made = ahead("audio/a.made");
    ASSERT_NE(made, nullptr);
    // Equal pointers show that the load handed out the asset made on the worker. Two loads follow
    // the make ahead, yet the loader has run once.
    EXPECT_EQ(eng::Assets::load<Made>("audio/a.made"), made);
    EXPECT_EQ(eng::Assets::load<Made>("audio/a.made")->part, eng::Assets::load<Blob>("audio/bell.wav"))
        << "what it needed was made ahead too, and kept";
    EXPECT_EQ(g_madeLoads, 1);

    // Failure is a null result and not an exception. It must not be remembered either: the load
    // below runs the loader again, this time where the main-thread type is allowed.
    EXPECT_EQ(ahead("audio/b.made.needs-main"), nullptr);
    EXPECT_EQ(g_mainOnlyLoads, 0) << "a main-thread loader ran on the worker";
    EXPECT_NE(eng::Assets::load<Made>("audio/b.made.needs-main"), nullptr);
    EXPECT_EQ(g_mainOnlyLoads, 1);

    EXPECT_EQ(ahead("audio/c.made.broken"), nullptr);
    try {
        eng::Assets::load<Made>("audio/c.made.broken");
        ADD_FAILURE() << "a broken asset was loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("audio/missing.wav"), std::string::npos) << e.what();
    }
    // The failed load above threw its error to the caller and logged nothing, so any entry here
    // would come from the attempts on the worker.
    EXPECT_TRUE(eng::Log::capture().empty()) << "the make ahead reported something";
}

// A load of an asset being made on another thread waits for it rather than making a second one.
TEST_F(AssetsTest, ALoadWaitsForTheSameAssetBeingMadeElsewhere) {
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> loads = 0;
    eng::Assets::registerLoader<Made>(
        [&](const fs::path&, std::string_view) {
            // Only the first run blocks. A mistaken second run would return at once, so the test
            // would fail on the count and not hang.
            if (++loads == 1) {
                entered.set_value();
                released.wait();
            }
            return std::make_shared<Made>();
        },
        eng::LoaderThreads::Any);
    write(root / "audio/slow.made", "");
    std::future<std::shared_ptr<eng::Asset>> worker = std::async(
        std::launch::async, [] { return eng::Assets::makeAhead(typeid(Made), "audio/slow.made"); });
    // Once this returns, the worker is inside the loader, so the load below is sure to find the
    // asset still being made.
    entered.get_future().wait();
    // The release comes from a third thread because this one is about to block in load. The delay
    // gives the load time to start waiting.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    const std::shared_ptr<Made> loaded = eng::Assets::load<Made>("audio/slow.made");
    releaser.join();
    EXPECT_EQ(loaded, worker.get());
    EXPECT_EQ(loads, 1);
}

} // namespace
