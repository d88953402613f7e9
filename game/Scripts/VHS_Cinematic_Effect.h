#pragma once

#include <memory>
#include <string_view>

#include "engine/input/key.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

// The cheap security-camera look of a CCTV camera: noise, scan lines, colour fringing, jitter,
// contrast, desaturation, a dark edge and a green night-vision mode. Its camera's image is drawn
// through a material of its own, made when it is enabled and freed when it is disabled.
class VHS_Cinematic_Effect : public eng::ImageEffect {
public:
    SN_COMPONENT(VHS_Cinematic_Effect)

    static constexpr std::string_view DefaultShaderName = "Hidden/CheapCamera_BuiltIn";
    // A cheap camera's footage is soft: its camera draws the scene at half the screen's resolution
    // (a quarter of the pixels), and the tape's grain, lines and fringes are drawn over it at the
    // screen's.
    static constexpr float kFootageScale = 0.5f;

    std::shared_ptr<eng::Shader> shader;
    std::shared_ptr<eng::Material> mat;
    float intensity = 1;
    float noiseAmount = 0.15f;
    float noiseSpeed = 3;
    float blockSize = 260;
    float lineAmount = 0.18f;
    float lineDensity = 720;
    float lineSpeed = 0.6f;
    float chroma = 0.6f;
    float jitter = 0.06f;
    float jitterSpeed = 7;
    float contrast = 1.15f;
    float brightness = 1;
    float desaturate = 0.25f;
    float vignette = 0.35f;
    float vignettePower = 2.2f;
    float nightVision = 0;
    float nightVisionIntensity = 1.6f;
    bool allowKeyboardToggle = true;
    eng::Key toggleKey = eng::Key::N;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onUpdate() override;
    void onRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;
    float sourceScale() const override { return kFootageScale; }
    // The shader set, or the one it looks up by name when it is enabled.
    std::shared_ptr<eng::Shader> effectShader() override {
        return shader ? shader : eng::Shader::find(DefaultShaderName);
    }

    // Finds the shader and makes the material; on failure logs why and disables the effect.
    bool EnsureMaterial();
    void Cleanup();
    void ToggleNightVision();
    // The one rule of every night-vision switch: above half is on, so it goes off; else on.
    static float flipped(float nightVision) { return nightVision > 0.5f ? 0.0f : 1.0f; }
};
