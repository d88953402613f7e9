#pragma once

#include <memory>

#include "engine/render/image_effect.h"
#include "engine/render/material.h"

namespace eng {

// An image effect that draws the camera's image through a material asset, its parameters as the
// asset sets them (a tint, a blur, the look of a monitor feed).
class MaterialEffect : public ImageEffect {
public:
    SN_COMPONENT(MaterialEffect)

    std::shared_ptr<Material> material;

    void onRenderImage(RenderTexture& source, RenderTexture& destination) override;
    std::shared_ptr<Shader> effectShader() override { return material ? material->shader() : nullptr; }
};

} // namespace eng
