#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/matrix.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/stable_order.h"

namespace eng {

namespace {
constexpr int kTransparentQueue = 2500;
// Numbers each camera's pass, across every renderer of the process: programs are shared assets,
// and one keeps the view's values of the pass it last drew in.
std::uint64_t g_lastPass = 0;
constexpr int kTemporaryIdleFrames = 120;

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

void setMat4(Shader& s, const char* name, const Mat4& m) {
    if (int loc = s.location(name); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void setFloat(Shader& s, const char* name, float v) {
    if (int loc = s.location(name); loc >= 0) glUniform1f(loc, v);
}

bool visible(Camera& camera, const GameObject& object) {
    return camera.cullingMask.contains(object.layer());
}
} // namespace

Renderer::Renderer() {
    outlineShader_ = Shader::find("Hidden/Outline");
    billboardShader_ = Shader::find("Hidden/Billboard");
    billboardVerts_.reserve(kBillboardBatch * kBillboardFloats);
    // Compiled now, not in the frame where the first outline or particle shows (a particle system
    // switched on long after the scene loaded).
    for (Shader* s : {outlineShader_.get(), billboardShader_.get()})
        if (s) s->isSupported();
}

Renderer::~Renderer() {
    if (billboardVao_ && generation_ == gl::generation()) {
        glDeleteVertexArrays(1, &billboardVao_);
        glDeleteBuffers(1, &billboardVbo_);
    }
}

RenderTexture& Renderer::temporary(int width, int height) {
    for (auto& t : temporaries_)
        if (!t.used && t.texture->width() == width && t.texture->height() == height) {
            t.used = true;
            return *t.texture;
        }
    temporaries_.push_back({std::make_unique<RenderTexture>(width, height), true, 0});
    return *temporaries_.back().texture;
}

void Renderer::renderCameras(float viewScale) {
    viewScale_ = viewScale;
    ++frame_;
    drawCalls_ = 0;
    for (auto& t : temporaries_)
        t.used = false;

    // The scene's environment and the first lights.
    RenderSettings* settings = RenderSettings::active();
    ambient_ = settings ? rgb(settings->ambientLight) : Vec3(0.08f, 0.08f, 0.12f);
    fogDensity_ = settings && settings->fog ? settings->fogDensity : 0.0f;
    fogColor_ = settings ? rgb(settings->fogColor) : Vec3(0);
    lights_.gather();

    cameras_ = Camera::allCameras();
    stableOrder(cameras_, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (!screenCovered()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::width(), Screen::height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) renderCamera(*c);
    // Images of a size no longer drawn (the view scale or the window changed) are let go after a
    // while; one left idle for a frame or two (a camera switched off and on) is kept.
    for (auto& t : temporaries_)
        t.idleFrames = t.used ? 0 : t.idleFrames + 1;
    std::erase_if(temporaries_, [](const Temporary& t) { return t.idleFrames > kTemporaryIdleFrames; });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
}

float Renderer::imageScale(const Camera& camera, const std::vector<ImageEffect*>& effects) const {
    float scale = camera.targetTexture() ? 1.0f : viewScale_;
    for (ImageEffect* e : effects)
        scale = std::min(scale, sourceScale(*e));
    return scale;
}

float Renderer::sourceScale(const ImageEffect& effect) {
    return std::clamp(effect.sourceScale(), 0.1f, 1.0f);
}

// The first camera drawn to the screen covers it whole and writes every pixel (through an image,
// which is stretched or drawn through an effect over its viewport, or with a clear of its own), and
// none after it draws straight onto the screen over the depth left there: the screen's own clear
// would be a full-screen pass that nothing sees.
bool Renderer::screenCovered() {
    bool first = true;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled() || c->targetTexture()) continue;
        const auto& effects = c->imageEffects();
        const bool throughImage = !effects.empty() || imageScale(*c, effects) < 1;
        if (first) {
            const Vec4 r = c->rect;
            if (r.x > 0 || r.y > 0 || r.x + r.z < 1 || r.y + r.w < 1) return false;
            if (!throughImage && c->clearFlags != Camera::ClearFlags::Skybox &&
                c->clearFlags != Camera::ClearFlags::SolidColor)
                return false;
            first = false;
        } else if (!throughImage && c->clearFlags == Camera::ClearFlags::Nothing) {
            return false;
        }
    }
    return !first;
}

void Renderer::renderCamera(Camera& camera) {
    const int w = camera.pixelWidth(), h = camera.pixelHeight();
    const int x = int(camera.rect.x * Screen::width() + 0.5f),
              y = int(camera.rect.y * Screen::height() + 0.5f);
    auto bindTarget = [&] {
        if (camera.targetTexture()) {
            camera.targetTexture()->bind();
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
    };

    const auto& effects = camera.imageEffects();
    // A camera drawing to the screen at a reduced view scale, or behind effects that ask for less
    // than its resolution, draws into a smaller image first.
    const float scale = imageScale(camera, effects);
    if (effects.empty() && scale >= 1) {
        bindTarget();
        glEnable(GL_SCISSOR_TEST);
        drawScene(camera);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const int sw = scale < 1 ? RenderScale::pixels(w, scale) : w;
    const int sh = scale < 1 ? RenderScale::pixels(h, scale) : h;
    RenderTexture* source = &temporary(sw, sh);
    source->bind();
    glScissor(0, 0, sw, sh);
    glEnable(GL_SCISSOR_TEST);
    drawScene(camera);
    glDisable(GL_SCISSOR_TEST);
    if (effects.empty()) {
        bindTarget();
        Graphics::blitToBound(*source->colorTexture());
        return;
    }
    // The last effect draws straight into the camera's target, stretching the image it reads over
    // it, so that no copy follows it (an effect never reads its destination).
    for (std::size_t i = 0; i + 1 < effects.size(); ++i) {
        RenderTexture& destination = temporary(sw, sh);
        effects[i]->onRenderImage(*source, destination);
        source = &destination;
    }
    if (camera.targetTexture()) {
        effects.back()->onRenderImage(*source, *camera.targetTexture());
    } else {
        screenRegion_.standForScreen(x, y, w, h);
        effects.back()->onRenderImage(*source, screenRegion_);
    }
}

std::uint64_t Renderer::nextPass() {
    return ++g_lastPass;
}

void Renderer::drawScene(Camera& camera) {
    pass_ = nextPass();
    view_ = camera.viewMatrix();
    proj_ = camera.projectionMatrix();
    cameraPosition_ = camera.transform()->position();
    const Mat4 m = glm::transpose(proj_ * view_);
    for (int i = 0; i < 3; ++i) {
        frustum_[2 * i] = m[3] + m[i];
        frustum_[2 * i + 1] = m[3] - m[i];
    }

    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::SolidColor:
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Nothing:
        break;
    }
    // Left-handed world: triangles wound counter-clockwise about their outward normal appear
    // clockwise on screen.
    glFrontFace(GL_CW);

    drawMeshes(camera, false);
    if (camera.clearFlags == Camera::ClearFlags::Skybox) drawSky(camera);
    drawOutlines(camera);
    drawMeshes(camera, true);
    drawBillboards(camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::applyState(const Shader& shader) {
    const DrawState state{shader.ztest(), shader.zwrite(), shader.cull(), int(shader.blend())};
    if (appliedState_ && *appliedState_ == state) return;
    const bool all = !appliedState_;
    const DrawState was = appliedState_.value_or(state);
    appliedState_ = state;
    if (all || state.ztest != was.ztest) {
        if (state.ztest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (all || state.zwrite != was.zwrite) glDepthMask(state.zwrite ? GL_TRUE : GL_FALSE);
    if (all || state.cull != was.cull) {
        if (state.cull) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }
    if (all || state.blend != was.blend) {
        switch (Shader::Blend(state.blend)) {
        case Shader::Blend::Off:
            glDisable(GL_BLEND);
            break;
        case Shader::Blend::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Shader::Blend::Add:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        }
    }
}

void Renderer::setCommonUniforms(Shader& s, const Mat4& model, const LightBlock* lights) {
    using U = Shader::Uniform;
    const LightBlock& l = lights ? *lights : lights_.all();
    if (int loc = s.location(U::Model); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(model));
    if (int loc = s.location(U::NormalMatrix); loc >= 0) {
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(n));
    }
    // The view's values once a pass for each program, not again for every mesh it draws.
    if (s.takeView(pass_)) {
        if (int loc = s.location(U::View); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(view_));
        if (int loc = s.location(U::Proj); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(proj_));
        if (int loc = s.location(U::CameraPos); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(cameraPosition_));
        if (int loc = s.location(U::Ambient); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(ambient_));
        if (int loc = s.location(U::FogColor); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(fogColor_));
        if (int loc = s.location(U::FogDensity); loc >= 0) glUniform1f(loc, fogDensity_);
        if (int loc = s.location(U::Time); loc >= 0) glUniform1f(loc, Graphics::shaderTime());
    }
    // A shader loops over u_lightCount lights, or is the variant built for l.count of them.
    if (int loc = s.location(U::LightCount); loc >= 0) glUniform1i(loc, l.count);
    if (l.count > 0) {
        if (int p = s.location(U::LightPos); p >= 0) glUniform4fv(p, l.count, glm::value_ptr(l.position[0]));
        if (int d = s.location(U::LightDir); d >= 0) glUniform4fv(d, l.count, glm::value_ptr(l.direction[0]));
        if (int c = s.location(U::LightColor); c >= 0) glUniform4fv(c, l.count, glm::value_ptr(l.color[0]));
    }
}

// A posed skinned mesh is drawn with its joint matrices, which carry it into the world, when the
// shader can bend it; otherwise (or in a shader without skinning) at its object's pose.
bool Renderer::setSkinning(Shader& s, MeshRenderer& r) {
    const int flag = s.location(Shader::Uniform::Skinned);
    SkinnedMeshRenderer* skin = r.skinned();
    const bool skinned = flag >= 0 && skin && skin->updatePose(frame_);
    if (flag >= 0) glUniform1i(flag, skinned ? 1 : 0);
    if (skinned)
        if (int loc = s.location(Shader::Uniform::Joints); loc >= 0)
            glUniform4fv(loc, GLsizei(skin->jointRows().size()), glm::value_ptr(skin->jointRows()[0]));
    return skinned;
}

Mat4 Renderer::modelMatrix(MeshRenderer& r, Bounds* world) {
    Transform* t = r.transform();
    const Mat4 model = math::trs(t->position(), t->rotation(), t->lossyScale());
    if (world) {
        SkinnedMeshRenderer* skin = r.skinned();
        *world = skin && skin->updatePose(frame_) ? skin->poseBounds() : r.mesh->bounds().transformed(model);
    }
    return model;
}

bool Renderer::inView(const Bounds& world) const {
    const Vec3 c = world.center(), e = world.extents();
    for (const Vec4& p : frustum_) {
        const float reach = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(Vec3(p), c) + p.w < -reach) return false;
    }
    return true;
}

void Renderer::drawMeshes(Camera& camera, bool transparent) {
    items_.clear();
    // Room for every mesh, so that more of them coming into view does not grow the list mid-scene.
    items_.reserve(LiveList<MeshRenderer>::all().size());
    for (MeshRenderer* r : LiveList<MeshRenderer>::all()) {
        if (!r->mesh || !r->sharedMaterial || !r->sharedMaterial->shader()) continue;
        if (!r->isActiveAndEnabled() || !visible(camera, *r->gameObject())) continue;
        int queue = r->sharedMaterial->shader()->queue();
        if ((queue >= kTransparentQueue) != transparent) continue;
        Bounds world;
        const Mat4 model = modelMatrix(*r, &world);
        // Out of view: not drawn, yet uploaded, so that turning to it later costs no upload.
        if (!inView(world)) {
            r->mesh->bind();
            continue;
        }
        const Vec3 toMiddle = world.center() - cameraPosition_;
        items_.push_back({r, model, world, queue, glm::dot(toMiddle, toMiddle), int(items_.size())});
    }
    // By queue; within a queue opaque meshes front to back, so that hidden pixels fail the depth
    // test before they are shaded, and transparent ones back to front, so that each blends over
    // what lies behind it. Ties keep the scene's order.
    std::sort(items_.begin(), items_.end(), [transparent](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return transparent ? a.distance > b.distance : a.distance < b.distance;
        return a.order < b.order;
    });
    // What the sky, the outlines and the billboards set since the last meshes is not known here.
    appliedState_.reset();
    for (const DrawItem& item : items_) {
        Material& m = *item.renderer->sharedMaterial;
        lights_.reaching(item.world, itemLights_);
        m.shader()->selectVariant(itemLights_.count); // a lit shader's program for that many lights
        if (!m.apply()) continue;
        const bool skinned = setSkinning(*m.shader(), *item.renderer);
        setCommonUniforms(*m.shader(), skinned ? Mat4(1) : item.model, &itemLights_);
        applyState(*m.shader());
        item.renderer->mesh->draw();
        ++drawCalls_;
    }
}

void Renderer::drawSky(Camera& camera) {
    Material* sky = RenderSettings::skyboxMaterial();
    if (!sky || !sky->apply()) return;
    Shader& s = *sky->shader();
    Mat4 rotationOnly = view_;
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    setMat4(s, "u_invViewProj", glm::inverse(proj_ * rotationOnly));
    setFloat(s, "u_time", Graphics::shaderTime());
    drawSkyTriangle();
    (void)camera;
}

// The sky fills what no mesh drew: behind everything, seen from inside, never blended.
void Renderer::drawSkyTriangle() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    Graphics::drawFullScreenTriangle();
    glDepthMask(GL_TRUE);
}

// Each outline is one silhouette of its object and all its children: their meshes mark the
// stencil first, then their grown shells draw only where it stays unmarked, so the parts inside
// the silhouette (eyes, noses, handles) get no rings of their own.
void Renderer::drawOutlines(Camera& camera) {
    if (!outlineShader_ || !outlineShader_->use()) return;
    Shader& s = *outlineShader_;
    glDisable(GL_BLEND);
    glEnable(GL_STENCIL_TEST);
    int stencilRef = 256; // past the stencil's range: the first outline clears it
    for (Outline* o : LiveList<Outline>::all()) {
        if (!o->isActiveAndEnabled() || !visible(camera, *o->gameObject())) continue;
        outlineTargets_.clear();
        o->gameObject()->getComponentsInChildren(outlineTargets_);
        if (++stencilRef > 255) {
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            stencilRef = 1;
        }
        if (int loc = s.location("_OutlineColor"); loc >= 0)
            glUniform4f(loc, o->outlineColor.r, o->outlineColor.g, o->outlineColor.b, o->outlineColor.a);

        setSilhouetteState(stencilRef);
        setFloat(s, "_OutlineWidth", 0);
        drawOutlineTargets(s);
        setRimState(stencilRef);
        setFloat(s, "_OutlineWidth", o->outlineWidth);
        drawOutlineTargets(s);
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glCullFace(GL_BACK);
}

// The silhouette, whether or not something stands in front of it.
void Renderer::setSilhouetteState(int stencilRef) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glStencilFunc(GL_ALWAYS, stencilRef, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

// The rim: the inside of a slightly grown copy, outside the silhouette and not hidden.
void Renderer::setRimState(int stencilRef) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glStencilFunc(GL_NOTEQUAL, stencilRef, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Renderer::drawOutlineTargets(Shader& s) {
    for (MeshRenderer* r : outlineTargets_) {
        if (!r->mesh || !r->isActiveAndEnabled()) continue;
        const bool skinned = setSkinning(s, *r);
        setCommonUniforms(s, skinned ? Mat4(1) : modelMatrix(*r));
        r->mesh->draw();
        ++drawCalls_;
    }
}

void Renderer::drawBillboards(Camera& camera) {
    if (!billboardShader_) return;
    right_ = Vec3(view_[0][0], view_[1][0], view_[2][0]);
    up_ = Vec3(view_[0][1], view_[1][1], view_[2][1]);
    for (BillboardSource* src : BillboardSource::sources()) {
        const bool additive = src->billboardBlend() == BillboardSource::BlendMode::Additive;
        // Each source has its image loaded and its way of drawing prepared once, with one empty
        // billboard, whether it shows anything yet or not: the driver compiles a pipeline for each
        // new state at its first draw, a hitch in the frame where a source asleep in its scene (a
        // particle system switched on later) wakes. Not in the first frame, which has enough to do.
        if (frame_ > 1 && src->preparedIn_ != gl::generation()) {
            src->preparedIn_ = gl::generation();
            beginBillboards(additive, src->billboardTexture());
            addBillboard(cameraPosition_, 0, 0, Color{0, 0, 0, 0});
            flushBillboards();
        }
        if (!camera.cullingMask.contains(src->billboardLayer())) continue;
        beginBillboards(additive, src->billboardTexture());
        for (const Billboard& b : src->billboards())
            addBillboard(b.position, b.size, b.rotation, b.color);
        flushBillboards();
    }
}

void Renderer::beginBillboards(bool additive, Texture* texture) {
    billboardVerts_.clear();
    billboardAdditive_ = additive;
    billboardTexture_ = texture;
}

void Renderer::addBillboard(Vec3 position, float size, float rotationDeg, Color color) {
    static constexpr Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    const float half = size * 0.5f;
    Vec3 r = right_, u = up_;
    if (rotationDeg != 0) {
        float c = std::cos(rotationDeg * kDeg2Rad), s = std::sin(rotationDeg * kDeg2Rad);
        r = right_ * c + up_ * s;
        u = up_ * c - right_ * s;
    }
    // A fixed batch, drawn when full: the buffer never grows in play.
    if (billboardVerts_.size() + kBillboardFloats > billboardVerts_.capacity()) {
        flushBillboards();
        billboardVerts_.clear();
    }
    for (const Vec2& k : corners) {
        Vec3 p = position + (r * k.x + u * k.y) * half;
        billboardVerts_.insert(billboardVerts_.end(),
                               {p.x, p.y, p.z, k.x, k.y, color.r, color.g, color.b, color.a});
    }
}

void Renderer::flushBillboards() {
    const bool additive = billboardAdditive_;
    Texture* texture = billboardTexture_;
    if (billboardVerts_.empty() || !billboardShader_->use()) return;
    if (!billboardVao_ || generation_ != gl::generation()) {
        glGenVertexArrays(1, &billboardVao_);
        glGenBuffers(1, &billboardVbo_);
        generation_ = gl::generation();
        glBindVertexArray(billboardVao_);
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
        const GLsizei stride = 9 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)(5 * sizeof(float)));
    }
    setCommonUniforms(*billboardShader_, Mat4(1));
    if (int loc = billboardShader_->location("u_textured"); loc >= 0) glUniform1i(loc, texture ? 1 : 0);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->glName());
        if (int loc = billboardShader_->location("u_texture"); loc >= 0) glUniform1i(loc, 0);
    }
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glBufferData(GL_ARRAY_BUFFER, billboardVerts_.size() * sizeof(float), billboardVerts_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(billboardVerts_.size() / 9));
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace eng
