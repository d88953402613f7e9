#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

class Transform;

// Draws a skinned model ("mesh": "models/man.glb") bent by its skeleton. On coming to life it
// gives its object a child transform for every joint of the skin and every node above them, named
// and nested as in the file ("Armature/Hips/Spine"), in the bind pose; an Animator, game code or an
// attachment moves or follows them. Transforms of those names already there (a copy of a live
// model) are used as they are. A mesh without a skin is drawn as a plain mesh renderer would.
class SkinnedMeshRenderer final : public MeshRenderer {
public:
    SN_COMPONENT(SkinnedMeshRenderer)

    SkinnedMeshRenderer();

    // Sets the mesh from code and makes its joints (a scene file's "mesh" is there before the
    // object comes to life).
    void setMesh(std::shared_ptr<Mesh> m);

    // The transform of a joint or of a node above the joints, by its name in the model; null when
    // there is none.
    Transform* bone(std::string_view name) const;

    // The renderer's side, once a frame (again in the same frame does nothing): the joint
    // matrices from the joints' world poses (model space to world space, bind pose included) and
    // a box around every pose of the mesh they can make. False when there is nothing to skin with.
    bool updatePose(std::uint64_t frame);
    std::span<const Mat4> jointMatrices() const { return matrices_; }
    // Each joint matrix's top three rows, as the shaders take them.
    std::span<const Vec4> jointRows() const { return rows_; }
    const Bounds& poseBounds() const { return bounds_; }

    void onCreate() override;
    void onEnable() override;

private:
    void makeJoints();

    const Skin* madeFor_ = nullptr;
    std::vector<Ref<Transform>> nodes_; // per node of the skin
    std::vector<Mat4> matrices_;        // per joint
    std::vector<Vec4> rows_;            // three per joint
    Bounds bounds_;
    std::uint64_t frame_ = ~std::uint64_t(0);
    bool posed_ = false;
};

} // namespace eng
