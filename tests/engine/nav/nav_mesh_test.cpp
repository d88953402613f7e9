#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"

namespace {

using eng::NavMesh;
using eng::Vec3;

// Two 10 × 10 floors, the second 3 units up with no way between them.
void twoFloors(std::vector<Vec3>& v, std::vector<int>& t) {
    for (float y : {0.0f, 3.0f}) {
        float x0 = y == 0 ? -5.0f : 10.0f;
        int base = static_cast<int>(v.size());
        v.insert(v.end(), {{x0, y, -5}, {x0, y, 5}, {x0 + 10, y, 5}, {x0 + 10, y, -5}});
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3}); // facing up
    }
}

TEST(NavMeshTest, BakesFloorsAndKnowsWhatConnects) {
    std::vector<Vec3> v;
    std::vector<int> t;
    twoFloors(v, t);
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.bake(v, t, {}, error)) << error;
    Vec3 p;
    const Vec3 reach(1, 2, 1);
    ASSERT_TRUE(mesh.nearest({0, 0.5f, 0}, reach, p));
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_FALSE(mesh.nearest({0, 0, 20}, reach, p));
    EXPECT_TRUE(mesh.connected({-3, 0, -3}, {3, 0, 3}, reach));
    EXPECT_FALSE(mesh.connected({0, 0, 0}, {15, 3, 0}, reach));

    // Saved and loaded back, it answers the same.
    auto file = std::filesystem::temp_directory_path() / "nav_mesh_test.bin";
    ASSERT_TRUE(mesh.save(file));
    NavMesh loaded;
    ASSERT_TRUE(loaded.load(file, error)) << error;
    EXPECT_TRUE(loaded.connected({-3, 0, -3}, {3, 0, 3}, reach));
    EXPECT_FALSE(loaded.connected({0, 0, 0}, {15, 3, 0}, reach));
    std::filesystem::remove(file);
}

TEST(NavMeshTest, BadInputIsAnErrorNotACrash) {
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.bake({}, {}, {}, error));
    EXPECT_FALSE(error.empty());

    // A wall alone has nothing to walk on.
    std::vector<Vec3> wall{{0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0}};
    EXPECT_FALSE(mesh.bake(wall, {0, 1, 2, 0, 2, 3}, {}, error));
    EXPECT_FALSE(mesh.ready());
    EXPECT_FALSE(mesh.bake(wall, {0, 1, 7}, {}, error));

    auto file = std::filesystem::temp_directory_path() / "nav_mesh_garbage.bin";
    {
        std::ofstream out(file);
        out << "not a mesh";
    }
    EXPECT_FALSE(mesh.load(file, error));
    EXPECT_FALSE(mesh.load(file.string() + ".missing", error));
    std::filesystem::remove(file);
}

} // namespace
