/*
 * Registers the material field and blits each source image to the destination through that
 * material, passing null when none is set.
 */
#include "engine/render/material_effect.h"

#include "engine/core/registration.h"
#include "engine/render/graphics.h"

namespace eng {

SN_REGISTER_COMPONENT(MaterialEffect, ImageEffect) {
    r.field("material", &MaterialEffect::material);
}

void MaterialEffect::onRenderImage(RenderTexture& source, RenderTexture& destination) {
    Graphics::blit(source, destination, material.get());
}

} // namespace eng
