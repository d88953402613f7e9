#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/asset_prefetch.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/skinned_model.h"

namespace {

using namespace eng;

// Assets in a folder of the test's own, with the strip at models/strip.glb.
class SkinningTest : public test::EngineTest {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("sn_skin_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "models");
        std::filesystem::create_directories(dir / "anim");
        test::writeSkinnedStrip(dir / "models/strip.glb", {.normalisedByteWeights = true});
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::string assetsDir() const override { return dir.string(); }

    SkinnedMeshRenderer* addStrip(Transform* parent = nullptr, const char* name = "Model") {
        auto* o = engine->world().createObject(name, parent);
        auto* r = o->addComponent<SkinnedMeshRenderer>();
        r->setMesh(Assets::load<Mesh>("models/strip.glb"));
        return r;
    }
    std::string loadError(const std::string& name, const test::SkinnedModelFaults& faults) {
        test::writeSkinnedStrip(dir / name, faults);
        try {
            Assets::load<Mesh>(name);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "loaded";
    }

    std::filesystem::path dir;
};

TEST_F(SkinningTest, TheSkinLoadsAndItsJointsBecomeTransformsByName) {
    auto mesh = Assets::load<Mesh>("models/strip.glb");
    ASSERT_TRUE(mesh->skin);
    const Skin& skin = *mesh->skin;
    ASSERT_EQ(skin.nodes.size(), 3u);
    EXPECT_EQ(skin.path(skin.joints[1]), "Armature/Root/Tip");
    ASSERT_EQ(mesh->skinWeights.size(), mesh->vertices.size());
    // Normalised byte weights that add up to 200 of 255 are scaled to add up to one.
    EXPECT_NEAR(mesh->skinWeights[2].weights[0], 0.5f, 1e-3f);
    EXPECT_NEAR(mesh->skinWeights[2].weights[1], 0.5f, 1e-3f);
    EXPECT_NEAR(mesh->skinWeights[4].weights[0], 1.0f, 1e-3f);

    SkinnedMeshRenderer* r = addStrip();
    Transform* tip = r->transform()->find("Armature/Root/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(r->bone("Tip"), tip);
    EXPECT_NEAR(tip->position().y, 1.0f, 1e-5f);

    // A second part drawn with the same skin comes in with the first.
    test::writeSkinnedStrip(dir / "models/hat.glb", {.withHat = true});
    auto hatted = Assets::load<Mesh>("models/hat.glb");
    ASSERT_EQ(hatted->vertices.size(), 9u);
    EXPECT_EQ(hatted->indices.size(), 15u);
    EXPECT_EQ(hatted->skinWeights[8].joints[0], 1);

    // A second part on the same object shares the skeleton.
    auto* part = r->gameObject()->addComponent<SkinnedMeshRenderer>();
    part->setMesh(hatted);
    EXPECT_EQ(part->bone("Tip"), tip);
    EXPECT_EQ(r->transform()->childCount(), 1u);

    // A copy of the live model uses the joints it copied, and makes none twice.
    GameObject* copy = engine->world().instantiate(*r->gameObject());
    ASSERT_EQ(copy->transform()->childCount(), 1u);
    auto* copied = copy->getComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(copied->bone("Tip"), copy->transform()->find("Armature/Root/Tip"));
    EXPECT_NE(copied->bone("Tip"), tip);
}

TEST_F(SkinningTest, BadSkinsAreClearLoadErrors) {
    const struct {
        test::SkinnedModelFaults faults;
        const char* reason;
    } cases[] = {
        {{.jointOfTopRow = 2}, "names joint 2 of a skin of 2"},
        {{.weightCount = 5}, "weights do not match the vertices"},
        {{.inverseBindCount = 1}, "fewer inverse bind matrices than joints"},
        {{.jointCount = 65}, "more than the 64"},
        {{.withWeights = false}, "no JOINTS_0 or WEIGHTS_0"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "models/bad" + std::to_string(++n) + ".glb";
        const std::string error = loadError(name, c.faults);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_F(SkinningTest, JointsCarryTheirVerticesAndTheBoundsCoverThePose) {
    SkinnedMeshRenderer* r = addStrip();
    r->transform()->setPosition({3, 0, 0});
    Transform* tip = r->bone("Tip");
    const Mesh& mesh = *r->mesh;
    const Vec3 tipBind(0, 1, 0);

    // Turned: the top row swings round the tip's pivot, the bottom row stays, the middle row goes
    // half way between the two.
    const Quat turn = math::angleAxis(90, {0, 0, 1});
    tip->setLocalRotation(turn);
    ASSERT_TRUE(r->updatePose(1));
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vec3 p = mesh.vertices[v].position;
        const Vec3 withRoot = p + Vec3(3, 0, 0), withTip = Vec3(3, 0, 0) + tipBind + turn * (p - tipBind);
        const Vec3 expected = p.y > 1.5f ? withTip : p.y > 0.5f ? (withRoot + withTip) * 0.5f : withRoot;
        const Vec3 got = skinPoint(r->jointMatrices(), mesh.skinWeights[v], p);
        EXPECT_NEAR(glm::distance(got, expected), 0, 1e-4f) << "vertex " << v;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(r->poseBounds().min[axis], got[axis] + 1e-4f);
            EXPECT_GE(r->poseBounds().max[axis], got[axis] - 1e-4f);
        }
    }
    // Moved: the middle row, half on each joint, goes half as far as the top.
    tip->setLocalRotation(Quat(1, 0, 0, 0));
    tip->setLocalPosition(tipBind + Vec3(0, 0, 1));
    EXPECT_TRUE(r->updatePose(1)); // the same frame: the pose stands until the next
    EXPECT_NEAR(skinPoint(r->jointMatrices(), mesh.skinWeights[2], mesh.vertices[2].position).z, 0, 1e-5f);
    r->updatePose(2);
    EXPECT_NEAR(skinPoint(r->jointMatrices(), mesh.skinWeights[2], mesh.vertices[2].position).z, 0.5f, 1e-5f);
    EXPECT_NEAR(skinPoint(r->jointMatrices(), mesh.skinWeights[4], mesh.vertices[4].position).z, 1.0f, 1e-5f);
}

TEST_F(SkinningTest, ModelClipsPlayThroughTheControllerAndCrossFadeHalfwayAtHalfTheTransition) {
    std::ofstream(dir / "anim/strip.json") << R"({
      "parameters": [{"name": "Bend", "type": "trigger"}],
      "defaultState": "Straight",
      "states": [{"name": "Straight", "clip": "models/strip.glb#Straight"}, {"name": "Bent", "clip": "bent"},
                 {"name": "Swing", "clip": "models/strip.glb#Swing"}],
      "transitions": [{"from": "Straight", "to": "Bent", "conditions": [{"param": "Bend"}], "duration": 0.5}],
      "clips": {"bent": {"source": "models/strip.glb#Bent", "loop": false}}
    })";
    // From a scene file, as customers are made: the animator sits on the rig, the model one level
    // down, so the clips' paths are found below the animator's object.
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/rig.json") << R"({"format": 1, "objects": [{"id": "Customer",
      "components": [{"type": "Animator", "fields": {"controller": "anim/strip.json"}}],
      "children": [{"id": "Model", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "models/strip.glb"}}]}]}]})";
    ASSERT_TRUE(engine->scenes().loadNow("rig")) << Log::capture().back().text;
    auto* animator = engine->world().find("Customer")->getComponent<Animator>();
    Transform* tip = engine->world().find("Model")->getComponent<SkinnedMeshRenderer>()->bone("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(animator->controller->clips[1]->loop);

    tip->setLocalRotation(math::angleAxis(30, {1, 0, 0}));
    frame();
    EXPECT_NEAR(math::angleBetween(tip->localRotation(), Quat(1, 0, 0, 0)), 0, 0.01f);
    animator->setTrigger("Bend");
    frame(); // the cross-fade begins
    for (int f = 0; f < 15; ++f)
        frame(); // a quarter of a second: half the transition
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_NEAR(math::angleBetween(tip->localRotation(), Quat(1, 0, 0, 0)), 45, 1.0f);
    for (int f = 0; f < 20; ++f)
        frame();
    EXPECT_EQ(animator->currentStateName(), "Bent");
    EXPECT_NEAR(math::angleBetween(tip->localRotation(), Quat(1, 0, 0, 0)), 90, 0.01f);

    // Linear keys turn about a quarter of the way at a quarter of the time (by normalised lerp,
    // 21.6 degrees rather than slerp's 22.5); step keys hold the first.
    const auto& swing = *animator->controller->clips[2];
    ASSERT_EQ(swing.curves.size(), 1u);
    EXPECT_EQ(swing.curves[0].path, "Armature/Root/Tip");
    EXPECT_NEAR(math::angleBetween(swing.curves[0].sampleRotation(0.25f), Quat(1, 0, 0, 0)), 21.6f, 0.1f);
    test::writeSkinnedStrip(dir / "models/step.glb", {.interpolation = "STEP"});
    const auto stepped = Assets::load<ModelClips>("models/step.glb")->find("Swing");
    ASSERT_TRUE(stepped);
    EXPECT_NEAR(math::angleBetween(stepped->curves[0].sampleRotation(0.9f), Quat(1, 0, 0, 0)), 0, 0.01f);
    EXPECT_NEAR(math::angleBetween(stepped->curves[0].sampleRotation(1.0f), Quat(1, 0, 0, 0)), 90, 0.01f);
}

TEST_F(SkinningTest, UnplayableModelClipsAreClearLoadErrors) {
    test::writeSkinnedStrip(dir / "models/cubic.glb", {.interpolation = "CUBICSPLINE"});
    for (const bool ahead : {false, true}) {
        if (ahead) { // as a scene's prefetch does, which fails quietly
            AssetPrefetch::forDocument(Json{{"mesh", "models/cubic.glb"}});
            AssetPrefetch::wait();
        }
        EXPECT_THROW(
            {
                try {
                    Assets::load<ModelClips>("models/cubic.glb");
                } catch (const LoadError& e) {
                    EXPECT_NE(std::string(e.what()).find("cubic splines"), std::string::npos) << e.what();
                    throw;
                }
            },
            LoadError)
            << (ahead ? "built ahead" : "built at its load");
    }
    std::ofstream(dir / "anim/missing.json")
        << R"({"states": [{"name": "Run", "clip": "models/strip.glb#Run"}]})";
    try {
        Assets::load<AnimatorController>("anim/missing.json");
        ADD_FAILURE() << "a clip the model lacks loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("has no clip 'Run' (it has Straight, Bent, Swing)"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace

namespace {

using namespace eng;

// A model exported by Blender (data/make_skinned_man.py), with the rest rotations, armature object
// and inverse bind matrices its exporter writes.
class BlenderModelTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/render/data"; }
};

TEST_F(BlenderModelTest, TheBindPoseKeepsTheMeshAndAClipBendsItWhereBlenderDoes) {
    GameObject* man = engine->world().createObject("Man");
    auto* r = man->addComponent<SkinnedMeshRenderer>();
    r->setMesh(Assets::load<Mesh>("models/skinned_man.glb"));
    ASSERT_NE(r->transform()->find("Rig/Hips/Spine/ArmR"), nullptr);
    const Mesh& mesh = *r->mesh;
    ASSERT_TRUE(r->updatePose(1));
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vec3 p = mesh.vertices[v].position;
        EXPECT_NEAR(glm::distance(skinPoint(r->jointMatrices(), mesh.skinWeights[v], p), p), 0, 1e-4f) << v;
    }

    // Frame 12 of "Lean" (its keys are at frame / 24 seconds, from 1/24 s): its highest vertex
    // stands where Blender put it,
    // (-0.2307, -0.1500, 1.6184) in Blender's axes (Z up, -Y to the front).
    auto* animator = man->addComponent<Animator>();
    animator->controller = Assets::load<AnimatorController>("anim/skinned_man.json");
    for (int f = 0; f < 12; ++f)
        frame(1.0f / 24.0f);
    r->updatePose(2);
    Vec3 top(0, -1e9f, 0);
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vec3 p = skinPoint(r->jointMatrices(), mesh.skinWeights[v], mesh.vertices[v].position);
        if (p.y > top.y) top = p;
    }
    EXPECT_NEAR(top.x, -0.2307f, 2e-3f);
    EXPECT_NEAR(top.y, 1.6184f, 2e-3f);
    EXPECT_NEAR(top.z, -0.1500f, 2e-3f);
}

} // namespace
