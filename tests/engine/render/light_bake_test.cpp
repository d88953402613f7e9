#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_bake.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "tests/support/gl_fixture.h"

namespace {

eng::LightBlock pointLight(eng::Vec3 at, float intensity, float range) {
    eng::LightBlock lights;
    lights.count = 1;
    lights.position[0] = eng::Vec4(at, float(int(eng::Light::Type::Point)));
    lights.direction[0] = eng::Vec4(0, 0, 1, 1);
    lights.color[0] = eng::Vec4(intensity, intensity, intensity, range);
    return lights;
}

// The diffuse light the lit shader gives a pixel facing up at p under one point light.
float shaderDiffuse(const eng::LightBlock& lights, eng::Vec3 p, eng::Vec3 n) {
    const eng::Vec3 d = eng::Vec3(lights.position[0]) - p;
    const float dist = glm::length(d);
    const float x = std::clamp(dist / lights.color[0].w, 0.0f, 1.0f);
    const float attenuation = (1 - x * x) * (1 - x * x) / (1 + dist * dist * 0.25f);
    return lights.color[0].r * attenuation * std::max(glm::dot(n, d / dist), 0.0f);
}

using Point = std::tuple<float, float, float>;

// The baked vertices that lie on the segment a-b.
std::set<Point> pointsOn(const std::vector<eng::BakedVertex>& baked, std::size_t first, std::size_t last, eng::Vec3 a,
                         eng::Vec3 b) {
    std::set<Point> on;
    for (std::size_t i = first; i < last; ++i) {
        const eng::Vec3 p = baked[i].position;
        if (glm::length(glm::cross(p - a, b - a)) < 1e-5f && glm::dot(p - a, b - p) >= -1e-6f)
            on.insert({p.x, p.y, p.z});
    }
    return on;
}

TEST(LightBakeTest, TrianglesSharingAnEdgeSplitItAtTheSamePoints) {
    // A long thin triangle and a broad one share the edge along x under a lamp: whatever else each
    // splits, both must end with the same points on that edge, or the seam shows pixel gaps.
    eng::Mesh mesh;
    mesh.vertices = {{{-4, 0, 0}, {0, 1, 0}, {0, 0}},
                     {{4, 0, 0}, {0, 1, 0}, {1, 0}},
                     {{0, 0, 0.3f}, {0, 1, 0}, {0.5f, 1}},
                     {{1, 0, -5}, {0, 1, 0}, {0.5f, -1}}};
    mesh.indices = {0, 2, 1, 0, 1, 3};
    const eng::LightBlock lights = pointLight({0.5f, 1.5f, 0}, 2, 7);
    std::vector<eng::BakedVertex> baked;
    eng::bakeLighting(mesh, eng::Mat4(1), lights, eng::LightBake::kMaxEdge, baked);
    // The first triangle's pieces come first; find where the second's begin by their far corner side.
    std::size_t firstOfSecond = 0;
    for (std::size_t t = 0; t < baked.size(); t += 3)
        if (baked[t].position.z < -1e-6f || baked[t + 1].position.z < -1e-6f || baked[t + 2].position.z < -1e-6f) {
            firstOfSecond = t;
            break;
        }
    ASSERT_GT(firstOfSecond, 0u);
    const auto thin = pointsOn(baked, 0, firstOfSecond, {-4, 0, 0}, {4, 0, 0});
    const auto broad = pointsOn(baked, firstOfSecond, baked.size(), {-4, 0, 0}, {4, 0, 0});
    EXPECT_GT(thin.size(), 4u) << "the edge near the lamp is split";
    EXPECT_EQ(thin, broad);
}

TEST(LightBakeTest, AFloorUnderALampFollowsItsFallOffAndOneOutOfRangeStaysWhole) {
    // A 10 m floor (two triangles) with a lamp 2.5 m over it: the light blended across each baked
    // triangle stays close to what the shader gives at the triangle's middle.
    auto floor = eng::Mesh::plane();
    const eng::LightBlock lamp = pointLight({1, 2.5f, -1}, 2.2f, 7);
    std::vector<eng::BakedVertex> baked;
    eng::bakeLighting(*floor, eng::Mat4(1), lamp, eng::LightBake::kMaxEdge, baked);
    ASSERT_EQ(baked.size() % 3, 0u);
    EXPECT_GT(baked.size(), floor->indices.size());
    float worst = 0;
    for (std::size_t t = 0; t < baked.size(); t += 3) {
        const eng::Vec3 middle = (baked[t].position + baked[t + 1].position + baked[t + 2].position) / 3.0f;
        const float blended = (baked[t].diffuse.r + baked[t + 1].diffuse.r + baked[t + 2].diffuse.r) / 3.0f;
        const float truth = shaderDiffuse(lamp, middle, {0, 1, 0});
        worst = std::max(worst, std::abs(blended - truth) / (truth + 0.08f));
    }
    EXPECT_LT(worst, 0.25f);

    const eng::LightBlock far = pointLight({40, 2.5f, 0}, 2.2f, 7);
    eng::bakeLighting(*floor, eng::Mat4(1), far, eng::LightBake::kMaxEdge, baked);
    EXPECT_EQ(baked.size(), floor->indices.size());
    for (const eng::BakedVertex& v : baked)
        EXPECT_EQ(v.diffuse, eng::Vec3(0));
}

TEST(LightBakeTest, ABakeIsCurrentOnlyWhileThePoseAndTheLightsStayTheSame) {
    auto box = eng::Mesh::box();
    eng::LightBake bake;
    eng::LightBlock lights = pointLight({0, 2, 0}, 1, 5);
    eng::Mat4 model(1);
    for (int i = 0; i <= eng::LightBake::kStillDraws; ++i) {
        EXPECT_FALSE(bake.wantsBake()) << "after " << i << " still draws";
        EXPECT_FALSE(bake.current(box.get(), model, lights));
    }
    ASSERT_TRUE(bake.wantsBake());
    bake.bake(*box);
    EXPECT_TRUE(bake.current(box.get(), model, lights));

    model[3].x = 0.01f; // moved
    EXPECT_FALSE(bake.current(box.get(), model, lights));
    EXPECT_FALSE(bake.wantsBake());
    for (int i = 0; i < eng::LightBake::kStillDraws; ++i)
        bake.current(box.get(), model, lights);
    bake.bake(*box);
    EXPECT_TRUE(bake.current(box.get(), model, lights));

    lights.color[0].r = 0.5f; // a light dimmed
    EXPECT_FALSE(bake.current(box.get(), model, lights));
    lights.count = 0; // or switched off
    EXPECT_FALSE(bake.current(box.get(), model, lights));
}

class LightBakeScene : public test::GlTest {};

TEST_F(LightBakeScene, AStillBoxLooksTheSameBakedAndLitPerPixelAndMovingItLightsItPerPixel) {
    auto* camObject = engine->world().createObject("Camera");
    camObject->transform()->setPosition({0, 1, -4});
    auto* camera = camObject->addComponent<eng::Camera>();
    camera->clearFlags = eng::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    auto* floor = engine->world().createObject("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->transform()->setLocalScale({6, 0.2f, 6});
    auto* r = floor->addComponent<eng::MeshRenderer>();
    r->mesh = eng::Mesh::box();
    r->sharedMaterial = eng::Assets::load<eng::Material>("materials/test_white_lit.json");
    auto* lamp = engine->world().createObject("Lamp");
    lamp->transform()->setPosition({0.5f, 0.8f, 0});
    auto* light = lamp->addComponent<eng::Light>();
    light->intensity = 2;
    light->range = 5;

    frame();
    const auto perPixel = pixels;
    EXPECT_EQ(render->renderer()->bakedDraws(), 0);
    for (int i = 0; i < eng::LightBake::kStillDraws + 2; ++i)
        frame();
    EXPECT_EQ(render->renderer()->bakedDraws(), 1);
    // Blending the light between vertices may shift it by a little (a share of the brightness, as
    // the bake's error bound allows), and split edges may cover an odd silhouette pixel differently.
    int lit = 0, off = 0, silhouette = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int was = perPixel[i], is = pixels[i];
        lit += was > 40;
        if ((was < 4) != (is < 4))
            ++silhouette;
        else
            off += std::abs(is - was) > was / 5 + 8;
    }
    EXPECT_GT(lit, 1000) << "the floor is lit";
    EXPECT_EQ(off, 0);
    EXPECT_LE(silhouette, 10);

    floor->transform()->setPosition({0, -0.6f, 0});
    frame();
    EXPECT_EQ(render->renderer()->bakedDraws(), 0);
}

} // namespace
