/*
 * Draws an image over the whole viewport with a single triangle. A blit binds its target, applies
 * a material, hands it the image and its size, and ends in the triangle draw. The triangle's
 * buffers and the copying material are made on first use and shared by later calls.
 */
#include "engine/render/graphics.h"

#include "engine/core/engine.h"
#include "engine/render/gl.h"

namespace eng {

namespace {
struct FullScreen {
    unsigned vao = 0, vbo = 0, generation = 0;
    std::shared_ptr<Shader> blit;
    std::shared_ptr<Material> copy;
};
FullScreen& fs() {
    static FullScreen f;
    return f;
}
} // namespace

float Graphics::shaderTime() {
    return Engine::exists() ? Engine::current().time().time() : 0.0f;
}

void Graphics::drawFullScreenTriangle() {
    if (!gl::hasContext()) return;
    FullScreen& f = fs();
    // A new generation means a new GL context, where the old names mean nothing, so the buffers
    // are made again.
    if (!f.vao || f.generation != gl::generation()) {
        // The corners reach to 3 so that the slanted edge passes through (1, 1) and the square
        // from -1 to 1 is covered.
        const float verts[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
        glGenVertexArrays(1, &f.vao);
        glGenBuffers(1, &f.vbo);
        f.generation = gl::generation();
        glBindVertexArray(f.vao);
        glBindBuffer(GL_ARRAY_BUFFER, f.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof verts, verts, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    }
    glBindVertexArray(f.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Graphics::blitToBound(const Texture& source, Material* material) {
    FullScreen& f = fs();
    if (!material) {
        if (!f.copy) {
            if (!f.blit) f.blit = Shader::find("Hidden/Blit");
            if (!f.blit) return;
            f.copy = std::make_shared<Material>(f.blit);
        }
        material = f.copy.get();
    }
    if (!material->apply()) return;
    Shader& s = *material->shader();
    auto& tex = const_cast<Texture&>(source);
    glActiveTexture(GL_TEXTURE0 + 7);
    glBindTexture(GL_TEXTURE_2D, tex.glName());
    glUniform1i(s.location("_MainTex"), 7);
    glActiveTexture(GL_TEXTURE0);
    int texel = s.location("_MainTex_TexelSize");
    if (texel >= 0)
        glUniform4f(texel, 1.0f / tex.width(), 1.0f / tex.height(), float(tex.width()), float(tex.height()));
    if (int t = s.location("u_time"); t >= 0) glUniform1f(t, shaderTime());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    drawFullScreenTriangle();
    // Depth writes come back on, as glClear obeys the mask too; depth test, culling and blending
    // stay off for the caller.
    glDepthMask(GL_TRUE);
}

void Graphics::blit(RenderTexture& source, RenderTexture& destination, Material* material) {
    if (!destination.bind()) return;
    blitToBound(*source.colorTexture(), material);
}

} // namespace eng
