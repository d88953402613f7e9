// The GL side of a scene read ahead behind a loading bar, done in the bar's frames a step at a
// time rather than in the frame that switches to the scene: its meshes and textures uploaded, each
// of its shaders' programs built, and each way its meshes are drawn warmed (Renderer::warmUpMesh). The
// switch then builds the scene's objects from what is ready, and its own warm-up finds every
// pipeline compiled.

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

using Steps = std::vector<SceneManager::ReadAheadStep>;

// What the scene's components name that the GL side needs, each once.
struct SceneDrawing {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Shader>> shaders;
    // A mesh and material named by one component (a mesh renderer): one for each shader and kind
    // of mesh, as the warm-up draws each only once.
    std::vector<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Material>>> draws;

    void add(const std::vector<std::shared_ptr<Asset>>& assets) {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        for (const std::shared_ptr<Asset>& asset : assets) {
            if (auto m = std::dynamic_pointer_cast<Mesh>(asset)) {
                once(meshes, m);
                if (!mesh) mesh = std::move(m);
            } else if (auto mat = std::dynamic_pointer_cast<Material>(asset)) {
                for (std::shared_ptr<Texture>& t : mat->textures())
                    once(textures, std::move(t));
                if (mat->shader()) once(shaders, mat->shader());
                if (!material) material = std::move(mat);
            }
        }
        if (!mesh || !material || !material->shader()) return;
        const bool skinned = mesh->skin != nullptr;
        const bool drawn = std::any_of(draws.begin(), draws.end(), [&](const auto& d) {
            return d.second->shader() == material->shader() && (d.first->skin != nullptr) == skinned;
        });
        if (!drawn) draws.emplace_back(std::move(mesh), std::move(material));
    }

    template <class T> static void once(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
    }
};

// The renderer of the running engine, when it draws: a step may run after a window closed.
Renderer* renderer() {
    RenderSystem* render = system<RenderSystem>();
    return render && render->hasContext() ? render->renderer() : nullptr;
}

void addSteps(const SceneDrawing& scene, Steps& steps) {
    for (const std::shared_ptr<Texture>& texture : scene.textures)
        steps.push_back([texture] {
            if (renderer()) texture->glName();
        });
    for (const std::shared_ptr<Mesh>& mesh : scene.meshes)
        steps.push_back([mesh] {
            if (renderer()) mesh->bind();
        });
    for (const std::shared_ptr<Shader>& shader : scene.shaders)
        for (int variant = 0; variant < shader->variantCount(); ++variant)
            steps.push_back([shader, variant] {
                if (!renderer()) return;
                shader->selectVariant(variant);
                shader->use();
            });
    // Each number of lights a step (the meshes' lights are not known before their objects are):
    // those warmed already are not drawn again.
    for (const auto& draw : scene.draws)
        for (int lights = 0; lights < draw.second->shader()->variantCount(); ++lights)
            steps.push_back([mesh = draw.first, material = draw.second, lights] {
                if (Renderer* r = renderer()) r->warmUpMesh(*mesh, *material, mesh->skin != nullptr, lights);
            });
}

const bool registered = [] {
    SceneManager::addReadAheadUse([](const SceneAhead& scene, Steps& steps) {
        if (!renderer()) return;
        SceneDrawing drawing;
        for (const auto& assets : scene.components)
            drawing.add(assets);
        addSteps(drawing, steps);
    });
    return true;
}();

} // namespace

} // namespace eng
