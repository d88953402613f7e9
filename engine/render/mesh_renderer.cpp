/*
 * Registers the scene fields and keeps the renderer in LiveList while it is enabled.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/registration.h"
#include "engine/render/live_list.h"

namespace eng {

SN_REGISTER_COMPONENT(MeshRenderer, Component) {
    r.field("mesh", &MeshRenderer::mesh);
    r.field("material", &MeshRenderer::sharedMaterial);
}

Material* MeshRenderer::material() {
    if (!sharedMaterial) return nullptr;
    if (!ownsMaterial_) {
        // From here on sharedMaterial holds the private copy, and the returned pointer lives as
        // long as that copy does.
        sharedMaterial = sharedMaterial->clone();
        ownsMaterial_ = true;
    }
    return sharedMaterial.get();
}

MeshRenderer::~MeshRenderer() {
    // Does nothing if onDisable() already removed it.
    LiveList<MeshRenderer>::remove(this);
}
void MeshRenderer::onEnable() {
    LiveList<MeshRenderer>::add(this);
}
void MeshRenderer::onDisable() {
    LiveList<MeshRenderer>::remove(this);
}

} // namespace eng
