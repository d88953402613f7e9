#pragma once

#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace eng {

// Full-screen passes.
class Graphics {
public:
    // Draws source into destination in one full-screen pass through the material, whose shader
    // reads the image from the sampler "_MainTex" (with "_MainTex_TexelSize" = 1/w, 1/h, w, h).
    // Without a material the image is copied.
    static void blit(RenderTexture& source, RenderTexture& destination, Material* material = nullptr);
    // The same into the bound framebuffer and viewport.
    static void blitToBound(const Texture& source, Material* material = nullptr);
    // One triangle covering the viewport (attribute a_position in clip space); for shaders that
    // set their own uniforms.
    static void drawFullScreenTriangle();
    // Game time, unscaled time and delta, set on every shader the renderer uses ("u_time").
    static float shaderTime();
};

} // namespace eng
