/*
 * Tests the navigation mesh alone, without an engine: it is baked from plain triangles, asked for
 * nearest points and connections, saved and loaded again. Both bake and load report trouble
 * through their return value and an error text, and a mesh that failed must not be ready. The
 * largest test saves one good mesh, spoils a copy of its bytes in a different way for each case
 * and expects every copy to be refused.
 */
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"

namespace {

using eng::NavMesh;
using eng::Vec3;

// Two 10 × 10 floors, the second 3 units up with no way between them.
void twoFloors(std::vector<Vec3>& v, std::vector<int>& t) {
    for (float y : {0.0f, 3.0f}) {
        // The lower floor covers x from -5 to 5 and the upper one 10 to 20, which leaves a gap of
        // 5 sideways besides the 3 in height.
        float x0 = y == 0 ? -5.0f : 10.0f;
        // The indices count from the corners already in v, so the second floor does not reuse
        // those of the first.
        int base = static_cast<int>(v.size());
        v.insert(v.end(), {{x0, y, -5}, {x0, y, 5}, {x0 + 10, y, 5}, {x0 + 10, y, -5}});
        // The order of the corners decides the side a triangle faces: (0, 0, 10) x (10, 0, 10) =
        // (0, 100, 0), which points up.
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
    // The floors end at z = 5, so 20 is far beyond the reach of 1.
    EXPECT_FALSE(mesh.nearest({0, 0, 20}, reach, p));
    EXPECT_TRUE(mesh.connected({-3, 0, -3}, {3, 0, 3}, reach));
    EXPECT_FALSE(mesh.connected({0, 0, 0}, {15, 3, 0}, reach));

    // Saved and loaded back, it answers the same and remembers what it was baked from.
    NavMesh loaded;
    ASSERT_TRUE(loaded.load(mesh.serialise(), error)) << error;
    EXPECT_TRUE(loaded.connected({-3, 0, -3}, {3, 0, 3}, reach));
    EXPECT_FALSE(loaded.connected({0, 0, 0}, {15, 3, 0}, reach));
    EXPECT_EQ(loaded.source(), NavMesh::fingerprint(v, t, {}));
    // Half a unit on one corner must change the fingerprint, or a mesh from an older scene would
    // pass as up to date.
    v[0].x += 0.5f;
    EXPECT_NE(loaded.source(), NavMesh::fingerprint(v, t, {}));
}

TEST(NavMeshTest, AFarAwayObjectIsRefusedQuicklyInsteadOfAGiantGrid) {
    std::vector<Vec3> v;
    std::vector<int> t;
    twoFloors(v, t);
    const int base = static_cast<int>(v.size());
    // One small triangle is enough to stretch the bounds from about 10 units to 3000, and the grid
    // has to cover them whole.
    v.insert(v.end(), {{3000, 0, 3000}, {3000, 0, 3001}, {3001, 0, 3001}}); // a lamp moved far away
    t.insert(t.end(), {base, base + 1, base + 2});
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.bake(v, t, {}, error));
    EXPECT_NE(error.find("cells a side"), std::string::npos) << error;
    EXPECT_FALSE(mesh.ready());

    // Takes the far triangle out again, corners and indices both, so that the NaN below is the
    // only thing left to refuse.
    v.resize(base);
    t.resize(t.size() - 3);
    v[0].y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(mesh.bake(v, t, {}, error));
    EXPECT_NE(error.find("not a number"), std::string::npos) << error;
}

// Bytes of a saved mesh changed at an offset (from the start of the Detour tile, after the
// 24-byte file header).
struct Damage {
    const char* what;
    // A std::function, because some cases capture the offsets worked out in the test.
    std::function<void(std::vector<unsigned char>&)> apply;
};

// Copies byte by byte, since the offset need not be aligned for T. The caller keeps at + sizeof(T)
// within the buffer.
template <class T> void put(std::vector<unsigned char>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(NavMeshTest, AShortForgedOrForeignFileIsRefusedBeforeDetourReadsIt) {
    std::vector<Vec3> v;
    std::vector<int> t;
    twoFloors(v, t);
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.bake(v, t, {}, error)) << error;
    const std::vector<unsigned char> good = mesh.serialise();
    constexpr std::size_t kTile = 24;
    const auto* header = reinterpret_cast<const dtMeshHeader*>(good.data() + kTile);
    // A Detour tile holds its header, then three floats for each corner, then the polygons, so
    // this is the offset of the first polygon.
    const std::size_t polys =
        kTile + sizeof(dtMeshHeader) + sizeof(float) * 3 * std::size_t(header->vertCount);
    // Counted back from the end, where the search tree lies in a tile without off-mesh links. The
    // detail triangles, four bytes each, come right before it.
    const std::size_t bvTree = good.size() - sizeof(dtBVNode) * std::size_t(header->bvNodeCount);
    const std::size_t detailTris = bvTree - 4 * std::size_t(header->detailTriCount);

    // The counts aim at the size sums: 0x7fffffff detail triangles of 4 bytes do not fit in 32
    // bits and would wrap to -4. In a search-tree node a value of i from 0 up is a polygon index
    // and a negative one a distance to skip, hence both 9999 and -99999.
    const Damage cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"only the file header", [](auto& b) { b.resize(kTile); }},
        {"cut short", [](auto& b) { b.resize(b.size() - 7); }},
        {"grown", [](auto& b) { b.push_back(0); }},
        {"another magic", [](auto& b) { b[0] = 'X'; }},
        {"another version", [](auto& b) { put<std::uint32_t>(b, 4, 99); }},
        {"a raw Detour tile", [](auto& b) { b.erase(b.begin(), b.begin() + kTile); }},
        {"a Detour tile of another version", [](auto& b) { put<int>(b, kTile + 4, DT_NAVMESH_VERSION + 1); }},
        {"more polygons than it holds",
         [](auto& b) { put<int>(b, kTile + offsetof(dtMeshHeader, polyCount), 1 << 20); }},
        {"a negative count", [](auto& b) { put<int>(b, kTile + offsetof(dtMeshHeader, vertCount), -3); }},
        {"sizes that wrap round",
         [](auto& b) { put<int>(b, kTile + offsetof(dtMeshHeader, detailTriCount), 0x7fffffff); }},
        {"a polygon corner past the corners",
         [&](auto& b) { put<unsigned short>(b, polys + offsetof(dtPoly, verts), 60000); }},
        {"a neighbour past the polygons",
         [&](auto& b) { put<unsigned short>(b, polys + offsetof(dtPoly, neis), 5000); }},
        {"a search-tree leaf past the polygons",
         [&](auto& b) { put<int>(b, bvTree + offsetof(dtBVNode, i), 9999); }},
        {"a search-tree skip past the end",
         [&](auto& b) { put<int>(b, bvTree + offsetof(dtBVNode, i), -99999); }},
        {"a corner far outside the bounds",
         [&](auto& b) { put<float>(b, kTile + sizeof(dtMeshHeader), 1e30f); }},
        {"no boundary edges (Detour would follow a null edge)",
         [&](auto& b) {
             // The fourth byte of a detail triangle holds its edge flags; zero marks none of its
             // edges as a boundary.
             for (std::size_t t = detailTris; t < bvTree; t += 4)
                 b[t + 3] = 0;
         }},
        {"bounds that are not numbers",
         [](auto& b) {
             put<float>(b, kTile + offsetof(dtMeshHeader, bmin), std::numeric_limits<float>::infinity());
         }},
    };
    for (const Damage& c : cases) {
        // A fresh copy and a fresh mesh for each case, so no damage carries over to the next.
        std::vector<unsigned char> bytes = good;
        c.apply(bytes);
        NavMesh loaded;
        // Without this the message of the case before could pass for one from this case.
        error.clear();
        EXPECT_FALSE(loaded.load(bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(loaded.ready()) << c.what;
    }
    // The untouched bytes still load, which shows that the refusals above come from the damage
    // alone.
    NavMesh loaded;
    EXPECT_TRUE(loaded.load(good, error)) << error;
}

TEST(NavMeshTest, BadInputIsAnErrorNotACrash) {
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.bake({}, {}, {}, error));
    EXPECT_FALSE(error.empty());

    // A wall alone has nothing to walk on.
    std::vector<Vec3> wall{{0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0}};
    // Both triangles stand upright, so neither counts as ground.
    EXPECT_FALSE(mesh.bake(wall, {0, 1, 2, 0, 2, 3}, {}, error));
    EXPECT_FALSE(mesh.ready());
    // The wall has corners 0 to 3, so index 7 points past the list and must end in an error, not
    // in a read beyond it.
    EXPECT_FALSE(mesh.bake(wall, {0, 1, 7}, {}, error));
}

} // namespace
