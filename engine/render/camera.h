#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/types.h"
#include "engine/render/render_texture.h"

namespace eng {

class ImageEffect;

// Draws the scene from its object's pose (looking along the object's +Z). Enabled cameras draw in
// order of depth, each into its viewport of the screen or into its target texture; the image
// effects on the camera's object then process its image (see ImageEffect).
class Camera : public Component {
public:
    SN_COMPONENT(Camera)

    enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Vec4 rect{0, 0, 1, 1}; // viewport: x, y (from the bottom left), width, height, in 0..1
    float depth = 0;       // lower draws first
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.02f, 0.02f, 0.05f, 1};
    LayerMask cullingMask;

    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

    // The enabled camera tagged "MainCamera" (the first one enabled), or null.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    void setTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }

    // The size in pixels of what it draws: its target, or its share of the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // Screen pixels from the bottom left, z the distance along the view axis.
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The enabled image effects on this object, in component order (reused storage).
    const std::vector<ImageEffect*>& imageEffects();

private:
    std::shared_ptr<RenderTexture> target_;
    std::vector<ImageEffect*> effects_;
};

} // namespace eng
