#include <memory>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/gl_fixture.h"

// An after-render effect written as a component, the way the game's camera effects are: a
// material made at run time from a shader found by name, parameters pushed every frame, one
// full-screen pass.
class TintEffect : public eng::ImageEffect {
public:
    SN_COMPONENT(TintEffect)
    eng::Color tint{0, 0, 1, 1};
    std::shared_ptr<eng::Material> material;
    int passes = 0;
    int sourceWidth = 0;

    void onEnable() override {
        auto shader = eng::Shader::find("Effects/Tint");
        if (!shader || !shader->isSupported()) return setEnabled(false);
        material = std::make_shared<eng::Material>(shader);
        material->hideAndDontSave = true;
    }
    void onDisable() override { material.reset(); }
    void onRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override {
        ++passes;
        sourceWidth = source.width();
        material->setColor("_TintColor", tint);
        material->setFloat("_LineAmount", 0);
        material->setFloat("_Vignette", 0);
        eng::Graphics::blit(source, destination, material.get());
    }
};

SN_REGISTER_COMPONENT(TintEffect, eng::ImageEffect) {}

namespace {

class EffectTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        box = engine->world().createObject("Box");
        auto* r = box->addComponent<eng::MeshRenderer>();
        r->mesh = eng::Mesh::box();
        r->sharedMaterial = eng::Assets::load<eng::Material>("materials/test_red_unlit.json");
        auto* o = engine->world().createObject("Camera");
        o->transform()->setPosition({0, 0, -5});
        camera = o->addComponent<eng::Camera>();
        camera->clearFlags = eng::Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    eng::GameObject* box = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(EffectTest, EffectComponentProcessesTheCameraImageUntilDisabled) {
    auto* effect = camera->gameObject()->addComponent<TintEffect>();
    frame();
    EXPECT_EQ(effect->passes, 1);
    EXPECT_EQ(effect->sourceWidth, 320);
    auto c = at(160, 90); // the red box, as luminance in blue
    EXPECT_GT(c.b, 90);
    EXPECT_LT(c.r, 20);

    // Parameters pushed in a frame show in that frame.
    effect->tint = {0, 1, 0, 1};
    frame();
    EXPECT_GT(at(160, 90).g, 90);
    EXPECT_LT(at(160, 90).b, 20);

    // Disabled: no pass, the material is freed with its owner's enabling, the image is the scene's.
    std::weak_ptr<eng::Material> made = effect->material;
    effect->setEnabled(false);
    EXPECT_TRUE(made.expired());
    frame();
    EXPECT_EQ(effect->passes, 2);
    EXPECT_GT(at(160, 90).r, 200);
    EXPECT_LT(at(160, 90).g, 20);
}

TEST_F(EffectTest, CameraDrawsIntoATargetThatAMaterialShows) {
    // A second camera films the box into a texture; the main camera looks at a screen showing it.
    camera->transform()->setPosition({0, 0, -50}); // the main camera sees only the screen
    auto* cctvObject = engine->world().createObject("CCTV");
    cctvObject->transform()->setPosition({0, 0, -3});
    auto* cctv = cctvObject->addComponent<eng::Camera>();
    cctv->clearFlags = eng::Camera::ClearFlags::SolidColor;
    cctv->backgroundColor = {0, 0, 1, 1};
    cctv->depth = -1; // before the main camera, which shows its image
    auto target = std::make_shared<eng::RenderTexture>(64, 64);
    cctv->setTargetTexture(target);

    auto* screen = engine->world().createObject("Screen");
    screen->transform()->setPosition({0, 0, -45});
    screen->transform()->setLocalScale({4, 4, 1});
    auto* r = screen->addComponent<eng::MeshRenderer>();
    r->mesh = eng::Mesh::quad();
    // A material of its own on the shader the red box uses too: it must not inherit the box's colour.
    r->sharedMaterial = std::make_shared<eng::Material>(eng::Shader::find("Unlit"));
    r->sharedMaterial->setTexture("_MainTex", target->colorTexture());
    frame();
    EXPECT_GT(at(160, 90).r, 200); // the box in the middle of the feed
    EXPECT_LT(at(160, 90).b, 30);
    EXPECT_GT(at(160, 60).b, 200); // the feed's background above it
    EXPECT_LT(at(5, 5).b, 10);     // the main camera's own background
}

} // namespace
