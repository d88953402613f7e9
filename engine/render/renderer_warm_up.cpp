// The renderer's warm-up while a scene loads (Renderer::warmUp).

#include <algorithm>
#include <tuple>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace eng {

namespace {
bool powerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}
} // namespace

void Renderer::warmUp(const std::vector<MeshRenderer*>& meshes, const std::vector<ImageEffect*>& effects,
                      const std::vector<Light*>& lights, const std::vector<float>& viewScales) {
    if (!gl::hasContext()) return;
    view_ = proj_ = Mat4(1);
    cameraPosition_ = Vec3(0);
    pass_ = nextPass();

    // Each shader, for plain and for skinned meshes (their vertices differ, and so does the
    // pipeline), with each number of lights up to the most that can reach one of its meshes.
    std::vector<WarmMesh> kinds;
    for (MeshRenderer* r : meshes) {
        if (!r->mesh || !r->sharedMaterial || !r->sharedMaterial->shader()) continue;
        const Shader* s = r->sharedMaterial->shader().get();
        const bool skinned = r->skinned() != nullptr;
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const WarmMesh& k) {
            return k.material->shader().get() == s && k.skinned == skinned;
        });
        if (kind == kinds.end())
            kind = kinds.insert(kinds.end(), WarmMesh{r->mesh.get(), r->sharedMaterial.get(), skinned, 0});
        if (s->variantCount() > 1) {
            Bounds world;
            modelMatrix(*r, &world);
            const int most = SceneLights::mostReaching(lights, 2 * glm::length(world.extents()));
            kind->lights = std::max(kind->lights, std::min(most, s->variantCount() - 1));
        }
    }

    warmTargets(kinds, warmBlits(effects, viewScales));
}

void Renderer::warmUpMesh(Mesh& mesh, Material& material, bool skinned, int lights) {
    if (!gl::hasContext() || !material.shader()) return;
    view_ = proj_ = Mat4(1);
    cameraPosition_ = Vec3(0);
    pass_ = nextPass();
    const int most = std::min(lights, material.shader()->variantCount() - 1);
    warmTargets({WarmMesh{&mesh, &material, skinned, most}}, {});
}

// The full-screen passes read a camera's image, of the screen's size at the view scale (no more
// than an effect asks for), and the driver samples an image whose sides are powers of two by other
// code than one whose sides are not: each pass reads a small image of each shape it can be given.
// The plain copy stretches a view drawn at a reduced scale.
std::vector<Renderer::WarmBlit> Renderer::warmBlits(const std::vector<ImageEffect*>& effects,
                                                    const std::vector<float>& viewScales) {
    warmSources_.clear();
    std::vector<std::pair<bool, bool>> shapes;
    std::vector<WarmBlit> blits;
    auto addBlit = [&](std::shared_ptr<Shader> shader, float scale) {
        const std::pair shape{powerOfTwo(RenderScale::pixels(Screen::width(), scale)),
                              powerOfTwo(RenderScale::pixels(Screen::height(), scale))};
        const auto source = std::size_t(std::find(shapes.begin(), shapes.end(), shape) - shapes.begin());
        if (source == shapes.size()) {
            shapes.push_back(shape);
            warmSources_.push_back(
                std::make_unique<RenderTexture>(shape.first ? 4 : 3, shape.second ? 4 : 3));
        }
        auto blit =
            std::find_if(blits.begin(), blits.end(), [&](const WarmBlit& b) { return b.shader == shader; });
        if (blit == blits.end()) blit = blits.insert(blits.end(), WarmBlit{std::move(shader), {}});
        if (std::find(blit->sources.begin(), blit->sources.end(), source) == blit->sources.end())
            blit->sources.push_back(source);
    };
    for (float scale : viewScales) {
        if (scale < 1) addBlit(nullptr, scale);
        for (ImageEffect* e : effects)
            if (auto shader = e->effectShader()) addBlit(std::move(shader), std::min(scale, sourceScale(*e)));
    }
    return blits;
}

void Renderer::warmTargets(const std::vector<WarmMesh>& kinds, const std::vector<WarmBlit>& blits) {
    glFrontFace(GL_CW);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1, 1);
    glScissor(0, 0, 1, 1);
    warmTarget(kinds, blits, false);

    if (!warmImage_) warmImage_ = std::make_unique<RenderTexture>(4, 4);
    if (warmImage_->bind()) {
        glScissor(0, 0, 4, 4);
        warmTarget(kinds, blits, true);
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

void Renderer::warmTarget(const std::vector<WarmMesh>& kinds, const std::vector<WarmBlit>& blits,
                          bool image) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Mesh* plain = nullptr;
    Mesh* skinned = nullptr;
    LightBlock lights;
    for (const WarmMesh& kind : kinds) {
        (kind.skinned ? skinned : plain) = kind.mesh;
        Material& m = *kind.material;
        Shader& s = *m.shader();
        for (int variant = 0; variant <= kind.lights; ++variant) {
            const auto way = std::tuple(m.shader(), variant, kind.skinned, image);
            if (std::find(warmed_.begin(), warmed_.end(), way) != warmed_.end()) continue;
            s.selectVariant(variant);
            if (!m.apply()) break;
            warmed_.push_back(way);
            if (int flag = s.location(Shader::Uniform::Skinned); flag >= 0) glUniform1i(flag, 0);
            lights.count = s.variantCount() > 1 ? variant : 0;
            setCommonUniforms(s, Mat4(1), &lights);
            applyState(s);
            kind.mesh->draw();
        }
    }

    // Both passes of an outline, round a plain and a skinned mesh.
    if (outlineShader_ && outlineShader_->use()) {
        glEnable(GL_STENCIL_TEST);
        for (Mesh* mesh : {plain, skinned}) {
            if (!mesh) continue;
            setCommonUniforms(*outlineShader_, Mat4(1));
            setSilhouetteState(1);
            mesh->draw();
            setRimState(1);
            mesh->draw();
        }
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glCullFace(GL_BACK);
    }
    appliedState_.reset();

    // Billboards of both blends, plain and with an image.
    if (billboardShader_)
        for (bool additive : {false, true})
            for (Texture* image : {static_cast<Texture*>(nullptr), Texture::white().get()}) {
                beginBillboards(additive, image);
                addBillboard(Vec3(0), 0, 0, Color{0, 0, 0, 0});
                flushBillboards();
            }

    if (Material* sky = RenderSettings::skyboxMaterial(); sky && sky->apply()) {
        drawSkyTriangle();
    }

    // Image effects read a camera's image and draw over the whole target; the plain copy
    // stretches a view drawn at a reduced scale over the screen.
    for (const WarmBlit& blit : blits)
        for (std::size_t source : blit.sources) {
            Material through(blit.shader);
            Graphics::blitToBound(*warmSources_[source]->colorTexture(), blit.shader ? &through : nullptr);
        }
}

} // namespace eng
