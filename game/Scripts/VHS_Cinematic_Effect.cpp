/*
 * Draws the camera image through a shader material whose life follows the component's. onEnable
 * has EnsureMaterial find the shader and build the material, onRenderImage copies the fields into
 * it and draws with it, and onDisable and onDestroy release it through Cleanup. ToggleNightVision
 * changes only the nightVision field, which reaches the shader at the next render. Without a
 * usable shader the component switches itself off.
 */
#include "game/Scripts/VHS_Cinematic_Effect.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"

SN_REGISTER_COMPONENT(VHS_Cinematic_Effect, eng::ImageEffect) {
    r.field("shader", &VHS_Cinematic_Effect::shader);
    r.field("intensity", &VHS_Cinematic_Effect::intensity);
    r.field("noiseAmount", &VHS_Cinematic_Effect::noiseAmount);
    r.field("noiseSpeed", &VHS_Cinematic_Effect::noiseSpeed);
    r.field("blockSize", &VHS_Cinematic_Effect::blockSize);
    r.field("lineAmount", &VHS_Cinematic_Effect::lineAmount);
    r.field("lineDensity", &VHS_Cinematic_Effect::lineDensity);
    r.field("lineSpeed", &VHS_Cinematic_Effect::lineSpeed);
    r.field("chroma", &VHS_Cinematic_Effect::chroma);
    r.field("jitter", &VHS_Cinematic_Effect::jitter);
    r.field("jitterSpeed", &VHS_Cinematic_Effect::jitterSpeed);
    r.field("contrast", &VHS_Cinematic_Effect::contrast);
    r.field("brightness", &VHS_Cinematic_Effect::brightness);
    r.field("desaturate", &VHS_Cinematic_Effect::desaturate);
    r.field("vignette", &VHS_Cinematic_Effect::vignette);
    r.field("vignettePower", &VHS_Cinematic_Effect::vignettePower);
    r.field("nightVision", &VHS_Cinematic_Effect::nightVision);
    r.field("nightVisionIntensity", &VHS_Cinematic_Effect::nightVisionIntensity);
    r.field("allowKeyboardToggle", &VHS_Cinematic_Effect::allowKeyboardToggle);
    r.field("toggleKey", &VHS_Cinematic_Effect::toggleKey);
    r.method("ToggleNightVision", &VHS_Cinematic_Effect::ToggleNightVision);
}

void VHS_Cinematic_Effect::onEnable() {
    EnsureMaterial();
}

void VHS_Cinematic_Effect::onDisable() {
    Cleanup();
}

void VHS_Cinematic_Effect::onDestroy() {
    Cleanup();
}

bool VHS_Cinematic_Effect::EnsureMaterial() {
    // A shader set in the scene wins; the lookup by name runs only when none is set, and its
    // result is kept in the field for later calls.
    if (!shader) shader = eng::Shader::find(DefaultShaderName);
    if (!shader) {
        eng::Log::error("Shader not found: " + std::string(DefaultShaderName));
    } else if (!shader->isSupported()) {
        eng::Log::error("Shader not supported on this device/platform: " + shader->shaderName());
    } else {
        // A material is bound to the shader it was made with, so one left from another shader is
        // dropped here and rebuilt below. When the shader is the same, the material is reused.
        if (mat && mat->shader() != shader) Cleanup();
        if (!mat) {
            mat = std::make_shared<eng::Material>(shader);
            mat->hideAndDontSave = true;
        }
        return true;
    }
    // Both failure branches end here: the effect is off and holds no material, so a false result
    // never leaves a half-made state.
    setEnabled(false);
    Cleanup();
    return false;
}

void VHS_Cinematic_Effect::Cleanup() {
    // Resetting an empty pointer does nothing, so repeated calls from disable, destroy and a
    // failed EnsureMaterial are harmless.
    mat.reset();
}

void VHS_Cinematic_Effect::onUpdate() {
    if (allowKeyboardToggle && eng::input().getKeyDown(toggleKey)) ToggleNightVision();
}

void VHS_Cinematic_Effect::ToggleNightVision() {
    // The result is exactly 0 or 1 even from a value in between: 0.3 and 0.5 become 1, 0.8 becomes
    // 0.
    nightVision = flipped(nightVision);
}

void VHS_Cinematic_Effect::onRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    // The destination must still be filled when there is no material, so the source is copied
    // across unchanged.
    if (!enabled() || !mat) {
        eng::Graphics::blit(source, destination);
        return;
    }
    // The values are sent on every render, so a field changed while the game runs needs no further
    // call to take effect.
    mat->setFloat("_Intensity", intensity);
    mat->setFloat("_NoiseAmount", noiseAmount);
    mat->setFloat("_NoiseSpeed", noiseSpeed);
    mat->setFloat("_BlockSize", blockSize);
    mat->setFloat("_LineAmount", lineAmount);
    mat->setFloat("_LineDensity", lineDensity);
    mat->setFloat("_LineSpeed", lineSpeed);
    mat->setFloat("_Chroma", chroma);
    mat->setFloat("_Jitter", jitter);
    mat->setFloat("_JitterSpeed", jitterSpeed);
    mat->setFloat("_Contrast", contrast);
    mat->setFloat("_Brightness", brightness);
    mat->setFloat("_Desaturate", desaturate);
    mat->setFloat("_Vignette", vignette);
    mat->setFloat("_VignettePower", vignettePower);
    mat->setFloat("_NightVision", nightVision);
    mat->setFloat("_NVIntensity", nightVisionIntensity);
    eng::Graphics::blit(source, destination, mat.get());
}
