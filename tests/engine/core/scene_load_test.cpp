#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/registration.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

class Sign : public eng::Component {
public:
    SN_COMPONENT(Sign)
    std::string text;
    int price = 0;
    eng::Ref<eng::Transform> lamp;
};
SN_REGISTER_COMPONENT(Sign, eng::Component) {
    r.field("text", &Sign::text);
    r.field("price", &Sign::price);
    r.field("lamp", &Sign::lamp);
}

class SceneLoadTest : public test::EngineTest {
protected:
    // The message of the load error for a one-object scene, or "" when it loads.
    std::string errorOf(const char* object) {
        auto doc = nlohmann::json::parse(std::string(R"({"format":1,"objects":[)") + object + "]}");
        try {
            eng::SceneFile::parse(doc, "scenes/menu.json");
        } catch (const eng::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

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
    EXPECT_EQ(errorOf(R"({"id":"board","components":[{"type":"Sign","fields":{"lamp":"#lamp/Bulb"}}]},
                      {"id":"lamp","children":[{"id":"bulb","name":"Bulb"}]})"),
              "");
}

TEST_F(SceneLoadTest, FailedLoadKeepsTheCurrentScene) {
    ASSERT_TRUE(engine->scenes().loadNow("two_recorders"));
    EXPECT_FALSE(engine->scenes().loadNow("missing_scene"));
    EXPECT_TRUE(eng::Log::contains("missing_scene"));
    EXPECT_NE(engine->world().find("a"), nullptr);
}

TEST_F(SceneLoadTest, AskingForAnUnknownSceneIsRefusedAtOnceAndTheFrameGoesOn) {
    ASSERT_TRUE(engine->scenes().loadNow("two_recorders"));
    EXPECT_FALSE(engine->scenes().load("missing_scene"));
    EXPECT_FALSE(engine->scenes().hasPending());
    EXPECT_TRUE(eng::Log::contains("Scene 'missing_scene' cannot be loaded: there is no scene of that name"));
    frame();
    EXPECT_EQ(engine->scenes().activeName(), "two_recorders");
    EXPECT_NE(engine->world().find("a"), nullptr);
    EXPECT_TRUE(engine->scenes().load("two_recorders"));
    EXPECT_TRUE(engine->scenes().hasPending());
}

} // namespace
