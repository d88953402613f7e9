#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/billboards.h"
#include "engine/render/render_texture.h"
#include "engine/render/scene_lights.h"

namespace eng {

class Camera;
class ImageEffect;
class Light;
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

    // viewScale: the share of each screen camera's resolution its 3D view is drawn at. The screen
    // is cleared first unless the cameras overwrite all of it.
    void renderCameras(float viewScale = 1);

    // Draws every way the given meshes (shown or not), outlines, billboards, the sky and the
    // given image effects can be drawn, once each, into one pixel of the screen's back buffer and
    // into a small image (a view at a reduced scale or behind an image effect draws into an image,
    // which the driver compiles its pipelines for apart): the driver then compiles them while the
    // scene loads, not in the frames where each first shows. Lit shaders are drawn with each
    // number of lights up to the most of the given lights (enabled or not) that can reach one of
    // their meshes; each effect, and the stretch of a reduced view, reads an image of each shape
    // it can be given at the view scales listed. What is drawn is cleared by the next frame.
    void warmUp(const std::vector<MeshRenderer*>& meshes, const std::vector<ImageEffect*>& effects,
                const std::vector<Light*>& lights, const std::vector<float>& viewScales);
    // The same for one mesh drawn with a material, with 0 to `lights` lights, before any object
    // draws it: a scene read ahead warms its meshes so in its loading bar's frames. A way of
    // drawing warmed once is not drawn again by a later warm-up.
    void warmUpMesh(Mesh& mesh, Material& material, bool skinned, int lights);

    // Meshes drawn in the last frame, for tests and the benchmark.
    int drawCalls() const { return drawCalls_; }

private:
    struct DrawItem {
        MeshRenderer* renderer;
        Mat4 model;
        Bounds world;
        int queue;
        float distance; // squared, from the camera to the middle of the bounds
        int order;
    };

    void renderCamera(Camera& camera);
    // The share of its resolution a camera's image is drawn at: the view scale on the screen, and
    // no more than any of its effects asks for.
    float imageScale(const Camera& camera, const std::vector<ImageEffect*>& effects) const;
    static float sourceScale(const ImageEffect& effect);
    // Whether this frame's cameras overwrite every pixel of the screen, so that it needs no clear.
    bool screenCovered();
    void drawScene(Camera& camera);
    void drawMeshes(Camera& camera, bool transparent);
    void drawSky(Camera& camera);
    static void drawSkyTriangle();
    void drawOutlines(Camera& camera);
    void drawOutlineTargets(Shader& s);
    // The two passes of an outline: the silhouette marks the stencil, the rim draws outside it.
    void setSilhouetteState(int stencilRef);
    void setRimState(int stencilRef);
    // One shader and vertex layout to warm up, drawn as this renderer with 0 to `lights` lights.
    struct WarmMesh {
        Mesh* mesh;
        Material* material;
        bool skinned;
        int lights;
    };
    // One full-screen pass to warm up: an effect's shader (null: the plain copy) reading an image
    // of each of the shapes, as warmSources_ indices.
    struct WarmBlit {
        std::shared_ptr<Shader> shader;
        std::vector<std::size_t> sources;
    };
    // The full-screen passes the given effects and the view's stretch draw at the given view
    // scales, with warmSources_ made for them.
    std::vector<WarmBlit> warmBlits(const std::vector<ImageEffect*>& effects,
                                    const std::vector<float>& viewScales);
    // Both targets' warm-up draws, between the state they need and the frame's.
    void warmTargets(const std::vector<WarmMesh>& kinds, const std::vector<WarmBlit>& blits);
    // warmUp's draws into the bound target.
    void warmTarget(const std::vector<WarmMesh>& kinds, const std::vector<WarmBlit>& blits, bool image);
    // Every billboard source's billboards.
    void drawBillboards(Camera& camera);
    // Billboards are drawn in batches of kBillboardBatch: begin one source, add, flush.
    void beginBillboards(bool additive, Texture* texture);
    void addBillboard(Vec3 position, float size, float rotationDeg, Color color);
    void flushBillboards();
    // The matrices, camera, environment and the given lights (all of the frame's by default).
    void setCommonUniforms(Shader& shader, const Mat4& model, const LightBlock* lights = nullptr);
    // Sets the shader's depth, culling and blending, skipping what the last call already set
    // (after appliedState_ is reset, all of it).
    void applyState(const Shader& shader);
    // Sets the shader's skinning uniforms for the renderer; true when its joints carry it.
    bool setSkinning(Shader& shader, MeshRenderer& renderer);
    // The renderer's object pose, and (when asked) the box in the world its mesh takes up.
    Mat4 modelMatrix(MeshRenderer& renderer, Bounds* world = nullptr);
    RenderTexture& temporary(int width, int height);
    // A number for a camera's pass no renderer of the process has used (see Shader::takeView).
    static std::uint64_t nextPass();

    // Whether a box in the world lies at least partly inside the current camera's view.
    bool inView(const Bounds& world) const;

    struct DrawState {
        bool ztest, zwrite, cull;
        int blend;
        bool operator==(const DrawState&) const = default;
    };
    std::optional<DrawState> appliedState_;
    std::uint64_t pass_ = 0; // the current camera's pass (see Shader::takeView)
    Mat4 view_{1}, proj_{1};
    Vec4 frustum_[6]; // the view's planes, facing inwards, from the camera's view and projection
    Vec3 cameraPosition_{0};
    Vec3 right_{1, 0, 0}, up_{0, 1, 0};
    SceneLights lights_;
    LightBlock itemLights_;
    Vec3 ambient_{0};
    Vec3 fogColor_{0};
    float fogDensity_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<MeshRenderer*> outlineTargets_;
    static constexpr std::size_t kBillboardBatch = 2048;
    static constexpr std::size_t kBillboardFloats = 6 * 9; // two triangles of position, corner, colour
    std::vector<float> billboardVerts_;
    bool billboardAdditive_ = false;
    Texture* billboardTexture_ = nullptr;
    struct Temporary {
        std::unique_ptr<RenderTexture> texture;
        bool used = false;
        int idleFrames = 0;
    };
    std::vector<Temporary> temporaries_;
    std::unique_ptr<RenderTexture> warmImage_;
    // The images the warm-up's full-screen passes read, one of each shape they are given.
    std::vector<std::unique_ptr<RenderTexture>> warmSources_;
    // The ways meshes were drawn by a warm-up (shader, variant, skinned, into the image): a
    // scene's load then draws only those its loading bar's frames did not.
    std::vector<std::tuple<std::shared_ptr<Shader>, int, bool, bool>> warmed_;
    RenderTexture screenRegion_{1, 1}; // a camera's viewport on the screen, for its last image effect
    std::shared_ptr<Shader> outlineShader_, billboardShader_;
    unsigned billboardVao_ = 0, billboardVbo_ = 0, generation_ = 0;
    int drawCalls_ = 0;
    std::uint64_t frame_ = 0; // skinned meshes are posed once for every camera of a frame
    float viewScale_ = 1;
};

} // namespace eng
