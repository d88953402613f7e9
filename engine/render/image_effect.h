#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace eng {

class Shader;

// The after-render step of a camera: a component on the camera's object that receives the
// camera's image (source) and writes the processed image into destination, usually with
// Graphics::blit through a material. Several effects on one camera run in component order, each
// reading the previous one's output; the last one writes into the camera's target (its viewport on
// the screen, or its target texture), which may be larger than the image it reads. Not called
// while disabled; without any effect the camera draws straight to its target.
class ImageEffect : public Component {
public:
    SN_COMPONENT(ImageEffect)

    // The default copies the image unchanged.
    virtual void onRenderImage(RenderTexture& source, RenderTexture& destination);
    // The share of its camera's resolution the camera's image needs to be drawn at for this effect
    // (1, the default: all of it; a low-fi look needs less). The camera draws its image no larger
    // than the smallest share its effects ask for, and the last effect stretches it over the
    // camera's target.
    virtual float sourceScale() const { return 1; }
    // The shader it draws through, so that loading its scene can prepare it before the effect
    // first shows (Renderer::warmUp); null when there is none to prepare.
    virtual std::shared_ptr<Shader> effectShader() { return nullptr; }
};

} // namespace eng
