/*
 * Registers the image effect component without fields and makes its default pass a plain copy.
 */
#include "engine/render/image_effect.h"

#include "engine/core/registration.h"
#include "engine/render/graphics.h"

namespace eng {

SN_REGISTER_COMPONENT(ImageEffect, Component) {}

void ImageEffect::onRenderImage(RenderTexture& source, RenderTexture& destination) {
    Graphics::blit(source, destination);
}

} // namespace eng
