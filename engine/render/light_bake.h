#pragma once

#include <vector>

#include "engine/math/types.h"
#include "engine/render/scene_lights.h"

namespace eng {

class Mesh;

// A vertex of a baked copy, in the mesh's own space (so it is drawn exactly where the mesh is), with
// the light of the lights it was baked with, worked out in the world: their diffuse light, the
// world direction their highlight comes from and the highlight's colour.
struct BakedVertex {
    Vec3 position, normal;
    Vec2 uv;
    Vec3 diffuse, direction, specular;
};

// The mesh's triangles, edges within reach of a point or spot light split until
// none is longer (in the world) than maxEdge, or farther from the light, a share of the distance to
// it (so the light's fall-off is followed between vertices; an edge's
// split depends only on the edge, so neighbouring triangles stay joined), each vertex lit by
// `lights` the way the lit shader lights a pixel.
void bakeLighting(const Mesh& mesh, const Mat4& model, const LightBlock& lights, float maxEdge,
                  std::vector<BakedVertex>& out);

// A mesh renderer's lighting baked once it stands still: while its pose, its mesh and the lights
// that reach it stay the same, it is drawn from a lit copy and its pixels skip the light loop.
// Anything that moves or whose lights change is drawn lit per pixel until it has been still again
// for a while.
class LightBake {
public:
    static constexpr int kStillDraws = 30;
    static constexpr float kMaxEdge = 0.4f;

    LightBake() = default;
    ~LightBake();
    LightBake(const LightBake&) = delete;
    LightBake& operator=(const LightBake&) = delete;

    // Called at each draw with what the mesh would be lit by. True when the baked copy is
    // current; false when it is not (yet), and then wantsBake() tells whether to bake now.
    bool current(const Mesh* mesh, const Mat4& model, const LightBlock& lights);
    bool wantsBake() const { return !valid_ && stillDraws_ >= kStillDraws; }
    // Bakes the copy for the pose and lights last given to current().
    void bake(const Mesh& mesh);
    // Draws the copy with the mesh's model matrix set; false without a context.
    bool draw();
    int vertexCount() const { return int(vertices_.size()); }

private:
    void release();

    const Mesh* mesh_ = nullptr;
    std::size_t meshVertices_ = 0;
    Mat4 model_{0};
    LightBlock lights_;
    int stillDraws_ = 0;
    bool valid_ = false;
    bool uploaded_ = false;
    std::vector<BakedVertex> vertices_;
    unsigned vao_ = 0, vbo_ = 0, generation_ = 0;
};

} // namespace eng
