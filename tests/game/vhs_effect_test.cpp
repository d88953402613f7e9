/*
 * Tests drive the effect at three depths: on an inactive camera with fields set by hand, through
 * engine frames with injected keys, and through real drawing with pixels read back. The tests
 * share one order of work: the camera object is made inactive, the effect is added and its fields
 * are set, and only then is the object activated, because activation is what runs the effect's
 * set-up. Set-up either leaves a material that matches the shader, or logs a reason and disables
 * the component. The image tests then change fields and draw another frame, since the fields reach
 * the material only when a frame is drawn.
 */
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "game/Scripts/VHS_Cinematic_Effect.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/gl_fixture.h"

namespace {

// The CCTV camera's video-tape look: its material, its set-up failures and its night vision.
class VhsEffectTest : public test::GameTest {
protected:
    // An effect on an inactive camera object, so a test can prepare it before it is enabled.
    VHS_Cinematic_Effect* makeEffect() {
        camera = make("CCTV View");
        // Deactivated before the effect is added, otherwise its set-up would run inside
        // addComponent and a test could no longer choose the shader first.
        camera->setActive(false);
        camera->addComponent<eng::Camera>();
        return camera->addComponent<VHS_Cinematic_Effect>();
    }
    eng::GameObject* camera = nullptr;
};

TEST_F(VhsEffectTest, EnablingFindsTheShaderByNameAndMakesAHiddenMaterialThatDisablingFrees) {
    VHS_Cinematic_Effect* effect = makeEffect();
    camera->setActive(true);
    ASSERT_TRUE(effect->mat);
    EXPECT_EQ(effect->shader->shaderName(), "Hidden/CheapCamera_BuiltIn");
    EXPECT_EQ(effect->mat->shader(), effect->shader);
    EXPECT_TRUE(effect->mat->hideAndDontSave);

    // Holding the first material keeps its address in use, so the inequality below proves that a
    // new one was made and not merely that memory was reused.
    std::shared_ptr<eng::Material> first = effect->mat;
    effect->setEnabled(false);
    EXPECT_FALSE(effect->mat);
    effect->setEnabled(true);
    ASSERT_TRUE(effect->mat);
    EXPECT_NE(effect->mat, first);
}

TEST_F(VhsEffectTest, AShaderAlreadySetIsUsedAndAChangedShaderGetsANewMaterial) {
    VHS_Cinematic_Effect* effect = makeEffect();
    std::shared_ptr<eng::Shader> blit = eng::Shader::find("Hidden/Blit");
    // Set before activation, so set-up has a shader in hand and the lookup by name must not
    // replace it.
    effect->shader = blit;
    camera->setActive(true);
    ASSERT_TRUE(effect->mat);
    EXPECT_EQ(effect->mat->shader(), blit);

    std::shared_ptr<eng::Material> old = effect->mat;
    effect->shader = eng::Shader::find("Effects/Tint");
    // Called directly, with no frame between, so the swap is seen to come from this call: the
    // material still belongs to the old shader and has to be rebuilt.
    EXPECT_TRUE(effect->EnsureMaterial());
    EXPECT_NE(effect->mat, old);
    EXPECT_EQ(effect->mat->shader(), effect->shader);
}

TEST_F(VhsEffectTest, AShaderThatDoesNotBuildDisablesTheEffect) {
    VHS_Cinematic_Effect* effect = makeEffect();
    effect->shader = std::make_shared<eng::Shader>("no stages in here");
    camera->setActive(true);
    EXPECT_TRUE(eng::Log::contains("Shader not supported on this device/platform: "));
    EXPECT_FALSE(effect->enabled());
    EXPECT_FALSE(effect->mat);
}

TEST_F(VhsEffectTest, TheFlipGoesOnUpToHalfAndOffAboveIt) {
    VHS_Cinematic_Effect* effect = makeEffect();
    struct Case {
        float before, after;
    };
    // The tie is part of the rule: 0.5 has an exact float value and counts as off, so it goes to
    // 1, while 0.6 counts as on and goes to 0. The camera stays inactive, so the flip must work
    // without a material.
    for (Case c : {Case{0, 1}, Case{0.4f, 1}, Case{0.5f, 1}, Case{0.6f, 0}, Case{1, 0}}) {
        effect->nightVision = c.before;
        effect->ToggleNightVision();
        EXPECT_EQ(effect->nightVision, c.after) << c.before;
    }
}

TEST_F(VhsEffectTest, TheToggleKeyFlipsNightVisionOnlyWhileAllowed) {
    VHS_Cinematic_Effect* effect = makeEffect();
    camera->setActive(true);
    // One frame with the key down and one with it up, so the next tap is a new press. It also
    // shows that a press flips once: a second flip in the release frame would bring 1 back to 0.
    auto tap = [&] {
        eng::input().injectKey(eng::Key::N, true);
        frame();
        eng::input().injectKey(eng::Key::N, false);
        frame();
    };
    tap();
    EXPECT_EQ(effect->nightVision, 1.0f);
    effect->allowKeyboardToggle = false;
    tap();
    // Still 1 from the first tap; a flip here would have given 0.
    EXPECT_EQ(effect->nightVision, 1.0f);
}

// Assets without the effect's shader, as a build that left it out.
class VhsEffectWithoutShaderTest : public test::EngineTest {};

TEST_F(VhsEffectWithoutShaderTest, AMissingShaderIsReportedAndTheEffectDisablesItself) {
    eng::GameObject* camera = engine->world().createObject("CCTV View");
    camera->setActive(false);
    auto* effect = camera->addComponent<VHS_Cinematic_Effect>();
    camera->setActive(true);
    EXPECT_TRUE(eng::Log::contains("Shader not found: Hidden/CheapCamera_BuiltIn"));
    EXPECT_FALSE(effect->enabled());
    EXPECT_FALSE(effect->mat);
}

// What the camera shows through the effect, drawn for real.
class VhsEffectImageTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the lines below would go on to use an engine that may not be there.
        if (IsSkipped()) return;
        view = engine->world().createObject("CCTV View");
        view->setActive(false);
        auto* camera = view->addComponent<eng::Camera>();
        camera->clearFlags = eng::Camera::ClearFlags::SolidColor;
        // 0.4 of 255 is 102, the level the tests below expect wherever the effect leaves the
        // picture alone.
        camera->backgroundColor = {0.4f, 0.4f, 0.4f, 1};
        effect = view->addComponent<VHS_Cinematic_Effect>();
    }
    // The mean colour over the middle of the picture (the grain averages out).
    eng::Vec3 meanColour() {
        // Draws first, so a field changed just before the call already shows in the result.
        frame();
        eng::Vec3 sum{0};
        int n = 0;
        // Every second pixel of the middle half each way: a height of 720 gives rows 180 to 538.
        // The edges, where the vignette would weigh most, stay out of the mean.
        for (int y = height / 4; y < height * 3 / 4; y += 2)
            for (int x = width / 4; x < width * 3 / 4; x += 2) {
                test::Rgb c = at(x, y);
                sum += eng::Vec3(c.r, c.g, c.b);
                ++n;
            }
        return sum / float(n);
    }
    eng::GameObject* view = nullptr;
    VHS_Cinematic_Effect* effect = nullptr;
};

TEST_F(VhsEffectImageTest, NightVisionTurnsThePictureBrightGreen) {
    view->setActive(true);
    const eng::Vec3 normal = meanColour();
    // The ordinary look must stay close to grey, or the green measured next could not be put down
    // to night vision.
    EXPECT_NEAR(normal.g, normal.r, 12);
    effect->nightVision = 1;
    const eng::Vec3 night = meanColour(); // the next frame shows the change
    EXPECT_GT(night.g, 2.5f * night.r);
    EXPECT_GT(night.g, 1.3f * normal.g);
    // nightVision stays at 1, so the drop in green comes from the night vision's own intensity.
    effect->nightVisionIntensity = 0.5f;
    EXPECT_LT(meanColour().g, 0.7f * night.g);
}

TEST_F(VhsEffectImageTest, IntensityMixesTheLookOverTheCleanPictureAndBrightnessScalesIt) {
    view->setActive(true);
    // At zero the effect still runs but must hand the camera's picture through, so the mean is the
    // background's 102.
    effect->intensity = 0;
    const eng::Vec3 clean = meanColour();
    EXPECT_NEAR(clean.r, 102, 3);
    EXPECT_NEAR(clean.b, 102, 3);
    effect->intensity = 1;
    effect->brightness = 0.5f;
    // With clean at about 102, red has to fall below about 82.
    EXPECT_LT(meanColour().r, 0.8f * clean.r);
}

TEST_F(VhsEffectImageTest, EachFrameSetsAllSeventeenParametersFromTheFields) {
    view->setActive(true);
    // Paired by index with the names below: a new parameter needs an entry at the same place in
    // both arrays and a higher count in both loops.
    float* fields[] = {&effect->intensity,
                       &effect->noiseAmount,
                       &effect->noiseSpeed,
                       &effect->blockSize,
                       &effect->lineAmount,
                       &effect->lineDensity,
                       &effect->lineSpeed,
                       &effect->chroma,
                       &effect->jitter,
                       &effect->jitterSpeed,
                       &effect->contrast,
                       &effect->brightness,
                       &effect->desaturate,
                       &effect->vignette,
                       &effect->vignettePower,
                       &effect->nightVision,
                       &effect->nightVisionIntensity};
    const char* names[] = {"_Intensity",   "_NoiseAmount", "_NoiseSpeed", "_BlockSize", "_LineAmount",
                           "_LineDensity", "_LineSpeed",   "_Chroma",     "_Jitter",    "_JitterSpeed",
                           "_Contrast",    "_Brightness",  "_Desaturate", "_Vignette",  "_VignettePower",
                           "_NightVision", "_NVIntensity"};
    // Each field gets its own value, from 0.01 for _Intensity to 0.17 for _NVIntensity, so two
    // parameters swapped by mistake would both fail.
    for (int i = 0; i < 17; ++i)
        *fields[i] = 0.01f * float(i + 1);
    frame();
    ASSERT_TRUE(effect->mat);
    // The -1 lies outside the values written, so a parameter that was not set cannot pass for one
    // that was.
    for (int i = 0; i < 17; ++i)
        EXPECT_FLOAT_EQ(effect->mat->getFloat(names[i], -1), 0.01f * float(i + 1)) << names[i];
}

TEST_F(VhsEffectImageTest, AFailedSetUpLeavesThePictureUnchanged) {
    effect->shader = std::make_shared<eng::Shader>("no stages in here");
    // Asks for the most visible look, so an effect that still drew would turn the picture green
    // and miss the 102 expected below.
    effect->nightVision = 1;
    view->setActive(true);
    const eng::Vec3 picture = meanColour();
    EXPECT_FALSE(effect->enabled());
    EXPECT_NEAR(picture.r, 102, 3);
    EXPECT_NEAR(picture.g, 102, 3);
}

} // namespace
