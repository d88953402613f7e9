// The renderer's warm-up while a scene loads (Renderer::warmUp).

#include <algorithm>
#include <tuple>

#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace eng {

void Renderer::warmUp(const std::vector<MeshRenderer*>& meshes, const std::vector<std::shared_ptr<Shader>>& effects) {
    if (!gl::hasContext()) return;
    view_ = proj_ = Mat4(1);
    cameraPosition_ = Vec3(0);
    pass_ = nextPass();
    glFrontFace(GL_CW);
    glEnable(GL_SCISSOR_TEST);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1, 1);
    glScissor(0, 0, 1, 1);
    warmTarget(meshes, effects);

    if (!warmImage_) warmImage_ = std::make_unique<RenderTexture>(4, 4);
    if (warmImage_->bind()) {
        glScissor(0, 0, 4, 4);
        warmTarget(meshes, effects);
    }

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    appliedState_.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
}

void Renderer::warmTarget(const std::vector<MeshRenderer*>& meshes,
                          const std::vector<std::shared_ptr<Shader>>& effects) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Each shader with each number of lights, for a plain and for a skinned mesh (their vertices
    // differ, and so does the pipeline), once.
    std::vector<std::tuple<const Shader*, int, bool>> done;
    MeshRenderer* plain = nullptr;
    MeshRenderer* skinned = nullptr;
    LightBlock lights;
    for (MeshRenderer* r : meshes) {
        if (!r->mesh || !r->sharedMaterial || !r->sharedMaterial->shader()) continue;
        const bool isSkinned = r->skinned() != nullptr;
        (isSkinned ? skinned : plain) = r;
        Material& m = *r->sharedMaterial;
        Shader& s = *m.shader();
        for (int variant = 0; variant < s.variantCount(); ++variant) {
            if (std::find(done.begin(), done.end(), std::tuple(&s, variant, isSkinned)) != done.end()) continue;
            done.emplace_back(&s, variant, isSkinned);
            s.selectVariant(variant);
            if (!m.apply()) break;
            if (int flag = s.location(Shader::Uniform::Skinned); flag >= 0) glUniform1i(flag, 0);
            lights.count = s.variantCount() > 1 ? variant : 0;
            setCommonUniforms(s, Mat4(1), &lights);
            applyState(s);
            r->mesh->draw();
        }
    }

    // Both passes of an outline, round a plain and a skinned mesh.
    if (outlineShader_ && outlineShader_->use()) {
        glEnable(GL_STENCIL_TEST);
        for (MeshRenderer* r : {plain, skinned}) {
            if (!r) continue;
            setCommonUniforms(*outlineShader_, Mat4(1));
            setSilhouetteState(1);
            r->mesh->draw();
            setRimState(1);
            r->mesh->draw();
        }
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glCullFace(GL_BACK);
    }
    appliedState_.reset();

    // Billboards of both blends, plain and with an image.
    for (bool additive : {false, true})
        if (billboardShader_)
        for (Texture* image : {static_cast<Texture*>(nullptr), Texture::white().get()}) {
            beginBillboards(additive, image);
            addBillboard(Vec3(0), 0, 0, Color{0, 0, 0, 0});
            flushBillboards();
        }

    if (Material* sky = RenderSettings::skyboxMaterial(); sky && sky->apply()) {
        drawSkyTriangle();
    }

    // Image effects read an image and draw over the whole target; the plain copy stretches a view
    // drawn at a reduced scale over the screen.
    for (const auto& s : effects) {
        Material through(s);
        Graphics::blitToBound(*Texture::white(), &through);
    }
    Graphics::blitToBound(*Texture::white());
}

} // namespace eng
