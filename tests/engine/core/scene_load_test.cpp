/*
 * Loads scenes through eng::SceneFile and the scene manager, and checks both what comes out and
 * what a bad scene reports. The Sign component supplies one field of each kind the cases need, and
 * its registration is what lets scene text name those fields. Small cases go through errorOf,
 * which parses a document in memory; the damaged files and the read-ahead test write real files
 * under a temporary asset root. That root is shared state, so those tests save the old one and put
 * it back before they delete their directory.
 */
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_prefetch.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/registration.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

enum class Shape { Round, Square };
// A field of this type accepts the listed names and values. The number 7 in the damaged cases
// matches neither 0 nor 1, so it must be refused rather than cast to Shape.
SN_REGISTER_ENUM(Shape, {{"Round", 0}, {"Square", 1}})

class Sign : public eng::Component {
public:
    SN_COMPONENT(Sign)
    std::string text;
    int price = 0;
    float width = 1;
    int copies = 1;
    Shape shape = Shape::Round;
    eng::Ref<eng::Transform> lamp;
};
// The strings are the keys a scene writes under "fields", and the member's type decides which
// values fit. A key that is not listed, such as "txet", is a load error.
SN_REGISTER_COMPONENT(Sign, eng::Component) {
    r.field("text", &Sign::text);
    r.field("price", &Sign::price);
    r.field("width", &Sign::width);
    // 1e8 fits an int, so only this range of 0 to 32 can refuse it; the message is expected to
    // quote the limit 32.
    r.field("copies", &Sign::copies, eng::FieldRange{0, 32});
    r.field("shape", &Sign::shape);
    r.field("lamp", &Sign::lamp);
}

class SceneLoadTest : public test::EngineTest {
protected:
    // The message of the load error for a one-object scene, or "" when it loads.
    std::string errorOf(const char* object) {
        // The text is spliced into the objects array, so a caller may pass several objects
        // separated by commas. Text that is not JSON throws here, outside the try, and fails the
        // test instead of passing for a load error.
        auto doc = nlohmann::json::parse(std::string(R"({"format":1,"objects":[)") + object + "]}");
        try {
            eng::SceneFile::parse(doc, "scenes/menu.json");
        } catch (const eng::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// Each object has a single mistake, and the one message must name the file, the object's id and
// the misspelt or misused name, so that an author can find the spot by search.
TEST_F(SceneLoadTest, BadNamesFailWithFileObjectAndName) {
    struct Case {
        const char* object;
        const char* name;
    };
    const Case cases[] = {
        {R"({"id":"board","components":[{"type":"Sgin"}]})", "Sgin"},
        {R"({"id":"board","components":[{"type":"Sign","fields":{"txet":"x"}}]})", "txet"},
        {R"({"id":"board","components":[{"type":"Sign","fields":{"lamp":"#nowhere"}}]})", "nowhere"},
        {R"({"id":"board","components":[{"type":"Sign","fields":{"price":"ten"}}]})", "price"},
        {R"({"id":"board","colour":[1,0,0]})", "colour"},
        {R"({"id":"board","layer":"Cieling"})", "Cieling"},
    };
    for (const Case& c : cases) {
        const std::string message = errorOf(c.object);
        EXPECT_NE(message.find("scenes/menu.json"), std::string::npos) << message;
        EXPECT_NE(message.find("board"), std::string::npos) << message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
    }
}

TEST_F(SceneLoadTest, ReferencesResolveToObjectsDefinedLater) {
    // The board comes before the lamp in the array, so its reference can only be checked once the
    // later objects are known. The path starts with an object's id and goes on with the child's
    // name: "Bulb" matches the name, while the child's id is "bulb".
    EXPECT_EQ(errorOf(R"({"id":"board","components":[{"type":"Sign","fields":{"lamp":"#lamp/Bulb"}}]},
                      {"id":"lamp","children":[{"id":"bulb","name":"Bulb"}]})"),
              "");
}

TEST_F(SceneLoadTest, FailedLoadKeepsTheCurrentScene) {
    ASSERT_TRUE(engine->scenes().loadNow("two_recorders"));
    EXPECT_FALSE(engine->scenes().loadNow("missing_scene"));
    EXPECT_TRUE(eng::Log::contains("missing_scene"));
    // Object "a" belongs to two_recorders: finding it shows that the failed load did not clear the
    // world first.
    EXPECT_NE(engine->world().find("a"), nullptr);
}

TEST_F(SceneLoadTest, AskingForAnUnknownSceneIsRefusedAtOnceAndTheFrameGoesOn) {
    ASSERT_TRUE(engine->scenes().loadNow("two_recorders"));
    // Unlike loadNow, load leaves the change for a later frame, so a bad name has to be refused
    // here; otherwise it would stay pending and fail in the middle of play.
    EXPECT_FALSE(engine->scenes().load("missing_scene"));
    EXPECT_FALSE(engine->scenes().hasPending());
    EXPECT_TRUE(eng::Log::contains("Scene 'missing_scene' cannot be loaded: there is no scene of that name"));
    frame();
    EXPECT_EQ(engine->scenes().activeName(), "two_recorders");
    EXPECT_NE(engine->world().find("a"), nullptr);
    // An empty name and names that are really paths are refused in the same way, with nothing left
    // pending.
    for (const char* name : {"", "../../project", "/etc/passwd"}) {
        EXPECT_FALSE(engine->scenes().load(name)) << name;
        EXPECT_FALSE(engine->scenes().hasPending()) << name;
    }
    // The earlier refusals must not block a good request. No frame runs before the check, so the
    // load is still pending.
    EXPECT_TRUE(engine->scenes().load("two_recorders"));
    EXPECT_TRUE(engine->scenes().hasPending());
}

TEST_F(SceneLoadTest, EveryLoadIsLoggedNotOnlyTheFirst) {
    ASSERT_TRUE(engine->scenes().loadNow("two_recorders"));
    EXPECT_TRUE(eng::Log::contains("Scene two_recorders loaded"));
    // Without this, the line logged by the first load would satisfy the last check even if the
    // second load logged nothing.
    eng::Log::clearCapture();
    ASSERT_TRUE(engine->scenes().load("two_recorders"));
    frame();
    EXPECT_TRUE(eng::Log::contains("Scene two_recorders loaded")) << "a load asked for during play";
}

// Times must not be negative: the cast would turn it into an enormous size to reserve.
std::string repeat(std::string_view text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Takes the inside of the "fields" object, without its braces, such as "price":2.5.
std::string signWith(const std::string& fields) {
    return R"({"format":1,"objects":[{"id":"board","components":[{"type":"Sign","fields":{)" + fields +
           "}}]}]}";
}

// Damaged scene files, read from disk as the game reads them: each is a load error that names the
// file and the place, never an abort, a stack overflow or a value taken out of range.
TEST_F(SceneLoadTest, DamagedFilesAreLoadErrorsNamingThePlace) {
    struct Case {
        const char* what;
        std::string text;
        // Every fragment has to appear in the message, in any order.
        std::vector<std::string> fragments;
    };
    // Each opening piece is matched by a closing "]}", so the text is well-formed JSON and its
    // depth is the only thing wrong with it.
    const std::string deepChildren = R"({"format":1,"objects":[)" +
                                     repeat(R"({"id":"a","children":[)", 10000) + repeat("]}", 10000) + "]}";
    // Several numbers are picked to be valid JSON that the target type cannot hold: 1e20 is past
    // an int and 1e300 past a float. The layer 4294967297 is 2^32 + 1, which would become 1 if it
    // were cut to 32 bits, so the check has to come before any narrowing.
    const std::vector<Case> cases = {
        {"an id that is a number", R"({"format":1,"objects":[{"id":5}]})", {"\"id\"", "5"}},
        {"a name that is a list",
         R"({"format":1,"objects":[{"id":"board","name":["Board"]}]})",
         {"board", "\"name\""}},
        {"10,000 nested children", deepChildren, {"nested deeper than"}},
        {"100,000 nested brackets in a field",
         signWith(R"("price":)" + repeat("[", 100000) + repeat("]", 100000)),
         {"nested deeper than"}},
        {"a whole number out of range", signWith(R"("price":1e20)"), {"board", "price", "out of range"}},
        {"a fraction for a whole number", signWith(R"("price":2.5)"), {"price", "whole number"}},
        {"a float out of range", signWith(R"("width":1e300)"), {"width", "out of range"}},
        {"a number that is no value of the enumeration", signWith(R"("shape":7)"), {"shape", "7"}},
        {"a field's own range", signWith(R"("copies":1e8)"), {"copies", "out of range", "32"}},
        {"a position out of range",
         R"({"format":1,"objects":[{"id":"board","position":[1e300,0,0]}]})",
         {"board", "out of range"}},
        {"a layer past 32 bits",
         R"({"format":1,"objects":[{"id":"board","layer":4294967297}]})",
         {"board", "layer"}},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("sn-scene-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir / "scenes");
    const std::filesystem::path previousRoot = eng::Assets::root();
    eng::Assets::setRoot(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the load. Opening it also drops the text of the previous case.
        std::ofstream(dir / "scenes" / "damaged.json") << c.text;
        std::string message;
        try {
            eng::SceneFile::load("scenes/damaged.json");
        } catch (const eng::LoadError& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty()) << "loaded";
        EXPECT_NE(message.find("scenes/damaged.json"), std::string::npos) << message;
        // The bracket case holds a value of 200,000 characters, which would swamp the log if it
        // were quoted in full.
        EXPECT_LT(message.size(), 400u) << "the message quotes values briefly";
        for (const std::string& f : c.fragments)
            EXPECT_NE(message.find(f), std::string::npos) << f << " in: " << message;
    }
    // The scene manager reports such a file and keeps going.
    std::ofstream(dir / "scenes" / "damaged.json") << R"({"format":1,"objects":[{"id":{"x":1}}]})";
    // The scene name stands for scenes/damaged.json under the root. Here the error comes back as
    // false, not as an exception.
    EXPECT_FALSE(engine->scenes().loadNow("damaged"));
    eng::Assets::setRoot(previousRoot);
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoadTest, ObjectsNestedTooDeeplyAreALoadError) {
    nlohmann::json object = {{"id", "leaf"}};
    // Builds from the inside out: each turn moves the tree so far into the children of a new
    // parent, ending with 100 levels around the leaf. As the document is never text, the limit is
    // shown to hold for parse itself, not just for reading a file.
    for (int i = 0; i < 100; ++i)
        object = {{"name", "level"}, {"children", nlohmann::json::array({std::move(object)})}};
    try {
        eng::SceneFile::parse({{"format", 1}, {"objects", nlohmann::json::array({object})}},
                              "scenes/tower.json");
        ADD_FAILURE() << "loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
    // Values quoted in a message are cut short, however deep they are.
    nlohmann::json deep = 1;
    for (int i = 0; i < 1000; ++i)
        deep = nlohmann::json::array({std::move(deep)});
    // The value dumps to 2001 characters, 1000 brackets on each side of the 1, so a message under
    // 400 cannot contain it whole. The joined string lives until the call returns, which keeps the
    // c_str pointer valid.
    const std::string message = errorOf(
        ("{\"id\":\"board\",\"components\":[{\"type\":\"Sign\",\"fields\":{\"price\":" + deep.dump() + "}}]}")
            .c_str());
    EXPECT_NE(message.find("price"), std::string::npos) << message;
    EXPECT_LT(message.size(), 400u) << message;
}

// Behind a loading bar the next scene is read ahead: its load then parses what was read, and the
// files it names are not gone through again, unless the scene file changed meanwhile.
TEST_F(SceneLoadTest, ASceneReadAheadIsLoadedFromWhatWasReadUnlessItsFileChanged) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("sn-read-ahead-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir / "scenes");
    const std::filesystem::path previousRoot = eng::Assets::root();
    eng::Assets::setRoot(dir);
    std::mutex mutex;
    std::vector<std::string> prefetched;
    // The handler only records the paths it is given, under a lock in case it is called from other
    // threads. The test looks at the list after wait() has returned.
    eng::AssetPrefetch::registerKind(".ahead", [&](const std::string& file) {
        std::lock_guard lock(mutex);
        prefetched.push_back(file);
    });
    // The object's name doubles as an asset path: its ".ahead" ending is what brings it to the
    // handler, and no such file needs to exist.
    const auto write = [&](const char* objectName) {
        std::ofstream(dir / "scenes/next.json")
            << R"({"format":1,"objects":[{"name":")" << objectName << R"("}]})";
    };
    const auto nameLoaded = [] {
        const std::vector<eng::ObjectTree> trees = eng::SceneFile::load("scenes/next.json");
        return trees.at(0).at(0)->name;
    };

    write("models/stand.ahead");
    int reads = 0;
    // The callback adds one only when it receives a parsed document, and it writes to a local, so
    // wait() has to come before the count is read.
    eng::SceneFile::readAhead("scenes/next.json",
                              [&](const eng::SceneAhead& ahead) { reads += ahead.doc != nullptr; });
    eng::AssetPrefetch::wait();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(prefetched, std::vector<std::string>{"models/stand.ahead"}) << "read ahead, before the load";
    EXPECT_EQ(nameLoaded(), "models/stand.ahead");
    // Gives a repeated prefetch time to arrive; it would make the list two entries long.
    eng::AssetPrefetch::wait();
    EXPECT_EQ(prefetched.size(), 1u) << "the load went through the scene's files again";

    eng::SceneFile::readAhead("scenes/next.json");
    eng::AssetPrefetch::wait();
    // Written after wait(), so the read ahead has certainly seen the old text. The new name is
    // longer, so the file's size changes along with its content.
    write("models/stand-at-dawn.ahead");
    EXPECT_EQ(nameLoaded(), "models/stand-at-dawn.ahead")
        << "a scene changed after its read ahead is read anew";

    // A file that cannot be read ahead is the load's to report, as without a read ahead.
    std::ofstream(dir / "scenes/next.json") << "{ not json";
    // This callback counts any call at all, so a count still at 1 shows that it is not called for
    // a file that does not parse.
    eng::SceneFile::readAhead("scenes/next.json", [&](const auto&) { ++reads; });
    eng::AssetPrefetch::wait();
    EXPECT_EQ(reads, 1);
    EXPECT_THROW(nameLoaded(), eng::LoadError);
    EXPECT_FALSE(engine->scenes().readAhead("no such scene"));

    // The first handler holds references to this test's mutex and list. Replacing it keeps a later
    // prefetch from writing to locals that are gone.
    eng::AssetPrefetch::registerKind(".ahead", [](const std::string&) {});
    eng::Assets::setRoot(previousRoot);
    std::filesystem::remove_all(dir);
}

} // namespace
