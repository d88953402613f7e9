/*
 * Checks how meshes come into being: built-in shapes, glTF models and single parts of them,
 * damaged files, and models or whole scenes read before they are needed. Several tests write small
 * files into a temporary folder named after the process id, point the asset root at it, load by
 * names relative to that root, then restore the root and delete the folder. The root is shared by
 * everything that loads, so it has to be put back before a test ends. Load failures are judged by
 * the text of the LoadError, because that is what tells one cause from another.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/asset_prefetch.h"
#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/gltf_access.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

class MeshTest : public test::EngineTest {
protected:
    // The fixture starts on the real asset folder, the same one that tests restore after using a
    // temporary root.
    std::string assetsDir() const override { return SN_ASSETS_DIR; }
};

// Every triangle must wind counter-clockwise about its outward side (the renderer culls the rest),
// and its normals must point outwards too.
void expectOutwardFacing(const eng::Mesh& m, const std::string& what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    // The average of the vertices stands in for the inside of the shape, so "outward" means away
    // from it. That suits convex shapes such as those tested here; a hollow or bent one could fail
    // with correct winding.
    eng::Vec3 centre(0);
    for (auto& v : m.vertices)
        centre += v.position;
    centre /= float(m.vertices.size());
    int wrong = 0, badNormals = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& c = m.vertices[m.indices[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1).
        eng::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has a zero cross product, and its dot product of 0 would pass
        // the winding test below, so it is refused here. The assertion leaves only this helper;
        // the calling test goes on.
        ASSERT_GT(glm::length(face), 1e-7f) << what << ": a degenerate triangle";
        eng::Vec3 out = (a.position + b.position + c.position) / 3.0f - centre;
        if (glm::dot(face, out) < 0) ++wrong;
        // The small tolerance lets a normal at right angles to the outward direction pass despite
        // rounding.
        if (glm::dot(a.normal, out) < -1e-4f) ++badNormals;
    }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_EQ(badNormals, 0) << what;
}

TEST_F(MeshTest, PrimitivesFaceOutwards) {
    for (const char* name : {"box", "sphere", "cylinder", "capsule"}) {
        auto m = eng::Assets::load<eng::Mesh>(std::string("builtin:") + name);
        expectOutwardFacing(*m, name);
    }
    // The flat ones face their documented way.
    auto plane = eng::Mesh::plane();
    auto& p = plane->vertices;
    // The plane's first three vertices, taken in stored order and not through the indices, must
    // turn so that their face points up, towards +y.
    EXPECT_GT(glm::cross(p[1].position - p[0].position, p[2].position - p[0].position).y, 0);
    auto quad = eng::Mesh::quad();
    auto& q = quad->vertices;
    // The quad faces -z, so a camera standing at a smaller z and looking along +z sees its front.
    EXPECT_LT(glm::cross(q[1].position - q[0].position, q[2].position - q[0].position).z, 0);
}

TEST_F(MeshTest, GltfModelLoadsWithNormalsMadeForItAndOutwardWinding) {
    auto m = eng::Assets::load<eng::Mesh>("models/wedge.gltf");
    EXPECT_EQ(m->vertices.size(), 6u);
    // 24 indices are 8 triangles, just what a closed surface on 6 corners needs (2 × 6 - 4), so
    // corners are shared and not repeated for each face.
    EXPECT_EQ(m->indices.size(), 24u);
    for (auto& v : m->vertices)
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4);
    expectOutwardFacing(*m, "wedge");
}

TEST_F(MeshTest, AModelNamePicksOneOfItsMeshesAfterAHash) {
    // A customer: one skinned mesh per colour on one skeleton, in one file.
    auto skin = eng::Assets::load<eng::Mesh>("models/customers/normal.glb#Person-skin_light");
    auto jeans = eng::Assets::load<eng::Mesh>("models/customers/normal.glb#Person-jeans");
    ASSERT_FALSE(skin->vertices.empty());
    ASSERT_FALSE(jeans->vertices.empty());
    EXPECT_TRUE(skin->skin && jeans->skin) << "each brings the skeleton it is bound to";
    // The face and hands are skin, high and low; the jeans cover the hips and the legs only.
    EXPECT_GT(skin->bounds().max.y, 1.6f);
    EXPECT_LT(jeans->bounds().max.y, 1.1f);
    // A part that the file does not hold must raise an error quoting the part asked for, not yield
    // an empty or different mesh.
    try {
        eng::Assets::load<eng::Mesh>("models/customers/normal.glb#Tail-fur");
        ADD_FAILURE() << "expected a load error";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("#Tail-fur"), std::string::npos) << e.what();
    }
}

TEST_F(MeshTest, BadMeshNamesAndFilesAreLoadErrors) {
    EXPECT_THROW(eng::Assets::load<eng::Mesh>("builtin:teapot"), eng::LoadError);
    EXPECT_THROW(eng::Assets::load<eng::Mesh>("models/missing.gltf"), eng::LoadError);
    // This file exists and is JSON, but describes a material, so being readable is not enough to
    // pass as a mesh.
    EXPECT_THROW(eng::Assets::load<eng::Mesh>("materials/demo_red.json"), eng::LoadError);

    // A file that parses but holds no mesh: the error names the model.
    const auto dir = std::filesystem::temp_directory_path() / ("sn_mesh_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models");
    std::ofstream(dir / "models" / "empty.gltf") << R"({ "asset": { "version": "2.0" }, "meshes": [] })";
    eng::Assets::setRoot(dir);
    try {
        eng::Assets::load<eng::Mesh>("models/empty.gltf");
        ADD_FAILURE() << "expected a load error";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("models/empty.gltf"), std::string::npos) << e.what();
    }
    // Later loads need the real root again, and the temporary folder must no longer be in use as
    // the root when it is removed.
    eng::Assets::setRoot(SN_ASSETS_DIR);
    std::filesystem::remove_all(dir);
}

TEST_F(MeshTest, AModelFileChangedOnDiskIsReadAnew) {
    // Parsed files are kept for the next part or clip of the same file; a new version on disk
    // (another size or time) must not be served from that.
    const auto dir = std::filesystem::temp_directory_path() / ("sn_glb_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models");
    // Each call overwrites the same prop.glb, so the asset name stays equal and only the contents
    // on disk differ.
    const auto put = [&](const char* from) {
        std::filesystem::copy_file(std::string(SN_ASSETS_DIR) + "/" + from, dir / "models/prop.glb",
                                   std::filesystem::copy_options::overwrite_existing);
    };
    put("models/shop/can_red.glb");
    eng::Assets::setRoot(dir);
    const std::size_t can = eng::Assets::load<eng::Mesh>("models/prop.glb")->vertices.size();
    // Without this the second load could be answered with the mesh already made under that name,
    // and the file would not be looked at again.
    eng::Assets::clearCache();
    put("models/shop/counter.glb");
    const std::size_t counter = eng::Assets::load<eng::Mesh>("models/prop.glb")->vertices.size();
    eng::Assets::setRoot(SN_ASSETS_DIR);
    std::filesystem::remove_all(dir);
    // The two models must differ in vertex count, or the test could not tell a fresh read from a
    // stale one.
    EXPECT_NE(can, counter);
    EXPECT_EQ(counter, eng::Assets::load<eng::Mesh>("models/shop/counter.glb")->vertices.size());
}

TEST_F(MeshTest, AModelReadAheadIsSharedAndOneThatFailsIsReportedByItsLoad) {
    const auto dir = std::filesystem::temp_directory_path() / ("sn_ahead_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models");
    std::filesystem::copy_file(std::string(SN_ASSETS_DIR) + "/models/shop/can_red.glb",
                               dir / "models/prop.glb");
    // The file opens with the four letters that mark a binary glTF, but plain text follows where
    // the rest of the header belongs.
    std::ofstream(dir / "models/bad.glb", std::ios::binary) << "glTF but not really";
    eng::Assets::setRoot(dir);
    eng::gltf::readModelAhead(dir / "models/prop.glb", "models/prop.glb");
    eng::gltf::readModelAhead(dir / "models/bad.glb", "models/bad.glb"); // fails quietly
    const auto first = eng::gltf::readModel(dir / "models/prop.glb", "models/prop.glb", "first");
    const auto second = eng::gltf::readModel(dir / "models/prop.glb", "models/prop.glb", "second");
    // Kept outside the try block so that the folder is cleaned up before the checks. If nothing is
    // thrown it stays empty, and the search for the name below fails.
    std::string error;
    try {
        eng::Assets::load<eng::Mesh>("models/bad.glb#Body");
    } catch (const eng::LoadError& e) {
        error = e.what();
    }
    eng::Assets::setRoot(SN_ASSETS_DIR);
    std::filesystem::remove_all(dir);
    // Equal handles mean that both readers got one parsed model, not two copies.
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->meshes.empty());
    // The read ahead was given only the file's name, so finding "#Body" shows that the error was
    // worded for this load.
    EXPECT_NE(error.find("models/bad.glb#Body"), std::string::npos) << error;
}

// A model whose one triangle's positions come from `accessor` and `view` (JSON members), with a
// 36-byte buffer (`uri`) of three corners.
std::string model(const std::string& accessor, const std::string& view, const std::string& uri) {
    // Both fragments are pasted behind an existing member, so each must be empty or begin with a
    // comma. The 36 bytes are 3 corners × 3 floats × 4 bytes.
    return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 36, "uri": ")" + uri +
           R"("}], "bufferViews": [{"buffer": 0, "byteLength": 36)" + view +
           R"(}], "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3")" + accessor +
           R"(}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})";
}

TEST_F(MeshTest, AccessorsAndBuffersOutsideTheirBoundsAreLoadErrors) {
    const auto dir = std::filesystem::temp_directory_path() / ("sn_gltf_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets/models");
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::ofstream(dir / "assets/models/tri.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(corners), sizeof corners);
    // Holds the same good bytes as tri.bin, so only its place outside the root can be the reason
    // for refusing it.
    std::ofstream(dir / "outside.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(corners), sizeof corners);
    const std::string outside = (dir / "outside.bin").string();
    eng::Assets::setRoot(dir / "assets");

    // The control case: the same template with sane numbers loads. It names no indices, yet the
    // mesh has three, one for each corner.
    const std::string fine = model(R"(, "count": 3)", "", "tri.bin");
    std::ofstream(dir / "assets/models/fine.gltf") << fine;
    EXPECT_EQ(eng::Assets::load<eng::Mesh>("models/fine.gltf")->indices.size(), 3u);

    // In 64 bits, 1537228672809129302 × 12 wraps to 8, an offset of 18446744073709551612 plus 36
    // wraps to 32, and 18446744073709551600 plus 36 wraps to 20. All would seem to fit in 36 bytes
    // if the sum were compared unguarded. Four corners simply need 48.
    const std::pair<std::string, std::string> bad[] = {
        // offset + stride × count wraps round to a small number
        {model(R"(, "count": 1537228672809129302, "byteOffset": 0)", R"(, "byteStride": 12)", "tri.bin"),
         "runs past"},
        {model(R"(, "count": 3, "byteOffset": 18446744073709551612)", "", "tri.bin"), "runs past"},
        {model(R"(, "count": 3)", R"(, "byteOffset": 18446744073709551600)", "tri.bin"), "runs past"},
        {model(R"(, "count": 4)", "", "tri.bin"), "runs past"},
        {model(R"(, "count": 3)", "", outside), "absolute paths are not allowed"},
        {model(R"(, "count": 3)", "", "../../outside.bin"), "leads out of the assets folder"},
    };
    int n = 0;
    for (const auto& [text, reason] : bad) {
        // A new name for each case keeps one load from being answered by another's result.
        const std::string name = "models/bad" + std::to_string(++n) + ".gltf";
        std::ofstream(dir / "assets" / name) << text;
        try {
            eng::Assets::load<eng::Mesh>(name);
            ADD_FAILURE() << text << " loaded";
        } catch (const eng::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    eng::Assets::setRoot(SN_ASSETS_DIR);
    std::filesystem::remove_all(dir);
}

// What a read ahead of a scene made, while a test looks (a use stays added for the whole run).
eng::SceneAhead* g_seen = nullptr;
// The queued steps write through this without a null check, so it must be set for as long as any
// of them can still run.
std::vector<std::string>* g_stepsRun = nullptr;

// Behind a loading bar the meshes and materials a scene's renderers name, its templates' too, are
// made on the worker; the steps of its uses are shared out over the bar's frames, and those a
// short bar left are run by the load before the scene comes to life, whose renderers get the very
// assets made ahead.
TEST_F(MeshTest, ASceneReadAheadHasItsRenderersAssetsMadeAndItsStepsRunBeforeItLoads) {
    const auto dir = std::filesystem::temp_directory_path() / ("sn_made_ahead_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "materials");
    std::filesystem::create_directories(dir / "prefabs");
    // The material below names its shader, which has to be found under the temporary root as well.
    std::filesystem::copy(std::filesystem::path(SN_ASSETS_DIR) / "shaders", dir / "shaders",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "materials/crate.json") << R"({"shader": "Unlit"})";
    std::ofstream(dir / "prefabs/lamp.json")
        << R"({"name": "Lamp", "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:sphere", "material": "materials/crate.json"}}]})";
    std::ofstream(dir / "scenes/next.json") << R"({"format": 1, "objects": [
        {"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:box", "material": "materials/crate.json"}}]},
        {"prefab": "prefabs/lamp.json"}]})";
    eng::Assets::setRoot(dir);
    // The static initialiser runs once per process, so repeating the test does not add the use
    // twice.
    static bool added = [] {
        eng::SceneManager::addReadAheadUse(
            [](const eng::SceneAhead& scene, std::vector<eng::SceneManager::ReadAheadStep>& steps) {
                // The use is also called for scenes that other tests read ahead; with no one
                // looking it adds no steps.
                if (!g_seen) return;
                *g_seen = scene;
                for (const char* name : {"first", "second"})
                    steps.push_back([name] { g_stepsRun->push_back(name); });
            });
        return true;
    }();
    (void)added;
    eng::SceneAhead seen;
    std::vector<std::string> stepsRun;
    g_seen = &seen;
    g_stepsRun = &stepsRun;

    // The order matters: start the read, wait for the worker to finish, then drain the main
    // thread's queue, which fills `seen` and hands over the two steps.
    ASSERT_TRUE(engine->scenes().readAhead("next"));
    eng::AssetPrefetch::wait();
    engine->mainThread().drain(); // the uses run on the main thread; their steps wait for a frame
    std::vector<std::set<std::string>> names;
    std::shared_ptr<eng::Mesh> box;
    std::shared_ptr<eng::Material> crate;
    for (const auto& assets : seen.components) {
        names.emplace_back();
        for (const auto& asset : assets) {
            names.back().insert(asset->name);
            // Only the first mesh is kept. The crate's components come before the lamp's, so it is
            // the box and not the sphere.
            if (auto mesh = std::dynamic_pointer_cast<eng::Mesh>(asset); mesh && !box) box = mesh;
            if (auto material = std::dynamic_pointer_cast<eng::Material>(asset)) crate = material;
        }
    }
    // One set per entry, the scene's own object first and the template second; within an entry the
    // order does not count.
    EXPECT_EQ(names, (std::vector<std::set<std::string>>{{"builtin:box", "materials/crate.json"},
                                                         {"builtin:sphere", "materials/crate.json"}}));

    engine->scenes().runReadAheadSteps(std::chrono::nanoseconds(0)); // a frame's budget spent at once
    // Two steps were queued, so one must be left even if a step runs when there is no budget.
    EXPECT_TRUE(engine->scenes().hasReadAheadSteps()) << "more than one step ran in a frame without budget";
    ASSERT_TRUE(engine->scenes().loadNow("next"));
    EXPECT_FALSE(engine->scenes().hasReadAheadSteps());
    // Each step ran exactly once and in the order added, whether during the frame or in the load.
    EXPECT_EQ(stepsRun, (std::vector<std::string>{"first", "second"}));
    const auto* renderer = engine->world().find("Crate")->getComponent<eng::MeshRenderer>();
    // These compare pointers: an equal mesh made a second time would fail.
    EXPECT_EQ(renderer->mesh, box);
    EXPECT_EQ(renderer->sharedMaterial, crate);

    // Both point at locals of this test, while the use outlives it, so they are cleared before
    // those locals go.
    g_seen = nullptr;
    g_stepsRun = nullptr;
    eng::Assets::setRoot(SN_ASSETS_DIR);
    std::filesystem::remove_all(dir);
}

} // namespace
