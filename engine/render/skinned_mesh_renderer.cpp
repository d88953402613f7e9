/*
 * Ties a skin's nodes to live transforms and turns their world poses into joint matrices.
 * makeJoints() finds or creates one transform per node; updatePose() then reads those that are
 * joints and fills the matrices, their rows and the box together. Both work only while madeFor_ is
 * the mesh's current skin, so a changed skin needs makeJoints() before it can be posed.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/matrix.h"

namespace eng {

SN_REGISTER_COMPONENT(SkinnedMeshRenderer, MeshRenderer) {}

SkinnedMeshRenderer::SkinnedMeshRenderer() {
    skinned_ = this;
}

void SkinnedMeshRenderer::onCreate() {
    makeJoints();
}

void SkinnedMeshRenderer::onEnable() {
    MeshRenderer::onEnable();
    makeJoints(); // for a mesh set after creation
}

void SkinnedMeshRenderer::setMesh(std::shared_ptr<Mesh> m) {
    mesh = std::move(m);
    makeJoints();
}

void SkinnedMeshRenderer::makeJoints() {
    const Skin* skin = mesh ? mesh->skin.get() : nullptr;
    // Repeated calls for the same skin stop here, so onCreate, onEnable and setMesh can all call
    // this. Without a world nothing is recorded, and a later call tries again.
    if (!skin || skin == madeFor_ || !gameObject() || !gameObject()->world()) return;
    madeFor_ = skin;
    nodes_.clear();
    for (const Skin::Node& node : skin->nodes) {
        // Parents come before children in the skin, so the parent's entry is already filled.
        Transform* parent = node.parent >= 0 ? nodes_[std::size_t(node.parent)].get() : transform();
        if (!parent) parent = transform();
        Transform* made = nullptr;
        for (Transform* c : parent->children())
            if (c->gameObject()->name == node.name) {
                made = c;
                break;
            }
        if (!made) {
            made = gameObject()->world()->createObject(node.name, parent)->transform();
            made->gameObject()->setLayer(gameObject()->layer());
            made->setLocalPosition(node.position);
            made->setLocalRotation(node.rotation);
            made->setLocalScale(node.scale);
        }
        nodes_.emplace_back(made);
    }
    matrices_.assign(skin->joints.size(), Mat4(1));
    rows_.assign(skin->joints.size() * 3, Vec4(0));
    // Forgets the last frame, so updatePose() computes the new skin even if it already ran this
    // frame.
    frame_ = ~std::uint64_t(0);
}

Transform* SkinnedMeshRenderer::bone(std::string_view name) const {
    if (!madeFor_) return nullptr;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (madeFor_->nodes[i].name == name) return nodes_[i].get();
    return nullptr;
}

bool SkinnedMeshRenderer::updatePose(std::uint64_t frame) {
    if (frame == frame_) return posed_;
    frame_ = frame;
    const Skin* skin = mesh ? mesh->skin.get() : nullptr;
    posed_ = skin && skin == madeFor_;
    if (!posed_) return false;
    Transform* self = transform();
    for (std::size_t j = 0; j < skin->joints.size(); ++j) {
        Transform* t = nodes_[std::size_t(skin->joints[j])].get();
        if (!t) t = self; // a joint destroyed by the game: its part stays with the object
        // The matrix takes the signed scale, but the box needs a size, hence the absolute value.
        // Using the largest axis covers any rotation: reach 0.5 with scale (1, 2, 1) gives a half
        // size of 1 on every side.
        const Vec3 at = t->position(), scale = glm::abs(t->lossyScale());
        const Mat4 m = math::trs(at, t->rotation(), t->lossyScale()) * skin->inverseBind[j];
        matrices_[j] = m;
        // glm stores columns, so m[c][r] gathers row r across the four columns; the dropped fourth
        // row is 0, 0, 0, 1 for such transforms.
        for (int r = 0; r < 3; ++r)
            rows_[j * 3 + std::size_t(r)] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
        // Each vertex lies within its joints' reach of them, so within this box in any pose.
        const Vec3 half(skin->reach[j] * std::max(scale.x, std::max(scale.y, scale.z)));
        if (j == 0)
            bounds_ = {at - half, at + half};
        else
            bounds_ = {glm::min(bounds_.min, at - half), glm::max(bounds_.max, at + half)};
    }
    return true;
}

} // namespace eng
