#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/gl_fixture.h"
#include "tests/support/skinned_model.h"

namespace {

using test::GlTest;

class SceneTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        auto* camObject = engine->world().createObject("Camera");
        camObject->tag = "MainCamera";
        camObject->transform()->setPosition({0, 0, -5});
        camera = camObject->addComponent<eng::Camera>();
        camera->clearFlags = eng::Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }

    eng::MeshRenderer* addBox(eng::Vec3 at, const char* material) {
        auto* o = engine->world().createObject("Box");
        o->transform()->setPosition(at);
        auto* r = o->addComponent<eng::MeshRenderer>();
        r->mesh = eng::Mesh::box();
        r->sharedMaterial = eng::Assets::load<eng::Material>(material);
        return r;
    }

    eng::Camera* camera = nullptr;
};

TEST_F(SceneTest, UnlitBoxFillsTheCentreAndTheClearColourTheCorners) {
    auto* box = addBox({0, 0, 0}, "materials/test_red_unlit.json");
    frame();
    auto c = at(160, 90);
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 30);
    EXPECT_LT(at(2, 2).r, 10);

    // A hidden object draws nothing.
    box->gameObject()->setActive(false);
    frame();
    EXPECT_LT(at(160, 90).r, 10);
}

TEST_F(SceneTest, AMaterialWithoutATextureDoesNotSampleTheOneDrawnBefore) {
    // A tiled floor and a plain white box share the lit shader; the box must stay plain.
    auto* floor = addBox({-1.2f, 0, 0}, "materials/test_white_lit.json");
    auto tiles = std::make_shared<eng::Texture>(8, 8);
    for (std::size_t i = 0; i < tiles->pixels().size(); i += 4)
        tiles->pixels()[i] = tiles->pixels()[i + 1] = tiles->pixels()[i + 2] = tiles->pixels()[i + 3] =
            (i / 4) % 2 ? 255 : 0;
    floor->material()->setTexture("_MainTex", tiles);
    floor->material()->setFloat("_WorldTiling", 4);
    addBox({1.2f, 0, 0}, "materials/test_white_lit.json");
    auto* lamp = engine->world().createObject("Lamp");
    lamp->transform()->setPosition({0, 0, -1.5f});
    auto* light = lamp->addComponent<eng::Light>();
    light->intensity = 2;
    light->range = 6;
    for (int f = 0; f < 3; ++f) {
        frame();
        int lo = 255;
        for (int x = 160 + 30; x <= 160 + 44; ++x)
            for (int y = 84; y <= 96; ++y) {
                lo = std::min(lo, int(at(x, y).r));
            }
        EXPECT_GT(lo, 60) << "the plain box shows none of the tiles' black squares (frame " << f << ")";
    }
}

TEST_F(SceneTest, LightsBrightenLitSurfacesAndAmbientAloneIsDim) {
    addBox({0, 0, 0}, "materials/test_white_lit.json");
    frame();
    int dark = at(160, 90).r;
    auto* lamp = engine->world().createObject("Lamp");
    lamp->transform()->setPosition({0, 0, -1.5f});
    auto* light = lamp->addComponent<eng::Light>();
    light->intensity = 2;
    light->range = 6;
    frame();
    EXPECT_GT(at(160, 90).r, dark + 60);
}

TEST_F(SceneTest, EachMeshIsLitByTheLightsThatReachItWhateverItsNeighbourGets) {
    // The left box is reached by one lamp, the right one by three: each is drawn with the lit
    // program built for its own number of lights and with its own lights' values.
    addBox({-1.5f, 0, 0}, "materials/test_white_lit.json");
    addBox({1.5f, 0, 0}, "materials/test_white_lit.json");
    auto lamp = [&](eng::Vec3 at) {
        auto* o = engine->world().createObject("Lamp");
        o->transform()->setPosition(at);
        auto* l = o->addComponent<eng::Light>();
        l->intensity = 0.5f;
        l->range = 1.2f;
        return o;
    };
    const int left = 110, right = 210; // the middles of the boxes
    lamp({-1.5f, 0, -1.2f});
    frame();
    const int oneLamp = at(left, 90).r;
    eng::GameObject* rightLamps[] = {lamp({1.5f, 0, -1.2f}), lamp({1.3f, 0.2f, -1.2f}), lamp({1.7f, -0.2f, -1.2f})};
    frame();
    EXPECT_EQ(at(left, 90).r, oneLamp) << "the right box's lamps do not reach the left one";
    const int threeLamps = at(right, 90).r;
    EXPECT_GT(threeLamps, oneLamp + 40);
    rightLamps[1]->setActive(false);
    rightLamps[2]->setActive(false);
    frame();
    EXPECT_NEAR(at(right, 90).r, oneLamp, 3) << "one lamp each: mirror images";
}

TEST_F(SceneTest, OutlineShowsOnlyWhileEnabled) {
    auto* box = addBox({0, 0, 0}, "materials/test_red_unlit.json");
    auto* outline = box->gameObject()->addComponent<eng::Outline>();
    outline->outlineColor = {0, 1, 0, 1};
    outline->outlineWidth = 0.1f;
    frame();
    // Just outside the box's silhouette: the box spans about 62 pixels around the centre.
    bool green = false;
    for (int x = 180; x < 220; ++x)
        green |= at(x, 90).g > 200 && at(x, 90).r < 50;
    EXPECT_TRUE(green);
    outline->setEnabled(false);
    frame();
    for (int x = 180; x < 220; ++x)
        EXPECT_LT(at(x, 90).g, 30) << x;
}

TEST_F(SceneTest, OutlineFollowsTheSilhouetteOfTheObjectAndItsChildrenOnly) {
    // A head with a long nose in front of it and a hand stuck out to the side, outlined as one:
    // the head covers about x 122-198, y 52-128 and the hand x 210-234.
    auto* head = addBox({0, 0, 0}, "materials/test_red_unlit.json");
    head->transform()->setLocalScale({2, 2, 2});
    auto* nose = addBox({0, 0, -1.5f}, "materials/test_red_unlit.json");
    nose->transform()->setLocalScale({0.3f, 0.3f, 1});
    nose->transform()->setParent(head->transform());
    auto* hand = addBox({2, 0, 0}, "materials/test_red_unlit.json");
    hand->transform()->setLocalScale({0.6f, 0.6f, 0.6f});
    hand->transform()->setParent(head->transform());
    auto* outline = head->gameObject()->addComponent<eng::Outline>();
    outline->outlineColor = {0, 1, 0, 1};
    outline->outlineWidth = 0.1f;
    frame();
    auto green = [&](int x, int y) { return at(x, y).g > 200 && at(x, y).r < 50; };
    auto anyGreen = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (green(x, y)) return true;
        return false;
    };
    EXPECT_FALSE(anyGreen(126, 194, 56, 124)) << "no ring round the nose inside the head's silhouette";
    EXPECT_TRUE(anyGreen(160, 160, 44, 51)) << "a rim above the head";
    EXPECT_TRUE(anyGreen(235, 241, 90, 90)) << "a rim past the hand";
}

// The skinned strip (tests/support/skinned_model.h) drawn where its joints are, not where its object
// is: the object stands far off to the side and its root joint brings the strip back to the middle,
// so the strip also shows that it is culled by its pose, not by its object.
TEST_F(SceneTest, ASkinnedMeshIsDrawnWhereItsJointsBendIt) {
    const auto file =
        std::filesystem::temp_directory_path() / ("sn_skin_" + std::to_string(::getpid()) + ".glb");
    test::writeSkinnedStrip(file);
    auto* o = engine->world().createObject("Strip");
    o->transform()->setPosition({20, -1, 0});
    auto* strip = o->addComponent<eng::SkinnedMeshRenderer>();
    strip->setMesh(eng::loadGltfMesh(file, "models/strip.glb"));
    std::filesystem::remove(file);
    strip->sharedMaterial = eng::Assets::load<eng::Material>("materials/test_red_unlit.json");
    strip->bone("Root")->setLocalPosition({-20, 0, 0});
    frame();
    EXPECT_GT(at(160, 90).r, 200); // the foot of the upper half, at the middle
    EXPECT_GT(at(160, 70).r, 200); // the upper half, standing
    EXPECT_LT(at(137, 90).r, 10);  // nothing to its left
    // The tip turned a quarter towards -X: the upper half now lies to the left.
    strip->bone("Tip")->setLocalRotation(eng::math::angleAxis(90, {0, 0, 1}));
    frame();
    EXPECT_LT(at(160, 70).r, 10);
    EXPECT_GT(at(137, 90).r, 200);
}

TEST_F(SceneTest, MeshesOutOfTheViewAreNotDrawnAndOnesCrossingItsEdgeAre) {
    // The camera at z = -5 looks along +z.
    addBox({0, 0, 0}, "materials/test_red_unlit.json");      // in the middle
    addBox({0, 0, -10}, "materials/test_red_unlit.json");    // behind the camera
    addBox({40, 0, 0}, "materials/test_red_unlit.json");     // far to the right
    addBox({0, 0, 2000}, "materials/test_red_unlit.json");   // past the far plane
    auto* wide = addBox({6, 0, 0}, "materials/test_red_unlit.json"); // its left part in view
    wide->gameObject()->transform()->setLocalScale({10, 1, 1});
    frame();
    EXPECT_EQ(render->renderer()->drawCalls(), 2);
    EXPECT_GT(at(318, 90).r, 200); // the wide box reaches the right edge
}

TEST_F(SceneTest, SecondCameraDrawsInItsViewportAfterTheFirst) {
    addBox({0, 0, 0}, "materials/test_red_unlit.json");
    auto* o = engine->world().createObject("Corner");
    o->transform()->setPosition({0, 0, -5});
    auto* corner = o->addComponent<eng::Camera>();
    corner->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    corner->depth = 1;
    corner->clearFlags = eng::Camera::ClearFlags::SolidColor;
    corner->backgroundColor = {0, 0, 1, 1};
    frame();
    EXPECT_GT(at(318, 2).b, 200);  // the corner camera's background, top right
    EXPECT_LT(at(2, 178).b, 10);   // the main camera's, bottom left
    EXPECT_GT(at(280, 22).r, 200); // the box in the small view
}

// A program keeps the view it was given until the next camera's pass: each camera, and each frame
// after a camera moved, draws with its own.
TEST_F(SceneTest, EachCameraAndEachFrameDrawWithTheirOwnView) {
    addBox({0, 0, 0}, "materials/test_red_unlit.json");
    auto* o = engine->world().createObject("Corner");
    o->transform()->setPosition({1, 0, -5}); // the box left of the middle of its view
    auto* corner = o->addComponent<eng::Camera>();
    corner->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    corner->depth = 1;
    corner->clearFlags = eng::Camera::ClearFlags::SolidColor;
    corner->backgroundColor = {0, 0, 1, 1};
    frame();
    EXPECT_GT(at(160, 90).r, 200) << "the main camera's box in the middle";
    EXPECT_GT(at(272, 22).r, 200) << "the corner camera's box left of its middle";
    EXPECT_GT(at(284, 22).b, 200) << "and not where the main camera's view would put it";

    camera->transform()->setPosition({-1, 0, -5});
    frame();
    EXPECT_LT(at(160, 90).r, 10) << "the box moved right of the middle with the camera";
    EXPECT_GT(at(176, 90).r, 200);
}

TEST_F(SceneTest, TransparentMeshesBlendBackToFrontWhateverTheSceneOrder) {
    // The unlit shader, blended: a half-transparent red pane in front of a half-transparent green one,
    // the near one first in the scene. Drawn far to near, red lies over the mix: more red than green.
    std::string source = "//! blend alpha\n//! zwrite off\n//! queue 3000\n";
    source += eng::Assets::readText("shaders/Unlit.glsl");
    auto glass = std::make_shared<eng::Shader>(source);
    auto pane = [&](float z, eng::Color c) {
        auto* r = addBox({0, 0, z}, "materials/test_red_unlit.json");
        r->gameObject()->transform()->setLocalScale({2, 2, 0.01f});
        r->sharedMaterial = std::make_shared<eng::Material>(glass);
        r->sharedMaterial->setColor("_Color", c);
    };
    pane(-1, {1, 0, 0, 0.5f});
    pane(1, {0, 1, 0, 0.5f});
    frame();
    const auto c = at(160, 90);
    EXPECT_NEAR(c.r, 128, 12);
    EXPECT_NEAR(c.g, 64, 12);
}

TEST_F(SceneTest, AReducedViewScaleStretchesTheViewOverTheScreen) {
    addBox({0, 0, 0}, "materials/test_red_unlit.json");
    render->viewScale().setFixed(0.5f);
    frame();
    EXPECT_GT(at(160, 90).r, 200);
    EXPECT_LT(at(2, 2).r, 10);
    EXPECT_LT(at(317, 177).r, 10);
    render->viewScale().setAdaptive();
}

// What no camera covers is cleared every frame, whether the view is drawn straight onto the screen
// or stretched over it from an image (which covers its own viewport without a clear).
TEST_F(SceneTest, TheScreenOutsideTheCamerasViewportIsClearedEveryFrame) {
    camera->backgroundColor = {1, 0, 0, 1};
    for (float scale : {1.0f, 0.5f}) {
        render->viewScale().setFixed(scale);
        camera->rect = {0, 0, 1, 1};
        frame();
        frame(); // both buffers of the window red
        EXPECT_GT(at(300, 90).r, 200) << scale;
        camera->rect = {0, 0, 0.5f, 1};
        frame();
        EXPECT_GT(at(20, 90).r, 200) << scale;
        EXPECT_LT(at(300, 90).r, 10) << scale << ": the right half is left from a frame before";
    }
    render->viewScale().setAdaptive();
}

TEST_F(SceneTest, MissingShaderIsNotFoundAndBadMaterialIsALoadError) {
    EXPECT_EQ(eng::Shader::find("No/Such"), nullptr);
    auto s = eng::Shader::find("Standard");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isSupported());
    EXPECT_THROW(eng::Assets::load<eng::Material>("materials/no_such.json"), eng::LoadError);
}

} // namespace
