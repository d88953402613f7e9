#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/billboards.h"
#include "engine/render/render_texture.h"

namespace eng {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Shader;
class Texture;

// Draws every enabled camera's view of the scene: lit meshes, the sky, outlines, billboards,
// then each camera's image effects. Needs a current GL context.
class Renderer {
public:
    Renderer();
    ~Renderer();

    void renderCameras();

    // Meshes drawn in the last frame, for tests and the benchmark.
    int drawCalls() const { return drawCalls_; }

private:
    struct DrawItem {
        MeshRenderer* renderer;
        int queue;
        int order;
    };
    struct LightBlock {
        int count = 0;
        Vec4 position[8];
        Vec4 direction[8];
        Vec4 color[8];
    };

    void renderCamera(Camera& camera);
    void drawScene(Camera& camera);
    void drawMeshes(Camera& camera, bool transparent);
    void drawSky(Camera& camera);
    void drawOutlines(Camera& camera);
    // Billboard sources, and the fx module's particle systems when it is built.
    void drawBillboards(Camera& camera);
    void addBillboard(Vec3 position, float size, float rotationDeg, Color color);
    void flushBillboards(bool additive, Texture* texture = nullptr);
    // A particle system's image by asset name, loaded once; null (dots) when it cannot be read.
    Texture* particleTexture(const std::string& name);
    void setCommonUniforms(Shader& shader, const Mat4& model);
    void applyState(const Shader& shader);
    RenderTexture& temporary(int width, int height);

    Mat4 view_{1}, proj_{1};
    Vec3 cameraPosition_{0};
    Vec3 right_{1, 0, 0}, up_{0, 1, 0};
    LightBlock lights_;
    Vec3 ambient_{0};
    Vec3 fogColor_{0};
    float fogDensity_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<MeshRenderer*> outlineTargets_;
    std::vector<float> billboardVerts_;
    struct Temporary {
        std::unique_ptr<RenderTexture> texture;
        bool used = false;
    };
    std::vector<Temporary> temporaries_;
    std::shared_ptr<Shader> outlineShader_, billboardShader_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> particleTextures_;
    unsigned billboardVao_ = 0, billboardVbo_ = 0, generation_ = 0;
    int drawCalls_ = 0;
};

} // namespace eng
