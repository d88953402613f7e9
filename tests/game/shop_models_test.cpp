// The generated models of the shop and the street (tools/models/make_shop_models.py), as the game
// loads them: faces wound the way their normals point (the renderer culls the other side), every
// face coloured from a used cell of the shared palette, and a modest triangle count.

#include <filesystem>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "tests/support/engine_fixture.h"

namespace {

class ShopModelsTest : public test::EngineTest {
protected:
    // The same root the directory walk below starts from, so a file found on disk can be loaded by
    // its name relative to it.
    std::string assetsDir() const override { return SN_ASSETS_DIR; }
};

// Cells along one side of the square palette: each is 1/8 = 0.125 wide in texture coordinates, so
// the first one's middle is at 0.0625.
constexpr int kPaletteCells = 8;
constexpr std::size_t kMaxTriangles = 4000;

TEST_F(ShopModelsTest, EveryModelFacesOutwardsTakesItsColoursFromThePaletteAndStaysLowPoly) {
    auto palette = eng::Assets::load<eng::Texture>("textures/palette.png");
    ASSERT_EQ(palette->width(), palette->height());
    // Reads the pixel under a texture coordinate: four bytes per pixel, rows one after another,
    // alpha left out. Both coordinates must be at least 0 and below 1, since 1.0 would give x
    // equal to the width.
    auto colourAt = [&](eng::Vec2 uv) {
        const int x = int(uv.x * float(palette->width())), y = int(uv.y * float(palette->height()));
        const std::uint8_t* p = &palette->pixels()[std::size_t(y * palette->width() + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    const glm::ivec3 unusedCell(255, 0, 255);

    int models = 0;
    for (const char* folder : {"models/shop", "models/street"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SN_ASSETS_DIR) / folder)) {
            if (entry.path().extension() != ".glb") continue;
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(name);
            auto m = eng::Assets::load<eng::Mesh>(name);
            ++models;
            EXPECT_LE(m->indices.size() / 3, kMaxTriangles);
            // Counted over the whole model and checked once after the loop, so a bad model gives
            // one failure of each kind and not one per corner.
            int inward = 0, offCentre = 0, unused = 0;
            // Comparing t + 2 keeps the unsigned arithmetic right for an empty index list, where
            // size() - 2 would wrap around.
            for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
                const eng::Vertex& a = m->vertices[m->indices[t]];
                const eng::Vertex& b = m->vertices[m->indices[t + 1]];
                const eng::Vertex& c = m->vertices[m->indices[t + 2]];
                const eng::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                // The cross product points to the side from which a, b, c run counter-clockwise.
                // The sum of the corner normals stands in for their average, as only the sign
                // matters. A triangle without area gives 0 and counts as inward too.
                if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++inward;
                for (const eng::Vertex* v : {&a, &b, &c}) {
                    // The fractional part is the place within the cell: u = 0.1875 gives 1.5, less
                    // 1 is 0.5, the middle.
                    const eng::Vec2 inCell = v->uv * float(kPaletteCells) - glm::floor(v->uv * float(kPaletteCells));
                    if (glm::length(inCell - eng::Vec2(0.5f)) > 0.01f) ++offCentre;
                    if (colourAt(v->uv) == unusedCell) ++unused;
                }
            }
            EXPECT_EQ(inward, 0) << "triangles wound against their normals";
            EXPECT_EQ(offCentre, 0) << "texture coordinates off a palette cell's middle";
            EXPECT_EQ(unused, 0) << "corners coloured from an unused palette cell";
        }
    }
    // Without a lower bound, empty folders would pass, as the checks in the loop would not run.
    EXPECT_GE(models, 30) << "the models were not found";
}

} // namespace
