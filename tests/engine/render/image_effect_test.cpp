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
    float share = 1; // of the camera's resolution, for its image

    float sourceScale() const override { return share; }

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

// An effect that asks for a smaller image gets one, at any view scale, and its pass still covers the
// camera's whole viewport, the box in its middle; so does the last of several effects.
TEST_F(EffectTest, AnEffectReadsAsSmallAnImageAsItAsksForAndFillsTheWholeViewport) {
    auto* effect = camera->gameObject()->addComponent<TintEffect>();
    effect->share = 0.5f;
    struct Case {
        float viewScale;
        int effects;
        int sourceWidth;
    };
    for (Case c : {Case{1, 1, 160}, Case{0.75f, 1, 160}, Case{0.4f, 1, 128}, Case{1, 2, 160}}) {
        if (c.effects == 2) camera->gameObject()->addComponent<TintEffect>()->tint = {0, 1, 0, 1};
        render->viewScale().setFixed(c.viewScale);
        frame();
        EXPECT_EQ(effect->sourceWidth, c.sourceWidth) << c.viewScale;
        const bool green = c.effects == 2; // the second tint, of the first one's blue
        EXPECT_GT(green ? at(160, 90).g : at(160, 90).b, 60) << c.viewScale << ", " << c.effects;
        EXPECT_LT(at(160, 90).r, 20) << c.viewScale;
        // The black background tinted (a fifth of the tint) up to the corners.
        EXPECT_GT(at(2, 2).b + at(2, 2).g, 30) << c.viewScale << ", " << c.effects;
        EXPECT_GT(at(317, 177).b + at(317, 177).g, 30) << c.viewScale << ", " << c.effects;
    }
    render->viewScale().setAdaptive();
}

// A second camera drawing straight onto the screen over what is there tests against the screen's
// depth cleared, though the first camera's image (drawn through its effect) covers every pixel.
TEST_F(EffectTest, ACameraDrawnOverTheScreenAfterAnEffectFindsItsDepthCleared) {
    const int overlay = 5;
    camera->cullingMask.bits &= ~(1u << overlay);
    auto* far = engine->world().createObject("Far box");
    far->setLayer(overlay);
    far->transform()->setPosition({0, 0, 20});
    far->transform()->setLocalScale({4, 4, 1});
    auto* r = far->addComponent<eng::MeshRenderer>();
    r->mesh = eng::Mesh::box();
    r->sharedMaterial = std::make_shared<eng::Material>(eng::Shader::find("Unlit"));
    r->sharedMaterial->setColor("_Color", {0, 1, 0, 1});
    auto* o = engine->world().createObject("Overlay camera");
    o->transform()->setPosition({0, 0, -5});
    auto* second = o->addComponent<eng::Camera>();
    second->clearFlags = eng::Camera::ClearFlags::Nothing;
    second->cullingMask.bits = 1u << overlay;
    second->depth = 1;

    // Without an effect the red box's depth lies on the screen and hides the far green box...
    frame();
    frame();
    EXPECT_GT(at(160, 90).r, 200);
    // ...drawn through an effect, the red box's depth is the effect's image's, not the screen's.
    auto* effect = camera->gameObject()->addComponent<TintEffect>();
    effect->tint = {1, 0, 0, 1};
    frame();
    EXPECT_GT(at(160, 90).g, 200);
    EXPECT_LT(at(160, 90).r, 20);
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

    // Through an effect that reads half the image, the last pass writes into the target too.
    auto* effect = cctvObject->addComponent<TintEffect>();
    effect->share = 0.5f;
    frame();
    EXPECT_EQ(effect->sourceWidth, 32);
    EXPECT_GT(at(160, 90).b, 90); // the box, tinted, in the middle of the feed
    EXPECT_LT(at(160, 90).r, 20);
}

} // namespace
